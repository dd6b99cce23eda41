/*
 * Helpers and a fixture for tests of LocalDataManager on the real file system. snapshot walks a
 * folder into a Snapshot map, so a test can compare the tree before and after an operation, and
 * writeFile, makeZip and makeZipWithRawName build the inputs. ScriptedFiles and FakeAccounts stand
 * in for the manager's file operations and account lookup, and count or fail chosen calls.
 * LocalDataFixture rebuilds a fixed local data folder and a work folder in the home directory
 * before each test. It hands pointers to its scripted members to each manager it makes, and
 * deletes the local data, staging, backup and work folders around every test.
 */
#pragma once

#include "editor/platform/RecordingLauncher.h"
#include "model/params/SettingsXml.h"
#include "settings/AccountNames.h"
#include "settings/FileOperations.h"
#include "settings/LocalDataManager.h"
#include "settings/ScriptedUserPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vqx::test
{
// Path relative to the root -> content ("-> target" for a link), links not followed.
// Names and contents are bytes: a name need not be text.
using Snapshot = std::map<std::string, std::string>;

inline std::string readBytes (const std::string& path)
{
    // Opened in binary mode so the bytes come back unchanged; a file that cannot be opened yields
    // an empty string.
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

inline void snapshotInto (const std::string& folder, const std::string& relative, Snapshot& out)
{
    // A folder that cannot be listed counts as empty and adds no keys rather than failing;
    // sub-folders add no key of their own, so an empty folder leaves no trace in the snapshot.
    for (const auto& item : listFolder (folder).value_or (std::vector<FolderItem> {}))
    {
        const auto path = childPath (folder, item.name);
        // Keys join names with "/" below the root, e.g. item "b.xml" listed in "a" gives
        // "a/b.xml".
        const auto key = relative.empty() ? item.name : relative + "/" + item.name;
        if (item.kind == FolderItem::Kind::link)
        {
            // readlink neither appends a terminator nor reports a cut, so the result is trimmed to
            // the returned length; a target of 4096 bytes or more keeps only 4096, and a failed
            // call (-1) records "-> " alone.
            std::string target (4096, '\0');
            const auto length = ::readlink (path.c_str(), target.data(), target.size());
            out[key] = "-> " + target.substr (0, length > 0 ? static_cast<size_t> (length) : 0);
        }
        else if (item.kind == FolderItem::Kind::folder)
            snapshotInto (path, key, out);
        else if (item.kind == FolderItem::Kind::file)
            out[key] = readBytes (path);
        else
            out[key] = "<not a file>";  // opening a pipe would block
    }
}

inline Snapshot snapshot (const juce::File& folder)
{
    Snapshot s;
    // A missing folder, or a path that is a file, gives an empty snapshot.
    if (folder.isDirectory())
        snapshotInto (folder.getFullPathName().toStdString(), {}, s);
    return s;
}

inline void writeFile (const juce::File& f, const std::string& bytes)
{
    // Creates missing parent folders first; on failure the ASSERT returns from this helper only,
    // so the calling test goes on unless it checks for a fatal failure.
    ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
}

struct Entry
{
    juce::String name;
    std::string bytes;
};

inline juce::File makeZip (const juce::File& target, const std::vector<Entry>& entries)
{
    // Entries use compression level 0, so each content is stored uncompressed.
    juce::ZipFile::Builder builder;
    // The stream keeps its own copy of the bytes rather than pointing into entries.
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.bytes.data(), e.bytes.size(), true), 0, e.name,
                          juce::Time::getCurrentTime());
    // FileOutputStream appends to an existing file, so the old file is deleted first to start the
    // package from zero bytes.
    target.deleteFile();
    juce::FileOutputStream out (target);
    builder.writeToStream (out, nullptr);
    return target;
}

// A package of a valid "global.conf" and one entry named by raw bytes, which need
// not be text: the entry is written under a placeholder of the same length, whose
// bytes are then replaced in the local header and in the central directory.
inline juce::File makeZipWithRawName (const juce::File& target, const std::string& rawName)
{
    // Example: a 3-byte raw name gives the placeholder "###"; the equal length keeps every
    // name-length field and offset in the package valid after the swap.
    const std::string placeholder (rawName.size(), '#');
    makeZip (target, { { "global.conf", "<global/>" }, { placeholder.c_str(), "x" } });

    juce::MemoryBlock data;
    target.loadFileAsData (data);
    std::string bytes (static_cast<const char*> (data.getData()), data.getSize());
    int replaced = 0;
    // Each search resumes past the bytes just written, so a raw name that itself contains the
    // placeholder is not found again.
    for (auto at = bytes.find (placeholder); at != std::string::npos; at = bytes.find (placeholder, at + rawName.size()))
    {
        bytes.replace (at, rawName.size(), rawName);
        ++replaced;
    }
    // The contents "<global/>" and "x" hold no '#', so a count of two means one local header and
    // one central directory record; any other count fails the test, but the file is still written.
    EXPECT_EQ (replaced, 2) << "the placeholder must stand in both headers only";
    target.replaceWithData (bytes.data(), bytes.size());
    return target;
}

inline juce::StringArray zipEntryNames (const juce::File& zipFile)
{
    juce::ZipFile zip (zipFile);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    // Sorts case-sensitively, so the result does not depend on the order the entries were stored
    // in.
    names.sort (false);
    return names;
}

struct FakeAccounts : public AccountDirectory
{
    // Builds the name from the gecos and account fields with fullNameFromPasswd, so changing those
    // two fields drives it.
    juce::String currentFullName() override { return fullNameFromPasswd (gecos.toRawUTF8(), account.toRawUTF8()); }
    std::optional<juce::String> currentAccountName() override { return account; }
    // Reports the same owner for every file, by default the current account "ann", or whatever
    // owner holds, nullopt included.
    std::optional<juce::String> ownerAccountName (const juce::File&) override { return owner; }

    juce::String gecos { "Ann Lee,,," }, account { "ann" };
    std::optional<juce::String> owner { "ann" };
};

// Counts the calls that matter and fails the n-th one of a kind when asked.
struct ScriptedFiles : public FileOperations
{
    bool copyFile (const std::string& from, const std::string& to) override
    {
        // Counters start at 0 and increment before the comparison: failCopyAt = 2 lets the first
        // copy through, refuses the second without copying and passes the third; the default -1
        // never matches.
        return ++copies == failCopyAt ? false : FileOperations::copyFile (from, to);
    }
    bool rename (const juce::File& from, const juce::File& to) override
    {
        // Same counting as copyFile; a refused rename moves nothing.
        return ++renames == failRenameAt ? false : FileOperations::rename (from, to);
    }
    bool deleteRecursively (const juce::File& item) override
    {
        if (failDeleteOf == item)
        {
            // Removes only global.conf from the folder and reports failure, leaving the rest in
            // place.
            item.getChildFile ("global.conf").deleteFile();  // a partial deletion
            return false;
        }
        return FileOperations::deleteRecursively (item);
    }
    std::unique_ptr<juce::OutputStream> openForWriting (const juce::File& file) override
    {
        auto real = FileOperations::openForWriting (file);
        // A negative writeLimit (the default), or a stream that could not be opened, is passed
        // through unchanged.
        if (writeLimit < 0 || real == nullptr)
            return real;
        return std::make_unique<ShortStream> (std::move (real), writeLimit);
    }
    // While writable is false every item reports no write access, whatever its real permissions.
    bool hasWriteAccess (const juce::File& item) override { return writable && FileOperations::hasWriteAccess (item); }
    bool grantOwnerWrite (const juce::File&) override
    {
        ++grants;
        // Once a grant succeeds writable stays true; with grantFixes false each call is still
        // counted but changes nothing and reports failure.
        writable = writable || grantFixes;
        return grantFixes;
    }
    bool createEmptyFile (const juce::File& file) override
    {
        // Counted even when refused, so an attempt that writable turned down is still visible.
        ++creates;
        return writable && FileOperations::createEmptyFile (file);
    }

    // A stream that takes `limit` bytes and then refuses, like a full disk.
    struct ShortStream : public juce::OutputStream
    {
        ShortStream (std::unique_ptr<juce::OutputStream> t, juce::int64 l) : target (std::move (t)), left (l) {}
        void flush() override { target->flush(); }
        bool setPosition (juce::int64 p) override { return target->setPosition (p); }
        juce::int64 getPosition() override { return target->getPosition(); }
        bool write (const void* data, size_t bytes) override
        {
            // A write is all or nothing: with limit 10, writes of 6 then 5 give true then false,
            // the refused write sends nothing and leaves 4, so a following write of 4 still
            // succeeds.
            if (static_cast<juce::int64> (bytes) > left)
                return false;
            left -= static_cast<juce::int64> (bytes);
            return target->write (data, bytes);
        }
        std::unique_ptr<juce::OutputStream> target;
        juce::int64 left;
    };

    // Each counter goes up on every call of its method, refused or not.
    int copies = 0, renames = 0, grants = 0, creates = 0;
    int failCopyAt = -1, failRenameAt = -1;
    juce::int64 writeLimit = -1;
    juce::File failDeleteOf;
    bool writable = true, grantFixes = true;
};

class LocalDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier or aborted run may have left before building the fixed tree.
        removeAll();
        ASSERT_TRUE (work.createDirectory().wasOk());

        writeFile (folder.getChildFile ("global.conf"), "<global/>");
        writeFile (folder.getChildFile ("VQX Gravik.conf"), "<VarneskLabs/>");
        // b.xml sits in subfolder a and holds 2007 bytes: "<b>", 2000 'x' and "</b>".
        writeFile (folder.getChildFile ("a/b.xml"), "<b>" + std::string (2000, 'x') + "</b>");
        writeFile (folder.getChildFile (".hidden"), "hidden");
        writeFile (work.getChildFile ("outside.txt"), "outside");
        // Creates folder/link.conf as a symbolic link to work/outside.txt, a target outside the
        // local data folder, replacing any existing link.
        ASSERT_TRUE (work.getChildFile ("outside.txt").createSymbolicLink (folder.getChildFile ("link.conf"), true));
    }

    // Nothing stays for the next test of this process either: its own clean-up
    // lists folders with the library, which overruns on a name that is not text.
    void TearDown() override { removeAll(); }

    // By byte paths: an earlier test may have left names that are not text.
    void removeAll()
    {
        // Uses the real file operations rather than files, so failures scripted by a test cannot
        // block clean-up.
        for (const auto& f : { folder, LocalDataManager::stagingFolder(), LocalDataManager::backupFolder(), work })
            ASSERT_TRUE (FileOperations::real().deleteRecursively (f));
    }

    LocalDataManager makeManager (juce::Component* dialog = nullptr, LocalDataManager::Limits limits = {})
    {
        return LocalDataManager (dialog, services(), limits);
    }

    // The manager gets pointers to the fixture's members, so it must not outlive the fixture.
    LocalDataManager::Services services() { return { &prompts, &launcher, &files, &accounts }; }

    // Declared first, so the GUI library is initialised before the members below are built and
    // shut down after they are destroyed.
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder { getLocalDataFolder() };
    const juce::File work { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("work") };
    ScriptedUserPrompts prompts;
    RecordingLauncher launcher;
    ScriptedFiles files;
    FakeAccounts accounts;
};
} // namespace vqx::test
