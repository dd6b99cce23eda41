#pragma once

#include "editor/overlays/WindowOverlay.h"

// "OVERWRITE DEFAULT PRESET": asks before the current values replace the Default.
// "Yes, overwrite" sends "overwriteDefaultPresetOverlay_overwrite", then a change
// message; "Cancel" only the change message. Message thread only.
class OverwriteDefaultPresetOverlay : public WindowOverlay, public juce::ChangeListener
{
public:
    explicit OverwriteDefaultPresetOverlay (const juce::String& dialogTitle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // Scaled, the dialog is 330.5 design px wide instead of the constructor's 360.5.
    void setScale (float newScale) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    juce::TextButton overwriteButton { "Yes, overwrite" };
    juce::TextButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverwriteDefaultPresetOverlay)
};
