#include "product_editor/LookAndFeelSmallSlider.h"

#include "product_editor/KnobGeometry.h"
#include "product_editor/KnobPainters.h"

void LookAndFeelSmallSlider::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float, juce::Slider& slider)
{
    // The angles the library passes are ignored: the painter has its own sweep.
    drawRotaryKnob (g, x, y, width, height, knob::smallKnobLimit (scale), scale, slider);
}
