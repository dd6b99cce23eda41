#pragma once

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

// Sizes, text rectangles and bitmap choices of the product's look-and-feels,
// as pure functions of the UI scale so that they can be checked per scale.
// Insets and text rectangles truncate the single-precision product toward zero.
namespace productlook
{
inline int truncatedPx (float value, float scale) { return (int) (value * scale); }

// An embedded PNG: its bytes and byte count.
struct Png
{
    const char* data;
    int size;
};

// One bitmap per scale, chosen by exact comparison with 1.25 and then 1.5;
// any other scale takes the 1.0 member.
struct PngFamily
{
    Png one, oneTwentyFive, oneFifty;

    Png forScale (float scale) const { return scale == 1.25f ? oneTwentyFive : scale == 1.5f ? oneFifty : one; }
};

#define VQX_PNG_FAMILY(name) \
    PngFamily { { BinaryData::name##_png, BinaryData::name##_pngSize }, \
                { BinaryData::name##125_png, BinaryData::name##125_pngSize }, \
                { BinaryData::name##150_png, BinaryData::name##150_pngSize } }

inline PngFamily buttonOn() { return VQX_PNG_FAMILY (buttonOn); }
inline PngFamily buttonOff() { return VQX_PNG_FAMILY (buttonOff); }
inline PngFamily bigButtonOn() { return VQX_PNG_FAMILY (bigButtonOn); }
inline PngFamily bigButtonOff() { return VQX_PNG_FAMILY (bigButtonOff); }
inline PngFamily brightButtonOn() { return VQX_PNG_FAMILY (brightButtonOn); }
inline PngFamily brightButtonOff() { return VQX_PNG_FAMILY (brightButtonOff); }
inline PngFamily greyButtonOn() { return VQX_PNG_FAMILY (greyButtonOn); }
inline PngFamily greyButtonOff() { return VQX_PNG_FAMILY (greyButtonOff); }
inline PngFamily comboBackground() { return VQX_PNG_FAMILY (comboBackground); }
inline PngFamily background() { return VQX_PNG_FAMILY (background); }
inline PngFamily vuFace() { return VQX_PNG_FAMILY (vuFace); }
inline PngFamily vuFaceLit() { return VQX_PNG_FAMILY (vuFaceLit); }

#undef VQX_PNG_FAMILY

// Caps and borders of the button faces: 10 / 13 / 15 image pixels; another
// scale takes the 1.0 image and so its 10-px caps.
inline int faceCap (float scale) { return scale == 1.25f ? 13 : scale == 1.5f ? 15 : 10; }

// Caps of the display image: the 1.0 image takes truncate (10.5 x scale), so a
// scale of 1.3 gives 13 although it draws the 1.0 image.
inline int displayCap (float scale) { return scale == 1.25f ? 13 : scale == 1.5f ? 15 : truncatedPx (10.5f, scale); }

// Caption of a toggle face: (5, 1, w - 10, h - 3) at 1.0.
inline juce::Rectangle<int> toggleTextArea (int w, int h, float s)
{
    return { truncatedPx (5.5f, s), truncatedPx (1.5f, s), w - truncatedPx (10.5f, s), h - truncatedPx (3.5f, s) };
}

// Caption of a text button: (5, 4, w - 10, h - 8) at 1.0.
inline juce::Rectangle<int> buttonTextArea (int w, int h, float s)
{
    return { truncatedPx (5.5f, s), truncatedPx (4.5f, s), w - truncatedPx (10.5f, s), h - truncatedPx (8.5f, s) };
}

// Value text of an editable label, one or two pixels above the label's top.
inline juce::Rectangle<int> editableTextArea (int w, int h, float s) { return { 0, truncatedPx (-1.5f, s), w, h }; }

// Shadow and text of a label that cannot be edited.
inline juce::Rectangle<int> labelShadowArea (int w, int h, float s) { return { 0, truncatedPx (1.5f, s), w, h - truncatedPx (3.5f, s) - 1 }; }
inline juce::Rectangle<int> labelTextArea (int w, int h) { return { 0, 0, w, h - 1 }; }

// Caption labels: the shadow one pixel right and one lower than the text.
inline juce::Rectangle<int> captionShadowArea (int w, int h, juce::BorderSize<int> border)
{
    return { border.getLeft() + 1, 2, w - 2 * border.getLeft(), h - 2 * border.getTop() };
}

inline juce::Rectangle<int> captionTextArea (int w, int h, juce::BorderSize<int> border)
{
    return { border.getLeft(), 1, w - 2 * border.getLeft(), h - 2 * border.getTop() };
}

// Right-aligned text of a plain text button: 0.3 x height, rounded, at most 4.
inline int nakedTextIndent (int height) { return std::min (4, juce::roundToInt (0.3f * (float) height)); }

// Popup items: 1.5 x the 14 x scale font height, rounded to even (21, 26, 32).
inline int popupItemHeight (float s) { return juce::roundToInt (14.0f * s * 1.5f); }
inline int separatorHeight (int standardMenuItemHeight) { return standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10; }

// Value box of a slider: 50 x 20, 63 x 25, 75 x 30.
inline juce::Point<int> valueBoxSize (float s) { return { truncatedPx (50.5f, s), truncatedPx (20.5f, s) }; }
} // namespace productlook
