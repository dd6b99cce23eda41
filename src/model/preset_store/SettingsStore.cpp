#include "model/preset_store/SettingsStore.h"

#include "model/params/ParamList.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/preset_store/SettingsSections.h"

#include <limits>
#include <memory>

namespace
{
    const char* const rootTag = "VarneskLabs";

    // No real file time: forces the next check to re-read.
    constexpr std::int64_t unknownFileTime = std::numeric_limits<std::int64_t>::min();

    struct SharedSettings
    {
        SharedSettings()
        {
            // Creating one element first makes the library's leak counter for XML
            // elements outlive this object, so a document still held at exit is
            // deleted before the counter checks for leaks.
            juce::XmlElement warmUp (rootTag);
        }

        juce::CriticalSection documentLock;
        juce::CriticalSection fileLock;
        std::unique_ptr<juce::XmlElement> document;
        // Every lookup and change of the document goes through this.
        SettingsSections sections;
        // A write of the document was refused as its text is over the size
        // bound, and the document has only grown since: the next write is
        // refused without writing out the text again.
        bool tooLargeToWrite = false;
        std::atomic<std::int64_t> fileTime { 0 };
        std::atomic<std::int64_t> generation { 0 };
    };

    SharedSettings& shared()
    {
        static SharedSettings instance;
        return instance;
    }

    // Created with the unit, as the process-wide locks must exist before any thread uses them.
    [[maybe_unused]] const SharedSettings& sharedAtStartup = shared();
}

const juce::String SettingsStore::snapSection { SettingsKeys::snapSection };

SettingsStore::SettingsStore (const juce::String& fileName)
    : settingsFileName (fileName),
      settingsFilePath (juce::File (getLocalDataPath (fileName)).getFullPathName())
{
}

juce::String SettingsStore::getFilePath() const
{
    const juce::ScopedLock sl (getDocumentLock());
    return settingsFilePath;
}

juce::CriticalSection& SettingsStore::getDocumentLock() { return shared().documentLock; }
juce::CriticalSection& SettingsStore::getFileLock()     { return shared().fileLock; }
std::int64_t SettingsStore::getGeneration() noexcept    { return shared().generation.load(); }
std::int64_t SettingsStore::getFileTime() noexcept      { return shared().fileTime.load(); }

void SettingsStore::invalidateFileTime() noexcept
{
    shared().fileTime.store (unknownFileTime);
}

bool SettingsStore::ensureLocalDataFolder()
{
    const juce::File folder (getLocalDataPath ({}));
    if (folder.getFullPathName().isEmpty())
        return false;
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.isDirectory();
}

void SettingsStore::releaseDocument()
{
    auto& s = shared();
    const juce::ScopedLock dl (s.documentLock);
    s.sections.reset (nullptr);
    s.tooLargeToWrite = false;
    s.document.reset();
}

bool SettingsStore::reloadSettingsIfChanged()
{
    const juce::ScopedLock dl (getDocumentLock());
    return reloadLocked();
}

bool SettingsStore::reloadLocked()
{
    auto& s = shared();

    if (s.document != nullptr && settingsFilePath.isNotEmpty())
    {
        const juce::File file (settingsFilePath);
        if (file.existsAsFile() && SettingsXml::getModificationMillis (file) == s.fileTime.load())
            return true;
    }

    const juce::ScopedLock fl (s.fileLock);

    if (! ensureLocalDataFolder())
        return s.document != nullptr;

    settingsFilePath = juce::File (getLocalDataPath (settingsFileName)).getFullPathName();
    const juce::File file (settingsFilePath);

    // The time is taken before reading: a change made while we read moves it again.
    const auto timeBeforeRead = SettingsXml::getModificationMillis (file);
    auto result = SettingsXml::readFile (file);

    bool success = false;
    // Nothing of a damaged file is read; the first write sets it aside (writeFile).
    if (result.status != SettingsXml::ReadStatus::ok)
    {
        s.document = std::make_unique<juce::XmlElement> (rootTag);
        success = true;
    }
    else
    {
        s.document = std::move (result.root);
        success = s.document != nullptr && s.document->getTagName().equalsIgnoreCase (rootTag);
    }

    s.sections.reset (s.document.get());
    s.tooLargeToWrite = false;

    if (success)
    {
        s.fileTime.store (timeBeforeRead);
        ++s.generation;
    }
    return s.document != nullptr;
}

bool SettingsStore::writeDocumentLocked()
{
    auto& s = shared();
    const juce::File file (settingsFilePath);

    bool written = false;
    if (s.tooLargeToWrite)
    {
        SettingsXml::noteWriteRefused (file);
    }
    else
    {
        bool tooLarge = false;
        written = SettingsXml::writeFile (*s.document, file, &tooLarge);
        s.tooLargeToWrite = tooLarge;
    }

    ++s.generation;
    return written;
}

void SettingsStore::setLocked (const juce::String& section, const juce::String& key, const juce::String& value)
{
    auto& s = shared();
    // A changed value may make the text shorter.
    if (! s.sections.set (section, key, value))
        s.tooLargeToWrite = false;
}

bool SettingsStore::getSetting (const juce::String& section, const juce::String& key,
                                const juce::String& altKey, juce::String& out)
{
    auto& s = shared();
    const juce::ScopedLock dl (s.documentLock);

    if (s.document == nullptr)
        reloadLocked();
    if (s.document == nullptr)
        return false;

    return s.sections.get (section, key, altKey, out);
}

bool SettingsStore::setSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    auto& s = shared();
    const juce::ScopedLock dl (s.documentLock);

    if (s.document != nullptr)
    {
        juce::String current;
        if (s.sections.get (section, key, {}, current) && current == value)
            return true;
    }

    // Held across the re-read and the write, so that a preset written by another
    // instance in between is not lost.
    const juce::ScopedLock fl (s.fileLock);

    if (! reloadLocked())
        return false;

    setLocked (section, key, value);
    return writeDocumentLocked();
}

void SettingsStore::readSection (const juce::String& section, const std::function<void (const juce::XmlElement&)>& use)
{
    auto& s = shared();
    const juce::ScopedLock dl (s.documentLock);

    if (! reloadLocked() || ! s.document->getTagName().equalsIgnoreCase (rootTag))
        return;
    if (const auto* e = s.sections.find (section))
        use (*e);
}

void SettingsStore::applySnapRuler (ParamList& list, int parameterIndex, const juce::String& defaultSpec, bool allowOverride)
{
    auto& parameter = list.getParameter (parameterIndex);

    juce::String spec = defaultSpec;
    if (allowOverride)
    {
        const auto key = parameter.getKey();
        auto& s = shared();
        const juce::ScopedLock dl (s.documentLock);
        if (s.document == nullptr)
            reloadLocked();
        if (s.document != nullptr)
            s.sections.get (snapSection, key, {}, spec);
    }

    // A specification from the file may be large: no lock is held while it is parsed.
    parameter.parseRulerSpec (spec);
}

bool SettingsStore::writeDefaultSnapRulers (ParamList& list)
{
    auto& s = shared();
    const juce::ScopedLock dl (s.documentLock);
    // Held across the re-read and the write, as in setSetting.
    const juce::ScopedLock fl (s.fileLock);

    if (! reloadLocked())
        return false;

    bool added = false;
    for (int i = 0; i < list.getCount(); ++i)
    {
        const auto& parameter = list.getParameter (i);
        const auto& ticks = parameter.getRulerTicks();
        if (ticks.isEmpty())
            continue;

        juce::String existing;
        if (s.sections.get (snapSection, parameter.getKey(), parameter.getAltKey(), existing))
            continue;

        juce::StringArray texts;
        for (auto tick : ticks)
            texts.add (parameter.valueToText (tick));
        setLocked (snapSection, parameter.getKey(), texts.joinIntoString (","));
        added = true;
    }

    return ! added || writeDocumentLocked();
}

void HostParameterOrder::set (const std::vector<std::int32_t>& hostOrder, int numParameters)
{
    const auto n = static_cast<size_t> (juce::jmax (0, numParameters));
    hostToStoreIndex.resize (n, 0);
    storeToHostIndex.resize (n, 0);

    for (size_t i = 0; i < n; ++i)
    {
        if (i < hostOrder.size())
            hostToStoreIndex[i] = hostOrder[i];

        for (size_t j = 0; j < hostOrder.size(); ++j)
        {
            if (hostOrder[j] == static_cast<std::int32_t> (i))
            {
                storeToHostIndex[i] = static_cast<std::int32_t> (j);
                break;
            }
        }
    }
    hostOrderSet = true;
}
