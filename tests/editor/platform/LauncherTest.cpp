/*
 * Tests XdgLauncher, which checks each target and hands an accepted one to a runner function as
 * the two-element argument list "xdg-open" and the target. The runner here records its arguments
 * instead of starting anything. Accepted targets are https and mailto addresses with a body after
 * the scheme, and the local data folder itself while it is a directory. Empty hosts, http, other
 * schemes, spaces, quotes, backticks, backslashes, newlines, semicolons, leading dashes, relative
 * or other paths and paths inside or above the folder are refused before the runner is called.
 */
#include "editor/platform/Launcher.h"
#include "editor/platform/RecordingLauncher.h"
#include "model/params/SettingsXml.h"

#include <gtest/gtest.h>

namespace
{
struct Recorded
{
    std::vector<juce::StringArray> runs;

    XdgLauncher makeLauncher()
    {
        // The runner reports success for every call, so open's result shows only the launcher's
        // own checks.
        return XdgLauncher ([this] (const juce::StringArray& argv)
        {
            runs.push_back (argv);
            return true;
        });
    }
};

juce::File dataFolder()
{
    // Creating the folder makes the data-folder case pass the directory check.
    const auto folder = getLocalDataFolder();
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (Launcher, OnlyHttpsMailAndTheDataFolderReachXdgOpenAsOneArgument)
{
    const auto folder = dataFolder().getFullPathName();
    const auto script = getLocalDataFolder().getChildFile ("run.sh");
    // If the script ever ran it would leave a "ran" file in the home folder, which the final check
    // looks for.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\ntouch \"$HOME/ran\"\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    struct Case
    {
        juce::String target;
        bool opens;
    };
    const Case cases[] = {
        { "https://varnesklabs.example/manual?p=VQX%20Gravik", true },
        { "HTTPS://varnesklabs.example", true },
        { "mailto:support@varnesklabs.example?subject=State&body=%3CVQXGravik%2F%3E", true },
        { folder, true },
        // $(...) is no command without a shell: one argument, as it stands.
        { "https://varnesklabs.example/$(touch%20x)", true },
        { "", false },
        { "file:///etc/passwd", false },
        { "http://varnesklabs.example", false },
        { "javascript:alert(1)", false },
        { "ftp://varnesklabs.example/x", false },
        { "https://", false },
        { "https:///path", false },
        { "mailto:", false },
        { "https://varnesklabs.example/`id`", false },
        { "https://varnesklabs.example/\"quoted\"", false },
        { "https://varnesklabs.example/a b", false },
        { "https://varnesklabs.example/\\x", false },
        { "https://varnesklabs.example/\nx", false },
        { juce::CharPointer_UTF8 ("https://varnesklabs.example/\xc3\xa4"), false },
        { "mailto:a@b.example;rm -rf ~", false },
        { "--help", false },
        { "relative/path", false },
        { "/bin/sh", false },
        { script.getFullPathName(), false },
        { folder + "/global.conf", false },
        { folder + "/../..", false },
        { juce::File (folder).getParentDirectory().getFullPathName(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.toStdString());
        Recorded recorded;
        auto launcher = recorded.makeLauncher();
        // A fresh recorder per case means the runs count belongs to this target alone.
        EXPECT_EQ (launcher.open (c.target), c.opens);

        if (c.opens)
        {
            ASSERT_EQ (recorded.runs.size(), 1u);
            // The target reaches the runner unchanged, as a single argument after "xdg-open".
            EXPECT_EQ (recorded.runs[0], juce::StringArray ("xdg-open", c.target));
        }
        else
        {
            EXPECT_TRUE (recorded.runs.empty());
        }
    }
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ran").exists());
}

TEST (Launcher, TheDataFolderOpensOnlyWhileItIsAFolder)
{
    const auto folder = getLocalDataFolder();
    Recorded recorded;
    auto launcher = recorded.makeLauncher();

    // The parent must exist for the delete, the replacement file and the later createDirectory to
    // succeed.
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    ASSERT_TRUE (folder.deleteRecursively());
    // A missing folder is refused.
    EXPECT_FALSE (launcher.open (folder.getFullPathName()));

    // A file put in the folder's place (an executable, say) is never handed on.
    ASSERT_TRUE (folder.replaceWithText ("#!/bin/sh\n"));
    ASSERT_TRUE (folder.setExecutePermission (true));
    EXPECT_FALSE (launcher.open (folder.getFullPathName()));
    EXPECT_TRUE (recorded.runs.empty());

    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (folder.createDirectory());
    // Once the path is a directory again, the same launcher accepts it and runs once.
    EXPECT_TRUE (launcher.open (folder.getFullPathName()));
    EXPECT_EQ (recorded.runs.size(), 1u);
}

// The fake keeps every request in requested but only the accepted ones in opened, and answers true
// or false as the real checks would.
TEST (Launcher, TheRecordingFakeRecordsEveryRequestAndAnswersLikeTheRealOne)
{
    RecordingLauncher fake;
    EXPECT_TRUE (fake.open ("https://varnesklabs.example"));
    EXPECT_FALSE (fake.open ("file:///etc/passwd"));
    EXPECT_FALSE (fake.open (""));
    EXPECT_EQ (fake.requested, juce::StringArray ("https://varnesklabs.example", "file:///etc/passwd", ""));
    EXPECT_EQ (fake.opened, juce::StringArray ("https://varnesklabs.example"));
}
