#pragma once

#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsStore.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace vqx::test
{
inline juce::File localDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnesk Labs");
}

inline const juce::String productFileName { "VQX Gravik.conf" };

inline juce::File productSettingsFile() { return localDataFolder().getChildFile (productFileName); }

// The Standalone's own settings file, as the library's Standalone opens it.
inline juce::PropertiesFile::Options standaloneSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VQX Gravik";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

inline juce::File standaloneSettingsFile() { return standaloneSettingsOptions().getDefaultFile(); }

inline juce::MemoryBlock readBytes (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

inline void writeText (const juce::File& f, const juce::String& text)
{
    f.getParentDirectory().createDirectory();
    ASSERT_TRUE (f.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// Moves the file's time stamp well away from what a reader may have remembered.
inline void bumpModificationTime (const juce::File& f, int seconds = 5)
{
    struct stat info {};
    ASSERT_EQ (::stat (f.getFullPathName().toRawUTF8(), &info), 0);
    timespec times[2] = { info.st_atim, info.st_mtim };
    times[1].tv_sec += seconds;
    ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, 0), 0);
}

// Gives the file a modification time, as a file system with a coarse clock would.
inline void setModificationTime (const juce::File& f, const timespec& when)
{
    struct stat info {};
    ASSERT_EQ (::stat (f.getFullPathName().toRawUTF8(), &info), 0);
    timespec times[2] = { info.st_atim, when };
    ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, 0), 0);
}

inline timespec modificationTime (const juce::File& f)
{
    struct stat info {};
    ::stat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mtim;
}

inline std::unique_ptr<juce::XmlElement> parseFile (const juce::File& f)
{
    return juce::XmlDocument::parse (f);
}

// Every settings test starts with no local data folder and no shared document.
class SettingsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        SettingsStore::releaseDocument();
        // Notices of files set aside or not written are the process's, not the test's.
        SettingsXml::acknowledgeNotices (SettingsXml::pendingNotices());
        auto folder = localDataFolder();
        if (folder.existsAsFile())
            folder.deleteFile();
        folder.deleteRecursively();
        const auto standalone = standaloneSettingsFile();
        for (const auto& f : standalone.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                             standalone.getFileName() + "*"))
            f.deleteFile();
    }
};
}
