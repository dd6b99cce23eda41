/*
 * Checks how export, import, deletion and the owner-write grant treat files whose names are bytes
 * that are not UTF-8. The fixture's SetUp plants one such file in the data folder and a folder of
 * the same name holding a file. Export must leave both out and list them, with the non-text bytes
 * spelled out. Import must back them up unchanged, and deletion and grantOwnerWrite must reach
 * them. A last test sends valid names from many planes through writePackage and importPackage and
 * expects them back unchanged.
 */
#include "LocalDataTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vqx::test;

namespace
{
// A name that is not UTF-8 (cut sequences, no slash), and the same bytes as a
// folder holding a file: the library's listing overflows a buffer on such a name.
const std::string notText = std::string (62, 'n') + "\xe0" + std::string (14, 'n') + "f\xb3I";
// The form the completion box is expected to print: each byte that is not text written as a
// backslash, "x" and two upper-case hex digits, every other byte unchanged.
const juce::String notTextShown = juce::String (std::string (62, 'n') + "\\xE0" + std::string (14, 'n') + "f\\xB3I");

void writeRaw (const std::string& path, const std::string& bytes)
{
    // Raw POSIX calls take the path as exact bytes, so the name is not changed by a conversion
    // through juce::String.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ASSERT in this void helper ends only the helper; the test still records the failure.
    ASSERT_GE (fd, 0) << path;
    ASSERT_EQ (::write (fd, bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
    ::close (fd);
}

std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }

// The backup is compared with the data folder minus its "link.conf" entry, which the backup is not
// expected to hold.
Snapshot withoutLink (Snapshot s)
{
    s.erase ("link.conf");
    return s;
}

class NameBytesFixture : public LocalDataFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the data folder and its usual files exist before the odd
        // names are added beside them.
        LocalDataFixture::SetUp();
        const auto root = pathOf (folder);
        writeRaw (root + "/" + notText, "odd file");
        // The folder is 0755, so the owner can create "inner.conf" in it next.
        ASSERT_EQ (::mkdir ((root + "/a/" + notText).c_str(), 0755), 0);
        writeRaw (root + "/a/" + notText + "/inner.conf", "odd folder");
    }
};
} // namespace

TEST_F (NameBytesFixture, ExportLeavesOutFilesWhoseNamesAreNotTextAndNamesThem)
{
    auto manager = makeManager();
    const auto target = work.getChildFile ("package.zip");
    manager.exportLocalData();
    // Answering the chooser with target starts the export, so shown[0] is the chooser and shown[1]
    // is the completion box.
    prompts.choose (target);

    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.title, "Local data export complete");
    // Each left-out file on a line of its own, the bytes that are not text spelled out.
    const auto& message = prompts.shown[1].box.message;
    const juce::String head ("The local data package has been exported.\n\n"
                             "These files were left out, because their names cannot be stored in a package:\n");
    ASSERT_TRUE (message.startsWith (head)) << message;
    auto lines = juce::StringArray::fromLines (message.substring (head.length()));
    // The order of the listed names is not fixed, so they are sorted before the check;
    // case-sensitively, "a/" comes before the name starting with 'n'.
    lines.sort (false);
    EXPECT_EQ (lines, juce::StringArray ("a/" + notTextShown + "/inner.conf", notTextShown));
    // The package holds only the fixture's regular files; neither left-out entry appears in it.
    EXPECT_EQ (zipEntryNames (target), juce::StringArray (".hidden", "VQX Gravik.conf", "a/b.xml", "global.conf"));
}

TEST_F (NameBytesFixture, ImportBacksUpFilesWhoseNamesAreNotTextByteForByte)
{
    const auto before = snapshot (folder);
    // Confirms that SetUp planted both files under their exact byte names before anything is
    // imported.
    ASSERT_EQ (before.at (notText), "odd file");
    ASSERT_EQ (before.at ("a/" + notText + "/inner.conf"), "odd folder");

    auto manager = makeManager();
    const auto package = makeZip (work.getChildFile ("p.zip"), { { "global.conf", "<new/>" } });
    ASSERT_EQ (manager.importPackage (package), LocalDataManager::ImportResult::imported);

    // Every file that was in the data folder, odd names included, must reappear in the backup with
    // the same bytes.
    EXPECT_EQ (snapshot (LocalDataManager::backupFolder()), withoutLink (before));
    EXPECT_EQ (snapshot (folder), (Snapshot { { "global.conf", "<new/>" } }));
    // No folder matching "*.replaced*" may remain beside the data folder once the swap is over.
    EXPECT_EQ (folder.getParentDirectory().getNumberOfChildFiles (juce::File::findDirectories, "*.replaced*"), 0);
}

TEST_F (NameBytesFixture, DeletionRemovesFilesWhoseNamesAreNotText)
{
    auto manager = makeManager();
    manager.deleteLocalData();
    // Two yes answers pass both confirmations, so a third box reports the outcome.
    prompts.answer (true);
    prompts.answer (true);

    ASSERT_EQ (prompts.shown.size(), 3u);
    EXPECT_EQ (prompts.shown[2].box.title, "Local data deleted");
    struct stat info {};
    // lstat must fail, so the folder itself is gone, not just emptied, and no link is left in its
    // place either.
    EXPECT_NE (::lstat (pathOf (folder).c_str(), &info), 0);
    EXPECT_EQ (work.getChildFile ("outside.txt").loadFileAsString(), "outside");  // the link's target stays
}

TEST_F (NameBytesFixture, GrantOwnerWriteReachesItemsWhoseNamesAreNotText)
{
    const auto odd = pathOf (folder) + "/a/" + notText;
    for (const auto& [path, mode] : { std::pair { odd + "/inner.conf", 0444 }, { odd, 0555 } })
        ASSERT_EQ (::chmod (path.c_str(), static_cast<mode_t> (mode)), 0);

    EXPECT_TRUE (FileOperations::real().grantOwnerWrite (folder));
    struct stat info {};
    ASSERT_EQ (::stat (odd.c_str(), &info), 0);
    // Only the owner's write bit is added: 0555 becomes 0755 here and 0444 becomes 0644 below.
    EXPECT_EQ (info.st_mode & 0777, 0755u);
    ASSERT_EQ (::stat ((odd + "/inner.conf").c_str(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0644u);
}

// What the export writes, the import reads back, for names from every plane.
TEST_F (LocalDataFixture, NamesFromAllOfUnicodeSurviveExportAndImport)
{
    const char* names[] = { "caf\xc3\xa9.conf",              // U+00E9
                            "\xc2\xa0space.conf",            // U+00A0, the first text after the C1 controls
                            "\xe2\x82\xac/\xe4\xb8\xad.conf",  // U+20AC, U+4E2D
                            "\xef\xbf\xbd.conf",             // U+FFFD
                            "\xf0\x9d\x84\x9e.conf",         // U+1D11E
                            "\xf4\x8f\xbf\xbf.conf" };       // U+10FFFF
    for (const auto* n : names)
        writeFile (folder.getChildFile (juce::String::fromUTF8 (n)), n);
    const auto before = snapshot (folder);

    auto manager = makeManager();
    const auto target = work.getChildFile ("package.zip");
    // writePackage writes the package directly, with no chooser or box, so the import can follow
    // at once.
    ASSERT_TRUE (manager.writePackage (target));
    ASSERT_EQ (manager.importPackage (target), LocalDataManager::ImportResult::imported);
    auto expected = before;
    // link.conf is not expected to come back from the package.
    expected.erase ("link.conf");
    EXPECT_EQ (snapshot (folder), expected);
}
