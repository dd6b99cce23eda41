// Settings files set aside because they could not be read, and writes refused,
// kept until an editor has told the user.
#include "model/params/SettingsXml.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct NoticeRecord
{
    juce::CriticalSection lock;
    std::vector<SettingsXml::Notice> notices;
    juce::int64 lastId = 0;

    void add (SettingsXml::Notice notice)
    {
        notice.id = ++lastId;
        notices.push_back (std::move (notice));
    }
};

NoticeRecord& noticeRecord()
{
    static NoticeRecord record;
    return record;
}

// Copies set aside before keep their names; names are tried in this order.
constexpr int maxAsideNames = 1000;

// "<name>.unreadable", then "<name>2.unreadable", "<name>3.unreadable"...
// (with a '_' before the number when the name ends in a digit).
juce::File asideName (const juce::File& file, int number)
{
    auto name = file.getFileName();
    if (number > 1)
    {
        if (juce::CharacterFunctions::isDigit (name.getLastCharacter()))
            name << '_';
        name << number;
    }
    return file.getSiblingFile (name + ".unreadable");
}

bool nameIsFree (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT;
}

// -1 with errno EINVAL or ENOSYS where the file system or kernel has no such rename.
int renameNoReplace (const juce::File& from, const juce::File& to)
{
    return ::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(),
                        RENAME_NOREPLACE);
}

bool noRenameNoReplace (int error) { return error == EINVAL || error == ENOSYS; }

enum class Taken
{
    yes,
    nameInUse,  // another process took the name first: try the next one
    no
};

// After the aside name got a link to what the path held: the path loses the
// file only while it still holds the file read. Whatever is there is moved to
// a free name of its own in one step and looked at there; a file put there by
// another process goes back. (Linux cannot unlink a name on condition of what
// it holds; a check and then an unlink would remove a file written between them.)
bool releaseOriginal (const juce::File& file, const FileIdentity& read)
{
    for (int n = 1; n <= maxAsideNames; ++n)
    {
        const auto leaving = asideName (file, n);
        if (! nameIsFree (leaving))
            continue;
        if (renameNoReplace (file, leaving) != 0)
        {
            if (errno == EEXIST)
                continue;
            if (! noRenameNoReplace (errno))
                return false;  // ENOENT: the name no longer holds it
            // No such rename here: the narrowest the system allows.
            if (FileIdentity::of (file) != read)
                return false;
            return ::unlink (file.getFullPathName().toRawUTF8()) == 0;
        }

        if (FileIdentity::of (leaving) == read)
        {
            ::unlink (leaving.getFullPathName().toRawUTF8());
            return true;
        }
        // Another process's file: back in its place. Should yet another one
        // have been written there meanwhile, this one stays under the free
        // name rather than being lost.
        renameNoReplace (leaving, file);
        return false;
    }
    return false;
}

Taken takeAsideName (const juce::File& file, const juce::File& aside, const FileIdentity& read)
{
    const auto from = file.getFullPathName();
    const auto to = aside.getFullPathName();
    // A link never replaces: the name is taken by this process or by none.
    if (::link (from.toRawUTF8(), to.toRawUTF8()) == 0)
    {
        struct stat info {};
        if (FileIdentity::of (aside) != read)
        {
            // Not the file read: another process has replaced it since.
            ::unlink (to.toRawUTF8());
            return Taken::no;
        }
        if (releaseOriginal (file, read))
            return Taken::yes;
        // The path no longer holds it: another process set it aside too (and
        // holds a link of its own) or it was replaced. The link made here goes
        // unless it is the file's only one.
        if (::lstat (to.toRawUTF8(), &info) == 0 && info.st_nlink > 1)
        {
            ::unlink (to.toRawUTF8());
            return Taken::no;
        }
        return Taken::yes;
    }

    if (errno == EEXIST)
        return Taken::nameInUse;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return Taken::no;

    // No hard links here (or none allowed to this file): a rename that never
    // replaces, and back should it have moved another process's file.
    if (renameNoReplace (file, aside) != 0)
        return errno == EEXIST ? Taken::nameInUse : Taken::no;
    if (FileIdentity::of (aside) == read)
        return Taken::yes;
    renameNoReplace (aside, file);
    return Taken::no;
}
} // namespace

namespace SettingsXml
{
void (*beforeSetAsideTakesName) (const juce::File& aside) = nullptr;

bool setAside (const juce::File& file, const FileIdentity& read)
{
    // Folders are never set aside; kind none: nothing was read.
    if (read.kind == FileIdentity::Kind::none || read.kind == FileIdentity::Kind::folder
        || file.getFullPathName().isEmpty())
        return false;

    for (int n = 1; n <= maxAsideNames; ++n)
    {
        const auto aside = asideName (file, n);
        if (! nameIsFree (aside))
            continue;
        if (beforeSetAsideTakesName != nullptr)
            beforeSetAsideTakesName (aside);

        const auto taken = takeAsideName (file, aside, read);
        if (taken == Taken::nameInUse)
            continue;
        if (taken == Taken::no)
            return false;

        auto& record = noticeRecord();
        const juce::ScopedLock sl (record.lock);
        record.add ({ Notice::Kind::setAside, file, aside });
        return true;
    }
    return false;
}

void noteWriteRefused (const juce::File& target)
{
    auto& record = noticeRecord();
    const juce::ScopedLock sl (record.lock);
    // Every instance may try the same write: the user hears of it once.
    for (const auto& n : record.notices)
        if (n.kind == Notice::Kind::writeRefused && n.original == target)
            return;
    record.add ({ Notice::Kind::writeRefused, target, {} });
}

std::vector<Notice> pendingNotices()
{
    auto& record = noticeRecord();
    const juce::ScopedLock sl (record.lock);
    return record.notices;
}

void acknowledgeNotices (const std::vector<Notice>& shown)
{
    auto& record = noticeRecord();
    const juce::ScopedLock sl (record.lock);
    auto& notices = record.notices;
    notices.erase (std::remove_if (notices.begin(), notices.end(),
                                   [&] (const Notice& n) {
                                       return std::any_of (shown.begin(), shown.end(),
                                                           [&] (const Notice& s) { return s.id == n.id; });
                                   }),
                   notices.end());
}

std::vector<SetAsideFile> takeSetAsideFiles()
{
    auto& record = noticeRecord();
    const juce::ScopedLock sl (record.lock);
    std::vector<SetAsideFile> files;
    std::vector<Notice> taken;
    for (const auto& n : record.notices)
    {
        if (n.kind != Notice::Kind::setAside)
            continue;
        files.push_back ({ n.original, n.aside });
        taken.push_back (n);
    }
    acknowledgeNotices (taken);
    return files;
}
} // namespace SettingsXml
