/*
 * Checks the VU meter's geometry: needle and peak-arc angles, the partial repaints that follow a
 * moving needle or a falling peak, the scale's marks, number fading and offset slide, and that a
 * clipped paint of the scale matches a whole one. Static functions of GRMeterVU and GRMeterScaleVU
 * are checked against worked values. Component tests record repaint areas and compare them with
 * the pixels a path touches. The helpers pick the visible numbers, or the positions of one mark
 * kind, out of a scaleMarks result.
 */
#include "editor/meters/GRMeterScaleVU.h"
#include "editor/meters/GRMeterVU.h"
#include "editor/widgets/WidgetTestSupport.h"

#include <map>

using namespace widgettest;

namespace
{
using VuGeometry = GuiTest;
using Mark = GRMeterScaleVU::Mark;

// Skips numbers faded to alpha 0, so only numbers that would be drawn are compared.
std::vector<juce::String> visibleNumbers (const std::vector<Mark>& marks)
{
    std::vector<juce::String> texts;
    for (const auto& m : marks)
        if (m.kind == Mark::Kind::number && m.alpha > 0.0f)
            texts.push_back (m.text);
    return texts;
}

std::vector<double> dotPositions (const std::vector<Mark>& marks, Mark::Kind kind = Mark::Kind::dot)
{
    std::vector<double> positions;
    for (const auto& m : marks)
        if (m.kind == kind)
            positions.push_back (m.position);
    return positions;
}
} // namespace

TEST (VuNeedle, AnglesAcrossTheSweep)
{
    struct Case
    {
        float valueDb;
        bool mirrored, inverted;
        float expected;
    };
    // A 120 degree sweep over 6 dB gives 20 degrees per dB: mirrored, 0 dB is +60, 3 dB is 0 and 6
    // dB is -60. 9 dB is held at -60, but -1 dB goes on to 80. Unmirrored flips the sign, and
    // inverted flips it back.
    const Case cases[] = {
        { 0, true, false, 60 }, { 3, true, false, 0 },   { 6, true, false, -60 }, { 9, true, false, -60 },
        { 0, false, false, -60 }, { 3, false, false, 0 }, { 6, false, false, 60 },
        { 0, false, true, 60 },  { -1, true, false, 80 }, // not limited below
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (GRMeterVU::needleAngle (c.valueDb, 120.0f, 6.0f, c.mirrored, c.inverted), c.expected)
            << c.valueDb << " dB, mirrored " << c.mirrored << ", inverted " << c.inverted;

    // The arc runs from the 0 dB angle of 60 to the peak's angle, 0 for 3 dB, and 20 dB is held at
    // the sweep's end of -60.
    const auto arc = GRMeterVU::peakArcAngles (3.0f, 120.0f, 6.0f);
    EXPECT_DOUBLE_EQ (arc.from, 60.0);
    EXPECT_DOUBLE_EQ (arc.to, 0.0);
    EXPECT_DOUBLE_EQ (GRMeterVU::peakArcAngles (20.0f, 120.0f, 6.0f).to, -60.0) << "limited to the sweep";
}

TEST_F (VuGeometry, NeedleIsBuiltRotatedAndRepaintsOnlyItsOldAndNewPlace)
{
    GRMeterVU meter;
    meter.setBounds (0, 0, 240, 130);
    meter.faceArea = { 10, 20, 220, 220 }; // pivot (120, 130), tip line y = 20
    meter.sweepDegrees = 120.0f;
    meter.mirrored = true;
    auto& recorder = recordRepaints (meter);

    const auto repainted = [&recorder] {
        juce::RectangleList<int> all;
        for (const auto& a : recorder.areas)
            all.add (a);
        return all;
    };
    // Every pixel the path may touch, anti-aliased edges included.
    const auto covers = [] (const juce::RectangleList<int>& region, const juce::Path& path) {
        // Takes the path's bounds widened by one pixel and tests each pixel in it against the
        // path's edge table. Any pixel the path touches, even partly, must lie in the repainted
        // region.
        juce::RectangleList<int> rest (path.getBounds().expanded (1.0f).getSmallestIntegerContainer());
        juce::EdgeTable coverage (rest.getBounds(), path, {});
        bool covered = true;
        for (int y = rest.getBounds().getY(); y < rest.getBounds().getBottom(); ++y)
            for (int x = rest.getBounds().getX(); x < rest.getBounds().getRight(); ++x)
            {
                juce::EdgeTable pixel (juce::Rectangle<int> (x, y, 1, 1));
                pixel.clipToEdgeTable (coverage);
                if (! pixel.isEmpty() && ! region.containsPoint ({ x, y }))
                    covered = false;
            }
        return covered;
    };

    meter.setValue (-3.0f); // straight up
    auto tip = meter.needlePaths[0]->getBounds();
    EXPECT_NEAR (tip.getY(), 20.0f, 0.01f);
    EXPECT_NEAR (tip.getCentreX(), 120.0f, 0.01f);

    // These values put the needle at 60, 30, 10 and 8 degrees. The last step is a 2 degree move,
    // which must still repaint both places and only a part of the face.
    for (const float value : { 0.0f, -1.5f, -2.5f, -2.6f })
    {
        recorder.clear();
        const juce::Path before (*meter.needlePaths[0]);
        meter.setValue (value);
        const auto region = repainted();
        EXPECT_TRUE (covers (region, before)) << value << " dB: the old place";
        EXPECT_TRUE (covers (region, *meter.needlePaths[0])) << value << " dB: the new place";
        EXPECT_FALSE (recorder.everything);
        EXPECT_FALSE (region.containsPoint ({ 40, 60 })) << value << " dB: not the whole face";
    }
    EXPECT_GT (meter.needlePaths[0]->getBounds().getCentreX(), 110.0f);

    // The needle tilted by 60 degrees: its bands cover much less than its box.
    recorder.clear();
    meter.setValue (0.0f);
    // Brings the needle back to straight up, so the recorded repaint is that of a full 60 degree
    // swing.
    meter.setValue (-3.0f);
    recorder.clear();
    meter.setValue (0.0f); // rests at +60 degrees, to the right
    EXPECT_GT (meter.needlePaths[0]->getBounds().getCentreX(), 150.0f);
    const auto box = meter.needlePaths[0]->getBounds().getSmallestIntegerContainer();
    juce::RectangleList<int> insideBox (repainted());
    insideBox.clipTo (box);
    int area = 0;
    for (const auto& r : insideBox)
        area += r.getWidth() * r.getHeight();
    // Within the tilted needle's bounding box, less than two thirds is repainted, which shows that
    // repaints follow the slanted needle in bands rather than repainting its box.
    EXPECT_LT (area, box.getWidth() * box.getHeight() * 2 / 3);

    // Inactive channels are neither built nor repainted.
    EXPECT_TRUE (meter.needlePaths[1]->isEmpty());
}

TEST_F (VuGeometry, PeakArcIsRepaintedOnlyWhenItMoves)
{
    GRMeterVU meter;
    meter.setBounds (0, 0, 240, 130);
    meter.faceArea = { 10, 20, 220, 220 };
    meter.sweepDegrees = 120.0f;
    meter.mirrored = true;
    auto& recorder = recordRepaints (meter);

    meter.setValue (-3.0f);
    // stepPeakHold takes the 3 dB peak, and updateView builds the arc path from it.
    meter.stepPeakHold();
    meter.updateView();
    const auto arcBox = meter.peakArcPaths[0]->getBounds().getSmallestIntegerContainer();
    ASSERT_FALSE (arcBox.isEmpty());

    // The needle moves, the peak holds: the arc's far end is left alone.
    recorder.clear();
    meter.setValue (-2.0f);
    const juce::Point<int> arcEnd = arcBox.getBottomRight().translated (-2, -2); // the held end, far from the needle
    juce::RectangleList<int> all;
    for (const auto& a : recorder.areas)
        all.add (a);
    EXPECT_FALSE (all.containsPoint (arcEnd));

    // The peak falls after its hold: the arc is repainted.
    recorder.clear();
    // Runs two frames past the hold so the peak falls at least once. The view is updated only on
    // frames where stepPeakHold reports a change.
    for (int frame = 0; frame <= meter.peakHoldFrames + 1; ++frame)
        if (meter.stepPeakHold())
            meter.updateView();
    all.clear();
    for (const auto& a : recorder.areas)
        all.add (a);
    EXPECT_TRUE (all.containsRectangle (arcBox));
}

TEST (VuScale, MarksFollowTheRangeAndTheMode)
{
    // rangeDb 9: numbers every 3 dB, a dot at every dB up to the range.
    const auto nine = GRMeterScaleVU::scaleMarks (9.0f, 0, 0.0, 100.0f);
    EXPECT_EQ (visibleNumbers (nine), (std::vector<juce::String> { "0", "3", "6", "9" }));
    EXPECT_EQ (dotPositions (nine), (std::vector<double> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (dotPositions (nine, Mark::Kind::zeroDot).size(), 6u);

    // rangeDb 2: half-dB numbers, quarter-dB dots.
    const auto two = GRMeterScaleVU::scaleMarks (2.0f, 0, 0.0, 100.0f);
    EXPECT_EQ (visibleNumbers (two), (std::vector<juce::String> { "0", "0.5", "1", "1.5", "2" }));
    EXPECT_EQ (dotPositions (two), (std::vector<double> { 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2 }));

    // Absolute mode, offset 4, rangeDb 6: positions -7 ... 5; the rest position -4 reads "4".
    const auto absolute = GRMeterScaleVU::scaleMarks (6.0f, 1, 4.0, 100.0f);
    std::map<double, juce::String> numbers;
    for (const auto& m : absolute)
        if (m.kind == Mark::Kind::number)
            numbers[m.position] = m.text;
    ASSERT_FALSE (numbers.empty());
    EXPECT_EQ (numbers.at (-4.0), "4");
    // Position -4 with a 6 dB range, a 100 degree sweep and offset 4 lies at -50 degrees, half the
    // sweep.
    EXPECT_FLOAT_EQ (GRMeterScaleVU::positionAngle (-4.0, 6.0f, 100.0f, 4.0), -50.0f);
    EXPECT_GE (numbers.begin()->first, -7.0);
    EXPECT_LE (numbers.rbegin()->first, 5.0);
    EXPECT_EQ (numbers.count (-7.0), 0u) << "-7 lies beyond 85 degrees";
    // No mark of any kind lies beyond 85 degrees either way.
    for (const auto& m : absolute)
        EXPECT_LE (std::abs (m.angle), 85.0f);

    // A range without a layout row: only the zero mark.
    for (const auto& m : GRMeterScaleVU::scaleMarks (5.0f, 0, 0.0, 100.0f))
        EXPECT_EQ (m.kind, Mark::Kind::zeroDot);
}

TEST (VuScale, NumbersFadeBetweenSixtyFiveAndSeventyFiveDegrees)
{
    struct Case
    {
        float angle, alpha;
    };
    // Alpha falls linearly from 1 at 65 degrees to 0 at 75, so 70 degrees gives 0.5, and the same
    // holds for negative angles.
    for (const auto& c : { Case { 0, 1 }, Case { 65, 1 }, Case { 70, 0.5f }, Case { -70, 0.5f }, Case { 75, 0 }, Case { 80, 0 } })
        EXPECT_FLOAT_EQ (GRMeterScaleVU::numberAlpha (c.angle), c.alpha) << c.angle;

    // Sweep 140 puts the number 0 at -70 degrees.
    const auto marks = GRMeterScaleVU::scaleMarks (6.0f, 0, 0.0, 140.0f);
    const auto zero = std::find_if (marks.begin(), marks.end(), [] (const Mark& m) { return m.kind == Mark::Kind::number; });
    ASSERT_NE (zero, marks.end());
    EXPECT_EQ (zero->text, "0");
    EXPECT_FLOAT_EQ (zero->alpha, 0.5f);
}

TEST_F (VuGeometry, ScaleSlidesToTheAbsoluteOffsetAndStops)
{
    GRMeterScaleVU scale;
    scale.displayMode = 1;
    scale.absoluteOffset = 4.0;
    // Started so that the loop can stop as soon as the scale stops its own timer, while the frames
    // themselves are driven by hand.
    scale.startTimer (30);

    int frames = 0;
    while (scale.isTimerRunning() && frames < 200)
    {
        const double before = scale.offsetPosition;
        scale.timerCallback();
        if (scale.isTimerRunning())
        {
            // Each frame moves an eighth of the distance still left to the offset of 4.
            EXPECT_NEAR (scale.offsetPosition - before, 0.125 * (4.0 - before), 1e-12);
        }
        ++frames;
    }
    EXPECT_FALSE (scale.isTimerRunning());
    EXPECT_EQ (scale.offsetPosition, 4.0);
    EXPECT_EQ (frames, 46) << "45 eighths bring 4 dB within 0.01, the next frame settles";
}

// The needle repaints bands of the face, and the scale skips marks that no band
// touches: what a partial repaint leaves must equal a whole paint, at every
// scale and in both modes, for clips that cut through numbers, dots and captions.
TEST_F (VuGeometry, ScalePaintedInPiecesEqualsTheWholePaint)
{
    struct Case
    {
        float scale;
        int mode;
        float rangeDb;
    };
    for (const auto& c : { Case { 1.0f, 0, 6.0f }, Case { 1.25f, 1, 9.0f }, Case { 1.5f, 0, 2.0f }, Case { 1.0f, 1, 32.0f } })
    {
        GRMeterScaleVU scale;
        // At scale 1.5 the component is 393 x 264, and the face is the square (-17, 57, 427, 427).
        // That square is wider than the component by 17 on each side, so only the top of its
        // circle shows.
        const int w = juce::roundToInt (262 * c.scale), h = juce::roundToInt (176 * c.scale);
        scale.setBounds (0, 0, w, h);
        scale.setScale (c.scale);
        const float r11 = std::floor (11.0f * c.scale + 0.5f), r38 = std::floor (38.0f * c.scale + 0.5f);
        scale.faceArea = { -r11, r38, (float) w + 2.0f * r11, (float) w + 2.0f * r11 };
        scale.scaleColour = juce::Colour (0xf3dd0000);
        scale.mirrored = true;
        scale.sweepDegrees = 120.0f;
        scale.rangeDb = c.rangeDb;
        scale.displayMode = c.mode;
        scale.absoluteOffset = 4.0;
        // Placed at its target already, so no slide is in progress while painting.
        scale.offsetPosition = c.mode == 1 ? 4.0 : 0.0;

        juce::Image whole (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (whole);
            scale.paintEntireComponent (g, false);
        }

        // Every other cell of a grid whose cells end at odd places; fine cells
        // as whole rows only: a region with dozens of rectangles on one line
        // makes the library's edge table copy overlapping memory.
        struct Grid
        {
            int cellWidth, cellHeight;
        };
        for (const auto& [cellWidth, cellHeight] : { Grid { w, 7 }, Grid { w, 13 }, Grid { 29, 29 }, Grid { 53, 31 } })
        {
            juce::RectangleList<int> pieces;
            // Alternate rows are shifted by one cell, which makes a checkerboard. With cellWidth w
            // the odd rows start at x = w and add nothing, so those grids are alternate full-width
            // stripes.
            for (int y = 0, row = 0; y < h; y += cellHeight, ++row)
                for (int x = (row % 2) * cellWidth; x < w; x += 2 * cellWidth)
                    pieces.add ({ x, y, cellWidth, cellHeight });

            // Starts from the whole paint with only the pieces cleared, so any pixel that differs
            // afterwards comes from the clipped paint.
            juce::Image partial = whole.createCopy();
            for (const auto& r : pieces)
                partial.clear (r);
            {
                juce::Graphics g (partial);
                g.reduceClipRegion (pieces);
                scale.paintEntireComponent (g, false);
            }

            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differing += partial.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << "scale " << c.scale << ", mode " << c.mode << ", cells " << cellWidth << " x " << cellHeight;
        }
    }
}
