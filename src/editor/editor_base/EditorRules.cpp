/*
 * Turns stored settings text into numbers and works out the editor's scale, toolbar rectangles,
 * mouse settings and banner texts.
 */
#include "editor/editor_base/EditorRules.h"

#include "model/params/NumberText.h"
#include "settings/UpdateCheck.h"

#include <cmath>

namespace EditorRules
{
float parseStoredScale (const juce::String& text, float minimum, float maximum)
{
    double value = 0.0;
    // A comma decimal such as "1,25" is read as 1.25. Text that does not parse becomes 0 and is
    // then clamped to the minimum.
    if (! NumberText::parseDouble (text.replaceCharacter (',', '.'), value))
        value = 0.0;
    return juce::jlimit (minimum, maximum, (float) value);
}

int parseFrameRate (const juce::String& text)
{
    // Examples: "3" gives 5, "60" gives 60, "120" gives 100, and "-1" becomes a huge unsigned
    // value and gives 100.
    const auto asUnsigned = static_cast<std::uint64_t> (UpdateCheck::leadingInteger (text));
    if (asUnsigned > 99u)
        return 100;
    if (asUnsigned < 6u)
        return 5;
    return (int) asUnsigned;
}

ScaleChoice chooseScale (float requested)
{
    // Only exact matches are kept. At 1.25 the toolbar height is floor(35 + 0.5) = 35; at 1.5 it
    // is 42.
    if (requested == 1.25f)
        return { 1.25f, roundedPx (28, 1.25f), "1.25" };
    if (requested == 1.5f)
        return { 1.5f, roundedPx (28, 1.5f), "1.50" };
    return { 1.0f, 28, "1.00" };
}

ToolbarLayout layoutToolbar (int width, float scale, int maxComboWidth)
{
    const auto S = [scale] (int px) { return roundedPx (px, scale); };
    const int y = S (3);
    const int buttonW = S (24), buttonH = S (22);

    ToolbarLayout r;
    // The buttons on the right are placed from the right edge. At width 800 and scale 1, edition
    // is at x 772, settings at 747 and help at 722.
    r.edition = { width - S (1) - S (3) - S (24), y, buttonW, buttonH };
    r.settings = { r.edition.getX() - S (24) - S (1), y, buttonW, buttonH };
    r.help = { r.settings.getX() - S (24) - S (1), y, buttonW, buttonH };
    r.undo = { S (3), y, buttonW, buttonH };
    r.redo = { r.undo.getRight() + S (1), y, buttonW, buttonH };

    // At scale 1, redo ends at 52 and help at 746, so room = 746 + 1 - 24 - 72 - 70 - 52 = 529.
    // The cap of 214 then sets the combo width.
    const int room = r.help.getRight() + S (1) - S (24) - 2 * S (36) - 5 * S (14) - r.redo.getRight();
    const int cap = maxComboWidth == -1 ? S (214) : maxComboWidth;
    // A window too narrow for the box gives it no width rather than a negative one.
    r.presetCombo = { r.redo.getRight() + S (14), y, juce::jmax (0, juce::jmin (room, cap)), buttonH };

    // The previous and next buttons share one button slot, stacked as two halves 11 px high.
    r.previousPreset = { r.presetCombo.getRight() + S (1), y, buttonW, S (11) };
    r.nextPreset = { r.previousPreset.getX(), r.previousPreset.getBottom(), buttonW, S (11) };
    r.stateAB = { r.previousPreset.getRight() + S (14), y, S (36), buttonH };
    r.copyAB = { r.stateAB.getRight() + S (1), y, S (36), buttonH };
    return r;
}

MouseSettings computeMouseSettings (int sliderMode, int mouseSensitivity, int incrementMode)
{
    // Example: a sensitivity of 100 gives e = 0.5, a drag extent of 400 + 150 = 550 px and a
    // velocity sensitivity of 0.75 + 0.6 = 1.35.
    const float e = 1.0f - (float) mouseSensitivity / 200.0f;
    MouseSettings m;
    m.dragExtentPx = (int) (e * 800.0f) + 150;
    m.velocitySensitivity = (double) ((1.0f - e) * 1.5f + 0.6f);
    // Velocity dragging is used only in slider mode 0, and never when increments are stepped.
    m.velocityMode = sliderMode == 0 && incrementMode != 1;
    m.stepped = incrementMode == 1;
    return m;
}

LatencyBanner latencyBannerFor (bool wrapperTakesLatencyAtOnce, int latencySamples)
{
    juce::String text = "The plugin latency has been changed to " + juce::String (latencySamples) + " samples.";
    // Wrappers that take the latency at once get a 2 s banner. Others get a 6 s banner that asks
    // for a playback restart and waits for the next prepare.
    if (wrapperTakesLatencyAtOnce)
        return { text, 2000, false };
    return { text + " Please restart playback to refresh DAW latency compensation.", 6000, true };
}

juce::String keptAsideBannerText (const juce::String& asideName)
{
    return "Unreadable settings file kept aside as \"" + asideName + "\", defaults apply";
}

juce::String writeRefusedBannerText (const juce::String& fileName)
{
    return "Settings not saved: \"" + fileName + "\" would grow too large to read";
}
} // namespace EditorRules
