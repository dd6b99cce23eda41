// The library's own code where it meets bytes from outside: its strings made
// from UTF-8, its folder listings and its XML parser, as corrected in the build.
#include "support/FilledHeap.h"
#include "support/NamesNotUtf8.h"
#include "support/SettingsFilesTheLibraryDoesNotLoad.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using vqx::test::namesNotUtf8;

// A string sized its buffer by decoding the bytes and then copied them raw: on
// anything but well-formed UTF-8 the copy ran past the buffer. It now holds
// what was counted, which reads back the same.
TEST (LibraryCore, AStringMadeFromBytesThatAreNotUtf8HoldsWhatItCounted)
{
    for (const auto& [label, bytes] : namesNotUtf8)
    {
        SCOPED_TRACE (label);
        const juce::String s { juce::CharPointer_UTF8 (bytes.c_str()) };
        EXPECT_EQ (std::strlen (s.toRawUTF8()), s.getNumBytesAsUTF8());
        EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (s.toRawUTF8())), s);
    }

    const char* const text = "Caf\xc3\xa9 \xf0\x9f\x8e\xb5 \xf4\x8f\xbf\xbd";
    EXPECT_STREQ (juce::String (juce::CharPointer_UTF8 (text)).toRawUTF8(), text) << "well-formed text is unchanged";
}

// A listing made a string of every name it read; a name that is not UTF-8
// names no file as a string. Listings leave such names out; the rest shows.
TEST (LibraryCore, ListingsLeaveOutNamesThatAreNotUtf8)
{
    const auto home = std::filesystem::path (std::getenv ("HOME"));
    const auto folder = home / "listed";
    std::filesystem::create_directories (folder / "sub");
    for (const auto& [label, bytes] : namesNotUtf8)
    {
        std::ofstream (folder / bytes, std::ios::binary) << "x";
        std::filesystem::create_directory (folder / ("dir " + bytes));
    }
    std::ofstream (folder / "plain.zip") << "x";
    std::ofstream (folder / "D\xc3\xa9j\xc3\xa0 vu.zip") << "x";

    const auto listed = juce::File (folder.string()).findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    juce::StringArray names;
    for (const auto& f : listed)
        names.add (f.getFileName());
    names.sort (false);
    EXPECT_EQ (names.joinIntoString ("|"), juce::String (juce::CharPointer_UTF8 ("D\xc3\xa9j\xc3\xa0 vu.zip|plain.zip|sub")));

    // The library cannot remove what it does not list: the folder stays whole.
    EXPECT_FALSE (juce::File (folder.string()).deleteRecursively());
    EXPECT_TRUE (std::filesystem::exists (folder / namesNotUtf8[0].second));
    std::filesystem::remove_all (folder);
}

// An instruction followed by text inside an element made the parser loop for
// good. The text reader skips it as it skips a comment; what follows is text.
TEST (LibraryCore, TheXmlParserReadsAnInstructionBeforeText)
{
    struct Case
    {
        const char* text;
        const char* read;  // the root on one line; null: refused
    };
    const Case cases[] = {
        { "<a><?p?>x</a>", "<a>x</a>" },
        { "<a>x<?p?>y</a>", "<a>xy</a>" },
        { "<a>x<?p?><!--c-->y<?q r?>z</a>", "<a>xyz</a>" },
        { "<PROPERTIES><?p?>x<VALUE name=\"a\" val=\"1\"/></PROPERTIES>",
          "<PROPERTIES>x<VALUE name=\"a\" val=\"1\"/></PROPERTIES>" },
        { "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"><?p?>x</DEVICESETUP></VALUE>",
          "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\">x</DEVICESETUP></VALUE>" },
        { "<a><?p?> <b/></a>", "<a><b/></a>" },
        { "<a>x<?p?> <b/></a>", "<a>x <b/></a>" }, // the library alone read "x"
        { "<a>x<?p</a>", nullptr },
        { "<a><?p?>x", nullptr },
    };
    const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::XmlDocument document { juce::String (c.text) };
        const auto root = document.getDocumentElement();
        if (c.read == nullptr)
        {
            EXPECT_FALSE (document.getLastParseError().isEmpty());
            continue;
        }
        ASSERT_NE (root, nullptr) << document.getLastParseError();
        EXPECT_EQ (root->toString (oneLine), c.read);
    }
}

// The parser reads a file's bytes in place, ended by a zero, and its pointer
// steps over a character by the length the first byte announces. Its first
// pass reads 8192 bytes: a character cut there was stepped over past the zero,
// into the buffer's stale bytes and beyond. The text now ends before a
// character it does not hold whole, in either pass; whole characters are read
// as before.
TEST (LibraryCore, TheXmlParserNeverStepsPastTheTextItRead)
{
    vqx::test::expectPassWithFilledHeap();

    using namespace vqx::test;
    struct Case
    {
        const char* what;
        std::string bytes;
        bool firstPassReadsRoot, wholeTextReads;
    };
    const Case cases[] = {
        { "a 2-byte character cut by the first pass", rootWithCharacterAt (8191, "\xC3\xA9"), false, true },
        { "a 3-byte character cut after 1 byte", rootWithCharacterAt (8191, euro), false, true },
        { "a 3-byte character cut after 2 bytes", rootWithCharacterAt (8190, euro), false, true },
        { "a 4-byte character cut after 2 bytes", rootWithCharacterAt (8190, lastPlane), false, true },
        { "a 4-byte character cut after 3 bytes", rootWithCharacterAt (8189, lastPlane), false, true },
        { "a 4-byte character cut after 1 byte", rootWithCharacterAt (8191, lastPlane), false, true },
        { "a 3-byte character ending with the first pass", rootWithCharacterAt (8189, euro), false, true },
        { "a root ending with the first pass", rootWithCharacterAt (8186, euro), true, true },
        { "a short file", rootWithCharacterAt (15, lastPlane), true, true },
        { "a file cut short inside a character", "<r a=\"x" + euro.substr (0, 2), false, false },
        { "a file cut short after a lead byte", "<r>" + lastPlane.substr (0, 1), true, false },
    };

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("cut.xml");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        const auto firstPass = juce::XmlDocument (file).getDocumentElement (true);
        EXPECT_EQ (firstPass != nullptr, c.firstPassReadsRoot);
        const auto whole = juce::XmlDocument (file).getDocumentElement();
        ASSERT_EQ (whole != nullptr, c.wholeTextReads);
        if (whole == nullptr)
            continue;
        const auto value = c.bytes.substr (15, c.bytes.size() - 18); // between <PROPERTIES a=" and "/>
        EXPECT_EQ (whole->getStringAttribute ("a").toStdString(), value);
        if (firstPass != nullptr)
        {
            EXPECT_EQ (firstPass->getStringAttribute ("a").toStdString(), value);
        }
    }
    file.deleteFile();
}
