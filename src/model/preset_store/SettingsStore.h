#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class ParamList;

// The product settings file as one parsed document shared by every instance in the
// process. Each instance holds its own file name and path; the document, its locks,
// the file time and the generation counter are process-wide.
//
// Lock order: settingsDocumentLock before settingsFileLock; a store mutex before
// settingsFileLock. Preset writes take only settingsFileLock.
class SettingsStore
{
public:
    explicit SettingsStore (const juce::String& settingsFileName);

    // section/key (or altKey when key is missing); false, out unchanged, when neither exists.
    bool getSetting (const juce::String& section, const juce::String& key,
                     const juce::String& altKey, juce::String& out);

    // Stores the value and writes the whole file unless the document already holds it.
    // True when the file holds the value afterwards; false when nothing could be
    // written (no folder, damaged file, failed write).
    bool setSetting (const juce::String& section, const juce::String& key, const juce::String& value);

    // Re-reads the file when no document is loaded or the file changed. True when a
    // document in this maker's format is loaded afterwards.
    bool reloadSettingsIfChanged();

    // The same re-read; then, when the document is this maker's and has the
    // section, calls use with it under the document lock.
    void readSection (const juce::String& section, const std::function<void (const juce::XmlElement&)>& use);

    // Gives the parameter its ruler from the "snap" section when allowed and present,
    // else from defaultSpec.
    void applySnapRuler (ParamList& list, int parameterIndex, const juce::String& defaultSpec, bool allowOverride);

    // Adds the missing "snap" entries; writes the file when it added any. False when
    // entries were missing and could not be written.
    bool writeDefaultSnapRulers (ParamList& list);

    const juce::String& getFileName() const noexcept { return settingsFileName; }
    juce::String getFilePath() const;

    // Process-wide state.
    static juce::CriticalSection& getDocumentLock();  // settingsDocumentLock
    static juce::CriticalSection& getFileLock();      // settingsFileLock
    static std::int64_t getGeneration() noexcept;     // settingsGeneration
    static std::int64_t getFileTime() noexcept;       // settingsFileTime

    // Called after any other write of the file (preset entries): the next set or
    // reload re-reads it even when its time stamp did not move.
    static void invalidateFileTime() noexcept;

    // Deletes the shared document; the last processor calls this. The next use loads again.
    static void releaseDocument();

    // The local data folder, created with its parents when missing; false when it
    // still does not exist.
    static bool ensureLocalDataFolder();

    static const juce::String snapSection;

private:
    bool reloadLocked();
    bool writeDocumentLocked();
    void setLocked (const juce::String& section, const juce::String& key, const juce::String& value);

    juce::String settingsFileName;
    juce::String settingsFilePath;
};

// The host's parameter order: host index to parameter index and back.
struct HostParameterOrder
{
    bool hostOrderSet = false;
    std::vector<std::int32_t> hostToStoreIndex;
    std::vector<std::int32_t> storeToHostIndex;

    void set (const std::vector<std::int32_t>& hostOrder, int numParameters);
};
