#pragma once

#include "product_editor/LookAndFeelCustom.h"

// The pointer knob of the threshold, makeup, attack and release controls. Only the
// rotary drawing differs from LookAndFeelCustom. Message thread only.
class LookAndFeelChickenHead : public LookAndFeelCustom
{
public:
    LookAndFeelChickenHead() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelChickenHead)
};
