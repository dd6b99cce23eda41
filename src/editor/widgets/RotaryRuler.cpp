/*
 * Draws a buffered ring of evenly spaced ticks, each with a shadow copy shifted by one scaled
 * pixel, plus longer accent ticks at the first tick, the last tick and an optional marker. resized
 * caches the tick square in circleBounds and paint builds every path from it; the static helpers
 * let other knobs place shapes on the same circle. fadeMode picks a horizontal gradient in either
 * direction or one flat colour for the small ticks, while accents are always flat.
 */
#include "editor/widgets/RotaryRuler.h"

namespace
{
float toRadians (float degrees) { return degrees * juce::MathConstants<float>::pi / 180.0f; }

// Adds one wedge of the ring centred on centreDegrees; halfWidth is in radians and innerProportion
// is the inner radius as a share of the outer.
void addTick (juce::Path& path, juce::Rectangle<float> bounds, float centreDegrees, float halfWidth, float innerProportion)
{
    const float centre = toRadians (centreDegrees);
    path.addPieSegment (bounds, centre - halfWidth, centre + halfWidth, innerProportion);
}

juce::ColourGradient horizontalGradient (juce::Colour left, juce::Colour right, juce::Rectangle<float> r)
{
    return { left, r.getX(), r.getY(), right, r.getRight(), r.getY(), false };
}
} // namespace

RotaryRuler::RotaryRuler()
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

juce::Rectangle<float> RotaryRuler::circleBoundsFor (float w, float h, float uiScale, float marginPx)
{
    const float size = juce::jmin (w, h);
    // A box wider than tall centres the square horizontally: w 100, h 80, margin 5 at scale 1
    // gives x 10.25 + 5 = 15.25, y 5 and side 70; a taller box keeps the square at the top.
    const float xOffset = h < w ? (w + 0.5f - h) / 2.0f : 0.0f;
    const float inset = uiScale * marginPx;
    const float side = juce::jmax (0.0f, size - 2.0f * inset);
    return { xOffset + inset, inset, side, side };
}

float RotaryRuler::tickHalfWidth (float unscaledDiameter)
{
    if (unscaledDiameter < 60.0f)
        return 0.0644f;
    if (unscaledDiameter < 80.0f)
        return 0.0552f;
    return 0.046f;
}

// With the defaults ticks are 264 / 48 = 5.5 degrees apart, so tick 48 lands on 132.
float RotaryRuler::tickAngle (int i) const { return startAngle + (float) i * (angleSpan / (float) tickCount); }

bool RotaryRuler::markerAngle (float& degrees) const
{
    // A collapsed range has no position for the marker.
    if (! (markerValue > 0.0f) || rangeEnd == rangeStart)
        return false;
    // E.g. markerValue 0.5 over range 0 ... 1 gives -132 + 0.5 x 264 = 0, straight up.
    degrees = startAngle + (markerValue - rangeStart) * angleSpan / (rangeEnd - rangeStart);
    return true;
}

// paint reads only this cached square, so a new scale or margin shows once this runs again.
void RotaryRuler::resized() { circleBounds = circleBoundsFor ((float) getWidth(), (float) getHeight(), scale, margin); }

void RotaryRuler::paint (juce::Graphics& g)
{
    const float d = tickHalfWidth (circleBounds.getWidth() / scale);
    const auto shadowShift = juce::AffineTransform::translation (scale, scale);

    juce::Path ticks;
    for (int i = 0; i <= tickCount; ++i)
        addTick (ticks, circleBounds, tickAngle (i), 0.4f * d, 0.904f);

    const auto fadedShadow = shadowColour.withMultipliedAlpha (0.1f);
    const auto fadedTick = tickColour.withMultipliedAlpha (0.1f);
    if (fadeMode == 0 || fadeMode == 1)
    {
        const bool in = fadeMode == 0;
        g.setGradientFill (horizontalGradient (in ? fadedShadow : shadowColour, in ? shadowColour : fadedShadow, circleBounds));
        g.fillPath (ticks, shadowShift);
        g.setGradientFill (horizontalGradient (in ? fadedTick : tickColour, in ? tickColour : fadedTick, circleBounds));
        g.fillPath (ticks);
    }
    else
    {
        g.setColour (shadowColour);
        g.fillPath (ticks, shadowShift);
        g.setColour (tickColour);
        g.fillPath (ticks);
    }

    const auto grown = circleBounds.expanded (scale / 2.0f);
    const juce::Rectangle<float> accentBounds (grown.getX(), grown.getY(), juce::jmax (0.0f, grown.getWidth()),
                                               juce::jmax (0.0f, grown.getHeight()));
    juce::Path accents;
    addTick (accents, accentBounds, startAngle, 0.6f * d, 0.88f);
    addTick (accents, accentBounds, tickAngle (tickCount), 0.6f * d, 0.88f);
    if (float marker = 0.0f; markerAngle (marker))
        addTick (accents, accentBounds, marker, 0.6f * d, 0.88f);

    g.setColour (shadowColour);
    g.fillPath (accents, shadowShift);
    g.setColour (tickColour);
    g.fillPath (accents);
}
