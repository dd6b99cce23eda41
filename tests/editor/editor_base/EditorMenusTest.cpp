/*
 * Checks the layout of the context menu that EditorMenus::buildContextMenu builds. The caller's
 * leading items come first. After them come a "User Interface Scale" header, three scale items
 * with only the current one ticked, the instance name and the state items, with separators
 * between. It also checks that menuPoint turns a mouse event on a nested child into a point in the
 * editor's parent space. The point uses where the button went down, not where the event now is.
 * itemsOf flattens a menu into plain records so the checks can compare fields directly.
 */
#include "editor/editor_base/EditorMenus.h"
#include "editor/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Item
{
    int id;
    juce::String text;
    bool ticked, enabled, header, separator;
};

// The records are collected in menu order from the top level of the menu.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({ i.itemID, i.text, i.isTicked, i.isEnabled, i.isSectionHeader, i.isSeparator });
    }
    return items;
}
} // namespace

TEST (EditorMenus, ContextMenuTicksExactlyTheCurrentScaleAndEndsWithTheStateItems)
{
    struct Case
    {
        float scale;
        int ticked;
    };
    for (const auto& c : { Case { 1.0f, EditorMenus::scale100 }, Case { 1.25f, EditorMenus::scale125 },
                           Case { 1.5f, EditorMenus::scale150 } })
    {
        juce::PopupMenu leading;
        leading.addItem (1001, "English");
        // One leading item is passed in to show that the caller's items are kept in front of the
        // built ones.
        const auto items = itemsOf (EditorMenus::buildContextMenu (leading, c.scale, "VQX Gravik (2)", nullptr));

        int ticks = 0;
        for (const auto& i : items)
            ticks += i.ticked ? 1 : 0;
        EXPECT_EQ (ticks, 1) << c.scale;

        // Eleven items: the one leading item, the header, and the nine expected items checked
        // below.
        ASSERT_EQ (items.size(), 11u);
        EXPECT_EQ (items[0].id, 1001);
        EXPECT_TRUE (items[1].header);
        EXPECT_EQ (items[1].text, "User Interface Scale");
        const Item expected[] = {
            { EditorMenus::scale100, "100%", c.ticked == EditorMenus::scale100, true, false, false },
            { EditorMenus::scale125, "125%", c.ticked == EditorMenus::scale125, true, false, false },
            { EditorMenus::scale150, "150%", c.ticked == EditorMenus::scale150, true, false, false },
            { 0, {}, false, true, false, true },
            { EditorMenus::instanceName, "Instance: VQX Gravik (2)", false, true, false, false },
            { 0, {}, false, true, false, true },
            { EditorMenus::copyState, "Copy State (Ctrl+C)", false, true, false, false },
            { EditorMenus::pasteState, "Paste State (Ctrl+V)", false, true, false, false },
            { EditorMenus::shareState, "Share State...", false, true, false, false },
        };
        for (size_t k = 0; k < std::size (expected); ++k)
        {
            // Expected items are matched from index 2, after the leading item and the header.
            const auto& got = items[k + 2];
            EXPECT_EQ (got.id, expected[k].id) << k;
            EXPECT_EQ (got.text, expected[k].text) << k;
            EXPECT_EQ (got.ticked, expected[k].ticked) << c.scale << " " << k;
            EXPECT_EQ (got.separator, expected[k].separator) << k;
        }
    }
}

using EditorMenusGui = widgettest::GuiTest;

TEST_F (EditorMenusGui, MenuOpensWhereTheMouseWentDownAlsoOnAChild)
{
    juce::Component editor, panel, knob;
    editor.setBounds (100, 50, 400, 300);
    editor.addAndMakeVisible (panel);
    panel.setBounds (20, 30, 200, 100);
    panel.addAndMakeVisible (knob);
    knob.setBounds (10, 20, 40, 40);

    // The expected point uses the down position {3.4, 4.6} rounded to (3, 5), not the current
    // position {5, 6}. Adding the knob (10, 20), panel (20, 30) and editor (100, 50) offsets gives
    // (133, 105).
    const auto e = widgettest::mouseAt (knob, { 5.0f, 6.0f }, widgettest::right, nullptr, { 3.4f, 4.6f });

    EXPECT_EQ (EditorMenus::menuPoint (e), juce::Point<int> (100 + 20 + 10 + 3, 50 + 30 + 20 + 5));
}
