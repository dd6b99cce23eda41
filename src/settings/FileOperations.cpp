#include "settings/FileOperations.h"

#include "model/params/RegularFileInputStream.h"

#include <sys/stat.h>

#include <cstdio>

bool FileOperations::createDirectory (const juce::File& folder)
{
    return folder.createDirectory().wasOk() && folder.isDirectory();
}

bool FileOperations::copyFile (const juce::File& from, const juce::File& to)
{
    RegularFileInputStream in (from);
    if (! in.openedOk())
        return false;

    auto out = openForWriting (to);
    if (out == nullptr)
        return false;

    const auto size = in.getTotalLength();
    if (out->writeFromInputStream (in, -1) != size || in.readFailed())
        return false;
    out->flush();

    if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()))
        if (file->getStatus().failed())
            return false;
    return true;
}

bool FileOperations::isRegularFile (const juce::File& item)
{
    struct stat info {};
    return ::lstat (item.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool FileOperations::deleteRecursively (const juce::File& item)
{
    item.deleteRecursively (false);
    struct stat info {};
    return ::lstat (item.getFullPathName().toRawUTF8(), &info) != 0;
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
    const auto path = item.getFullPathName();
    struct stat info {};
    if (::lstat (path.toRawUTF8(), &info) != 0 || S_ISLNK (info.st_mode))
        return true;  // nothing there, or a link: not ours to change

    bool ok = (info.st_mode & S_IWUSR) != 0 || ::chmod (path.toRawUTF8(), (info.st_mode & 07777) | S_IWUSR) == 0;

    if (S_ISDIR (info.st_mode))
        for (const auto& entry : juce::RangedDirectoryIterator (item, false, "*", juce::File::findFilesAndDirectories))
            ok = grantOwnerWrite (entry.getFile()) && ok;
    return ok;
}

bool FileOperations::createEmptyFile (const juce::File& file)
{
    return file.create().wasOk();
}

FileOperations& FileOperations::real()
{
    static FileOperations operations;
    return operations;
}
