/*
 * Tests the preset combo box's menus and clicks. shapeOf walks a built PopupMenu and records each
 * item's ID and enabled flag in menu order plus the separator count, and fails the test if any
 * item is ticked, so each test compares the whole layout at once. The click test uses a real
 * editor and tells the preset menu from the ordinary list by counting modal components and
 * checking isPopupActive. The scale test counts layouts.
 */
#include "EditorTestSupport.h"

using namespace vqx::editortest;

namespace
{
class PresetComboBoxTest : public EditorTest
{
protected:
    static juce::MouseEvent press (juce::Component& c, juce::ModifierKeys mods) { return mouseAt (c, { 5.0f, 5.0f }, mods); }

    // ids and enabled stay in step: one entry each per non-separator item, in menu order.
    struct MenuShape
    {
        juce::Array<int> ids;
        juce::Array<bool> enabled;
        int separators = 0;
    };

    static MenuShape shapeOf (const juce::PopupMenu& menu)
    {
        MenuShape shape;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                ++shape.separators;
            else
            {
                shape.ids.add (item.itemID);
                shape.enabled.add (item.isEnabled);
                EXPECT_FALSE (item.isTicked);
            }
        }
        return shape;
    }
};

TEST_F (PresetComboBoxTest, MenuHoldsOnlyResetWithoutUserSlots)
{
    PresetComboBox box;
    box.canReset = true;
    const auto shape = shapeOf (box.buildPresetMenu());
    EXPECT_EQ (shape.ids, juce::Array<int> ({ 1 }));
    EXPECT_EQ (shape.enabled, juce::Array<bool> ({ true }));
    EXPECT_EQ (shape.separators, 0);
}

TEST_F (PresetComboBoxTest, MenuWithUserSlotsHasNineItemsInFourGroups)
{
    PresetComboBox box;
    box.hasUserSlots = true;
    box.isUserSlot = true;
    const auto shape = shapeOf (box.buildPresetMenu());
    // The IDs are not in numeric order, since 8 and 9 come before 5, so the test pins order as
    // well as content. The three separators split the nine items into four groups.
    EXPECT_EQ (shape.ids, juce::Array<int> ({ 1, 2, 3, 4, 8, 9, 5, 6, 7 }));
    EXPECT_EQ (shape.enabled, juce::Array<bool> ({ false, true, true, false, true, false, true, true, true }));
    EXPECT_EQ (shape.separators, 3);

    juce::StringArray texts;
    const auto menu = box.buildPresetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text);
    EXPECT_EQ (texts[0], "Reset to Original State");
    // texts skips separators, so index 5 is the sixth item, ID 9.
    EXPECT_EQ (texts[5], "Revert Default State To Factory Setting");
}

TEST_F (PresetComboBoxTest, LeftClickOpensTheListAndRightClickOnlyThePresetMenu)
{
    auto& e = openEditor();
    auto& box = e.presetComboBox;
    auto& modal = *juce::ModalComponentManager::getInstance();

    box.mouseDown (press (box, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (box.isPopupActive()) << "the ordinary item list";
    EXPECT_EQ (modal.getNumModalComponents(), 0) << "no preset menu";
    box.hidePopup();

    box.mouseDown (press (box, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_EQ (modal.getNumModalComponents(), 1) << "the preset menu";
    juce::PopupMenu::dismissAllActiveMenus();

    // A disabled box opens no preset menu.
    e.setEnabled (false);
    box.mouseDown (press (box, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier)));
    // With the editor disabled, a ctrl-and-left-button press must still leave no modal component.
    EXPECT_EQ (modal.getNumModalComponents(), 0);
}

TEST_F (PresetComboBoxTest, SameScaleTwiceLaysOutOnce)
{
    PresetComboBox box;
    const int before = box.layoutCount;
    box.setScale (1.25f);
    box.setScale (1.25f);
    // The second call with an unchanged scale must not lay out again, while the menu look-and-feel
    // still takes the new scale.
    EXPECT_EQ (box.layoutCount, before + 1);
    EXPECT_EQ (box.menuLookAndFeel.scale, 1.25f);
}
} // namespace
