#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// The arithmetic of the two knob painters, kept apart from the drawing so that
// tests and the artwork generator (which places the knob scales on the panel)
// use the very same numbers. Pure functions: no state, any thread.
//
// Angles are radians, 0 at twelve o'clock, growing clockwise (the library's
// convention for pie segments and rotations on the y-down surface).
namespace knob
{
// The knobs sweep 264 degrees, -132 at the minimum to +132 at the maximum.
constexpr double sweepDegrees = 264.0;

// Linear position of a value within its range, without skew. An empty range
// gives 0 rather than a NaN angle.
inline double positionInRange (double value, double minimum, double maximum)
{
    const auto span = maximum - minimum;
    if (! (std::abs (span) > 0.0) || ! std::isfinite (span))
        return 0.0;
    return (value - minimum) / span;
}

// Pointer angle for a linear position p (0 ... 1), computed in double and then
// rounded to single precision.
inline float pointerAngle (double p)
{
    return (float) (2.0 * juce::MathConstants<double>::pi * (sweepDegrees * p - sweepDegrees * 0.5) / 360.0);
}

// 0 below 70 px per scale unit, 1 below 77, 2 below 88, else 3 (drawn as 2).
inline int sizeClass (int width, float scale)
{
    const auto w = (float) width / scale;
    return w < 70.0f ? 0 : w < 77.0f ? 1 : w < 88.0f ? 2 : 3;
}

// The knob square: the smaller side, centred horizontally in a wide area and
// never moved vertically; a size limit above 0 caps it further, centred.
inline juce::Rectangle<float> knobSquare (int x, int y, int width, int height, int maxSize)
{
    auto d = std::min (width, height);
    auto left = x;
    if (width > height)
        left = x + (int) (((float) width + 0.5f - (float) height) * 0.5f);
    if (maxSize > 0 && d > maxSize)
    {
        left += (int) ((float) (d - maxSize) * 0.5f + 0.5f);
        d = maxSize;
    }
    return { (float) left, (float) y, (float) d, (float) d };
}

// Rotary cap: the square reduced by the scale and by a twelfth-ish of its side,
// then moved down by the scale.
inline juce::Rectangle<float> rotaryCap (juce::Rectangle<float> square, float scale)
{
    const auto d = square.getWidth();
    const auto q = std::max (0.0f, std::max (0.0f, d - 2.0f * scale) - 2.0f * d / 11.0f);
    return { square.getX() + scale + d / 11.0f, square.getY() + 2.0f * scale + d / 11.0f, q, q };
}

inline juce::Rectangle<float> chickenHeadCap (juce::Rectangle<float> square, float scale)
{
    const auto d = square.getWidth();
    const auto q = std::max (0.0f, std::max (0.0f, d - 2.0f * scale) - 0.4f * d);
    return { square.getX() + scale + 0.2f * d, square.getY() + scale + 0.2f * d, q, q };
}

// Side of the chicken-head pointer frame (the square reduced by a fiftieth).
inline float chickenHeadFrame (float squareSide) { return std::max (0.0f, squareSide - squareSide / 25.0f); }

// Distances of the chicken-head line's ends from the knob centre.
struct LineSpan
{
    float outer, inner;
};

inline LineSpan chickenHeadLine (float frameSide, float scale)
{
    const auto l = std::max (0.0f, frameSide - 2.0f * scale);
    return { 0.5f * l, 0.305f * l };
}

// Half-width of the rotary pointer wedge.
inline float pointerHalfWidth (int sizeClass) { return sizeClass == 0 ? 0.0585f : 0.039f; }

// Hub rim and hub face insets as fractions of the cap side.
struct HubInsets
{
    float rim, face;
};

inline HubInsets hubInsets (int sizeClass)
{
    if (sizeClass == 0)
        return { 25.0f / 94.0f, 27.0f / 94.0f };
    if (sizeClass == 1)
        return { 0.25f, 0.27f };
    return { 5.0f / 21.0f, 9.0f / 35.0f };
}

// Ridges are laid while k < 35 x scale (not rounded): 35, 44 and 53.
inline float ridgeLimit (float scale) { return 35.0f * scale; }

inline int ridgeCount (float scale)
{
    const auto limit = ridgeLimit (scale);
    int n = 0;
    while ((float) n < limit)
        ++n;
    return n;
}

inline int castShadowSteps (float scale) { return (int) (4.0f * scale); }

// Side of the noise sub-image laid over each knob.
inline int rotaryNoiseSide (float capSide, float scale) { return (int) (capSide + 20.0f * scale); }
inline int chickenHeadNoiseSide (float frameSide, float scale) { return (int) (frameSide + 10.0f * scale); }

// Size limit of the small knobs: 54.5 x scale, truncated (54, 68, 81).
inline int smallKnobLimit (float scale) { return (int) (54.5f * scale); }
} // namespace knob
