#pragma once

#include "lookandfeel/LookAndFeelContextMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset selector of the toolbar row. A plain click opens the list of the 38
// slots; a popup click (right button, or ctrl) opens only the preset menu,
// whose chosen id goes to the parent editor's menu handler. The editor fills the
// items and rewrites the flags every frame. Message thread only.
class PresetComboBox : public juce::ComboBox
{
public:
    // Ids of the preset menu; they share the id space of every editor menu.
    enum MenuItem
    {
        resetToOriginal = 1,
        saveAsNewUserPreset,
        overwriteUserPreset,
        deleteUserPreset,
        copyState,
        pasteState,
        shareState,
        saveAsDefault,
        revertDefault
    };

    PresetComboBox();
    ~PresetComboBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    // An equal scale does nothing.
    virtual void setScale (float newScale);

    // The preset menu as the flags offer it now.
    juce::PopupMenu buildPresetMenu();

    // Where a chosen menu id goes; null until the editor sets it. The menu
    // result arrives later, so this is a weak link to the handler.
    std::function<void (int menuId)> onMenuResult;

    LookAndFeelContextMenu menuLookAndFeel;
    bool canReset = false;
    bool isUserSlot = false;
    bool isStoredUserSlot = false;
    bool hasUserSlots = false;
    bool hasStoredDefault = false;
    float scale = 1.0f;

    // How often resized() ran (a test reads it to see whether a layout happened).
    int layoutCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
