/*
 * Exercises TableGainCurve and PowerGainCurve by designing a curve and then reading its public
 * fields and gainAt, so every test calls design before it evaluates anything. The table tests pin
 * the fields a design sets to worked values. They check that the unity region, the knee, the table
 * polynomial and the tail join without jumps in level or slope, and that output level x·gainAt(x)
 * never falls as x rises, which the holds enforce. The power-curve tests check its knee and
 * exponent, and that fed back on its own output it lands where the soft-knee table curve puts a
 * level at threshold.
 */
#include "dsp/compressor/GainCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vqx::dsp
{
namespace
{
TEST (TableGainCurve, WorkedDesigns)
{
    TableGainCurve c;
    c.design (false, 1.0, 0.5, 2.0);
    // A ratio maps to row (ratio·10 − 11), the inverse of ratio = (row + 11)/10, so 2.0 gives row
    // 9 and 4.0 below gives row 29.
    EXPECT_EQ (c.row, 9);
    EXPECT_EQ (c.kneeStart, 0.0);
    // kneeEnd scales with the threshold: 1.525 here at threshold 1.0, and 0.1525 at threshold 0.1
    // below.
    EXPECT_NEAR (c.kneeEnd, 1.525, 1e-15);
    EXPECT_NEAR (c.breakpoint, 5.904975, 5e-7);
    EXPECT_NEAR (c.tailOffset, -0.54790, 5e-6);
    EXPECT_NEAR (c.tailFloor, 0.22485, 5e-6);

    c.design (false, 0.1, 0.5, 4.0);
    EXPECT_EQ (c.row, 29);
    EXPECT_NEAR (c.kneeEnd, 0.1525, 1e-15);
    EXPECT_NEAR (c.breakpoint, 5.892615, 5e-7);
    // Levels from half the threshold up to ten times it, so the points cover the knee as well as
    // the table proper.
    const struct { double x, gain; } points[] = { { 0.05, 0.95857274 }, { 0.1, 0.84962401 }, { 0.5, 0.30450559 }, { 1.0, 0.17718643 } };
    for (const auto& p : points)
        EXPECT_NEAR (c.gainAt (p.x), p.gain, 5e-9) << p.x;
    // At x = 1.0, ten times the 0.1 threshold, a ratio-4 power law gives 10^(1/4 − 1) = 10^−0.75 ≈
    // 0.1778, close to the table's 0.17719.
    EXPECT_NEAR (std::pow (10.0, -0.75), 0.1778, 5e-5) << "the power law the table approximates";

    // A ratio between table steps rounds down to the tenth below.
    c.design (true, 1.0, 0.5, 2.05);
    // 2.05 lies between steps and lands on row 9, and inverseRatio is 1/2.0 from that row rather
    // than 1/2.05.
    EXPECT_EQ (c.row, 9);
    EXPECT_EQ (c.inverseRatio, 0.5);
    c.design (true, 1.0, 0.5, 25.0);
    // Ratios outside the table clamp: 25.0 gives the last row 98 (ratio 10.9), and 0.5 gives row
    // 0.
    EXPECT_EQ (c.row, 98);
    c.design (true, 1.0, 0.5, 0.5);
    EXPECT_EQ (c.row, 0);
}

TEST (TableGainCurve, RatioOneOneSearchesThirtyThreeStepsDown)
{
    TableGainCurve c;
    c.design (false, 1.0, 0.5, 1.1);
    EXPECT_EQ (c.row, 0);
    // Row 0's stored breakpoint estimate is 5.930535366, and the search walks down in steps of
    // 0.1, so these bounds place the sign change on the 33rd step.
    EXPECT_NEAR (c.breakpoint, 2.7111, 5e-5);
    EXPECT_LT (c.breakpoint, 5.930535366 - 3.2);
    EXPECT_GT (c.breakpoint, 5.930535366 - 3.3);
}

TEST (TableGainCurve, KneeStartPlacement)
{
    TableGainCurve c;
    c.design (true, 0.5, 1.0, 2.0);
    // For the soft knee the start lies at 0.8615 of the threshold and the end at 1.05 of it, while
    // a hard knee starts at level 0.
    EXPECT_NEAR (c.kneeStart / 0.5, 0.8615, 5e-5);
    EXPECT_NEAR (c.kneeEnd / 0.5, 1.05, 1e-15);
    c.design (false, 0.5, 1.0, 2.0);
    EXPECT_EQ (c.kneeStart, 0.0);

    // Below these knees the soft knee also starts from level 0.
    const struct { double ratio, knee; } edges[] = { { 1.1, 0.6435 }, { 2.0, 0.6725 }, { 10.9, 0.6968 } };
    // Each edge is bracketed by knees 0.0005 below and above it, so kneeStart must switch from
    // exactly 0 to positive across that gap.
    for (const auto& e : edges)
    {
        c.design (true, 1.0, e.knee - 0.0005, e.ratio);
        EXPECT_EQ (c.kneeStart, 0.0) << e.ratio;
        c.design (true, 1.0, e.knee + 0.0005, e.ratio);
        EXPECT_GT (c.kneeStart, 0.0) << e.ratio;
    }
}

TEST (TableGainCurve, KneeJoinsUnityAndTableSmoothly)
{
    TableGainCurve c;
    c.design (true, 0.25, 0.8, 3.0);
    ASSERT_GT (c.kneeStart, 0.0);
    // At and below kneeStart the gain is exactly 1, not just close, and it leaves 1 with no jump.
    EXPECT_EQ (c.gainAt (c.kneeStart), 1.0);
    EXPECT_EQ (c.gainAt (0.5 * c.kneeStart), 1.0);
    EXPECT_NEAR (c.gainAt (c.kneeStart + 1e-9), 1.0, 1e-12);

    // At kneeEnd the knee meets the table's level and slope.
    const double h = c.kneeEnd;
    // Output levels on either side of kneeEnd match, so the knee meets the table with no step in
    // level.
    const double below = (h - 1e-9) * c.gainAt (h - 1e-9);
    const double at = h * c.gainAt (h);
    EXPECT_NEAR (below, at, 1e-8);
    // ... and arrives with the slope of the power law there.
    const double slopeBelow = (at - (h - 1e-6) * c.gainAt (h - 1e-6)) / 1e-6;
    // For y = c·x^(1/R), dy/dx = (1/R)·y/x, so the backward difference must equal
    // inverseRatio·at/h.
    EXPECT_NEAR (slopeBelow, c.inverseRatio * at / h, 1e-4);

    // The tail meets the table at the breakpoint.
    const double l = c.breakpoint;
    // Continuity is checked as a gain, which is the same as output level here because x barely
    // moves.
    EXPECT_NEAR (c.gainAt (l - 1e-9), c.gainAt (l), 1e-8);
}

TEST (TableGainCurve, OutputLevelNeverFallsAsTheInputRises)
{
    // Up to +100 dBFS, for thresholds from -60 dB to 0 dB, over every ratio step.
    bool holdSeen = false;
    TableGainCurve c;
    for (int r = 0; r < kRatioCurveRows; ++r)
        for (double thresholdDb = -60.0; thresholdDb <= 0.0; thresholdDb += 6.0)
            for (const bool soft : { false, true })
            {
                // Every table row is covered as ratio (r + 11)/10, with thresholds turned from dB
                // to linear as 10^(dB/20).
                c.design (soft, std::pow (10.0, thresholdDb / 20.0), 0.5, (r + 11) / 10.0);
                // holds[1].start stays at HUGE_VAL unless the design needs a tail hold, so this
                // records whether any design set one.
                holdSeen = holdSeen || c.holds[1].start < HUGE_VAL;
                double last = 0.0;
                for (double db = -100.0; db <= 100.0; db += 0.05)
                {
                    const double x = std::pow (10.0, db / 20.0);
                    const double y = x * c.gainAt (x);
                    // The relative slack of 1e-12 allows rounding only; any real fall in output
                    // level fails.
                    ASSERT_GE (y, last * (1.0 - 1e-12)) << "ratio " << (r + 11) / 10.0 << " threshold " << thresholdDb << " dB at " << db << " dB";
                    ASSERT_GT (c.gainAt (x), 0.0);
                    last = y;
                }
            }
    EXPECT_TRUE (holdSeen) << "low thresholds must reach the held part of the tail";
}

// With threshold 0.001 the tail floor goes negative, so x·(1/(x + tailOffset) + tailFloor) would
// peak and then fall; the hold keeps output flat from its start.
TEST (TableGainCurve, TailHoldLeavesTheCurveBelowItsPeakUnchanged)
{
    TableGainCurve c;
    c.design (false, 0.001, 0.5, 4.0);
    ASSERT_LT (c.tailFloor, 0.0);
    const auto& hold = c.holds[1];
    ASSERT_LT (hold.start, HUGE_VAL);
    EXPECT_GE (hold.start, c.breakpoint);

    const double before = hold.start * 0.999;
    // Just below the hold the plain tail formula applies, bit for bit.
    EXPECT_EQ (c.gainAt (before), 1.0 / (before + c.tailOffset) + c.tailFloor);

    const double peakLevel = hold.start * (1.0 / (hold.start + c.tailOffset) + c.tailFloor);
    for (const double x : { hold.start, 10.0 * hold.start, 1e5, 1e300 })
    {
        // From the hold's start up to 1e300 the output level stays at the peak, so the gain falls
        // as 1/x but stays positive.
        EXPECT_NEAR (x * c.gainAt (x), peakLevel, 1e-12 * peakLevel) << x;
        EXPECT_GT (c.gainAt (x), 0.0);
    }
}

TEST (TableGainCurve, TableFallJustBelowTheBreakpointIsHeldUntilTheTailClimbsPastIt)
{
    // Row 4.0's output level peaks near 5.87, a little below its breakpoint.
    TableGainCurve c;
    c.design (false, 0.1, 0.5, 4.0);
    const auto& hold = c.holds[0];
    ASSERT_LT (hold.start, c.breakpoint);
    // holds[0] starts where the table's own output level peaks, near 5.87, just short of the
    // breakpoint.
    EXPECT_NEAR (hold.start, 5.87, 0.01);
    ASSERT_GT (hold.end, c.breakpoint);
    ASSERT_LT (hold.end, HUGE_VAL);

    // The hold ends where the rising tail output climbs back to the held level, and past that
    // point the tail formula is used exactly.
    EXPECT_NEAR (hold.end * c.gainAt (hold.end), hold.level, 1e-9);
    EXPECT_EQ (c.gainAt (hold.end * 1.01), 1.0 / (hold.end * 1.01 + c.tailOffset) + c.tailFloor);
    const double x = 0.99 * hold.start;
    // Below the hold the gain is the scaled level polynomial divided by the level.
    EXPECT_NEAR (c.gainAt (x), c.scale * c.levelPolynomial (x) / x, 1e-15);
}

TEST (PowerGainCurve, UnityBelowKneeAndPowerLawAbove)
{
    PowerGainCurve p;
    p.design (0.5, 0.5, 4.0);
    EXPECT_EQ (p.gainAt (0.0), 1.0);
    EXPECT_EQ (p.gainAt (p.kneeStart), 1.0);
    // Above the knee the gain is (x/threshold)^(1 − ratio), here (2·kneeEnd/0.5)^−3. Applied to a
    // loop's own output y, y = x·(y/T)^(1−R) solves to y = T·(x/T)^(1/R), the feed-forward law.
    EXPECT_EQ (p.gainAt (p.kneeEnd * 2.0), std::pow (p.kneeEnd * 2.0 / 0.5, -3.0));
    EXPECT_NEAR (p.gainAt (p.kneeEnd - 1e-10), p.gainAt (p.kneeEnd), 1e-8);
}

TEST (PowerGainCurve, ClosedLoopReproducesTheFeedForwardLevelAtThreshold)
{
    const struct { double t, knee, ratio; } cases[] = {
        { 1.0, 0.5, 2.0 }, { 0.1, 0.5, 4.0 }, { 0.03, 0.0, 10.9 }, { 0.5, 1.0, 1.1 }, { 0.2, 0.8, 6.0 },
    };
    for (const auto& k : cases)
    {
        PowerGainCurve p;
        p.design (k.t, k.knee, k.ratio);
        TableGainCurve ff;
        ff.design (true, k.t, k.knee, k.ratio);
        // h is the soft-knee table curve's output level for an input exactly at threshold.
        const double h = ff.gainAt (k.t) * k.t;

        // Output y of the loop for input T solves y = T * gain(y).
        double lo = 0.0, hi = k.t;
        // 200 halvings bisect [0, T]. A negative residual mid − T·gain(mid) means mid is still
        // below the loop's fixed point, so lo moves up.
        for (int i = 0; i < 200; ++i)
        {
            const double mid = 0.5 * (lo + hi);
            (mid - k.t * p.gainAt (mid) < 0.0 ? lo : hi) = mid;
        }
        // The tolerance is relative to the threshold because the knee shapes of the two curves
        // differ slightly.
        EXPECT_NEAR (lo, h, 1e-4 * k.t) << k.t << " " << k.ratio;
    }
}

TEST (GainFloor, IsMinusTwoHundredDecibels)
{
    EXPECT_NEAR (kGainFloor, 1e-10, 1e-23);
    // ln10/20 converts dB to natural log, so exp(−200·ln10/20) = 10^−10. Exact equality requires
    // the constant to be this same double.
    EXPECT_EQ (kGainFloor, std::exp (-200.0 * kLn10Over20));
}
} // namespace
} // namespace vqx::dsp
