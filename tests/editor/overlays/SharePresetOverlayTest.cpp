/*
 * Tests the share dialog: the preset name typed into its field is written into the displayed state
 * code through ShareCode::withPresetName, and both codeEditor and the code member follow every
 * edit. The copy button puts that named code on the fixture's fake clipboard and selects it, and
 * the e-mail button hands one mailto address to the fixture's launcher. Children are placed from
 * PresetDialogLayouts at each scale, while the code keeps one fixed look.
 */
#include "PresetDialogTestSupport.h"

#include "editor/overlays/PresetDialogLayouts.h"
#include "editor/overlays/ShareCode.h"
#include "editor/overlays/SharePresetOverlay.h"

using namespace vqx::presetdialogtest;

namespace
{
using SharePresetOverlayTest = PresetDialogTest;
const juce::String stateCode ("<VQXGravik SideHP=\"120\" Threshold=\"-10.0\"/>");
} // namespace

TEST_F (SharePresetOverlayTest, TypedNameIsInsertedReplacedAndRemovedInTheShownCode)
{
    SharePresetOverlay share ("SHARE PRESET");
    share.setCode (stateCode);
    EXPECT_EQ (share.codeEditor.getText(), stateCode);
    EXPECT_TRUE (share.presetNameEditor.isEmpty());

    struct Case
    {
        juce::String typed, shown;
    };
    // Quotes, slashes and angle brackets are dropped by the name field's filter before reaching
    // the code, so the third name arrives as "Say hix".
    const Case cases[] = {
        { "Bass", "<VQXGravik _preset_name=\"Bass\" SideHP=\"120\" Threshold=\"-10.0\"/>" },
        { "Kick (2)", "<VQXGravik _preset_name=\"Kick (2)\" SideHP=\"120\" Threshold=\"-10.0\"/>" },
        { "Say \"hi\"/<x>", "<VQXGravik _preset_name=\"Say hix\" SideHP=\"120\" Threshold=\"-10.0\"/>" },
        { "", stateCode },
    };
    for (const auto& c : cases)
    {
        replaceText (share.presetNameEditor, c.typed);
        deliverQueuedMessages();
        EXPECT_EQ (share.codeEditor.getText(), c.shown) << c.typed;
        EXPECT_EQ (share.code, c.shown) << c.typed;
    }
}

TEST_F (SharePresetOverlayTest, CopyPutsTheNamedCodeOnTheClipboardAndSelectsItAll)
{
    SharePresetOverlay share ("SHARE PRESET");
    // The fake clipboard keeps the system clipboard out of this test and records what is copied.
    share.clipboard = &clipboard;
    share.setCode (stateCode);
    type (share.presetNameEditor, "Bass");
    deliverQueuedMessages();
    Broadcasts heard (share);

    share.copyButton.triggerClick();
    deliverQueuedMessages();

    EXPECT_EQ (clipboard.text, ShareCode::withPresetName (stateCode, "Bass"));
    // The highlighted region covers the whole code, as long as the copied text.
    EXPECT_EQ (share.codeEditor.getHighlightedRegion(), juce::Range<int> (0, clipboard.text.length()));
    EXPECT_TRUE (heard.received.isEmpty()) << "copying does not close the dialog";
}

TEST_F (SharePresetOverlayTest, MailGoesToTheLauncherAsOneMailtoAddress)
{
    SharePresetOverlay share ("SHARE PRESET");
    // The launcher comes from the fixture, which records every address it is asked to open.
    share.launcher = &launcher;
    share.setCode (stateCode);
    type (share.presetNameEditor, "Bass");
    deliverQueuedMessages();

    share.emailButton.triggerClick();
    deliverQueuedMessages();

    ASSERT_EQ (launcher.opened.size(), 1);
    // The address is built from the named code in share.code, so the typed name travels in the
    // body.
    EXPECT_EQ (launcher.opened[0], ShareCode::mailUrl (share.code, "VQX Gravik").toString (true));
    EXPECT_TRUE (launcher.opened[0].startsWith ("mailto:?subject=VQX%20Gravik%20Preset&body="));
    EXPECT_TRUE (launcher.opened[0].contains ("%3CVQXGravik%20_preset_name%3D%22Bass%22%20SideHP"));
}

TEST_F (SharePresetOverlayTest, ChildrenSitWhereTheLayoutSaysAtEveryScale)
{
    SharePresetOverlay share ("SHARE PRESET");
    share.setTopLeftPosition (9, 8);
    for (const float s : { 1.25f, 1.5f, 1.0f })
    {
        share.setScale (s);
        const auto size = PresetDialogLayouts::shareSize.at (s);
        const auto l = PresetDialogLayouts::share (size.x, size.y, s);
        EXPECT_EQ (share.getBounds(), juce::Rectangle<int> (9, 8, size.x, size.y)) << s;
        EXPECT_EQ (share.presetNameEditor.getBounds(), l.presetName) << s;
        EXPECT_EQ (share.copyButton.getBounds(), l.copy) << s;
        EXPECT_EQ (share.emailButton.getBounds(), l.email) << s;
        EXPECT_EQ (share.codeEditor.getBounds(), l.code) << s;
        EXPECT_EQ (share.overlayLookAndFeel.scale, s);
        // Only the code's look and feel stays at scale 1; the overlay's follows the scale.
        EXPECT_EQ (share.codeLookAndFeel.scale, 1.0f) << "the code keeps its look at every scale";
    }
}
