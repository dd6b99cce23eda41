#pragma once

#include "product_editor/LookAndFeelCustom.h"

// A wide toggle with an olive face (the side-chain filter switch): three-sliced,
// the face keeping the image's own height. Message thread only.
class LookAndFeelBrightButton : public LookAndFeelCustom
{
public:
    LookAndFeelBrightButton() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBrightButton)
};
