/*
 * Checks the editor's help mode. showHelpOverlay is expected to put a DynamicHelpOverlay over the
 * whole editor as its topmost child and to pause the tooltip window. Turning help off, through the
 * help button or through a change message from the overlay, is expected to remove it and re-enable
 * tooltips. The fixture gives each overlay a scripted pointer, fake displays and an error sink,
 * and the tests call the overlay's timer by hand instead of waiting. The last test only asserts
 * that PNG sheets of the undo bubble over the editor get written at three scales.
 */
#include "editor/help/HelpToggle.h"

#include "HelpTestSupport.h"
#include "editor/editor_base/EditorTestSupport.h"
#include "settings/MessagePump.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
class HelpToggleTest : public vqx::editortest::EditorTest
{
protected:
    // Each call builds a fresh environment that shares the fixture's one pointer, so moving
    // pointer->position steers every overlay made from it. Errors the overlay shows are added to
    // errors rather than displayed, which lets a test assert that none occurred.
    HelpOverlayEnvironment environment()
    {
        HelpOverlayEnvironment env;
        env.pointer = pointer;
        env.displays = std::make_shared<FakeDisplays>();
        // The lambda captures this, so the environment and any overlay holding it must not outlive
        // the fixture.
        env.showError = [this] (const juce::String& message, juce::Component*) { errors.add (message); };
        env.bubbleOnDesktop = false;
        return env;
    }

    // Counts the direct children that are help overlays, so a test can prove that replacing or
    // removing one leaves exactly one or zero, and not merely that editor.helpOverlay changed.
    int countHelpOverlays (const juce::Component& editor) const
    {
        int n = 0;
        for (auto* child : editor.getChildren())
            n += dynamic_cast<DynamicHelpOverlay*> (child) != nullptr ? 1 : 0;
        return n;
    }

    // Shared rather than copied into each environment, so one position set by a test is what every
    // overlay reads.
    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    juce::StringArray errors;
};
} // namespace

TEST_F (HelpToggleTest, OnCoversTheEditorAndPausesTooltipsOffRestoresThem)
{
    auto& editor = openEditor();
    // The scale is set before help is turned on, so the check that the overlay's scale is 1.25
    // shows that the overlay takes its scale from the editor.
    editor.setScale (1.25f);
    frames (editor, 4); // the black cover is gone

    showHelpOverlay (editor, environment());
    // A SafePointer nulls itself when its component is deleted, so the later check against nullptr
    // proves the first overlay was destroyed and not just detached.
    juce::Component::SafePointer<DynamicHelpOverlay> first (getHelpOverlay (editor));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getParentComponent(), &editor);
    // Being the last child makes the overlay paint over every sibling and be hit-tested first for
    // mouse events.
    EXPECT_EQ (editor.getChildren().getLast(), first.getComponent());
    EXPECT_EQ (first->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (first->getScale(), 1.25f);
    EXPECT_FALSE (editor.tooltipWindow.isEnabled());

    // On again: the earlier overlay goes, one remains.
    showHelpOverlay (editor, environment());
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (countHelpOverlays (editor), 1);
    EXPECT_FALSE (editor.tooltipWindow.isEnabled());

    // Off through the help button.
    editor.helpButton.setToggleState (false, juce::dontSendNotification);
    editor.buttonClicked (&editor.helpButton);
    EXPECT_EQ (editor.helpOverlay, nullptr);
    EXPECT_EQ (countHelpOverlays (editor), 0);
    EXPECT_TRUE (editor.tooltipWindow.isEnabled());
}

// The library's tooltip window shows whatever getTipFor answers, enabled or
// not: while help is on the editor's window must answer nothing.
TEST_F (HelpToggleTest, NoTipWhileHelpIsOnAndTheTipAgainAfterwards)
{
    auto& editor = openEditor();
    frames (editor, 4);
    // The library gives tips only to the foreground process: the editor's own
    // window on the display takes the focus, again whenever another test's
    // window took it, and the tip is asked while it holds it.
    editor.addToDesktop (0);
    editor.setVisible (true);
    // Grabs focus and keeps pumping messages until the process is in the foreground both before
    // and after asking, so a tip read while another window held the focus is discarded and asked
    // for again.
    const auto tipInFocus = [&] (juce::Component& c) {
        juce::String tip;
        vqx::test::pumpMessagesUntil ([&] {
            if (auto* peer = editor.getPeer())
                peer->grabFocus();
            if (! juce::Process::isForegroundProcess())
                return false;
            tip = editor.tooltipWindow.getTipFor (c);
            return juce::Process::isForegroundProcess();
        });
        return tip;
    };

    auto& button = editor.copyAToBButton;
    ASSERT_EQ (tipInFocus (button), "Copy A to B");

    showHelpOverlay (editor, environment());
    // The editor itself is asked too, so no tip of any component leaks through while help is on.
    EXPECT_EQ (tipInFocus (button), "");
    EXPECT_EQ (tipInFocus (editor), "");

    editor.helpButton.setToggleState (false, juce::dontSendNotification);
    editor.buttonClicked (&editor.helpButton);
    EXPECT_EQ (tipInFocus (button), "Copy A to B");

    // Undoes addToDesktop so this window is gone when the next test starts.
    editor.removeFromDesktop();
}

TEST_F (HelpToggleTest, ChangeMessageFromTheOverlayDeletesIt)
{
    auto& editor = openBaseEditor (makeProcessor());
    showHelpOverlay (editor, environment());
    auto* overlay = getHelpOverlay (editor);
    ASSERT_NE (overlay, nullptr);

    // Sent synchronously, so the editor has already reacted by the next line without any message
    // pumping.
    overlay->sendSynchronousChangeMessage();
    EXPECT_EQ (editor.helpOverlay, nullptr);
    EXPECT_EQ (countHelpOverlays (editor), 0);
    EXPECT_TRUE (editor.tooltipWindow.isEnabled());
}

TEST_F (HelpToggleTest, ToolbarRegionsInTableOrderShowTheBuiltInTexts)
{
    auto& editor = openEditor();
    showHelpOverlay (editor, environment());
    auto& overlay = *getHelpOverlay (editor);
    // A region added beforehand; since exactly six regions are expected afterwards,
    // addToolbarHelpRegions must replace the existing regions rather than append to them.
    overlay.addHelpRegion ({ 0, 0, 5, 5 }, "left over", 3);

    addToolbarHelpRegions (editor, overlay);

    const auto union2 = [] (const juce::Component& a, const juce::Component& b) { return a.getBounds().getUnion (b.getBounds()); };
    // Buttons that share one text form a single region whose area is the union of their bounds,
    // for example undo and redo, or the two preset arrows together with the combo box.
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "undoRedo", union2 (editor.undoButton, editor.redoButton) },
        { "presetManagement", union2 (editor.nextPresetButton, editor.previousPresetButton)
                                  .getUnion (editor.presetComboBox.getBounds()) },
        { "abStates", union2 (editor.copyAToBButton, editor.stateAButton) },
        { "settings", editor.settingsButton.getBounds() },
        { "zuEdition", editor.editionButton.getBounds() },
        { "help", editor.helpButton.getBounds() },
    };

    const auto& regions = overlay.getHelpRegions();
    ASSERT_EQ (regions.size(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (regions[i].key, expected[i].first);
        EXPECT_EQ (regions[i].area, expected[i].second) << expected[i].first;
        EXPECT_FALSE (regions[i].area.isEmpty()) << expected[i].first;
        EXPECT_EQ (regions[i].side, 0);
    }

    // Resting over the undo button: the built-in texts.
    pointer->position = editor.localPointToGlobal (editor.undoButton.getBounds().getCentre()).toFloat();
    overlay.timerCallback();
    const auto& tip = overlay.getTip();
    ASSERT_TRUE (tip.isVisible());
    EXPECT_EQ (tip.title, "Undo/Redo");
    EXPECT_TRUE (tip.descriptionEditor.getText().startsWith ("The undo/redo buttons allow to navigate"));
    // No error means the overlay found a built-in text for the "undoRedo" key.
    EXPECT_TRUE (errors.isEmpty());
}

TEST_F (HelpToggleTest, ReviewSheetsOfTheUndoBubbleOverTheEditor)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory()
                            .getChildFile ("review/help");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto scale : { 1.0f, 1.25f, 1.5f })
    {
        auto& editor = openEditor();
        editor.setScale (scale);
        editor.setTopLeftPosition (40, 40);
        frames (editor, 4);
        showHelpOverlay (editor, environment());
        auto& overlay = *getHelpOverlay (editor);
        addToolbarHelpRegions (editor, overlay);

        pointer->position = editor.localPointToGlobal (editor.undoButton.getBounds().getCentre()).toFloat();
        overlay.timerCallback();
        auto& tip = overlay.getTip();
        ASSERT_TRUE (tip.isVisible());

        // The bubble is a window of its own: drawn where the screen would show it.
        const auto editorArea = editor.getScreenBounds();
        // The canvas spans both the editor and the bubble plus a 20 pixel margin. Each snapshot is
        // drawn at its screen position minus the canvas origin, so if the canvas starts 20 pixels
        // left of the editor, the editor is drawn at x 20.
        const auto canvas = editorArea.getUnion (tip.getBounds()).expanded (20);
        juce::Image sheet (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        {
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xff5a6068));
            g.drawImageAt (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f),
                           editorArea.getX() - canvas.getX(), editorArea.getY() - canvas.getY());
            g.drawImageAt (tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f),
                           tip.getX() - canvas.getX(), tip.getY() - canvas.getY());
        }
        // Named after the scale in percent, so 1.25 writes editor_undo_125.png.
        const auto file = folder.getChildFile ("editor_undo_" + juce::String (juce::roundToInt (scale * 100)) + ".png");
        // Deleted first because a juce::FileOutputStream writes at the end of an existing file,
        // which would leave the old image in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));

        // Closing the editor at the end of each pass makes every scale start from a new editor.
        closeEditor (editor);
    }
}
