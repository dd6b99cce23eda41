#pragma once

#include "editor/overlays/WindowOverlay.h"

// "ALL USER PRESET SLOTS IN USE": the notice shown instead of the create dialog
// when no user slot is free. "Ok" only sends the change message that closes it.
// Message thread only.
class CannotCreatePresetOverlay : public WindowOverlay
{
public:
    explicit CannotCreatePresetOverlay (const juce::String& dialogTitle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    juce::TextButton okButton { "Ok" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CannotCreatePresetOverlay)
};
