// Settings files set aside because they could not be read, kept for the
// editor to tell the user once.
#include "model/params/SettingsXml.h"

#include <utility>

namespace
{
struct SetAsideRecord
{
    juce::CriticalSection lock;
    std::vector<SettingsXml::SetAsideFile> files;
};

SetAsideRecord& setAsideRecord()
{
    static SetAsideRecord record;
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

    auto& record = setAsideRecord();
    const juce::ScopedLock sl (record.lock);
    record.files.push_back ({ file, aside });
    return true;
}

std::vector<SetAsideFile> takeSetAsideFiles()
{
    auto& record = setAsideRecord();
    const juce::ScopedLock sl (record.lock);
    return std::exchange (record.files, {});
}
} // namespace SettingsXml
