#pragma once

#include "editor/overlays/WindowOverlay.h"

// "REVERT DEFAULT PRESET": asks before the stored Default returns to the factory
// setting. Its confirm button reads "Yes, Delete" like the delete dialog's and
// sends "revertDefaultPresetOverlay_revert", then a change message; "Cancel" only
// the change message. Message thread only.
class RevertDefaultPresetOverlay : public WindowOverlay
{
public:
    explicit RevertDefaultPresetOverlay (const juce::String& dialogTitle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    juce::TextButton revertButton { "Yes, Delete" };
    juce::TextButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RevertDefaultPresetOverlay)
};
