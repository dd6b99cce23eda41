// The Standalone's own settings file reaches the library's properties file
// only when the library can read it, write it and read it again.
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsTestSupport.h"
#include "settings/StandaloneSettingsFile.h"
#include "support/FilledHeap.h"
#include "support/NotRegularFiles.h"
#include "support/SettingsFilesTheLibraryDoesNotLoad.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <string>
#include <vector>

using namespace vqx::test;

namespace
{
using StandaloneSettingsFileTest = SettingsFolderTest;

juce::String escaped (const juce::String& markup)
{
    return markup.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
}

juce::String properties (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values + "</PROPERTIES>\n";
}

struct Case
{
    const char* what;
    juce::MemoryBlock bytes;
    bool keptAside;
    const char* key = "";   // a value the library still holds after its save
    const char* value = "";
};

juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }
juce::MemoryBlock rawBytes (const std::string& bytes) { return { bytes.data(), bytes.size() }; }
} // namespace

// A file the library would crash on (reading it, writing a value back on one
// line or parsing a value again when it saves) or would not read and then
// write over is kept aside byte for byte, and the library starts empty;
// what the library writes itself stays, values and all. Either way the
// library then reads, writes and reads again. Among them, files the reader
// accepts and the library's own load does not: the library wrote its
// defaults over them, value and all. And files of more values than the
// library loads and saves in good time.
TEST_F (StandaloneSettingsFileTest, WhatTheLibraryCannotReadAndWriteBackIsKeptAside)
{
    expectPassWithFilledHeap(); // the library's own load meets characters its first pass cuts
    const auto deep = juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000);
    const auto escapedDeep = juce::String::repeatedString ("&lt;a&gt;", 200000) + juce::String::repeatedString ("&lt;/a&gt;", 200000);
    const juce::String textBeforeNested ("<a>t<b><c/></b></a>");
    const std::string notUtf8 ("<PROPERTIES><VALUE name=\"a\" val=\"\xff\"/></PROPERTIES>");
    const char binary[] = { 'C', 'P', 'R', 'P', 0x1f, (char) 0x8b, 8, 0 };
    const auto values = [] (int count) {
        juce::String v;
        for (int i = 0; i < count; ++i)
            v << "<VALUE name=\"v" << i << "\" val=\"1\"/>";
        return properties (v);
    };
    std::vector<Case> cases = {
        { "as the Standalone writes it",
          bytesOf (properties ("<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"/></VALUE>"
                               "<VALUE name=\"filterState\" val=\"12.dQBBCF\"/><VALUE name=\"shouldMuteInput\" val=\"1\"/>")),
          false, "shouldMuteInput", "1" },
        { "a path with markup characters",
          bytesOf (properties ("<VALUE name=\"lastStateFile\" val=\"/home/u/a&lt;b&gt;.state\"/>")), false,
          "lastStateFile", "/home/u/a<b>.state" },
        { "a value alone", rawBytes (plainSettings), false, "a", "1" },
        { "as many values as the library loads and saves in good time",
          bytesOf (values (StandaloneSettingsFile::maxValues)), false, "v0", "1" },
        { "one value more", bytesOf (values (StandaloneSettingsFile::maxValues + 1)), true },
        { "text before a nested element, outside the values",
          bytesOf (properties ("<VALUE name=\"shouldMuteInput\" val=\"1\"/>" + textBeforeNested)), false },
        { "nested too deeply", bytesOf (properties ("<VALUE name=\"audioSetup\">" + deep + "</VALUE>")), true },
        { "a value nested too deeply as its text",
          bytesOf (properties ("<VALUE name=\"audioSetup\" val=\"" + escapedDeep + "\"/>")), true },
        { "the same behind an entity that only the library's parser reads on past",
          bytesOf (properties ("<VALUE name=\"audioSetup\" val=\"&lt;r&gt;&amp;nbsp;" + escapedDeep + "&lt;/r&gt;\"/>")), true },
        { "text before a nested element in a value",
          bytesOf (properties ("<VALUE name=\"audioSetup\">" + textBeforeNested + "</VALUE>")), true },
        { "the same in a value's text",
          bytesOf (properties ("<VALUE name=\"audioSetup\" val=\"" + escaped (textBeforeNested) + "\"/>")), true },
        { "a value's text that starts as markup and is none",
          bytesOf (properties ("<VALUE name=\"audioSetup\" val=\"" + escaped ("<a><b>") + "\"/>")), true },
        { "another root", bytesOf ("<settings><VALUE name=\"shouldMuteInput\" val=\"1\"/></settings>"), true },
        { "not XML", bytesOf ("shouldMuteInput=1\n"), true },
        { "the library's compressed form", juce::MemoryBlock (binary, sizeof (binary)), true },
        { "not UTF-8", rawBytes (notUtf8), true },
    };
    for (const auto& [what, bytes] : settingsTheLibraryDoesNotLoad)
        cases.push_back ({ what, rawBytes (bytes), true });

    const juce::ScopedJuceInitialiser_GUI messageManager; // the library's properties file runs a timer
    const auto file = standaloneSettingsFile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        SettingsXml::takeSetAsideFiles();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        StandaloneSettingsFile::keepAsideIfUnreadable (file);

        const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        const auto setAside = SettingsXml::takeSetAsideFiles();
        if (c.keptAside)
        {
            EXPECT_FALSE (file.exists());
            EXPECT_TRUE (readBytes (aside) == c.bytes);
            ASSERT_EQ (setAside.size(), 1u);
            EXPECT_EQ (setAside[0].aside, aside);
        }
        else
        {
            EXPECT_TRUE (readBytes (file) == c.bytes);
            EXPECT_TRUE (setAside.empty());
        }

        {
            juce::PropertiesFile library (standaloneSettingsOptions());
            EXPECT_EQ (library.getAllProperties().size() == 0, c.keptAside);
            library.setValue ("windowX", 12);
            ASSERT_TRUE (library.save());
        }
        juce::PropertiesFile again (standaloneSettingsOptions());
        EXPECT_EQ (again.getIntValue ("windowX"), 12);
        if (*c.key != 0)
        {
            EXPECT_EQ (again.getValue (c.key), juce::String (juce::CharPointer_UTF8 (c.value)));
        }
    }
}

namespace
{
// The type of what stands at a path, links not followed.
mode_t typeAt (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A folder deep enough that a file's path there is as long as a path may be
// but for a few bytes: the name with ".unreadable" is too long to take.
juce::File folderAtThePathLimit()
{
    const auto fileName = juce::String ("/VQX Gravik.settings");
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("deep");
    const int wanted = PATH_MAX - 8 - fileName.length(); // the file's path: PATH_MAX - 8 bytes
    while (folder.getFullPathName().length() < wanted)
    {
        const int length = juce::jmin (200, wanted - folder.getFullPathName().length() - 1);
        folder = folder.getChildFile (juce::String::repeatedString ("d", length));
    }
    return folder;
}
} // namespace

// A named pipe in the file's place (or a link to one) hung the Standalone at
// its start: the library opened it and waited for a writer. It, and a link to
// a device, is renamed as an unreadable file is, and the library starts empty
// and saves a file of its own; a folder, which the library passes over, stays.
// Where the renaming fails (here a path too long for ".unreadable"), the thing
// stays as it is and the library is given no file: it neither waits on the
// pipe nor writes over it.
TEST_F (StandaloneSettingsFileTest, WhatIsNoRegularFileIsKeptAsideOrNeverOpened)
{
    const juce::ScopedJuceInitialiser_GUI messageManager; // the library's properties file runs a timer
    const auto deepFolder = folderAtThePathLimit();
    for (const bool pathTooLong : { false, true })
    {
        auto options = standaloneSettingsOptions();
        if (pathTooLong)
            options.folderName = deepFolder.getFullPathName();
        const auto file = options.getDefaultFile();

        for (const auto kind : allNotRegular)
        {
            SCOPED_TRACE (juce::String (describe (kind)) + (pathTooLong ? ", path too long" : ""));
            reset();
            plantNotRegular (kind, file);
            const auto typeBefore = typeAt (file);
            const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
            const bool renamed = kind != NotRegular::folder && ! pathTooLong;

            juce::ApplicationProperties properties;
            properties.setStorageParameters (options);
            {
                const PipeReleaser releaser ({ file, aside });
                StandaloneSettingsFile::prepare (properties);
                auto* settings = properties.getUserSettings();
                EXPECT_FALSE (releaser.fired()) << "the library waited on the pipe";
                ASSERT_NE (settings, nullptr);
                EXPECT_EQ (settings->getAllProperties().size(), 0);
                settings->setValue ("windowX", 12);
                EXPECT_EQ (settings->save(), renamed);
            }

            const auto setAside = SettingsXml::takeSetAsideFiles();
            EXPECT_EQ (typeAt (aside), renamed ? typeBefore : 0);
            EXPECT_EQ (setAside.size(), renamed ? 1u : 0u);
            if (renamed)
            {
                EXPECT_EQ (juce::PropertiesFile (options).getIntValue ("windowX"), 12);
                EXPECT_EQ (typeAt (file), S_IFREG);
            }
            else
            {
                EXPECT_EQ (typeAt (file), typeBefore) << "left as it was";
            }
            aside.deleteFile();
            std::error_code ec;
            std::filesystem::remove_all (file.getFullPathName().toStdString(), ec);
            linkedPipe (file).deleteFile();
        }
    }
    juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("deep").deleteRecursively();
}
