#pragma once

#include "product_editor/LookAndFeelCustom.h"

// A wide toggle with a dark grey face (the delta switch): three-sliced, the face
// keeping the image's own height. Message thread only.
class LookAndFeelGreyButton : public LookAndFeelCustom
{
public:
    LookAndFeelGreyButton() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelGreyButton)
};
