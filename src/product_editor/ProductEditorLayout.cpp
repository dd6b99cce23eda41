/*
 * Turns the UI scale into pixel geometry: a window choice from three fixed scales, then each
 * child's rectangle from design coordinates, scaled with rounding and shifted down by the toolbar
 * height below the toolbar, plus caption and help areas derived from a control's bounds.
 */
#include "product_editor/ProductEditorLayout.h"

namespace ProductEditorLayout
{
WindowChoice chooseWindow (float requestedScale)
{
    // The comparison is exact, so a scale such as 1.24 or 1.3 falls through to 1.0.
    if (requestedScale == 1.25f)
        return { 1.25f, 35, 837, 495, "1.25" };
    if (requestedScale == 1.5f)
        return { 1.5f, 42, 1004, 593, "1.50" };
    return { 1.0f, 28, 669, 395, "1.00" };
}

Layout layoutEditor (float s, int t, int windowWidth, int windowHeight)
{
    const auto r = [s] (float px) { return roundedPx (px, s); };
    const auto r2 = [s] (float halfPx) { return doubledHalfPx (halfPx, s); };

    Layout l {};
    l.background = { 0, t, windowWidth, windowHeight };
    l.logo = { r (564), t + r (8), r (84), r (115) };
    l.ratio = { r (436), t + r (52), r2 (35), r2 (39.5f) };
    // The knob is square with extra height for its value box; at 1.0 that gives 108 x 122.
    l.threshold = { r (19), t + r (168), r2 (54), r2 (54) + r2 (7) };
    l.makeup = l.threshold.withX (r (418));
    l.knee = { r (41), t + r (328), r2 (35) - r (6), r (23) };
    l.dryMix = l.knee.withX (r (441));
    l.scHP = { r (39), t + r (52), r2 (35), r2 (39.5f) };
    l.scHPButton = { r (39), t + r (20), r2 (35) + 1, r (29) };

    // At 1.0 the attack and release knobs sit two pixels lower than scaling gives.
    const int attackY = t + r (s == 1.0f ? 250.0f : 248.0f);
    l.attack = { r (137), attackY, r2 (44), r2 (44) + r2 (7) };
    l.release = l.attack.withX (r (319));

    l.alphaSigma = { r (237), t + r (272), r2 (35), r2 (39.5f) };
    l.legend = { l.alphaSigma.getX() + r (11), l.alphaSigma.getY() - r (29), r (50), r (22) };
    l.output = { r (564), l.dryMix.getY(), r (80), r (23) };
    l.bypass = { r (564), t + r (211), r (84), r (54) };
    l.delta = { r (564), t + r (264), r (84), r (29) };

    // The combo boxes lie in the toolbar row: no toolbar offset.
    l.quality = { r (514), r (3), r (65), r (23) };
    // Each combo box steps 66 design px further left, so at 1.0 they start at 514, 448 and 382.
    l.sideChain = l.quality.withX (l.quality.getX() - r (66));
    l.stereoType = l.sideChain.withX (l.sideChain.getX() - r (66));

    l.vuFace = { r (129), t + r (20), r (288), r (198) };
    l.meter = { r (142), t + r (31), r (262), r (176) };

    // The dial reaches 11 px beyond the meter on each side, so at 1.0 it is a 284 px square
    // starting at x -11.
    const float dialSide = (float) (r (262) + 2 * r (11));
    l.dialSquare = { (float) -r (11), (float) r (38), dialSide, dialSide };
    const float inset = (float) r (22);
    // The needle square is the dial inset by 22 px on every side, 240 px at 1.0; jmax keeps it
    // from going negative.
    const float needleSide = juce::jmax (0.0f, dialSide - 2.0f * inset);
    l.needleSquare = { l.dialSquare.getX() + inset, l.dialSquare.getY() + inset, needleSide, needleSide };

    l.textBoxWidth = r (64);
    l.textBoxHeight = r2 (11.5f);
    return l;
}

juce::Rectangle<int> captionBounds (juce::Rectangle<int> control, float s)
{
    // At 1.25, m is 13, d is -31 and h is 25.
    const int m = truncatedPx (10.5f, s);
    const int d = truncatedPx (-25.5f, s);
    const int h = truncatedPx (20.5f, s);
    return { control.getX() - m, control.getY() + d, juce::jmax (0, control.getWidth() + 2 * m), juce::jmax (0, h) };
}

juce::Rectangle<int> knobHelpArea (juce::Rectangle<int> control, float s)
{
    // At 1.0, grow is 12 and shift is -16, so the area starts 28 px above the knob and is 24 px
    // taller than it.
    const int grow = roundedPx (12.0f, s);
    const int shift = roundedPx (-16.0f, s);
    return { control.getX(), control.getY() - grow + shift, juce::jmax (0, control.getWidth()),
             juce::jmax (0, control.getHeight() + 2 * grow) };
}
} // namespace ProductEditorLayout
