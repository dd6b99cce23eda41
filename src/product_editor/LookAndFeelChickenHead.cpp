#include "product_editor/LookAndFeelChickenHead.h"

#include "product_editor/KnobPainters.h"

void LookAndFeelChickenHead::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float, juce::Slider& slider)
{
    // The angles the library passes are ignored: the painter has its own sweep.
    drawChickenHeadKnob (g, x, y, width, height, slider, scale);
}
