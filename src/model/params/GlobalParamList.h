#pragma once

#include "model/params/ParamList.h"

// The seven maker-wide settings shared by all of the maker's plug-ins, kept in
// "global.conf" in the local data folder.
class GlobalParamList : public ParamList
{
public:
    enum Index
    {
        sliderMode = 0,
        mouseSensitivity,
        useOpenGL,
        checkForUpdate,
        showUpdateNotifications,
        cacheAnalyzedAudioFiles,
        id,
        numSettings
    };

    // Builds the settings and loads "global.conf" (creating it when missing).
    GlobalParamList();

    // Writes the settings to the file; on success the file time is refreshed.
    bool save();

    // Loads the file again when its modification time differs from the one last
    // seen, so that a setting saved by another instance reaches this one; true
    // when it did.
    bool reloadIfChanged();

    // The editor's periodic check: at most once a second (by nowMillis, since
    // 1970) it runs reloadIfChanged; true when the list was reloaded.
    bool checkForReload (juce::int64 nowMillis);

    const juce::String& getFileName() const { return fileName; }
    const juce::String& getFilePath() const { return filePath; }
    const juce::String& getFullPath() const { return filePath; }
    juce::int64 getFileTime() const { return fileTime; }
    void setFileTime (juce::int64 millis) { fileTime = millis; }
    juce::int64 getLastCheckTime() const { return lastCheckTime; }
    void setLastCheckTime (juce::int64 millis) { lastCheckTime = millis; }

private:
    juce::int64 readFileTime() const;

    juce::String fileName { "global.conf" };
    juce::String filePath;
    juce::int64 fileTime = 0;
    juce::int64 lastCheckTime = 0;
};
