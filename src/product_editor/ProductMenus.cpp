/*
 * Builds the product's popup menus and turns a chosen item id back into what it selects. The
 * builders give every item an id from the ItemId enum and tick the entry that matches the passed
 * state or language, and decode reverses that mapping, so the ids added here and the ranges tested
 * in decode must stay in step.
 */
#include "product_editor/ProductMenus.h"

namespace ProductMenus
{
juce::PopupMenu meterMenu (const MeterMenuState& state)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Meter");

    juce::PopupMenu mode;
    mode.addItem (modeRelative, "Relative (Gain Reduction)", true, state.mode == 0);
    mode.addItem (modeAbsolute, "Absolute (Total Gain)", true, state.mode == 1);
    menu.addSubMenu ("Mode", mode);

    juce::PopupMenu source;
    source.addItem (sourceInternal, "Internal Gain", true, state.source == 0);
    source.addItem (sourceEffective, "Effective Gain (incl. dry/wet)", true, state.source == 1);
    menu.addSubMenu ("Source", source);

    juce::PopupMenu range;
    // Range items take ids firstRange + i, so the third label (i = 2) gets 1003, which decode
    // turns back into index 2.
    for (int i = 0; i < state.rangeLabels.size(); ++i)
        range.addItem (firstRange + i, state.rangeLabels[i], true, i == state.selectedRange);
    menu.addSubMenu ("Range", range);

    juce::PopupMenu speed;
    for (int i = 0; i < state.speedTexts.size(); ++i)
        speed.addItem (firstSpeed + i, state.speedTexts[i], true, i == state.speed);
    menu.addSubMenu ("Speed", speed);

    menu.addSeparator();
    return menu;
}

juce::PopupMenu withLanguageSection (const juce::PopupMenu& leading, int language)
{
    // Copying leading keeps the caller's items first; the language section is appended after them.
    juce::PopupMenu menu (leading);
    menu.addSectionHeader ("User Interface");

    juce::PopupMenu languages;
    languages.addItem (english, "English", true, language == 0);
    languages.addItem (russian, "Russian", true, language == 1);
    menu.addSubMenu ("Language", languages, true);

    menu.addSeparator();
    return menu;
}

Choice decode (int itemId, int numRangeLabels)
{
    if (itemId >= rangeBlock && itemId < rangeBlock + 1000)
    {
        // Id 1000 gives index 0; with four labels, 1007 gives jmin (6, 3) = 3. With no labels jmin
        // gives -1, which jmax then raises to 0.
        const int index = itemId == rangeBlock ? 0 : juce::jmin (itemId - firstRange, numRangeLabels - 1);
        return { Choice::range, juce::jmax (0, index) };
    }
    if (itemId == modeRelative || itemId == modeAbsolute)
        return { Choice::mode, itemId - modeRelative };
    if (itemId == sourceInternal || itemId == sourceEffective)
        return { Choice::source, itemId - sourceInternal };
    if (itemId == firstSpeed || itemId == firstSpeed + 1)
        return { Choice::speed, itemId - firstSpeed };
    if (itemId == english || itemId == russian)
        return { Choice::language, itemId - english };
    // Ids outside the product's blocks give a Choice of kind none with value 0.
    return {};
}
} // namespace ProductMenus
