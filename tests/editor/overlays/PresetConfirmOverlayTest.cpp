/*
 * Tests the four preset confirmation overlays against one table of factories, button labels,
 * action strings, layout functions and design sizes. Each test walks the table. Pressing confirm
 * must broadcast the dialog's action and then a change, while the other button sends only a
 * change. After every scale change, the bounds and buttons must match PresetDialogLayouts. A
 * glyph-recording context checks where the delete question's text is painted.
 */
#include "PresetDialogTestSupport.h"

#include "editor/overlays/CannotCreatePresetOverlay.h"
#include "editor/overlays/DeleteUserPresetOverlay.h"
#include "editor/overlays/OverwriteDefaultPresetOverlay.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "editor/overlays/RevertDefaultPresetOverlay.h"
#include "product_editor/RecordingContext.h"

#include <functional>
#include <memory>

using namespace vqx::presetdialogtest;
namespace L = PresetDialogLayouts;

namespace
{
using PresetConfirmOverlayTest = PresetDialogTest;

struct Dialog
{
    const char* name;
    // Builds a fresh overlay each time so every press starts from an unused dialog.
    std::function<std::unique_ptr<WindowOverlay>()> make;
    // An empty action marks a dialog with a single button, whose press sends only the change.
    juce::String confirmText, action;
    std::function<L::Question (int, int, float)> layout;
    L::DesignSize size;
};

// Searches only the overlay's direct children for a TextButton with exactly this label and returns
// nullptr when none has it.
juce::TextButton* buttonWithText (juce::Component& overlay, const juce::String& text)
{
    for (auto* child : overlay.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

const Dialog dialogs[] = {
    { "overwrite default", [] { return std::make_unique<OverwriteDefaultPresetOverlay> ("OVERWRITE DEFAULT PRESET"); },
      "Yes, overwrite", "overwriteDefaultPresetOverlay_overwrite", L::overwriteDefault, L::overwriteDefaultSize },
    { "delete", [] { return std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET"); }, "Yes, Delete",
      "deleteUserPresetOverlay_delete", L::deleteUserPreset, L::deleteUserPresetSize },
    { "revert", [] { return std::make_unique<RevertDefaultPresetOverlay> ("REVERT DEFAULT PRESET"); }, "Yes, Delete",
      "revertDefaultPresetOverlay_revert", L::revertDefault, L::revertDefaultSize },
    { "cannot create", [] { return std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"); }, "Ok", {},
      L::cannotCreate, L::cannotCreateSize },
};
} // namespace

TEST_F (PresetConfirmOverlayTest, ConfirmSendsItsActionThenAChangeAndTheOtherButtonOnlyTheChange)
{
    for (const auto& d : dialogs)
    {
        {
            auto overlay = d.make();
            Broadcasts heard (*overlay);
            buttonWithText (*overlay, d.confirmText)->triggerClick();
            // Queued broadcasts are delivered before comparing, so the order in which they were
            // posted is what gets checked.
            deliverQueuedMessages();
            // For the three questions the expected list is the action followed by <change>; cannot
            // create expects <change> alone.
            const auto expected = d.action.isEmpty() ? juce::StringArray ("<change>") : juce::StringArray (d.action, "<change>");
            EXPECT_EQ (heard.received, expected) << d.name;
        }
        if (d.action.isNotEmpty())
        {
            auto overlay = d.make();
            Broadcasts heard (*overlay);
            buttonWithText (*overlay, "Cancel")->triggerClick();
            deliverQueuedMessages();
            EXPECT_EQ (heard.received, juce::StringArray ("<change>")) << d.name;
        }
    }
}

TEST_F (PresetConfirmOverlayTest, ButtonsSitWhereTheLayoutSaysAndKeepTheirPlacesAfterAScaleChange)
{
    for (const auto& d : dialogs)
    {
        auto overlay = d.make();
        // The position is set only once, so the loop also checks that each scale change keeps the
        // top left at 25, 40 and only resizes.
        overlay->setTopLeftPosition (25, 40);
        // Scales run downwards so each step is a real change from the previous one.
        for (const float s : { 1.5f, 1.25f, 1.0f })
        {
            overlay->setScale (s);
            const auto size = d.size.at (s);
            EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (25, 40, size.x, size.y)) << d.name << " " << s;
            const auto q = d.layout (size.x, size.y, s);
            EXPECT_EQ (buttonWithText (*overlay, d.confirmText)->getBounds(), q.confirm) << d.name << " " << s;
            if (d.action.isNotEmpty())
            {
                EXPECT_EQ (buttonWithText (*overlay, "Cancel")->getBounds(), q.cancel) << d.name << " " << s;
            }
            // Button labels grow with the scale.
            EXPECT_EQ (overlay->overlayLookAndFeel.scale, s) << d.name;
        }
    }

    // Built at 360.5 design px wide; every scale operation, an equal one too, gives 330.5.
    OverwriteDefaultPresetOverlay overwrite ("OVERWRITE DEFAULT PRESET");
    EXPECT_EQ (overwrite.getWidth(), 360);
    overwrite.setScale (1.0f);
    EXPECT_EQ (overwrite.getWidth(), 330);
}

TEST_F (PresetConfirmOverlayTest, DeleteQuestionNamesThePresetOnABaselineThirtyPixelsDownAtEveryScale)
{
    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
        overlay.setPresetName ("Bass");
        overlay.setScale (s);

        juce::Image image (juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
        // Painting into the recording context captures each glyph with its colour, transform and
        // font height instead of pixels.
        RecordingContext context (image);
        juce::Graphics g (context);
        overlay.paint (g);

        int black = 0;
        for (const auto& glyph : context.glyphs)
            if (glyph.colour == juce::Colours::black)
            {
                ++black;
                // The y translation is the text baseline, which stays at 30 whatever the scale.
                EXPECT_FLOAT_EQ (glyph.transform.getTranslationY(), 30.0f) << s;
            }
        // "You are about to delete "Bass", are you sure?" without its blanks.
        EXPECT_EQ (black, juce::String ("You are about to delete \"Bass\", are you sure?").removeCharacters (" ").length()) << s;
        // Unlike its baseline, the question's font grows with the scale: 14 px at 1.0 and 21 px at
        // 1.5.
        EXPECT_FLOAT_EQ (context.glyphs.front().fontHeight, 14.0f * s);
    }
}
