/*
 * Carries out file-system work on raw byte paths with POSIX calls, so names that are not text pass
 * through unchanged. The helpers in the anonymous namespace list an open folder with readdir,
 * remove a tree by walking down through folder descriptors with fstatat, openat and unlinkat, and
 * add the owner's write bit level by level. listFolder and childPath serve both those helpers and
 * outside callers. The FileOperations methods either wrap juce::File calls or use these helpers,
 * and real() hands every caller the same instance.
 */
#include "settings/FileOperations.h"

#include "model/params/NameBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace
{
// The info comes from a stat that does not follow links, so a link reports as link rather than as
// its target's kind; a pipe, device or socket falls through to other.
FolderItem::Kind kindOf (const struct stat& info)
{
    using Kind = FolderItem::Kind;
    if (S_ISREG (info.st_mode))
        return Kind::file;
    if (S_ISDIR (info.st_mode))
        return Kind::folder;
    if (S_ISLNK (info.st_mode))
        return Kind::link;
    return Kind::other;
}

// Takes the listing whole before the caller changes the folder: readdir need not
// show entries made or removed while it runs.
std::optional<std::vector<FolderItem>> listOpenFolder (DIR* dir)
{
    std::vector<FolderItem> items;
    for (;;)
    {
        // readdir returns null both at the end and on error, so errno is cleared first; only a
        // non-zero errno afterwards turns the result into nullopt rather than a shortened listing.
        errno = 0;
        const auto* entry = ::readdir (dir);
        if (entry == nullptr)
        {
            if (errno != 0)
                return std::nullopt;
            break;
        }
        const std::string name (entry->d_name);
        if (name == "." || name == "..")
            continue;

        FolderItem item;
        item.name = name;
        item.plainText = NameBytes::isPlainText (name);
        // If fstatat fails, for instance because the entry vanished meanwhile, the item keeps kind
        // other, and callers skip it instead of copying or descending into it.
        struct stat info {};
        if (::fstatat (::dirfd (dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            item.kind = kindOf (info);
        items.push_back (std::move (item));
    }
    return items;
}

// Removes name inside the folder open as parent; a folder is opened without
// following a link, so a folder swapped for a link meanwhile only loses the link.
bool removeTree (int parent, const char* name)
{
    struct stat info {};
    // A name that is already gone counts as removed; any other stat failure fails.
    if (::fstatat (parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (! S_ISDIR (info.st_mode))
        return ::unlinkat (parent, name, 0) == 0 || errno == ENOENT;

    bool ok = true;
    // O_NOFOLLOW makes the open fail if the name became a link after the fstatat above, so a
    // link's target is never descended into.
    const int fd = ::openat (parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (auto* dir = ::fdopendir (fd))
    {
        const auto items = listOpenFolder (dir);
        ok = items.has_value();
        // When the listing failed, no child is touched and the result stays false; otherwise every
        // child is tried even after one fails, since the call comes before "&& ok".
        for (const auto& item : items.value_or (std::vector<FolderItem> {}))
            ok = removeTree (::dirfd (dir), item.name.c_str()) && ok;
        ::closedir (dir);  // closes fd
    }
    else
    {
        ::close (fd);
        return false;
    }
    // The folder is removed only once it is empty; a child that stayed makes unlinkat fail, so the
    // result is false.
    return (::unlinkat (parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
}

bool grantAt (const std::string& path)
{
    struct stat info {};
    if (::lstat (path.c_str(), &info) != 0 || S_ISLNK (info.st_mode))
        return true;  // nothing there, or a link: not ours to change

    // The chmod runs only when the owner write bit is missing, and it keeps the permission bits
    // (07777 drops the type bits): mode 0555 becomes 0755.
    bool ok = (info.st_mode & S_IWUSR) != 0 || ::chmod (path.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;

    if (S_ISDIR (info.st_mode))
    {
        // A folder just made writable may only now be listable.
        const auto items = listFolder (path);
        if (! items.has_value())
            return false;
        // Each child is tried even after a failure, so as much as possible becomes writable; one
        // failure makes the whole result false.
        for (const auto& item : *items)
            ok = grantAt (childPath (path, item.name)) && ok;
    }
    return ok;
}

bool writeAll (int fd, const char* data, size_t size)
{
    // write may take fewer bytes than asked, so it loops on the rest, retries after EINTR and
    // treats a zero-byte write as failure so it cannot spin.
    while (size > 0)
    {
        const auto done = ::write (fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<size_t> (done);
    }
    return true;
}

std::string bytePath (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}
} // namespace

std::optional<std::vector<FolderItem>> listFolder (const std::string& folder)
{
    auto* dir = ::opendir (folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    auto items = listOpenFolder (dir);
    ::closedir (dir);
    return items;
}

std::string childPath (const std::string& folder, const std::string& name)
{
    // childPath("/a/", "b") and childPath("/a", "b") both give "/a/b"; an empty folder gives "/b".
    return ! folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool FileOperations::createDirectory (const juce::File& folder)
{
    return folder.createDirectory().wasOk() && folder.isDirectory();
}

bool FileOperations::createFolder (const std::string& folder)
{
    struct stat info {};
    // EEXIST is accepted, then lstat confirms that a real folder, not a file or a link to one, is
    // at the path.
    return (::mkdir (folder.c_str(), 0777) == 0 || errno == EEXIST) && ::lstat (folder.c_str(), &info) == 0
           && S_ISDIR (info.st_mode);
}

bool FileOperations::copyFile (const std::string& from, const std::string& to)
{
    // Opened without blocking (a pipe put in its place waits for a writer) and
    // checked once open, so nothing swapped in after a listing is read.
    const int in = ::open (from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    if (::fstat (in, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (in);
        return false;
    }

    const int out = ::open (to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
    {
        ::close (in);
        return false;
    }

    char buffer[16384];
    off_t copied = 0;
    bool ok = true;
    for (;;)
    {
        const auto got = ::read (in, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Zero means end of file (success); a negative result other than EINTR ends the copy
            // as a failure.
            ok = got == 0;
            break;
        }
        if (! writeAll (out, buffer, static_cast<size_t> (got)))
        {
            ok = false;
            break;
        }
        copied += got;
    }
    ::close (in);
    // The output's close is checked because a write error can first be reported there.
    ok = ::close (out) == 0 && ok;
    // The byte count is compared with the size seen at open: a source that grew or shrank during
    // the copy fails, e.g. 60 of 100 bytes gives false.
    return ok && copied == info.st_size;
}

bool FileOperations::deleteRecursively (const juce::File& item)
{
    const auto path = bytePath (item);
    // The result of removeTree is ignored; success is judged only by whether anything is left at
    // the path, and lstat counts a dangling link as something left.
    removeTree (AT_FDCWD, path.c_str());
    struct stat info {};
    return ::lstat (path.c_str(), &info) != 0;
}

bool FileOperations::deleteFile (const juce::File& file)
{
    return file.deleteFile();
}

bool FileOperations::rename (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

std::unique_ptr<juce::OutputStream> FileOperations::openForWriting (const juce::File& file)
{
    auto out = std::make_unique<juce::FileOutputStream> (file, 16384);
    // The position is set to zero and the file truncated, so an existing file is replaced rather
    // than appended to.
    if (out->failedToOpen() || ! out->setPosition (0) || out->truncate().failed())
        return nullptr;
    return out;
}

bool FileOperations::hasWriteAccess (const juce::File& item)
{
    return item.hasWriteAccess();
}

bool FileOperations::grantOwnerWrite (const juce::File& item)
{
    return grantAt (bytePath (item));
}

bool FileOperations::createEmptyFile (const juce::File& file)
{
    return file.create().wasOk();
}

FileOperations& FileOperations::real()
{
    // A function-local static: it is made on first use and shared by every caller.
    static FileOperations operations;
    return operations;
}
