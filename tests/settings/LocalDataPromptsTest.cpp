/*
 * Checks the dialog flows of LocalDataManager against scripted prompts, a recording launcher and
 * fake file and account services from the fixture. Deletion needs two confirmations and then
 * reports its outcome. The confirmation names the user from the passwd comment field or falls back
 * to the account name. Flows whose dialog or manager is destroyed mid-way change nothing. The
 * write check repairs the user's own folder silently and warns, then opens the folder, when it
 * cannot. Several tests use the real AccountDirectory and FileOperations on the real system
 * instead of the fakes.
 */
#include "LocalDataTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace vqx::test;
using Kind = ScriptedUserPrompts::Kind;
using Icon = UserPrompts::Icon;

TEST (AccountNames, FullNameIsTheCommentUpToTheFirstCommaElseTheAccount)
{
    struct Case
    {
        const char* gecos;
        const char* account;
        const char* expected;
    };
    // The name is the text before the first comma: ",Room 5,," has an empty part there, so "ann"
    // is used. A missing or empty comment also falls back to the account.
    for (const auto& c : { Case { "Ann Lee,,,", "ann", "Ann Lee" }, Case { "Ann Lee", "ann", "Ann Lee" },
                           Case { "", "ann", "ann" }, Case { ",Room 5,,", "ann", "ann" }, Case { nullptr, "ann", "ann" },
                           Case { "J\xc3\xb6rg M,1", "jm", "J\xc3\xb6rg M" },
                           // Bytes that are not text never become a name.
                           Case { "J\xf6rg M,1", "jm", "jm" }, Case { "", "n\xafn", "" } })
        EXPECT_EQ (fullNameFromPasswd (c.gecos, c.account), juce::String::fromUTF8 (c.expected)) << c.account;
}

TEST (AccountNames, TheSystemDirectoryReadsThePasswdTableNotTheEnvironment)
{
    // With USER set to another name, the answer must still come from the passwd table.
    setenv ("USER", "someone-else", 1);
    auto& accounts = AccountDirectory::real();
    const auto current = accounts.currentAccountName();
    ASSERT_TRUE (current.has_value());
    EXPECT_NE (*current, "someone-else");
    // The home folder's owner must be the current account.
    EXPECT_EQ (accounts.ownerAccountName (juce::File::getSpecialLocation (juce::File::userHomeDirectory)), current);
    // A path that does not exist has no owner, so the result is empty, not a guess.
    EXPECT_FALSE (accounts.ownerAccountName (juce::File ("/no/such/path")).has_value());
    EXPECT_TRUE (accounts.currentFullName().isNotEmpty());
}

TEST_F (LocalDataFixture, DeletionNeedsYesThenYesTotally)
{
    struct Case
    {
        std::vector<bool> answers;
        bool deleted;
    };
    // A first "no" stops the flow, "yes" then "no" also stops it, and only two yeses delete.
    for (const auto& c : { Case { { false }, false }, Case { { true, false }, false }, Case { { true, true }, true } })
    {
        SCOPED_TRACE (c.answers.size());
        // SetUp runs again so that every case starts with a fresh data folder, since an earlier
        // case may have deleted it.
        SetUp();
        prompts.reset();
        auto manager = makeManager();
        manager.deleteLocalData();
        for (bool a : c.answers)
            prompts.answer (a);

        ASSERT_GE (prompts.shown.size(), 1u);
        const auto& first = prompts.shown[0].box;
        EXPECT_EQ (prompts.shown[0].kind, Kind::okCancel);
        EXPECT_EQ (first.icon, Icon::question);
        EXPECT_EQ (first.title, "Deletion of local data");
        EXPECT_EQ (first.message, "You are about to delete all settings and presets associated with the user \"Ann Lee\".\n\n"
                                  "Do you really want to proceed?");
        EXPECT_EQ (first.button, "Yes");
        EXPECT_EQ (first.cancelButton, "Cancel");

        if (c.answers[0])
        {
            ASSERT_GE (prompts.shown.size(), 2u);
            EXPECT_EQ (prompts.shown[1].box.title, "Confirm deletion of local data");
            EXPECT_EQ (prompts.shown[1].box.message, "You are absolutely sure?");
            EXPECT_EQ (prompts.shown[1].box.button, "Yes, totally!");
        }

        EXPECT_EQ (folder.exists(), ! c.deleted);
        // One box per answer, plus the outcome box when the folder was deleted: for two yeses that
        // makes three.
        EXPECT_EQ (prompts.shown.size(), c.answers.size() + (c.deleted ? 1u : 0u));
        if (c.deleted)
        {
            const auto& done = prompts.shown.back().box;
            EXPECT_EQ (done.title, "Local data deleted");
            EXPECT_EQ (done.message, "Local data has been deleted.");
            EXPECT_EQ (done.button, juce::String());    // the library's default
            EXPECT_EQ (done.centredOn, nullptr);        // centred on the screen
            EXPECT_EQ (work.getChildFile ("outside.txt").loadFileAsString(), "outside");  // the link's target stays
        }
    }
}

TEST_F (LocalDataFixture, TheConfirmationNamesTheAccountWhenThePasswdEntryHasNoFullName)
{
    // With an empty comment field, the confirmation falls back to the account name.
    accounts.gecos = "";
    auto manager = makeManager();
    manager.deleteLocalData();
    EXPECT_TRUE (prompts.shown[0].box.message.contains ("associated with the user \"ann\"."));
}

TEST_F (LocalDataFixture, AFailedDeletionIsReportedNotCelebrated)
{
    // The fake file service fails the deletion of this folder, so the outcome box must report the
    // failure.
    files.failDeleteOf = folder;
    auto manager = makeManager();
    manager.deleteLocalData();
    prompts.answer (true);
    prompts.answer (true);

    ASSERT_EQ (prompts.shown.size(), 3u);
    EXPECT_EQ (prompts.shown[2].box.title, "Deleting local data failed");
    EXPECT_EQ (prompts.shown[2].box.icon, Icon::warning);
}

TEST_F (LocalDataFixture, AFlowWhoseDialogOrManagerIsGoneTouchesNothing)
{
    const auto before = snapshot (folder);
    {
        auto dialog = std::make_unique<juce::Component>();
        auto manager = makeManager (dialog.get());
        manager.deleteLocalData();
        EXPECT_EQ (prompts.shown[0].box.centredOn, dialog.get());
        // The dialog is destroyed before the first answer, so that answer must lead nowhere.
        dialog.reset();
        prompts.answer (true);
        EXPECT_EQ (prompts.shown.size(), 1u);  // no second confirmation
    }
    {
        // The manager is destroyed before the package is chosen, so the choice must import
        // nothing.
        auto manager = std::make_unique<LocalDataManager> (nullptr, services());
        manager->importLocalData();
        manager.reset();
        prompts.choose (makeZip (work.getChildFile ("p.zip"), { { "global.conf", "<new/>" } }));
    }
    // Only the first flow's confirmation and the second flow's chooser were shown.
    EXPECT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (snapshot (folder), before);
}

TEST_F (LocalDataFixture, ShowingTheFolderGoesThroughTheLauncherOnlyWhenItExists)
{
    auto manager = makeManager();
    manager.showLocalDataFolder();
    EXPECT_EQ (launcher.opened, juce::StringArray (folder.getFullPathName()));

    ASSERT_TRUE (folder.deleteRecursively());
    manager.showLocalDataFolder();
    // The second call, made with the folder gone, added no request to the launcher.
    EXPECT_EQ (launcher.requested.size(), 1);
}

TEST_F (LocalDataFixture, WriteCheckIsSilentWhenWritableOrFixableByTheOwner)
{
    struct Case
    {
        const char* name;
        bool writable;
        int grants;
    };
    for (const auto& c : { Case { "writable", true, 0 }, Case { "own folder not writable", false, 1 } })
    {
        SCOPED_TRACE (c.name);
        // Resetting the fake between cases makes the grant counter start from zero.
        files = {};
        files.writable = c.writable;
        auto manager = makeManager();
        manager.checkConfigFolderAccess();

        EXPECT_TRUE (prompts.shown.empty());
        EXPECT_EQ (files.grants, c.grants);
        // The write probe ".tmp" must not be left behind.
        EXPECT_FALSE (folder.getChildFile (".tmp").exists());
    }
}

TEST_F (LocalDataFixture, AnotherOwnersFolderIsReportedNeverRepairedWithPrivileges)
{
    files.writable = false;
    files.grantFixes = false;
    // The folder belongs to another account and granting write does not help, so only a warning
    // remains.
    accounts.owner = "root";
    auto manager = makeManager();
    manager.checkConfigFolderAccess();

    ASSERT_EQ (prompts.shown.size(), 1u);
    const auto& warning = prompts.shown[0].box;
    EXPECT_EQ (warning.icon, Icon::warning);
    EXPECT_EQ (warning.title, "VQX Gravik");
    EXPECT_TRUE (warning.message.contains ("'root'"));
    EXPECT_TRUE (warning.message.contains ("'ann'"));
    EXPECT_TRUE (warning.message.contains (folder.getFullPathName()));
    EXPECT_EQ (warning.centredOn, nullptr);
    // The write test has run once before the warning.
    EXPECT_EQ (files.creates, 1);

    prompts.close();  // the write test runs again, and fails
    EXPECT_EQ (files.creates, 2);
    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.message, "Can't get write access to config directory: " + folder.getFullPathName()
                                                 + "\nPlease verify the access rights for your computer user.");
    EXPECT_EQ (prompts.shown[1].box.button, "OK");
    EXPECT_TRUE (launcher.requested.isEmpty());  // shown after the box, not before

    prompts.close();
    // The launcher opens the folder once the second box is closed.
    EXPECT_EQ (launcher.opened, juce::StringArray (folder.getFullPathName()));
}

TEST_F (LocalDataFixture, AFailedOwnerLookUpSkipsTheWarning)
{
    files.writable = false;
    files.grantFixes = false;
    // With no owner found, the owner warning is skipped and only the write-access box is shown.
    accounts.owner.reset();
    auto manager = makeManager();
    manager.checkConfigFolderAccess();

    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_TRUE (prompts.shown[0].box.message.startsWith ("Can't get write access to config directory: "));
}

TEST (FileOperations, GrantOwnerWriteReachesEverythingButLinks)
{
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("grant");
    const auto outside = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("grant-outside.txt");
    root.deleteRecursively();
    writeFile (root.getChildFile ("sub/file.conf"), "x");
    writeFile (outside, "y");
    // A link inside the tree points at a file outside it, so the test can show that links are not
    // followed.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link"), true));

    const auto mode = [] (const juce::File& f)
    {
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        // stat follows links, so the mode of outside is read through its own path; only the
        // permission bits are kept.
        return info.st_mode & 0777;
    };
    for (const auto& [f, m] : { std::pair { outside, 0444 }, { root.getChildFile ("sub/file.conf"), 0444 },
                                { root.getChildFile ("sub"), 0555 }, { root, 0555 } })
        ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), static_cast<mode_t> (m)), 0);

    EXPECT_TRUE (FileOperations::real().grantOwnerWrite (root));
    EXPECT_EQ (mode (root), 0755u);
    EXPECT_EQ (mode (root.getChildFile ("sub")), 0755u);
    EXPECT_EQ (mode (root.getChildFile ("sub/file.conf")), 0644u);
    // The link's target keeps 0444, while everything inside gains owner write: 0555 becomes 0755
    // and 0444 becomes 0644.
    EXPECT_EQ (mode (outside), 0444u);  // reached only through the link
}

TEST (FileOperations, AReadOnlyFolderOfOurOwnIsFixedByTheWriteCheck)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";

    const auto folder = getLocalDataFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Makes the real data folder read-only, so the write check has to give it owner write back
    // without showing anything.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    ScriptedUserPrompts prompts;
    RecordingLauncher launcher;
    LocalDataManager manager (nullptr, { &prompts, &launcher, nullptr, nullptr });
    manager.checkConfigFolderAccess();

    EXPECT_TRUE (prompts.shown.empty());
    EXPECT_TRUE (folder.hasWriteAccess());
}
