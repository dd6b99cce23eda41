#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where the product editor's children go, as pure functions of the UI scale:
// the window size per scale, every child's rectangle, the meter geometry, the
// value boxes, the caption labels and the help areas. The editor's resized()
// only applies them. Any thread.
namespace ProductEditorLayout
{
// Design px at scale 1, rounded half up in single precision.
inline int roundedPx (float px, float scale) { return (int) std::floor (px * scale + 0.5f); }

// A size designed as twice a half: the half is rounded, then doubled, so the
// size stays even (136 x 154 at 1.25, not 135 x 153).
inline int doubledHalfPx (float halfPx, float scale) { return 2 * roundedPx (halfPx, scale); }

// Caption offsets truncate toward zero instead.
inline int truncatedPx (float px, float scale) { return (int) (px * scale); }

// The window at a requested scale: only exactly 1.25 and 1.5 are kept,
// anything else (NaN included) is 1.0.
struct WindowChoice
{
    float scale;
    int toolbarHeight; // px
    int width, height; // the whole window, toolbar row included
    juce::String storedText; // "ui_scale" / "scale": "1.00", "1.25", "1.50"
};
WindowChoice chooseWindow (float requestedScale);

// The base's preset combo box is capped at 190 design px in this editor.
inline int presetComboMaxWidth (float scale) { return roundedPx (190.0f, scale); }

struct Layout
{
    juce::Rectangle<int> background, logo;
    juce::Rectangle<int> ratio, threshold, makeup, knee, dryMix, scHP, scHPButton, attack, release, alphaSigma;
    juce::Rectangle<int> legend, output, bypass, delta, quality, sideChain, stereoType;
    juce::Rectangle<int> vuFace;
    juce::Rectangle<int> meter; // the VU scale, the needle and the meter background share it

    // In the meters' own coordinates: the scale's dial and the needle's square.
    juce::Rectangle<float> dialSquare, needleSquare;

    // Every slider's value box (the output's above, the others below).
    int textBoxWidth, textBoxHeight;
};
Layout layoutEditor (float scale, int toolbarHeight, int windowWidth, int windowHeight);

// A caption label above its control: 10 px wider on each side and 20 px high
// at scale 1, its bottom 5 px above the control's top.
juce::Rectangle<int> captionBounds (juce::Rectangle<int> control, float scale);

// A knob's help area reaches up over its caption: 28 px above the knob and
// ending 4 px short of its bottom at scale 1; 42 and 6 at 1.5.
juce::Rectangle<int> knobHelpArea (juce::Rectangle<int> control, float scale);
} // namespace ProductEditorLayout
