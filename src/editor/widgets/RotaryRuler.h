#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The ring of tick marks under a bound knob. Owned by its BetterSlider, which
// the owner gives it as a child; it takes no clicks and is buffered to an image,
// so the ticks are rendered again only when it is resized or repainted.
// Message thread only. Angles are degrees, 0 at 12 o'clock, clockwise.
class RotaryRuler : public juce::Component
{
public:
    RotaryRuler();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Square that holds the tick circle for a ruler of w x h pixels.
    static juce::Rectangle<float> circleBoundsFor (float w, float h, float uiScale, float marginPx);

    // Half-width of a tick (radians) by the circle's unscaled diameter.
    static float tickHalfWidth (float unscaledDiameter);

    // Centre of tick i (0 ... tickCount), in degrees.
    float tickAngle (int i) const;

    // Where the marker tick goes, in degrees; false when no marker is drawn.
    bool markerAngle (float& degrees) const;

    float startAngle = -132.0f;
    float endAngle = 132.0f; // kept for the owner; painting uses startAngle and angleSpan
    float angleSpan = 264.0f;
    float margin = 0.0f;       // inset of the tick circle, px at scale 1
    float markerValue = -1.0f; // normalized; no marker unless above 0
    float rangeStart = 0.0f;   // normalized values on the first and the last tick
    float rangeEnd = 1.0f;
    int tickCount = 48; // intervals between the first and the last tick
    float scale = 1.0f;
    juce::Colour tickColour { 0xddffffff };
    juce::Colour shadowColour { 0x55000000 };
    int fadeMode = 0; // 0 fade in left to right, 1 fade out, other: uniform
    juce::Rectangle<float> circleBounds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryRuler)
};
