#pragma once

#include "editor/meters/MeterBackground.h"

// The meter background of the VU display, with "-" and "+" hints that show, in
// the upper and the lower half, whether the index can still go down or up.
// The hints follow the pointer and every click or wheel step. The hint colour
// starts transparent; the owner sets a visible one. Message thread only.
class GRMeterBackground : public MeterBackground
{
public:
    GRMeterBackground() = default;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Areas that a shown hint covers, for a component of the given height.
    static juce::Rectangle<int> decreaseHintArea (float uiScale);
    static juce::Rectangle<int> increaseHintArea (float uiScale, int height);

    juce::Colour hintColour { 0x00000000 };
    bool showIncreaseHint = false;
    bool showDecreaseHint = false;

private:
    void updateHints (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterBackground)
};
