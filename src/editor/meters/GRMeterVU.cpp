/*
 * Draws the needles and peak arcs of the active channels and keeps repaints to what moved. For
 * each drawn channel, updateView rebuilds a peak-arc ring and a body and a highlight needle
 * polygon, rotated about the face centre. It then repaints bands around the old and new needles,
 * adding the arc boxes whenever an arc changed or no earlier region is stored. paint only fills
 * those cached paths, so nothing shows before the first updateView.
 */
#include "editor/meters/GRMeterVU.h"

#include "editor/meters/MeterDrawing.h"

#include <limits>
#include <utility>
#include <vector>

namespace
{
// Builds a needle pointing straight up from the pivot: body corners 10 px above it, neck 8 px
// below the tip, the tip at tipY and a slight notch at 10.4 px. updateView then rotates it into
// place.
juce::Path needlePolygon (float cx, float cy, float tipY, float s, float bodyHalf, float neckHalf)
{
    juce::Path p;
    p.startNewSubPath (cx - bodyHalf * s, cy - 10.0f * s);
    p.lineTo (cx - neckHalf * s, tipY + 8.0f * s);
    p.lineTo (cx, tipY);
    p.lineTo (cx + neckHalf * s, tipY + 8.0f * s);
    p.lineTo (cx + bodyHalf * s, cy - 10.0f * s);
    p.lineTo (cx, cy - 10.4f * s);
    p.closeSubPath();
    return p;
}

// What a filled polygon covers, as horizontal bands each as wide as the
// polygon within it plus the anti-aliased fringe: a tilted needle's bounding
// box is mostly face that did not change.
void addBands (juce::RectangleList<int>& region, const juce::Path& polygon)
{
    constexpr float bandHeight = 16.0f; // px
    constexpr float fringe = 2.0f;      // px beyond the edges that anti-aliasing may touch

    // The polygon is read as straight edges; any curve element makes the whole expanded box the
    // region instead.
    std::vector<juce::Line<float>> edges;
    juce::Point<float> start, last;
    for (juce::Path::Iterator it (polygon); it.next();)
    {
        const juce::Point<float> p (it.x1, it.y1);
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            start = last = p;
        else if (it.elementType == juce::Path::Iterator::lineTo)
            edges.emplace_back (std::exchange (last, p), p);
        else if (it.elementType == juce::Path::Iterator::closePath)
            edges.emplace_back (last, start);
        else
            return region.add (polygon.getBounds().expanded (fringe).getSmallestIntegerContainer()); // curves: the box
    }

    const auto bounds = polygon.getBounds();
    // Worked: a polygon 100 px tall gives bands starting every 16 px, seven in all, the last 4 px
    // high. Each band takes the x range of the edge parts inside it and grows by the fringe.
    for (float y0 = bounds.getY(); y0 < bounds.getBottom(); y0 += bandHeight)
    {
        const float y1 = juce::jmin (bounds.getBottom(), y0 + bandHeight);
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        for (const auto& e : edges)
        {
            const auto a = e.getStart(), b = e.getEnd();
            const float lo = juce::jmax (y0, juce::jmin (a.y, b.y)), hi = juce::jmin (y1, juce::jmax (a.y, b.y));
            if (lo > hi)
                continue;
            // The edge's x at the ends of its part inside the band.
            const auto xAt = [&] (float y) { return a.y == b.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
            // A horizontal edge has no single x at a height, so both of its end x values are used;
            // otherwise the third value repeats the one at lo.
            for (const float x : { xAt (lo), xAt (hi), a.y == b.y ? b.x : xAt (lo) })
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
        }
        if (left <= right)
            region.add (juce::Rectangle<float>::leftTopRightBottom (left, y0, right, y1).expanded (fringe).getSmallestIntegerContainer());
    }
}

// Radial from the pivot out to the face's top-left corner: transparent up to 0.21 of that radius
// (0.32 with the wide fade), the plain colour at 0.55 and double brightness from 0.7.
juce::ColourGradient needleGradient (juce::Colour c, juce::Point<float> pivot, juce::Point<float> rim, bool wideFade)
{
    const auto transparent = c.withAlpha ((juce::uint8) 0);
    const auto bright = c.withMultipliedBrightness (2.0f);
    juce::ColourGradient g (transparent, pivot, bright, rim, true);
    g.addColour (wideFade ? 0.32 : 0.21, transparent);
    g.addColour (0.55, c);
    g.addColour (0.7, bright);
    return g;
}
} // namespace

GRMeterVU::GRMeterVU()
{
    for (int i = 0; i < numChannels; ++i)
    {
        needlePaths.add (new juce::Path());
        needleHighlightPaths.add (new juce::Path());
        peakArcPaths.add (new juce::Path());
        values.add (0.0f);
        channelActive.add (i == 0);
        peakValues.add (0.0f);
    }
    setInterceptsMouseClicks (false, false);
}

float GRMeterVU::needleAngle (float valueDb, float sweep, float range, bool isMirrored, bool isInverted)
{
    // Worked with sweep 100 and range 12: 6 dB gives r 50 and angle 0, 20 dB is capped at r 100
    // and angle 50, and -3 dB gives r -25 and angle -75.
    float r = juce::jmin (sweep, sweep / range * valueDb); // not limited below
    if (isInverted)
        r = sweep - r;
    return isMirrored ? sweep / 2.0f - r : r - sweep / 2.0f;
}

GRMeterVU::ArcAngles GRMeterVU::peakArcAngles (float peakDb, float sweep, float range)
{
    const float a = juce::jmin (sweep, sweep / range * peakDb);
    // Degrees from twelve o'clock, starting 60° short of the sweep and running back by the peak's
    // share: a peak of 6 out of 12 with sweep 100 gives 40° to -10°.
    return { (double) sweep - 60.0, (double) sweep - 60.0 - (double) a };
}

bool GRMeterVU::drawsChannel (int i) const { return i < values.size() && i < numChannels && channelActive[i]; }

void GRMeterVU::updateView()
{
    if (! isVisible())
        return;

    const float s = scale;
    const auto pivot = faceArea.getCentre();
    juce::Rectangle<int> area;
    juce::RectangleList<int> region;
    bool arcsMoved = false;

    for (int i = 0; i < values.size(); ++i)
    {
        if (! drawsChannel (i))
            continue;

        const auto arc = peakArcAngles (peakAt (i), sweepDegrees, rangeDb);
        // Each channel's arc is inset further, 7.5 px for channel 0 and 13.8 for channel 1 at
        // scale 1, so the arcs nest; the needle tip also drops 9 unscaled px per channel.
        const float r = (6.3f * (float) i + 7.5f) * s;
        const juce::Rectangle<float> arcSquare (faceArea.getX() + r, faceArea.getY() + r,
                                                juce::jmax (0.0f, faceArea.getWidth() - 2.0f * r),
                                                juce::jmax (0.0f, faceArea.getHeight() - 2.0f * r));
        auto& arcPath = *peakArcPaths[i];
        juce::Path newArc;
        newArc.addPieSegment (arcSquare, (float) (arc.from * juce::MathConstants<double>::pi / 180.0),
                              (float) (arc.to * juce::MathConstants<double>::pi / 180.0), 0.97f);
        // Comparing before the swap records whether any channel's arc changed; only then do the
        // arc boxes need repainting.
        arcsMoved = arcsMoved || newArc != arcPath;
        arcPath.swapWithPath (newArc);

        const float tipY = faceArea.getY() + 9.0f * (float) i;
        const auto rotation = juce::AffineTransform::rotation (
            MeterDrawing::toRadians (needleAngle (valueAt (i), sweepDegrees, rangeDb, mirrored, inverted)), pivot.x, pivot.y);
        *needlePaths[i] = needlePolygon (pivot.x, pivot.y, tipY, s, 2.0f, 1.4f);
        *needleHighlightPaths[i] = needlePolygon (pivot.x, pivot.y, tipY, s, 0.8f, 0.28f);
        needlePaths[i]->applyTransform (rotation);
        needleHighlightPaths[i]->applyTransform (rotation);

        area = area.getUnion (arcPath.getBounds().getSmallestIntegerContainer());
        area = area.getUnion (needlePaths[i]->getBounds().getSmallestIntegerContainer());
        addBands (region, *needlePaths[i]);
        region.add (arcPath.getBounds().getSmallestIntegerContainer());
    }

    // The old and the new needle positions, and the arcs when they moved:
    // nothing else on the face changed.
    if (arcsMoved || lastRepaintRegion.isEmpty())
    {
        for (const auto& r : region)
            repaint (r);
        for (const auto& r : lastRepaintRegion)
            repaint (r);
    }
    else
    {
        // When only the needles moved, the repaint covers the new needle bands and those saved
        // from the last update.
        juce::RectangleList<int> needles;
        for (int i = 0; i < values.size(); ++i)
            if (drawsChannel (i))
                addBands (needles, *needlePaths[i]);
        for (const auto& r : needles)
            repaint (r);
        for (const auto& r : lastNeedleRegion)
            repaint (r);
    }
    lastNeedleRegion.clear();
    for (int i = 0; i < values.size(); ++i)
        if (drawsChannel (i))
            addBands (lastNeedleRegion, *needlePaths[i]);
    lastRepaintRegion = region;
    lastRepaintArea = area;
}

void GRMeterVU::paint (juce::Graphics& g)
{
    auto colourOf = [this] (int i) { return (i % 2) != 0 ? needleColour.withMultipliedBrightness (0.65f) : needleColour; };

    // The arcs of every channel are filled before any needle, so the needles lie on top; the arcs
    // use 0x66 alpha (40%).
    for (int i = 0; i < values.size(); ++i)
    {
        if (! drawsChannel (i))
            continue;
        g.setColour (colourOf (i).withAlpha ((juce::uint8) 0x66));
        g.fillPath (*peakArcPaths[i]);
    }

    const auto pivot = faceArea.getCentre();
    const auto rim = faceArea.getTopLeft();
    for (int i = 0; i < values.size(); ++i)
    {
        if (! drawsChannel (i))
            continue;
        const auto c = colourOf (i);
        g.setGradientFill (needleGradient (c, pivot, rim, wideCentreFade));
        g.fillPath (*needlePaths[i]);
        g.setGradientFill (needleGradient (MeterDrawing::lightened (c), pivot, rim, wideCentreFade));
        g.fillPath (*needleHighlightPaths[i]);
    }
}
