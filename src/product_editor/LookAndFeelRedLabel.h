#pragma once

#include "product_editor/LookAndFeelCustom.h"

// Labels in one fixed light red, SemiBold at 16.5 x scale, one or two pixels above
// the label's top. The editor keeps one in step with its scale but sets it on no
// component. Message thread only.
class LookAndFeelRedLabel : public LookAndFeelCustom
{
public:
    LookAndFeelRedLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Red brightened by 0.2 at 90 % alpha: 0xE6FF2A2A.
    static juce::Colour textColour() { return juce::Colours::red.brighter (0.2f).withMultipliedAlpha (0.9f); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelRedLabel)
};
