#pragma once

#include "editor/help/HelpTipLayout.h"
#include "product_editor/ProductEditorLayout.h"

#include <array>

// The product's 17 help regions, in the order the help overlay gets them after
// the toolbar's: the help key (also the component's member name), how the area
// is derived from the component's bounds, and the side of the tip. Pure.
namespace ProductHelpRegions
{
struct Entry
{
    const char* key;
    bool knob; // the area reaches over the caption above the knob
    HelpSide side;
};

inline constexpr std::array<Entry, 17> entries { {
    { "scHPSlider", false, helpSideLeft },
    { "scHPButton", false, helpSideLeft },
    { "thresholdSlider", true, helpSideLeft },
    { "makeupSlider", true, helpSideRight },
    { "kneeSlider", true, helpSideLeft },
    { "ratioSlider", true, helpSideRight },
    { "dryMixSlider", true, helpSideRight },
    { "alphaSigmaSlider", true, helpSideBelow },
    { "attackSlider", true, helpSideBelow },
    { "releaseSlider", true, helpSideBelow },
    { "outputSlider", true, helpSideRight },
    { "stereoTypeCombo", false, helpSideBelow },
    { "deltaButton", false, helpSideRight },
    { "qualityCombo", false, helpSideBelow },
    { "scCombo", false, helpSideBelow },
    { "bypassButton", false, helpSideRight },
    { "vuMeterBackground", false, helpSideAbove },
} };

inline juce::Rectangle<int> areaFor (const Entry& e, juce::Rectangle<int> bounds, float scale)
{
    return e.knob ? ProductEditorLayout::knobHelpArea (bounds, scale) : bounds;
}
} // namespace ProductHelpRegions
