// Settings files set aside because they could not be read, and writes refused,
// kept until an editor has told the user.
#include "model/params/SettingsXml.h"

#include <algorithm>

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
} // namespace

namespace SettingsXml
{
bool setAside (const juce::File& file)
{
    // Earlier copies keep their names: a new one takes a free variant.
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);
    if (! file.moveFileTo (aside))
        return false;

    auto& record = noticeRecord();
    const juce::ScopedLock sl (record.lock);
    record.add ({ Notice::Kind::setAside, file, aside });
    return true;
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
