#pragma once

#include "editor/overlays/WindowOverlay.h"

// "DELETE USER PRESET": asks before the current user preset is deleted, naming it.
// "Yes, Delete" sends "deleteUserPresetOverlay_delete", then a change message;
// "Cancel" only the change message. The dialog names no slot: the action handler
// deletes whatever preset is current when the action arrives. Message thread only.
class DeleteUserPresetOverlay : public WindowOverlay
{
public:
    explicit DeleteUserPresetOverlay (const juce::String& dialogTitle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    // The name shown in the question; set by the creator before the dialog shows.
    void setPresetName (const juce::String& name) { presetName = name; }

    juce::String presetName;
    juce::TextButton deleteButton { "Yes, Delete" };
    juce::TextButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteUserPresetOverlay)
};
