/*
 * Tests the settings-file helper. writeFile saves an XML tree by moving a temporary file over the
 * target, using a fixed CRLF text form. readFile classifies a file as ok, damaged or missing, and
 * sets aside files too deep to parse. Set-aside files and refused writes raise notices that stay
 * in process-wide state until they are acknowledged by id, so the fixture's SetUp acknowledges
 * whatever is pending. Case-insensitive tag lookup, millisecond modification times and the local
 * data path are checked as well.
 */
#include "model/params/SettingsXml.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace
{
class SettingsXmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Inside this process's own HOME: the shared temp folder would let
        // parallel test processes pick and delete the same directory.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                     .getNonexistentChildFile ("settings-xml", "", false);
        ASSERT_TRUE (folder.createDirectory());
        // Notices are process-wide, so ones left by an earlier test would otherwise change the
        // counts that later tests check.
        SettingsXml::acknowledgeNotices (SettingsXml::pendingNotices());
    }

    // Removing the folder recursively also removes any set-aside or temporary file a test leaves
    // behind.
    void TearDown() override { folder.deleteRecursively(); }

    // Returns the raw bytes, so comparing a file before and after proves that a refused write left
    // it untouched byte for byte.
    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    juce::File folder;
};
} // namespace

TEST_F (SettingsXmlTest, WritesHeaderCrLfAndReplacesTheTarget)
{
    juce::XmlElement root ("VarneskLabs");
    root.createNewChildElement ("sliderMode")->addTextElement ("velocity");
    root.createNewChildElement ("long")->setAttribute ("a", juce::String::repeatedString ("x", 100));
    root.createNewChildElement ("long")->setAttribute ("b", juce::String::repeatedString ("y", 100));

    const auto target = folder.getChildFile ("global.conf");
    // The target already exists, so the test also shows that writeFile replaces an existing file.
    ASSERT_TRUE (target.replaceWithText ("<old/>"));
    ASSERT_TRUE (SettingsXml::writeFile (root, target));

    const auto text = target.loadFileAsString();
    // The expected header is the XML declaration, a blank line and then the root, each line ending
    // in CRLF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VarneskLabs>\r\n"));
    EXPECT_TRUE (text.contains ("  <sliderMode>velocity</sliderMode>\r\n"));
    // Once every CRLF is removed, no newline may remain, so no line ends in a bare LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // With a wrap of 255 the two attributes of 100 characters would not be
    // broken onto lines of their own; with the library's 60 they would.
    EXPECT_TRUE (text.contains ("<long a=\""));
    // toText yields exactly the bytes writeFile stores; the size-bound test relies on this to
    // build documents of a given length.
    EXPECT_EQ (text, SettingsXml::toText (root));

    // Only the target remains: the temporary file was moved over it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (SettingsXmlTest, FailedWriteKeepsTheOldFile)
{
    const auto target = folder.getChildFile ("global.conf");
    ASSERT_TRUE (target.replaceWithText ("<VarneskLabs/>"));
    const auto before = bytesOf (target);

    juce::XmlElement root ("VarneskLabs");
    // A target below a regular file cannot be written, even by root.
    EXPECT_FALSE (SettingsXml::writeFile (root, target.getChildFile ("inside.conf")));
    // Both calls must fail without touching global.conf, which the byte comparison below proves.
    EXPECT_FALSE (SettingsXml::writeFile (root, folder)); // a folder is no file
    EXPECT_EQ (bytesOf (target), before);
}

TEST_F (SettingsXmlTest, ReadsAndClassifiesFiles)
{
    const auto file = folder.getChildFile ("a.conf");
    // A file that does not exist reads as missing, not as damaged.
    EXPECT_EQ (SettingsXml::readFile (file).status, SettingsXml::ReadStatus::missing);

    struct Case { const char* name; juce::MemoryBlock bytes; SettingsXml::ReadStatus status; };
    auto bytes = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    // Sizes are given explicitly because strlen would stop at the embedded zero.
    const juce::MemoryBlock badUtf8 ("<a>\xff\xfe</a>", 9);
    const juce::MemoryBlock embeddedZero ("<a>\0</a>", 8);
    const juce::MemoryBlock bom ("\xef\xbb\xbf<a/>", 7);

    const Case cases[] = {
        { "plain", bytes ("<?xml version=\"1.0\"?><a x=\"1\"/>"), SettingsXml::ReadStatus::ok },
        { "with BOM", bom, SettingsXml::ReadStatus::ok },
        { "empty", bytes (""), SettingsXml::ReadStatus::damaged },
        { "truncated", bytes ("<a><b>text"), SettingsXml::ReadStatus::damaged },
        { "not xml", bytes ("hello"), SettingsXml::ReadStatus::damaged },
        { "bad UTF-8", badUtf8, SettingsXml::ReadStatus::damaged },
        { "zero byte", embeddedZero, SettingsXml::ReadStatus::damaged },
    };

    for (const auto& c : cases)
    {
        {
            // replaceWithData would delete the file for empty data.
            std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
            out.write (static_cast<const char*> (c.bytes.getData()), static_cast<std::streamsize> (c.bytes.getSize()));
            ASSERT_TRUE (out.good());
        }
        const auto result = SettingsXml::readFile (file);
        EXPECT_EQ (result.status, c.status) << c.name;
        // root is set exactly when the status is ok, so a caller may test either one.
        EXPECT_EQ (result.root != nullptr, c.status == SettingsXml::ReadStatus::ok) << c.name;
    }

}

TEST_F (SettingsXmlTest, OversizedAndDeeplyNestedFilesCountAsDamaged)
{
    const auto file = folder.getChildFile ("big.conf");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out << "<a>";
        // Sixteen chunks of 1 MiB of spaces make about 16 MiB plus the 7 bytes of tags; the assert
        // below checks that this exceeds maxFileSize.
        const juce::String filler = juce::String::repeatedString (" ", 1 << 20);
        for (int i = 0; i < 16; ++i)
            out << filler;
        out << "</a>";
    }
    ASSERT_GT (file.getSize(), SettingsXml::maxFileSize);
    EXPECT_EQ (SettingsXml::readFile (file).status, SettingsXml::ReadStatus::damaged);

    // A million nested elements would overflow the parser's stack: the file
    // is kept aside and its place reads as missing.
    const auto deep = juce::String::repeatedString ("<a>", 1000000) + juce::String::repeatedString ("</a>", 1000000);
    ASSERT_TRUE (file.replaceWithText (deep));
    // A file too deep to parse is renamed, and its own path then reads as missing rather than
    // damaged.
    EXPECT_EQ (SettingsXml::readFile (file).status, SettingsXml::ReadStatus::missing);
    EXPECT_FALSE (file.exists());
    // The original bytes survive under the same name with ".unreadable" appended, and
    // takeSetAsideFiles reports exactly that one file.
    EXPECT_EQ (folder.getChildFile ("big.conf.unreadable").loadFileAsString(), deep);
    EXPECT_EQ (SettingsXml::takeSetAsideFiles().size(), 1u);

    const auto shallow = juce::String::repeatedString ("<a>", 100) + "<!-- <b><b><b> -->"
                       + juce::String::repeatedString ("</a>", 100);
    // One hundred levels, plus tag-like text inside a comment, still parse.
    EXPECT_NE (SettingsXml::parseText (shallow), nullptr);
}

// One limit for writer and readers, at the bound: whatever is written reads
// again, and a text that would not is refused with the old file kept and one
// notice for the user however often it is tried.
TEST_F (SettingsXmlTest, WritesNearTheSizeBoundReadBackOrAreRefused)
{
    const auto target = folder.getChildFile ("VQX Gravik.conf");
    const juce::String oldText = "<VarneskLabs><presets><preset _No_=\"1000\" _Name_=\"MINE\"/></presets></VarneskLabs>";

    // A document whose text is `size` bytes: the filler text is written as it is.
    const auto documentOfSize = [] (juce::int64 size) {
        auto root = std::make_unique<juce::XmlElement> ("VarneskLabs");
        auto* filler = root->createNewChildElement ("filler");
        filler->addTextElement ("x");
        // Measures the text with a one-character filler, then refills it with size - base + 1 x's.
        // For example, base 120 and size 200 give 81 x's and a total of 119 + 81 = 200 bytes.
        const auto base = static_cast<juce::int64> (SettingsXml::toText (*root).getNumBytesAsUTF8());
        filler->deleteAllTextElements();
        filler->addTextElement (juce::String::repeatedString ("x", static_cast<int> (size - base + 1)));
        return root;
    };

    struct Case { const char* name; juce::int64 size; bool written; };
    const Case cases[] = {
        { "just under", SettingsXml::maxFileSize - 1, true },
        { "at the bound", SettingsXml::maxFileSize, true },
        { "just over", SettingsXml::maxFileSize + 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the notice left by the previous case's refused write, since notices are
        // process-wide.
        SettingsXml::acknowledgeNotices (SettingsXml::pendingNotices());
        ASSERT_TRUE (target.replaceWithText (oldText));
        const auto before = bytesOf (target);
        const auto root = documentOfSize (c.size);
        ASSERT_EQ (static_cast<juce::int64> (SettingsXml::toText (*root).getNumBytesAsUTF8()), c.size);

        // Each case writes twice, so a refused write must still raise only one notice and a
        // successful write must succeed again.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ (SettingsXml::writeFile (*root, target), c.written);

        const auto read = SettingsXml::readFile (target);
        // Either way the file reads back ok: as the new document when written, as the old text
        // when refused.
        ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
        const auto notices = SettingsXml::pendingNotices();
        if (c.written)
        {
            EXPECT_EQ (target.getSize(), c.size);
            EXPECT_TRUE (read.root->isEquivalentTo (root.get(), false));
            EXPECT_TRUE (notices.empty());
        }
        else
        {
            EXPECT_EQ (bytesOf (target), before);
            ASSERT_EQ (notices.size(), 1u);
            EXPECT_EQ (notices[0].kind, SettingsXml::Notice::Kind::writeRefused);
            // The notice names the target itself, not a temporary file.
            EXPECT_EQ (notices[0].original, target);
        }
        // Nothing but the target: no temporary file is left behind.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

// A notice stays until it is acknowledged by its id; others stay pending.
TEST_F (SettingsXmlTest, NoticesStayPendingUntilAcknowledged)
{
    const auto a = folder.getChildFile ("a.conf"), b = folder.getChildFile ("b.conf");
    ASSERT_TRUE (a.replaceWithText ("<a/>"));
    // Setting a aside raises the first notice, and the refused write on b raises the second.
    ASSERT_TRUE (SettingsXml::setAside (a, FileIdentity::of (a)));
    SettingsXml::noteWriteRefused (b);

    auto pending = SettingsXml::pendingNotices();
    ASSERT_EQ (pending.size(), 2u);
    EXPECT_EQ (SettingsXml::pendingNotices().size(), 2u) << "looking takes nothing away";
    // Acknowledging only the first pending notice leaves the write refusal, so the set-aside
    // notice came first in the list.
    SettingsXml::acknowledgeNotices ({ pending[0] });
    pending = SettingsXml::pendingNotices();
    ASSERT_EQ (pending.size(), 1u);
    EXPECT_EQ (pending[0].kind, SettingsXml::Notice::Kind::writeRefused);
    SettingsXml::acknowledgeNotices (pending);
    EXPECT_TRUE (SettingsXml::pendingNotices().empty());
}

TEST_F (SettingsXmlTest, TagsCompareIgnoringCase)
{
    // The tags differ in case from the names looked up; hasTag and findChild must still match, and
    // findChild passes over the Other child.
    auto root = SettingsXml::parseText ("<varnesklabs><Other/><SLIDERMODE>LINEAR</SLIDERMODE></varnesklabs>");
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (SettingsXml::hasTag (*root, "VarneskLabs"));
    auto* child = SettingsXml::findChild (*root, "sliderMode");
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->getAllSubText(), "LINEAR");
    EXPECT_EQ (SettingsXml::findChild (*root, "missing"), nullptr);
}

TEST_F (SettingsXmlTest, ModificationTimeHasMilliseconds)
{
    const auto file = folder.getChildFile ("t.conf");
    // A missing file reports 0.
    EXPECT_EQ (SettingsXml::getModificationMillis (file), 0);
    ASSERT_TRUE (file.replaceWithText ("x"));

    // Access time gets .123 s and modification time .456789 s. Only the modification time counts,
    // and sub-millisecond parts are dropped: 1700000000 × 1000 + 456 = 1700000000456.
    struct timespec times[2] = { { 1700000000, 123000000 }, { 1700000000, 456789000 } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
    EXPECT_EQ (SettingsXml::getModificationMillis (file), 1700000000456LL);
}

TEST (LocalDataPath, IsVarneskLabsInTheApplicationDataFolder)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName();
    // An empty name gives the folder itself with no trailing separator, and getLocalDataFolder
    // returns that same path.
    EXPECT_EQ (getLocalDataPath (""), base + "/Varnesk Labs");
    EXPECT_EQ (getLocalDataPath ("global.conf"), base + "/Varnesk Labs/global.conf");
    EXPECT_EQ (getLocalDataFolder().getFullPathName(), getLocalDataPath (""));
}
