#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The product's menu items: the meter's own menu, the language section that
// every context menu carries, and what a chosen item id means. Builders are
// pure; the editor shows the menus without blocking through the base's
// showContextMenu and decodes the result here. Message thread (PopupMenu).
namespace ProductMenus
{
enum ItemId
{
    rangeBlock = 1000, // 1000 ... 1999 choose a range; the menu offers 1001 + i
    firstRange = 1001,
    modeRelative = 2000,
    modeAbsolute = 2001,
    sourceInternal = 3000,
    sourceEffective = 3001,
    firstSpeed = 4000,
    english = 9000,
    russian = 9001
};

struct MeterMenuState
{
    int mode = 0;          // 0 relative, 1 absolute
    int source = 0;        // 0 internal, 1 effective
    int selectedRange = 0; // index into rangeLabels
    juce::StringArray rangeLabels;
    juce::StringArray speedTexts; // value texts of MeterSpeed, 0 ... its maximum
    int speed = 0;
};

// "Meter" with Mode, Source, Range and Speed, then a separator.
juce::PopupMenu meterMenu (const MeterMenuState& state);

// The leading items, then "User Interface" with the "Language" sub-menu and a
// separator; the base appends its own section after this.
juce::PopupMenu withLanguageSection (const juce::PopupMenu& leading, int language);

// What a chosen id asks for. Ids the product does not own give none.
struct Choice
{
    enum Kind
    {
        none,
        range,
        mode,
        source,
        speed,
        language
    };
    Kind kind = none;
    int value = 0;

    bool operator== (const Choice& o) const { return kind == o.kind && value == o.value; }
};

// A range id beyond the last label is limited to the last label; 1000 is the first.
Choice decode (int itemId, int numRangeLabels);
} // namespace ProductMenus
