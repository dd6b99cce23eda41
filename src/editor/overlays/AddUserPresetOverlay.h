#pragma once

#include "editor/overlays/BetterTextEditor.h"
#include "editor/overlays/WindowOverlay.h"

class PresetStateManager;

// The "CREATE USER PRESET" dialog content: asks for the name of a new user preset.
// The name is checked against the store while it is typed; confirming keeps the
// trimmed name in presetName and sends actionPrefix + "add", then a change message.
// The editor's action handler stores the preset and reads presetName while the
// overlay still exists; the change message then closes the dialog.
//
// Message thread only. The store outlives the dialog; each name check takes the
// store mutex for one call.
class AddUserPresetOverlay : public WindowOverlay,
                             public juce::ChangeListener,
                             public juce::TextEditor::Listener
{
public:
    AddUserPresetOverlay (const juce::String& dialogTitle, PresetStateManager* store);
    ~AddUserPresetOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    // Enables the confirm button for a trimmed name that is not empty and not taken.
    void textEditorTextChanged (juce::TextEditor& field) override;
    // Confirms any trimmed name that is not empty, a taken one too.
    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    BetterTextEditor presetNameEditor { "presetNameEditor" };
    juce::TextButton createButton { "Create preset" };
    juce::TextButton cancelButton { "Cancel" };
    juce::String presetName;  // the confirmed name, trimmed
    juce::String actionPrefix { "addUserPresetOverlay_" };
    PresetStateManager* presetStore;

protected:
    // The text of the field, trimmed; empty names are never confirmed.
    juce::String typedName() const { return presetNameEditor.getText().trim(); }
    void confirmIfNamed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserPresetOverlay)
};
