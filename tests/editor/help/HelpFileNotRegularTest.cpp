/*
 * Plants each kind of non-regular file from allNotRegular at the path of the user help file and
 * switches help on in a real editor. A PipeReleaser watches the path during the switch. The test
 * then points at the undo button and expects the built-in undo/redo text with no error message.
 * Switching help off at the end of each kind must remove the overlay, so the next kind starts
 * without one.
 */
#include "editor/help/HelpToggle.h"

#include "HelpTestSupport.h"
#include "editor/editor_base/EditorTestSupport.h"
#include "support/NotRegularFiles.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
class HelpFileNotRegularTest : public vqx::editortest::EditorTest
{
protected:
    void TearDown() override
    {
        removeLocalDataFolder();
        vqx::editortest::EditorTest::TearDown();
    }

    // Each call returns a new environment over the shared scripted pointer and error list, with a
    // single fake display and the bubble kept off the desktop.
    HelpOverlayEnvironment environment()
    {
        HelpOverlayEnvironment env;  // the real user help file
        env.pointer = pointer;
        env.displays = std::make_shared<FakeDisplays>();
        env.showError = [this] (const juce::String& message, juce::Component*) { errors.add (message); };
        env.bubbleOnDesktop = false;
        return env;
    }

    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    juce::StringArray errors;
};
} // namespace

// A pipe in the help file's place used to block the message thread for good when
// help was switched on; a link to /dev/zero read a megabyte of zeros and complained.
TEST_F (HelpFileNotRegularTest, HelpSwitchesOnWithTheBuiltInTextsWhenTheHelpFileIsNoRegularFile)
{
    auto& editor = openEditor();
    const auto file = getUserHelpFile();

    for (const auto kind : vqx::test::allNotRegular)
    {
        SCOPED_TRACE (vqx::test::describe (kind));
        errors.clear();
        vqx::test::plantNotRegular (kind, file);

        // Set up on the file before help is switched on; fired() being true is what the check
        // below reports as help blocking on the pipe.
        const vqx::test::PipeReleaser releaser ({ file });
        showHelpOverlay (editor, environment());
        EXPECT_FALSE (releaser.fired()) << "switching help on blocked on the pipe";

        auto* overlay = getHelpOverlay (editor);
        ASSERT_NE (overlay, nullptr);
        addToolbarHelpRegions (editor, *overlay);
        // The centre of the undo button in screen terms, where the toolbar regions just added
        // expect the pointer.
        pointer->position = editor.localPointToGlobal (editor.undoButton.getBounds().getCentre()).toFloat();
        overlay->timerCallback();

        const auto& tip = overlay->getTip();
        ASSERT_TRUE (tip.isVisible());
        EXPECT_EQ (tip.title, "Undo/Redo");
        EXPECT_TRUE (tip.descriptionEditor.getText().startsWith ("The undo/redo buttons allow to navigate"));
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("; ");

        // The toggle is cleared without notification and the click handler is called by hand,
        // which must switch help off and delete the overlay.
        editor.helpButton.setToggleState (false, juce::dontSendNotification);
        editor.buttonClicked (&editor.helpButton);
        ASSERT_EQ (editor.helpOverlay, nullptr);
    }
}
