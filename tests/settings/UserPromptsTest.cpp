/*
 * Drives JuceUserPrompts under a live message loop and checks what the user sees and what the
 * callbacks receive. A box or chooser is found as the top modal component, closed with
 * exitModalState, and its callback is awaited by pumping messages until a flag or count changes.
 * The chooser test walks the dialog's component tree to the library's file list and compares the
 * names it shows with the names expected.
 */
#include "settings/UserPrompts.h"

#include "MessagePump.h"
#include "support/NamesNotUtf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Closes the box on top as if its button with the given result was pressed.
bool pressOnTopBox (int result)
{
    // Index 0 of the modal manager is the top-most modal component.
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    if (box == nullptr)
        return false;
    // Closing only ends the modal state; the box's callback runs later from the message loop,
    // which is why callers pump messages afterwards.
    box->exitModalState (result);
    return true;
}
} // namespace

TEST (JuceUserPrompts, BoxesAnswerThroughTheirCallbacksAfterTheyClose)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    JuceUserPrompts prompts;

    std::vector<int> answers;
    UserPrompts::Box b;
    b.icon = UserPrompts::Icon::question;
    b.title = "Confirm deletion of local data";
    b.message = "You are absolutely sure?";
    b.button = "Yes, totally!";
    b.cancelButton = "Cancel";

    // Result 1 stands for the box's first button and 0 for its cancel button; the callback's bool
    // maps these to 1 and 0 in answers.
    for (const auto& [pressed, expected] : { std::pair { 1, 1 }, { 0, 0 } })
    {
        prompts.askOkCancel (b, [&] (bool first) { answers.push_back (first ? 1 : 0); });
        // The box can show up only once messages have been handled, so the loop pumps until a
        // modal component exists.
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), b.title);
        EXPECT_EQ (box->getNumButtons(), 2);
        ASSERT_TRUE (pressOnTopBox (pressed));
        // answers keeps every earlier reply, so the wait compares against the size before this
        // press rather than against empty.
        const auto before = answers.size();
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return answers.size() > before; }));
        EXPECT_EQ (answers.back(), expected);
    }

    bool closed = false;
    b.button = {};
    prompts.showMessage (b, [&] { closed = true; });
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    ASSERT_TRUE (pressOnTopBox (0));
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return closed; }));
}

namespace
{
// The library's own browser of the chooser that is open, once it has listed its folder.
juce::DirectoryContentsList* listedFolder()
{
    // Returns null while no chooser is on top, or while its list is still loading, so
    // pumpMessagesUntil keeps pumping until the folder is fully listed.
    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    if (box == nullptr)
        return nullptr;

    // A depth-first walk with an explicit stack over every descendant of the dialog, ending at the
    // first directory display found.
    std::vector<juce::Component*> open { box };
    while (! open.empty())
    {
        auto* c = open.back();
        open.pop_back();
        if (auto* display = dynamic_cast<juce::DirectoryContentsDisplayComponent*> (c))
            return display->directoryContentsList.isStillLoading() ? nullptr : &display->directoryContentsList;
        for (auto* child : c->getChildren())
            open.push_back (child);
    }
    return nullptr;
}

} // namespace

// Where neither zenity nor kdialog is installed, the chooser is the library's own
// browser, which lists its start folder at once. A name there that is not UTF-8
// overran a string's buffer as it was listed and crashed the host. Such names are
// left out, so nothing the browser offers names another file; the rest shows.
TEST (JuceUserPrompts, TheLibrarysBrowserListsAFolderHoldingNamesThatAreNotText)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // With zenity or kdialog present the library's own browser is never shown, so there is nothing
    // to check.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own chooser is installed; the library's browser is not shown";

    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("browsed");
    const auto path = folder.getFullPathName().toStdString();
    // Removed by byte paths: the library can no longer list what it would remove.
    struct Remove
    {
        std::string path;
        ~Remove() { std::filesystem::remove_all (path); }
    } removeAtEnd { path };
    ASSERT_TRUE (folder.createDirectory());
    // Each name that is not UTF-8 is planted twice, as a file and as a folder, so both kinds of
    // entry must be left out.
    for (const auto& [label, name] : vqx::test::namesNotUtf8)
    {
        ASSERT_TRUE (std::ofstream (path + "/" + name, std::ios::binary).put ('x').good()) << label;
        ASSERT_EQ (::mkdir ((path + "/folder " + name).c_str(), 0755), 0) << label;
    }
    // Only these three may be listed: a plain name, a valid UTF-8 name with accented letters, and
    // a subfolder.
    const juce::StringArray shown { juce::String ("plain.zip"), juce::String (juce::CharPointer_UTF8 ("D\xc3\xa9j\xc3\xa0 vu.zip")),
                                    juce::String ("sub") };
    ASSERT_TRUE (folder.getChildFile (shown[0]).replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile (shown[1]).replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile (shown[2]).createDirectory());

    JuceUserPrompts prompts;
    using Choose = void (JuceUserPrompts::*) (const juce::String&, const juce::File&, const juce::String&,
                                              std::function<void (const juce::File&)>);
    // Import and export run the same check through member pointers to the two chooser methods,
    // which share one signature.
    for (const auto& [flow, choose] : { std::pair<const char*, Choose> { "import", &JuceUserPrompts::chooseFileToOpen },
                                        { "export", &JuceUserPrompts::chooseFileToSave } })
    {
        SCOPED_TRACE (flow);
        std::optional<juce::File> chosen;
        (prompts.*choose) ("Local data package", folder, "*.zip", [&] (const juce::File& f) { chosen = f; });

        juce::DirectoryContentsList* list = nullptr;
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return (list = listedFolder()) != nullptr; }));
        juce::StringArray names;
        for (int i = 0; i < list->getNumFiles(); ++i)
            names.add (list->getFile (i).getFileName());
        // Both lists are sorted, so the check does not depend on the order in which the browser
        // lists its entries.
        names.sort (false);
        auto expected = shown;
        expected.sort (false);
        EXPECT_EQ (names, expected);

        // Result 0 cancels, and the callback must then receive an empty File.
        juce::ModalComponentManager::getInstance()->getModalComponent (0)->exitModalState (0);
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return chosen.has_value(); }));
        EXPECT_EQ (*chosen, juce::File()) << "cancelled";
    }
}
