/*
 * Colour, rounding and angle helpers for the VU needle and scale.
 */
#include "editor/meters/MeterDrawing.h"

namespace MeterDrawing
{
juce::Colour lightened (juce::Colour c)
{
    // The cast truncates: for 0 the result is 255 - 196.15 = 58.8, which becomes 58.
    auto lift = [] (juce::uint8 x) { return (juce::uint8) (int) (255.0f - (float) (255 - x) * 0.7692308f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

int roundedPx (float px, float s) { return (int) (px * s + 0.5f); }

float toRadians (float degrees) { return degrees * juce::MathConstants<float>::pi / 180.0f; }

juce::Point<float> pointAtAngle (juce::Point<float> centre, float distance, float degrees)
{
    const float a = toRadians (degrees);
    // Screen y grows downwards, hence the minus. At 90 degrees the point lies straight right of
    // the centre.
    return { centre.x + distance * std::sin (a), centre.y - distance * std::cos (a) };
}
} // namespace MeterDrawing
