#pragma once

#include "product_editor/ProductEditorLayout.h"

#include <array>

// The product's 17 help regions, in the order the help overlay gets them after
// the toolbar's: the help key (also the component's member name), how the area
// is derived from the component's bounds, and the side of the tip. Pure.
namespace ProductHelpRegions
{
enum TipSide
{
    below = 0,
    left = 1,
    above = 2,
    right = 3
};

struct Entry
{
    const char* key;
    bool knob; // the area reaches over the caption above the knob
    TipSide side;
};

inline constexpr std::array<Entry, 17> entries { {
    { "scHPSlider", false, left },
    { "scHPButton", false, left },
    { "thresholdSlider", true, left },
    { "makeupSlider", true, right },
    { "kneeSlider", true, left },
    { "ratioSlider", true, right },
    { "dryMixSlider", true, right },
    { "alphaSigmaSlider", true, below },
    { "attackSlider", true, below },
    { "releaseSlider", true, below },
    { "outputSlider", true, right },
    { "stereoTypeCombo", false, below },
    { "deltaButton", false, right },
    { "qualityCombo", false, below },
    { "scCombo", false, below },
    { "bypassButton", false, right },
    { "vuMeterBackground", false, above },
} };

inline juce::Rectangle<int> areaFor (const Entry& e, juce::Rectangle<int> bounds, float scale)
{
    return e.knob ? ProductEditorLayout::knobHelpArea (bounds, scale) : bounds;
}
} // namespace ProductHelpRegions
