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
    // seen; true when it did.
    bool reloadIfChanged();

    const juce::String& getFileName() const { return fileName; }
    const juce::String& getFilePath() const { return filePath; }
    juce::int64 getFileTime() const { return fileTime; }

private:
    juce::int64 readFileTime() const;

    juce::String fileName { "global.conf" };
    juce::String filePath;
    juce::int64 fileTime = 0;
};
