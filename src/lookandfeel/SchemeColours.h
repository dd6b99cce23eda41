#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>

// Colour tables of the plug-in's look-and-feel families: one entry per library
// colour id. The popup-menu, toolbar and overlay families start from the
// common table and then apply their own, which holds only the ids where they
// part from it.
namespace SchemeColours
{
struct Entry
{
    int colourId;
    std::uint32_t argb;
};

// Applies entries in order; a later entry for an id replaces an earlier one.
template <std::size_t N>
void apply (juce::LookAndFeel& lookAndFeel, const Entry (&table)[N])
{
    for (const auto& entry : table)
        lookAndFeel.setColour (entry.colourId, juce::Colour (entry.argb));
}

// The colours every family shares, applied before the family's own table.
void applyCommon (juce::LookAndFeel& lookAndFeel);
} // namespace SchemeColours
