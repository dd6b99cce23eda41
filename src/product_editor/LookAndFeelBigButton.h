#pragma once

#include "product_editor/LookAndFeelCustom.h"

// The bypass toggle: a large, nearly square dark grey face, nine-sliced to the
// button's size, with a caption of up to three lines. Message thread only.
class LookAndFeelBigButton : public LookAndFeelCustom
{
public:
    LookAndFeelBigButton() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBigButton)
};
