#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by the VU meter's needle and scale.
namespace MeterDrawing
{
// Every red, green and blue component becomes the integer part of
// 255 - (255 - c) x 10/13; alpha unchanged.
juce::Colour lightened (juce::Colour c);

// The point at a distance from a centre in the direction of an angle
// (degrees, 0 at 12 o'clock, clockwise).
juce::Point<float> pointAtAngle (juce::Point<float> centre, float distance, float degrees);

float toRadians (float degrees);

// A design length at a UI scale, rounded to whole pixels: trunc (px x s + 0.5).
int roundedPx (float px, float s);
} // namespace MeterDrawing
