/*
 * Lays out and paints the dial of the VU gain-reduction scale. scaleMarks turns a range, display
 * mode and current offset into a flat list of zero dots, dots and numbers, using the layout row
 * whose range matches the whole-dB range. paint draws the captions, clips to a rounded face and
 * fills the arc and marks with one radial gradient. stepOffset eases offsetPosition towards its
 * target on every timer tick and every updateView.
 */
#include "editor/meters/GRMeterScaleVU.h"

#include "editor/meters/MeterDrawing.h"
#include "lookandfeel/EmbeddedFonts.h"

#include <cmath>

namespace
{
using Mark = GRMeterScaleVU::Mark;

// Marks sit at fractions of the face height from its centre, dots at 0.41 and numbers at 0.455;
// any mark past ±85° is dropped.
constexpr float layoutDotRadius = 0.41f;
constexpr float numberRadius = 0.455f;
constexpr float markLimitDegrees = 85.0f;

// One layout row: which visited positions draw, their numbers and dots.
struct DotStep
{
    double offset;
    float size;
};

struct LayoutRow
{
    int range;
    int every;                  // positions divisible by this draw
    bool halfNumbers;           // also a number at i + 0.5
    bool extraNumberAtThree;    // also a number at i + 3
    std::vector<DotStep> dots;
};

// Dot offsets are in dB from a drawn position: for range 12 (every 2), position 4 gets a size-4
// dot at 4 and a size-2 dot at 5, so dots fall on every dB and numbers on every second one.
const std::vector<LayoutRow>& layoutRows()
{
    static const std::vector<LayoutRow> rows {
        { 2, 1, true, false, { { 0, 4 }, { 0.25, 2 }, { 0.5, 4 }, { 0.75, 2 } } },
        { 3, 1, true, false, { { 0, 4 }, { 0.25, 2 }, { 0.5, 4 }, { 0.75, 2 } } },
        { 4, 1, false, false, { { 0, 4 }, { 0.5, 3 } } },
        { 6, 1, false, false, { { 0, 4 }, { 0.5, 3 } } },
        { 8, 2, false, false, { { 0, 4 }, { 0.5, 2 }, { 1, 4 }, { 1.5, 2 } } },
        { 9, 3, false, false, { { 0, 4 }, { 1, 4 }, { 2, 4 } } },
        { 12, 2, false, false, { { 0, 4 }, { 1, 2 } } },
        { 18, 6, false, true, { { 0, 4 }, { 1, 2 }, { 2, 2 }, { 3, 4 }, { 4, 2 }, { 5, 2 } } },
        { 24, 6, false, false, { { 0, 4 }, { 1, 2 }, { 2, 4 }, { 3, 2 }, { 4, 4 }, { 5, 2 } } },
        { 32, 8, false, false, { { 0, 4 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 4 }, { 5, 2 }, { 6, 2 }, { 7, 2 } } },
    };
    return rows;
}

// A range with no row, such as 10 or 1, gives null, and scaleMarks then lays out only the zero
// mark.
const LayoutRow* rowFor (int range)
{
    for (const auto& row : layoutRows())
        if (row.range == range)
            return &row;
    return nullptr;
}

struct ZeroDot
{
    float size, radius;
};
constexpr ZeroDot zeroMark[] = { { 3.5f, 0.39f }, { 3.0f, 0.37f }, { 2.5f, 0.35f },
                                 { 2.0f, 0.33f }, { 1.5f, 0.31f }, { 1.0f, 0.29f } };
constexpr float zeroMarkAlpha = 0.4f;

} // namespace

GRMeterScaleVU::GRMeterScaleVU() { setInterceptsMouseClicks (false, false); }

GRMeterScaleVU::~GRMeterScaleVU() { stopTimer(); }

// Worked: range 12 with sweep 100 gives 8.33° per dB; position 0 sits at -50°, 6 at 0° and 12 at
// +50°, and an offset of 2 dB turns every mark by a further 16.7°.
float GRMeterScaleVU::positionAngle (double position, float range, float sweep, double offset)
{
    const float perDb = sweep / range;
    return (float) ((double) ((float) position * perDb - sweep / 2.0f) + (double) perDb * offset);
}

float GRMeterScaleVU::numberAlpha (float angle)
{
    return 1.0f - juce::jmax (0.0f, juce::jmin (std::abs (angle), 75.0f) - 65.0f) / 10.0f;
}

std::vector<GRMeterScaleVU::Mark> GRMeterScaleVU::scaleMarks (float range, int mode, double offset, float sweep)
{
    std::vector<Mark> marks;
    const int wholeRange = (int) range;
    const auto* row = rowFor (wholeRange);

    int first = 0, last = wholeRange;
    // Absolute mode visits two ranges of positions, starting half a range behind the offset: range
    // 12 with offset 0 visits -6 to 18, and the ±85° test trims what lies off the dial.
    if (mode == 1)
    {
        first = (int) (-offset - (double) (int) (range / 2.0f));
        last = first + (int) (2.0f * range);
    }

    auto visible = [&] (double p, float& angle) {
        angle = positionAngle (p, range, sweep, offset);
        return angle >= -markLimitDegrees && angle <= markLimitDegrees;
    };
    auto addDot = [&] (double p, float size) {
        float angle = 0.0f;
        // In mode 0 a dot past the range is dropped (range 12: the size-2 dot at 13), while
        // numbers are limited only by their angle.
        if ((mode == 0 && p > (double) range) || ! visible (p, angle))
            return;
        marks.push_back ({ Mark::Kind::dot, p, angle, size, layoutDotRadius, 1.0f, {} });
    };
    auto addNumber = [&] (double p, const juce::String& text) {
        float angle = 0.0f;
        if (visible (p, angle))
            marks.push_back ({ Mark::Kind::number, p, angle, 0.0f, numberRadius, numberAlpha (angle), text });
    };
    // Absolute mode labels position p as -p, so the number at 6 reads "-6" and the half number at
    // 0.5 reads "-0.5".
    const int sign = mode == 1 ? -1 : 1;

    for (int i = first; i <= last; ++i)
    {
        // The zero mark is added only on the pass for position 0, so a mode 1 window that starts
        // above 0 has none.
        if (float angle = 0.0f; i == 0 && visible (0.0, angle))
            for (const auto& z : zeroMark)
                marks.push_back ({ Mark::Kind::zeroDot, 0.0, angle, z.size, z.radius, zeroMarkAlpha, {} });

        if (row == nullptr || i % row->every != 0)
            continue;

        addNumber (i, juce::String (sign * i));
        if (row->halfNumbers)
            addNumber (i + 0.5, juce::String (sign * (i + 0.5), 1));
        if (row->extraNumberAtThree)
            addNumber (i + 3, juce::String (sign * (i + 3)));
        for (const auto& dot : row->dots)
            addDot (i + dot.offset, dot.size);
    }
    return marks;
}

void GRMeterScaleVU::resized() { ScalableView::resized(); }

// Each step covers an eighth of the remaining distance and snaps once within 0.01 dB: sliding 4 dB
// takes 45 steps, about 1.35 s at 30 ms when only the timer drives it.
void GRMeterScaleVU::stepOffset()
{
    const double target = displayMode == 1 ? absoluteOffset : 0.0;
    if (std::abs (target - offsetPosition) < 0.01)
    {
        offsetPosition = target;
        stopTimer();
    }
    else
    {
        offsetPosition += 0.125 * (target - offsetPosition);
    }
    repaint();
}

void GRMeterScaleVU::timerCallback() { stepOffset(); }
void GRMeterScaleVU::updateView() { stepOffset(); }

float GRMeterScaleVU::drawnAngle (float angle) const { return mirrored ? 360.0f - angle : angle; }

void GRMeterScaleVU::drawDot (juce::Graphics& g, const Mark& m) const
{
    const auto centre = MeterDrawing::pointAtAngle (faceArea.getCentre(), m.radius * faceArea.getHeight(), drawnAngle (m.angle));
    const float d = m.size * scale;
    g.fillEllipse (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d);
}

juce::Rectangle<float> GRMeterScaleVU::dotBounds (const Mark& m) const
{
    const auto centre = MeterDrawing::pointAtAngle (faceArea.getCentre(), m.radius * faceArea.getHeight(), drawnAngle (m.angle));
    const float d = m.size * scale;
    return juce::Rectangle<float> (d, d).withCentre (centre).expanded (2.0f);
}

juce::Rectangle<float> GRMeterScaleVU::numberBounds (const Mark& m) const
{
    // The text box turns about the number's anchor: a square around the anchor
    // as wide as the box's farthest corner, with room for glyphs that overhang.
    const float s = scale;
    const float boxW = (float) MeterDrawing::roundedPx (28.0f, s);
    const float boxH = (float) MeterDrawing::roundedPx (18.0f, s);
    // This is the size of the vertical shift that drawNumber applies, since the shift may go
    // either way; at scale 1, (int)(-1.5) gives 1.
    const float top = std::abs ((float) (int) (0.5f - 2.0f * s));
    const float reach = std::hypot (boxW / 2.0f, boxH / 2.0f + top) + boxH / 2.0f + 2.0f;
    const auto at = MeterDrawing::pointAtAngle (faceArea.getCentre(), numberRadius * faceArea.getHeight(), drawnAngle (m.angle));
    return juce::Rectangle<float> (2.0f * reach, 2.0f * reach).withCentre (at);
}

juce::Rectangle<float> GRMeterScaleVU::captionBounds (float baselineY, float fontHeight) const
{
    return { 0.0f, baselineY - 2.0f * fontHeight, (float) getWidth(), 3.0f * fontHeight };
}

void GRMeterScaleVU::drawNumber (juce::Graphics& g, const Mark& m) const
{
    const float s = scale;
    const int boxW = MeterDrawing::roundedPx (28.0f, s);
    const int boxH = MeterDrawing::roundedPx (18.0f, s);
    const float top = (float) (int) (0.5f - 2.0f * s);
    const float angle = drawnAngle (m.angle);
    const auto at = MeterDrawing::pointAtAngle (faceArea.getCentre(), numberRadius * faceArea.getHeight(), angle);

    const juce::Graphics::ScopedSaveState saved (g);
    // The box is first centred on the origin, shifted by top, then turned by the mark's angle and
    // moved to the anchor, so each number tilts along its radius.
    g.addTransform (juce::AffineTransform::translation (-(float) boxW / 2.0f, top - (float) boxH / 2.0f)
                        .rotated (MeterDrawing::toRadians (angle))
                        .translated (at));
    g.setColour (scaleColour.withMultipliedAlpha (m.alpha));
    g.setFont (EmbeddedFonts::getSemiBoldFont ((float) boxH));
    g.drawFittedText (m.text, 0, 0, boxW, boxH, juce::Justification::centred, 1, 1.0f);
}

void GRMeterScaleVU::paint (juce::Graphics& g)
{
    const float s = scale;
    const int w = getWidth();
    const int h = getHeight();

    const auto marks = scaleMarks (rangeDb, displayMode, offsetPosition, sweepDegrees);
    // Asked before the rounded clip below, which hides the clip's shape from
    // these questions: the repaint may be bands along the needle.
    const auto inClip = [&g] (juce::Rectangle<float> r) { return g.clipRegionIntersects (r.getSmallestIntegerContainer()); };
    std::vector<bool> markInClip;
    markInClip.reserve (marks.size());
    for (const auto& m : marks)
        markInClip.push_back (inClip (m.kind == Mark::Kind::number ? numberBounds (m) : dotBounds (m)));

    const float captionHeight = 17.0f * s;
    const auto captionColour = MeterDrawing::lightened (scaleColour);
    g.setFont (EmbeddedFonts::getSemiBoldFont (captionHeight));
    g.setColour (captionColour);
    const int captionY = (int) (29.0f * s);
    // The relative and absolute captions are drawn only in modes 0 and 1. The unit caption below
    // them is drawn in every mode, at 0x4c alpha (about 30%).
    if ((displayMode == 0 || displayMode == 1) && inClip (captionBounds ((float) captionY, captionHeight)))
        g.drawSingleLineText (displayMode == 0 ? relativeCaption : absoluteCaption, w / 2, captionY,
                              juce::Justification::horizontallyCentred);
    g.setColour (scaleColour.withAlpha ((juce::uint8) 0x4c));
    const int unitY = (int) (96.0f * s);
    if (inClip (captionBounds ((float) unitY, captionHeight)))
        g.drawSingleLineText (unitCaption, w / 2, unitY, juce::Justification::horizontallyCentred);

    const int e = (int) (4.0f * s);
    juce::Path clip;
    // The face clip is inset by trunc(4 × scale) on each side, plus round(9 × scale) more at the
    // top, with corners of radius 70 × scale.
    clip.addRoundedRectangle ((float) e, (float) (e + (int) (9.0f * s + 0.5f)), (float) juce::jmax (0, w - 2 * e),
                              (float) juce::jmax (0, h - 2 * e), 70.0f * s);
    g.reduceClipRegion (clip);

    // A radial fill centred on the top middle with radius h: full scaleColour out to 90% of h,
    // fading to transparent at h.
    juce::ColourGradient gradient (scaleColour, (float) w / 2.0f, 0.0f, scaleColour.withAlpha ((juce::uint8) 0),
                                   (float) w / 2.0f, (float) h, true);
    gradient.addColour (0.9, scaleColour);
    g.setGradientFill (gradient);

    const auto dial = faceArea.reduced (25.0f * s);
    const juce::Rectangle<float> dialSquare (dial.getX(), dial.getY(), juce::jmax (0.0f, dial.getWidth()),
                                             juce::jmax (0.0f, dial.getHeight()));
    const float extension = displayMode == 1 ? 20.0f : 0.0f;
    juce::Path arc;
    // Angles run clockwise from twelve o'clock. With sweep 100 the ring spans -50° to 70°, or -70°
    // to 90° in absolute mode; 0.992 leaves a thin ring.
    arc.addPieSegment (dialSquare, MeterDrawing::toRadians (-sweepDegrees / 2.0f - extension),
                       MeterDrawing::toRadians (120.0f - sweepDegrees / 2.0f + extension), 0.992f);
    g.fillPath (arc);

    // Dots keep the gradient, but numbers and zero dots set their own colour. The gradient is
    // therefore restored after each of them, even when that mark is outside the clip.
    for (size_t i = 0; i < marks.size(); ++i)
    {
        const auto& m = marks[i];
        switch (m.kind)
        {
            case Mark::Kind::number:
                if (markInClip[i])
                    drawNumber (g, m);
                g.setGradientFill (gradient);
                break;
            case Mark::Kind::zeroDot:
                g.setColour (scaleColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (scaleColour.getAlpha() * m.alpha))));
                if (markInClip[i])
                    drawDot (g, m);
                g.setGradientFill (gradient);
                break;
            case Mark::Kind::dot:
                if (markInClip[i])
                    drawDot (g, m);
                break;
        }
    }
}
