#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The few file steps the settings store and the preset entries share.
namespace SettingsFileAccess
{
    enum class ReadStatus
    {
        missing,  // no file (or an empty path)
        damaged,  // unreadable, too large or not XML: never to be overwritten
        ok
    };

    struct ReadResult
    {
        ReadStatus status = ReadStatus::missing;
        std::unique_ptr<juce::XmlElement> root;
    };

    // Parses a settings file, refusing files above the size bound.
    ReadResult read (const juce::File& file);

    // Writes a whole document in the settings text format, through a temporary file
    // that then replaces the target. False when nothing was written.
    bool write (const juce::XmlElement& root, const juce::File& file);

    // The local data folder, created with its parents when missing. False when it
    // still does not exist afterwards.
    bool ensureLocalDataFolder();

    // Full path of a file in the local data folder.
    juce::File fileInLocalData (const juce::String& fileName);

    // Modification time in milliseconds at full resolution; 0 when unknown.
    juce::int64 modificationTimeMs (const juce::File& file);
}
