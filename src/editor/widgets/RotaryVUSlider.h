#pragma once

#include "editor/widgets/BetterSlider.h"

// A bound knob that also draws a coloured arc between two normalized positions
// of its sweep, to show a level on the knob. The owner moves the arc ends every
// frame and calls updateArcs(); only the wedge between an end's old and new
// position is repainted, so the slider is not buffered to an image.
// Message thread only.
class RotaryVUSlider : public BetterSlider
{
public:
    RotaryVUSlider();

    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    virtual void updateArcs();

    // Knob angle of a normalized position, in radians (-132 to +132 degrees).
    static float arcAngle (float normalized);

    // Smallest integer rectangle holding the arc wedge between two angles.
    static juce::Rectangle<int> wedgeArea (juce::Rectangle<float> square, float innerProportion, float fromRadians,
                                           float toRadians);

    float arcThickness = 1.0f; // inner radius is (1 - 0.12 x arcThickness) of the outer
    float arcInset = 0.0f;     // px at scale 1
    bool knobOverArcs = false;
    juce::Colour arcColour { 0xffff0000 };
    float arcStart = 1.0f, arcEnd = 1.0f;
    float lastArcStart = 0.0f, lastArcEnd = 0.0f;
    juce::Path arcPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryVUSlider)
};
