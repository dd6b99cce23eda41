/*
 * Tests ShareCode's text helpers. withPresetName puts a _preset_name attribute straight after the
 * tag name, replaces one already there, leaves the code unchanged for the same name, and an empty
 * name removes the attribute. mailUrl builds a mailto address with no recipient, with the product
 * in the subject and the code placed between copy markers in the escaped body.
 */
#include "editor/overlays/ShareCode.h"
#include "editor/platform/RecordingLauncher.h"

#include <gtest/gtest.h>

TEST (ShareCode, PresetNameIsInsertedAfterTheTagReplacedAndRemoved)
{
    const juce::String code ("<VQXGravik SideHP=\"120\" Threshold=\"-10.0\"/>");

    const auto named = ShareCode::withPresetName (code, "My Bass");
    EXPECT_EQ (named, "<VQXGravik _preset_name=\"My Bass\" SideHP=\"120\" Threshold=\"-10.0\"/>");

    const auto renamed = ShareCode::withPresetName (named, "Kick (2)");
    EXPECT_EQ (renamed, "<VQXGravik _preset_name=\"Kick (2)\" SideHP=\"120\" Threshold=\"-10.0\"/>");
    // The same name again gives identical text, so the call can be repeated on its own output.
    EXPECT_EQ (ShareCode::withPresetName (renamed, "Kick (2)"), renamed);

    // Removing the name restores the original code exactly, spacing included.
    EXPECT_EQ (ShareCode::withPresetName (renamed, ""), code);
    EXPECT_EQ (ShareCode::withPresetName (code, ""), code);
}

TEST (ShareCode, MailHasNoRecipientTheProductInTheSubjectAndTheCodeBetweenMarkers)
{
    const juce::String code ("<VQXGravik _preset_name=\"A, B\" Ratio=\"4.0\"/>");
    const auto url = ShareCode::mailUrl (code, "VQX Gravik");

    EXPECT_EQ (url.toString (true),
               "mailto:?subject=VQX%20Gravik%20Preset"
               "&body=This%20e-mail%20contains%20a%20VQX%20Gravik%20Preset.%20To%20load%20it%2C%20just%20copy%20and%20paste"
               "%20the%20code%20below%20into%20a%20VQX%20Gravik%20instance.%0A%0A--------%20copy%20code%20below%20this%20line"
               "%20--------%0A%0A%3CVQXGravik%20_preset_name%3D%22A%2C%20B%22%20Ratio%3D%224.0%22%2F%3E%0A%0A--------"
               "%20copy%20code%20above%20this%20line%20--------%0A%0A%0A");

    RecordingLauncher launcher;
    // The recording launcher accepts the built address, as the real launcher's rules would.
    EXPECT_TRUE (launcher.open (url.toString (true)));
    EXPECT_EQ (launcher.opened.size(), 1);
}
