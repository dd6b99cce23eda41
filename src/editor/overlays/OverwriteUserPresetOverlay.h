#pragma once

#include "editor/overlays/AddUserPresetOverlay.h"

// The name of the store's current slot, read under the store mutex.
juce::String currentPresetName (PresetStateManager& store);

// The "OVERWRITE USER PRESET" dialog content: the create dialog pre-filled with
// the current preset's name, which stays confirmable although the store holds it.
// Sends "overwriteUserPresetOverlay_add"; the action handler renames only when the
// confirmed name differs. Message thread only.
class OverwriteUserPresetOverlay : public AddUserPresetOverlay
{
public:
    OverwriteUserPresetOverlay (const juce::String& dialogTitle, PresetStateManager* store);

    void paint (juce::Graphics& g) override;
    // Enabled for a trimmed name that no slot carries or that is exactly the
    // current preset's own name.
    void textEditorTextChanged (juce::TextEditor& field) override;

    // Called once by the creator before the dialog is shown; the field takes the
    // name without a change notification and the button stays enabled.
    void setPresetName (const juce::String& currentName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverwriteUserPresetOverlay)
};
