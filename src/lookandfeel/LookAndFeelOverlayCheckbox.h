#pragma once

#include "lookandfeel/LookAndFeelOverlay.h"

// Tick boxes of the settings dialog drawn as small raised buttons with a
// check-mark icon; every toggle button with this look-and-feel shows it.
// Message thread only.
class LookAndFeelOverlayCheckbox : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlayCheckbox();

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool enabled, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlayCheckbox)
};
