/*
 * Implements the toolbar's preset selector. The combo box behaviour stays as it is. A popup click
 * also opens a menu built from the flags the editor has set, and the chosen id is passed to
 * onMenuResult.
 */
#include "editor/editor_base/PresetComboBox.h"

PresetComboBox::PresetComboBox() : juce::ComboBox (juce::String())
{
    // Mouse enter and exit cause no repaint, and painting is not clipped to the bounds.
    setRepaintsOnMouseActivity (false);
    setPaintingIsUnclipped (true);
}

PresetComboBox::~PresetComboBox() = default;

void PresetComboBox::mouseDown (const juce::MouseEvent& e)
{
    // The base combo box handles the click first, before the popup-click test.
    juce::ComboBox::mouseDown (e);

    if (! isEnabled() || ! e.mods.isPopupMenu())
        return;

    auto menu = buildPresetMenu();
    // The SafePointer makes the later callback do nothing if the box is gone by then. Any id,
    // including 0 from a dismissed menu, goes to the handler.
    const juce::Component::SafePointer<PresetComboBox> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [self] (int id) {
                            if (self != nullptr && self->onMenuResult != nullptr)
                                self->onMenuResult (id);
                        });
}

juce::PopupMenu PresetComboBox::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (resetToOriginal, "Reset to Original State", canReset);
    // Without user slots, the menu holds only the reset item, disabled unless canReset is set.
    if (! hasUserSlots)
        return menu;

    menu.addSeparator();
    menu.addItem (saveAsNewUserPreset, "Save As New Global User Preset...", true);
    menu.addItem (overwriteUserPreset, "Overwrite/Rename Selected User Preset...", isUserSlot);
    menu.addItem (deleteUserPreset, "Delete Selected User Preset", isStoredUserSlot);
    menu.addSeparator();
    menu.addItem (saveAsDefault, "Save As Default State", true);
    menu.addItem (revertDefault, "Revert Default State To Factory Setting", hasStoredDefault);
    menu.addSeparator();
    // Command is Ctrl on this platform.
    menu.addItem (copyState, "Copy State (Ctrl+C)", true);
    menu.addItem (pasteState, "Paste State (Ctrl+V)", true);
    menu.addItem (shareState, "Share State...", true);
    return menu;
}

void PresetComboBox::resized()
{
    juce::ComboBox::resized();
    // The menu look-and-feel takes the current scale at every layout.
    menuLookAndFeel.setScale (scale);
    ++layoutCount;
}

void PresetComboBox::setScale (float newScale)
{
    if (newScale == scale)
        return;
    scale = newScale;
    // A changed scale lays the box out again through resized, which also counts the layout.
    resized();
}
