#pragma once

#include "product_editor/LookAndFeelCustom.h"

// The standard knob, never wider than 54.5 x scale pixels (truncated: 54, 68,
// 81). Only the rotary drawing differs from LookAndFeelCustom. Message thread only.
class LookAndFeelSmallSlider : public LookAndFeelCustom
{
public:
    LookAndFeelSmallSlider() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelSmallSlider)
};
