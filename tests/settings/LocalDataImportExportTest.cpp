/*
 * Tests LocalDataManager's export and import of the local data folder as a ZIP package, using the
 * fixture from LocalDataTestSupport. That fixture scripts the file choosers and message boxes,
 * injects file-operation faults, and compares folder snapshots. Export tests check which entries
 * are written, that they are stored uncompressed, and that links and special files are left out.
 * Import tests feed forged or damaged archives, built with makeZip and then byte-patched by the
 * helpers here. A refused package must leave the folder unchanged, with no staging or backup
 * folder left behind. A failed replace must restore the old data. Backups must merge across
 * imports.
 */
#include "LocalDataTestSupport.h"

#include "support/NotRegularFiles.h"

using namespace vqx::test;
using Kind = ScriptedUserPrompts::Kind;
using vqx::test::NotRegular;
using vqx::test::PipeReleaser;
using vqx::test::plantNotRegular;

namespace
{
// The data as an export should carry it: every file, links left out.
Snapshot withoutLinks (Snapshot s)
{
    s.erase ("link.conf");
    return s;
}

// Rewrites a four-byte field of the archive's first central entry (16: checksum,
// 20: stored size, 24: size, 42: where its local header lies).
void patchCentralField (const juce::File& zipFile, size_t field, const std::function<juce::uint32 (juce::uint32)>& change)
{
    // Loads the whole archive, scans for the first central entry's signature, rewrites one field
    // in place and writes the file back.
    juce::MemoryBlock data;
    ASSERT_TRUE (zipFile.loadFileAsData (data));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    // A central entry's fixed part is 46 bytes. The highest patched field, 42, ends at byte 46, so
    // the check keeps every read and write inside the buffer.
    for (size_t i = 0; i + 46 < data.getSize(); ++i)
    {
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x02014b50)
        {
            // Passes the old value to the callback, so a patch can be relative (a flipped checksum
            // bit) or absolute.
            const auto value = change (juce::ByteOrder::littleEndianInt (bytes + i + field));
            for (size_t b = 0; b < 4; ++b)
                bytes[i + field + b] = static_cast<juce::uint8> (value >> (8 * b));
            ASSERT_TRUE (zipFile.replaceWithData (data.getData(), data.getSize()));
            return;
        }
    }
    // Reached only if no central entry signature was found in the archive.
    FAIL() << "no central entry";
}

void declareSize (const juce::File& zipFile, juce::uint32 size)
{
    // Changes only the central directory's size field. The local header and the stored bytes keep
    // the real length, so the declared and actual sizes disagree.
    patchCentralField (zipFile, 24, [size] (juce::uint32) { return size; });
}

// Rewrites a four-byte field of the end record (12: directory size, 16: where the
// directory lies); the archive has no comment, so the record is its last 22 bytes.
void patchEndField (const juce::File& zipFile, size_t field, juce::uint32 value)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (zipFile.loadFileAsData (data));
    // Archives shorter than one end record fail here, before the pointer arithmetic below could
    // leave the buffer.
    ASSERT_GE (data.getSize(), 22u);
    auto* record = static_cast<juce::uint8*> (data.getData()) + data.getSize() - 22;
    // Checking the signature makes the test fail loudly instead of patching the wrong 22 bytes if
    // the archive ever gains a comment.
    ASSERT_EQ (juce::ByteOrder::littleEndianInt (record), 0x06054b50u);
    for (size_t b = 0; b < 4; ++b)
        record[field + b] = static_cast<juce::uint8> (value >> (8 * b));
    ASSERT_TRUE (zipFile.replaceWithData (data.getData(), data.getSize()));
}

// Replaces one byte of the archive, counted from its start.
void patchByte (const juce::File& zipFile, size_t offset, char value)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (zipFile.loadFileAsData (data));
    // Makes an offset past the end a test failure rather than an out-of-range write.
    ASSERT_LT (offset, data.getSize());
    static_cast<char*> (data.getData())[offset] = value;
    ASSERT_TRUE (zipFile.replaceWithData (data.getData(), data.getSize()));
}
} // namespace

TEST_F (LocalDataFixture, ExportStoresEveryFileUnderItsRelativePathAndLeavesLinksOut)
{
    // Export goes through the scripted prompts: first a save chooser with the title and "*.zip"
    // filter checked below, then a completion message once a file is chosen.
    auto manager = makeManager();
    const auto target = work.getChildFile ("package.zip");
    manager.exportLocalData();
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].kind, Kind::saveFile);
    EXPECT_EQ (prompts.shown[0].box.title, "File to be exported");
    EXPECT_EQ (prompts.shown[0].box.message, "*.zip");
    prompts.choose (target);

    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.title, "Local data export complete");
    EXPECT_EQ (prompts.shown[1].box.message, "The local data package has been exported.");
    // The link file is absent from the entries, while the hidden file and the nested file keep
    // their paths relative to the folder.
    EXPECT_EQ (zipEntryNames (target), juce::StringArray (".hidden", "VQX Gravik.conf", "a/b.xml", "global.conf"));

    // Stored, not deflated: the repetitive file's bytes stand in the archive as they are.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // A 2000-byte run of 'x' can only appear in the raw archive if that entry was stored without
    // compression.
    EXPECT_NE (raw.find (std::string (2000, 'x')), std::string::npos);
    // Only two files in the work folder means the export left no temporary file beside the
    // package.
    EXPECT_EQ (work.getNumberOfChildFiles (juce::File::findFiles), 2);  // outside.txt and the package
}

TEST_F (LocalDataFixture, ExportThenImportRestoresTheFilesByteForByte)
{
    const auto before = snapshot (folder);
    auto manager = makeManager();
    const auto target = work.getChildFile ("package.zip");
    // Writes the package directly, with no prompts; only the import below goes through the
    // chooser.
    ASSERT_TRUE (manager.writePackage (target));

    // Changes, adds and removes files after the export, so the import must replace the whole
    // folder, not merge into it.
    writeFile (folder.getChildFile ("global.conf"), "<changed/>");
    writeFile (folder.getChildFile ("new.conf"), "new");
    folder.getChildFile ("a/b.xml").deleteFile();

    manager.importLocalData();
    prompts.choose (target);
    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.title, "Local data import complete");

    // The result equals the exported state: the added file is gone, the deleted one is back, and
    // the link, never exported, is not recreated.
    EXPECT_EQ (snapshot (folder), withoutLinks (before));
    EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
    // The replaced data went to the backup first.
    EXPECT_EQ (snapshot (LocalDataManager::backupFolder())["new.conf"], "new");
}

TEST_F (LocalDataFixture, AnExportTargetInsideTheFolderIsNotPackedIntoItself)
{
    // Puts the target inside the folder being exported, with an older file already at that path.
    const auto target = folder.getChildFile ("exports/package.zip");
    writeFile (target, "an older package");
    auto manager = makeManager();
    ASSERT_TRUE (manager.writePackage (target));

    EXPECT_FALSE (zipEntryNames (target).contains ("exports/package.zip"));
    EXPECT_TRUE (zipEntryNames (target).contains ("global.conf"));
    // One file in the exports folder means the new package replaced the old one and no temporary
    // file stayed next to it.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (LocalDataFixture, RefusedPackagesChangeNothingAndLeaveNoStaging)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto linkFolder = work.getChildFile ("with-link");
    writeFile (linkFolder.getChildFile ("global.conf"), "<global/>");
    // Makes evil.conf in the with-link folder a symbolic link to work/outside.txt; the link entry
    // case below packs it beside a real settings file.
    ASSERT_TRUE (home.getChildFile ("work/outside.txt").createSymbolicLink (linkFolder.getChildFile ("evil.conf"), true));

    struct Case
    {
        const char* name;
        std::function<juce::File()> make;
        const char* title;
    };
    const juce::String unreadable ("Opening file failed"), invalid ("Invalid local data package");
    // Every forged package goes in the work folder under its own name, so no case overwrites
    // another's archive.
    const auto zipAt = [this] (const char* n) { return work.getChildFile (n); };
    // The pipe path is kept outside the table because the releaser below needs it before any case
    // runs.
    const auto pipePackage = zipAt ("pipe.zip");

    const std::vector<Case> cases = {
        { "parent steps", [&] { return makeZip (zipAt ("1.zip"), { { "global.conf", "g" }, { "../evil.conf", "evil" } }); }, "Opening file failed" },
        { "deep parent steps", [&] { return makeZip (zipAt ("2.zip"), { { "global.conf", "g" }, { "a/../../../evil.conf", "evil" } }); }, "Opening file failed" },
        { "absolute path", [&] { return makeZip (zipAt ("3.zip"), { { "global.conf", "g" }, { home.getChildFile ("evil.conf").getFullPathName(), "evil" } }); }, "Opening file failed" },
        { "link entry", [&]
          {
              juce::ZipFile::Builder b;
              b.addFile (linkFolder.getChildFile ("global.conf"), 0, "global.conf");
              b.addFile (linkFolder.getChildFile ("evil.conf"), 0, "evil.conf");
              const auto f = zipAt ("5.zip");
              juce::FileOutputStream out (f);
              b.writeToStream (out, nullptr);
              return f;
          }, "Opening file failed" },
        { "too many entries", [&]
          {
              // One real settings file plus 20000 empty entries, 20001 in all.
              std::vector<Entry> many { { "global.conf", "g" } };
              for (int i = 0; i < 20000; ++i)
                  many.push_back ({ "f/" + juce::String (i), "" });
              return makeZip (zipAt ("6.zip"), many);
          }, "Opening file failed" },
        { "huge declared size", [&]
          {
              const auto f = makeZip (zipAt ("7.zip"), { { "global.conf", "g" } });
              // Declares 0x7fffffff bytes for a one-byte entry, so the declared size is refused
              // without reading the data.
              declareSize (f, 0x7fffffffu);
              return f;
          }, "Opening file failed" },
        // The library reads an entry it cannot find as an empty one.
        // Names that are not text, or hold control characters, never reach the
        // library, which misreads them (0xAE, 0xAF and overlong forms read as "../").
        { "cut two-byte sequence before a slash", [&] { return makeZipWithRawName (zipAt ("u1.zip"), "\xc3/x"); }, "Opening file failed" },
        { "cut sequence inside a folder name", [&] { return makeZipWithRawName (zipAt ("u2.zip"), "a\xd9" "b/c"); }, "Opening file failed" },
        { "cut three-byte sequence before a slash", [&] { return makeZipWithRawName (zipAt ("u3.zip"), "\xe2\x82/x"); }, "Opening file failed" },
        { "lone continuation byte before a slash", [&] { return makeZipWithRawName (zipAt ("u4.zip"), "n\xafn/m"); }, "Opening file failed" },
        { "cut sequences in a long name without a slash", [&]
          {
              return makeZipWithRawName (zipAt ("u5.zip"), std::string (62, 'n') + "\xe0" + std::string (14, 'n') + "f\xb3I");
          }, "Opening file failed" },
        { "continuation bytes that read as parent steps", [&] { return makeZipWithRawName (zipAt ("u6.zip"), "\xae\xae\xaf" "evil.conf"); }, "Opening file failed" },
        { "overlong parent steps", [&] { return makeZipWithRawName (zipAt ("u7.zip"), "\xc0\xae\xc0\xae\xc0\xaf" "evil.conf"); }, "Opening file failed" },
        { "encoded surrogate", [&] { return makeZipWithRawName (zipAt ("u8.zip"), "a\xed\xa0\x80.conf"); }, "Opening file failed" },
        { "NUL inside the name", [&] { return makeZipWithRawName (zipAt ("u9.zip"), std::string ("a\0b.conf", 8)); }, "Opening file failed" },
        { "line break in the name", [&] { return makeZipWithRawName (zipAt ("u10.zip"), "a\nb.conf"); }, "Opening file failed" },
        { "C1 control in the name", [&] { return makeZipWithRawName (zipAt ("u11.zip"), "a\xc2\x85" "b.conf"); }, "Opening file failed" },
        { "header offset beyond the file", [&]
          {
              const auto f = makeZip (zipAt ("12.zip"), { { "global.conf", "<global/>" } });
              // Points the local header offset far past the end of a file only a few hundred bytes
              // long.
              patchCentralField (f, 42, [] (juce::uint32) { return 0x7ffffff0u; });
              return f;
          }, "Opening file failed" },
        { "empty entry whose header lies beyond the file", [&]
          {
              const auto f = makeZip (zipAt ("13.zip"), { { "global.conf", "" } });
              // The same bad offset on an entry with no data, so there is no data read that could
              // fail on its own.
              patchCentralField (f, 42, [] (juce::uint32) { return 0x7ffffff0u; });
              return f;
          }, "Opening file failed" },
        { "data cut short by the end of the file", [&]
          {
              const auto f = makeZip (zipAt ("14.zip"), { { "global.conf", "<global/>" } });
              for (const size_t field : { size_t { 20 }, size_t { 24 } })
                  patchCentralField (f, field, [] (juce::uint32) { return 0x10000u; });
              return f;
          }, "Opening file failed" },
        { "wrong checksum", [&]
          {
              const auto f = makeZip (zipAt ("15.zip"), { { "global.conf", "<global/>" }, { "a.conf", "a" } });
              // Flipping the lowest bit of the first entry's stored checksum leaves the data
              // intact but no longer matching it.
              patchCentralField (f, 16, [] (juce::uint32 crc) { return crc ^ 1u; });
              return f;
          }, "Opening file failed" },
        { "data changed under its checksum", [&]
          {
              const auto f = makeZip (zipAt ("16.zip"), { { "global.conf", "<global/>" } });
              // Offset 41 is the 30-byte fixed local header plus the 11 bytes of "global.conf".
              // The entry's first byte '<' becomes '(', so the stored checksum no longer matches.
              patchByte (f, 30 + 11, '(');  // the first byte after the local header and its name
              return f;
          }, "Opening file failed" },
        { "directory reaching past the end of the file", [&]
          {
              const auto f = makeZip (zipAt ("18.zip"), { { "global.conf", "<global/>" } });
              // Declares a 65536-byte directory, which reaches past the end of this small file.
              patchEndField (f, 12, 0x10000u);
              return f;
          }, "Opening file failed" },
        // Such a file is no archive: the library reads it without entries.
        { "directory past the end of the file", [&]
          {
              const auto f = makeZip (zipAt ("17.zip"), { { "global.conf", "<global/>" } });
              patchEndField (f, 16, 0x7ffffff0u);
              return f;
          }, "Invalid local data package" },
        { "settings only in a sub-folder", [&] { return makeZip (zipAt ("8.zip"), { { "sub/global.conf", "g" } }); }, "Invalid local data package" },
        { "settings as a folder", [&] { return makeZip (zipAt ("9.zip"), { { "global.conf/", "" }, { "global.conf/x", "x" } }); }, "Invalid local data package" },
        { "not a zip", [&] { const auto f = zipAt ("10.zip"); writeFile (f, "plain text"); return f; }, "Invalid local data package" },
        { "empty zip", [&] { return makeZip (zipAt ("11.zip"), {}); }, "Invalid local data package" },
        { "missing file", [&] { return zipAt ("missing.zip"); }, "Invalid local data package" },
        { "named pipe", [&] { plantNotRegular (NotRegular::pipe, pipePackage); return pipePackage; }, "Invalid local data package" },
    };
    // Declared before any case runs. Its fired() result after the loop shows whether the pipe case
    // left the import blocked on the pipe.
    const PipeReleaser releaser ({ pipePackage });

    // One snapshot for all cases, so a change left by any case also makes every later case fail.
    const auto before = snapshot (folder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Fresh prompts and a fresh manager for each case, so shown[1] is always this case's
        // result box.
        prompts.reset();
        auto manager = makeManager();
        manager.importLocalData();
        // The package is built only here, after the reset, so each case's archive exists just when
        // the chooser returns it.
        prompts.choose (c.make());

        ASSERT_EQ (prompts.shown.size(), 2u);
        EXPECT_EQ (prompts.shown[1].box.title, c.title);
        EXPECT_EQ (prompts.shown[1].box.button, "Ok");
        EXPECT_EQ (snapshot (folder), before);
        EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
        EXPECT_FALSE (LocalDataManager::backupFolder().exists());
        // Three places an escaping entry could land: the home folder, the home .config folder, and
        // two levels above the data folder.
        for (const auto& escaped : { home.getChildFile ("evil.conf"), home.getChildFile (".config/evil.conf"),
                                     folder.getParentDirectory().getParentDirectory().getChildFile ("evil.conf") })
            EXPECT_FALSE (escaped.exists()) << escaped.getFullPathName();
    }
    // After the loop, shown[1] belongs to the last case, the named pipe, so this checks the
    // invalid-package wording.
    EXPECT_EQ (prompts.shown[1].box.message,
               "The file doesn't appear to be a valid local data package. Only packages created via the export function can be imported.");
    EXPECT_FALSE (releaser.fired()) << "the import blocked on the pipe";
}

TEST_F (LocalDataFixture, PipesAndDevicesInTheFolderAreLeftOutOfExportAndBackup)
{
    const auto pipe = folder.getChildFile ("a/pipe.conf");
    // Places a named pipe inside the folder and a link to /dev/zero beside it. A reader that
    // opened either as a regular file could block or read without end.
    plantNotRegular (NotRegular::pipe, pipe);
    ASSERT_EQ (::symlink ("/dev/zero", folder.getChildFile ("zero.conf").getFullPathName().toRawUTF8()), 0);
    const PipeReleaser releaser ({ pipe });

    auto manager = makeManager();
    const auto target = work.getChildFile ("package.zip");
    ASSERT_TRUE (manager.writePackage (target));
    // The export lists the same four entries as with no special files present: the pipe, the
    // device link and the ordinary link are all left out.
    EXPECT_EQ (zipEntryNames (target), juce::StringArray (".hidden", "VQX Gravik.conf", "a/b.xml", "global.conf"));

    const auto package = makeZip (work.getChildFile ("p.zip"), { { "global.conf", "<new/>" } });
    EXPECT_EQ (manager.importPackage (package), LocalDataManager::ImportResult::imported);
    EXPECT_FALSE (releaser.fired()) << "export or backup blocked on the pipe";

    // The backup taken before the replace skips the special files too, but keeps the ordinary
    // nested file in full.
    const auto backup = snapshot (LocalDataManager::backupFolder());
    EXPECT_EQ (backup.count ("a/pipe.conf"), 0u);
    EXPECT_EQ (backup.count ("zero.conf"), 0u);
    EXPECT_EQ (backup.at ("a/b.xml"), "<b>" + std::string (2000, 'x') + "</b>");
    // After the import, the folder holds only the package's contents.
    EXPECT_EQ (snapshot (folder), (Snapshot { { "global.conf", "<new/>" } }));
}

TEST_F (LocalDataFixture, BytesWrittenCountAgainstTheCapWhateverTheArchiveDeclares)
{
    const auto package = makeZip (work.getChildFile ("p.zip"), { { "global.conf", std::string (5000, 'g') } });
    // The central directory claims 10 bytes while 5000 are stored, and the cap is 1000. The import
    // must stop on the bytes actually written, not on the declared size.
    declareSize (package, 10);  // the archive understates its entry
    LocalDataManager::Limits limits;
    limits.maxBytes = 1000;
    auto manager = makeManager (nullptr, limits);
    const auto before = snapshot (folder);

    EXPECT_EQ (manager.importPackage (package), LocalDataManager::ImportResult::unreadable);
    EXPECT_EQ (snapshot (folder), before);
    EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
}

TEST_F (LocalDataFixture, AFilePlantedInAStaleStagingFolderDoesNotArrive)
{
    // Leaves a file in the staging folder before the import. Its absence afterwards shows staging
    // is emptied before the package is unpacked.
    writeFile (LocalDataManager::stagingFolder().getChildFile ("planted.conf"), "planted");
    const auto package = makeZip (work.getChildFile ("p.zip"), { { "global.conf", "<new/>" } });
    auto manager = makeManager();

    EXPECT_EQ (manager.importPackage (package), LocalDataManager::ImportResult::imported);
    EXPECT_EQ (snapshot (folder), (Snapshot { { "global.conf", "<new/>" } }));
    EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
}

TEST_F (LocalDataFixture, BackupsMergeAndNoFolderMeansNoBackup)
{
    auto manager = makeManager();
    writeFile (folder.getChildFile ("only-first.conf"), "first");
    const auto one = makeZip (work.getChildFile ("one.zip"), { { "global.conf", "<one/>" } });
    const auto two = makeZip (work.getChildFile ("two.zip"), { { "global.conf", "<two/>" } });

    // The first import backs up the original folder, including only-first.conf. The second backs
    // up the folder holding "<one/>", which merges into the same backup.
    ASSERT_EQ (manager.importPackage (one), LocalDataManager::ImportResult::imported);
    ASSERT_EQ (manager.importPackage (two), LocalDataManager::ImportResult::imported);
    const auto backup = snapshot (LocalDataManager::backupFolder());
    EXPECT_EQ (backup.at ("only-first.conf"), "first");   // from the first backup
    EXPECT_EQ (backup.at ("global.conf"), "<one/>");      // overwritten by the second
    EXPECT_EQ (backup.count ("link.conf"), 0u);

    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (LocalDataManager::backupFolder().deleteRecursively());
    // With the data folder and the backup both deleted, an import still succeeds but creates no
    // backup.
    ASSERT_EQ (manager.importPackage (two), LocalDataManager::ImportResult::imported);
    EXPECT_FALSE (LocalDataManager::backupFolder().exists());
    EXPECT_EQ (snapshot (folder), (Snapshot { { "global.conf", "<two/>" } }));
}

TEST_F (LocalDataFixture, AFailedReplaceKeepsOrRestoresTheOldDataAndSaysSo)
{
    const auto package = makeZip (work.getChildFile ("p.zip"), { { "global.conf", "<new/>" } });
    const auto before = snapshot (folder);

    struct Case
    {
        const char* name;
        int failCopyAt, failRenameAt;
    };
    // Each case arms one fault in the fixture's file operations and leaves the other field at -1.
    for (const auto& c : { Case { "backup copy fails midway", 2, -1 },
                           Case { "moving the old folder aside fails", -1, 1 },
                           Case { "moving the staged folder in fails", -1, 2 } })
    {
        SCOPED_TRACE (c.name);
        // Resets the fault counters and settings left by the previous case.
        files = {};
        files.failCopyAt = c.failCopyAt;
        files.failRenameAt = c.failRenameAt;
        prompts.reset();
        auto manager = makeManager();
        manager.importLocalData();
        prompts.choose (package);

        ASSERT_EQ (prompts.shown.size(), 2u);
        EXPECT_EQ (prompts.shown[1].box.title, "Local data import failed");
        EXPECT_EQ (snapshot (folder), before);
        EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
        // No "*.replaced*" folder beside the data folder means a folder moved aside was moved back
        // or removed.
        EXPECT_EQ (folder.getParentDirectory().getNumberOfChildFiles (juce::File::findDirectories, "*.replaced*"), 0);
    }
}

TEST_F (LocalDataFixture, AFailingExportWriteReportsAndLeavesNoFile)
{
    const auto target = work.getChildFile ("package.zip");
    writeFile (target, "the user's older package");
    // Write failures start after 100 bytes, so the package cannot be fully written.
    files.writeLimit = 100;
    auto manager = makeManager();
    manager.exportLocalData();
    prompts.choose (target);

    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.title, "Local data export failed");
    // The user's older package at the target is untouched, and the file count shows no partial or
    // temporary file left.
    EXPECT_EQ (target.loadFileAsString(), "the user's older package");
    EXPECT_EQ (work.getNumberOfChildFiles (juce::File::findFiles), 2);  // outside.txt and the old package
}

TEST_F (LocalDataFixture, ExportWithoutSettingsFileAsksForNothing)
{
    // Without the settings file, the export stops at the first check.
    folder.getChildFile ("global.conf").deleteFile();
    auto manager = makeManager();
    manager.exportLocalData();
    // Only one prompt, and it is a message: no save chooser is shown.
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].kind, Kind::message);
    EXPECT_EQ (prompts.shown[0].box.title, "Can't find local data");
    EXPECT_EQ (prompts.shown[0].box.message, "Error: Invalid local data structure.");
}

TEST_F (LocalDataFixture, CancelledChoosersChangeNothing)
{
    const auto before = snapshot (folder);
    auto manager = makeManager();
    manager.importLocalData();
    EXPECT_EQ (prompts.shown[0].box.title, "Select local data package to be imported");
    EXPECT_EQ (prompts.shown[0].start, juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
    // An empty File stands for a cancelled chooser; after it no further prompt follows and nothing
    // is written.
    prompts.choose ({});
    manager.exportLocalData();
    prompts.choose ({});

    // Exactly the two choosers were shown, and none is left open.
    EXPECT_EQ (prompts.shown.size(), 2u);
    EXPECT_FALSE (prompts.hasOpenPrompt());
    EXPECT_EQ (snapshot (folder), before);
}
