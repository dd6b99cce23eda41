#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The round badge with an exclamation mark beside the settings dialog's Updates
// page button, shown while an update is available. It fills its whole bounds, so a
// square one is a circle. Message thread only.
class MenuMarker : public juce::Component
{
public:
    MenuMarker() = default;
    ~MenuMarker() override = default;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuMarker)
};
