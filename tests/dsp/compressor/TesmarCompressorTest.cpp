/*
 * Tests TesmarCompressor at two levels. One level is the static design of its detector and gain
 * smoothers, filters and meters, checked by reading public coefficient and state members. The
 * other is block processing, where a fixture sets rate, times, curve and side-chain filter,
 * resets, and then pushes 32-frame blocks through detect and then processGain. The fixture keeps a
 * running frame counter, so a generated side chain continues across calls to run. Further tests
 * cover side-chain filter switching and hand-over, copying running state between instances,
 * recovery from non-finite samples, and block processing with no allocation or lock waits.
 */
#include "dsp/compressor/TesmarCompressor.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vqx::dsp
{
namespace
{
// Host rate for the fixture; normalised frequencies below are written as hertz / kRate, for
// example 120.0 / kRate for the side-chain filter.
constexpr double kRate = 44100.0;

bool sameCoefficients (const OnePole& p, double f)
{
    // Designs a reference one-pole at f and compares only b0 and a1 to within 1e-15, so two
    // designs at the same normalised frequency agree to rounding.
    const auto q = onePole (f);
    return std::abs (p.b0 - q.b0) < 1e-15 && std::abs (p.a1 - q.a1) < 1e-15;
}

// The normalised frequency a one-pole was designed at.
double designedFrequency (const OnePole& p)
{
    // Recovers the frequency from a1 alone: u = (1 + a1) / (1 - a1), then atan(1 / u) / pi; b0 is
    // not consulted.
    const double u = (1.0 + p.a1) / (1.0 - p.a1);
    return std::atan (1.0 / u) / kPi;
}

// Decibels to linear gain through exp(x * ln(10) / 20); for example db(-20.0) is 0.1.
double db (double x) { return std::exp (x * kLn10Over20); }

struct CompressorFixture : ::testing::Test
{
    TesmarCompressor comp;
    // Counts every side-chain frame fed so far, so a generator indexed by frame carries on across
    // run calls; tests that restart the compressor set it back to 0.
    long frame = 0;

    void SetUp() override
    {
        comp.setSampleRate (kRate);
        // Attack 5 ms, release 100 ms, weight 0 and coupling 1, going by how the tests below use
        // these four arguments.
        comp.setTimes (0.005, 0.1, 0.0, 1.0);
        comp.setCurve (0, 1, 4.0, 0.5, db (-20.0));
        // High-pass shape on, phase rotator off, filter frequency 120 Hz.
        comp.setSideChainFilter (1, 0, 120.0 / kRate);
        // Clears all running state after the design calls, so each test starts from rest.
        comp.reset();
    }

    // Runs n blocks of 32 frames of the side chain given per frame; returns the last
    // level and gain blocks.
    void run (int blocks, const std::function<double (long)>& sideChain, MonoBlock& level, MonoBlock& gain)
    {
        for (int b = 0; b < blocks; ++b)
        {
            MonoBlock in;
            in.count = 32;
            for (int i = 0; i < 32; ++i)
                in.samples[i] = sideChain (frame++);
            comp.detect (in, level);
            // processGain is handed a gain block sized like the level block that detect just
            // filled.
            gain.count = level.count;
            comp.processGain (level, gain);
        }
    }

    // Full-scale alternating signs: after rectifying, a constant level that the
    // high-pass passes untouched.
    static std::function<double (long)> nyquist (double amplitude)
    {
        // Uses the global frame index, so the sign pattern stays unbroken at block edges.
        return [amplitude] (long n) { return (n % 2 == 0) ? amplitude : -amplitude; };
    }
};

TEST (TesmarCompressorTimes, AttackBandsAndStyleWeight)
{
    // Each row gives attack, weight, then expected level gain in dB and rise and fall times. At
    // weight 0 the rise time falls into bands: 0.001 below 9.6 ms, 0.01 up to 24.5 ms and 0.025
    // from 24.6 ms, with fall always 0.05. At weight 1 the times are fixed at 0.00005 and 0.001
    // whatever the attack. Weight 0.5 gives geometric means, for example sqrt(0.01 * 0.00005) =
    // 0.000707, and the level in dB lands at the midpoint (1.536 + 0.878) / 2 = 1.207.
    const struct { double attack, weight, levelDb, rise, fall; } cases[] = {
        { 0.0095, 0.0, 0.547, 0.001, 0.05 },
        { 0.0096, 0.0, 1.536, 0.01, 0.05 },
        { 0.0245, 0.0, 1.536, 0.01, 0.05 },
        { 0.0246, 0.0, 2.237, 0.025, 0.05 },
        { 0.001, 1.0, 0.878, 0.00005, 0.001 },
        { 0.2, 1.0, 0.878, 0.00005, 0.001 },
        { 0.01, 0.5, 1.207, 0.000707106781187, 0.00707106781187 },
    };
    for (const auto& c : cases)
    {
        const auto t = TesmarCompressor::detectorTimes (c.attack, c.weight);
        EXPECT_NEAR (t.levelGain, db (c.levelDb), 2e-12) << c.attack << " " << c.weight;
        EXPECT_NEAR (t.riseTime, c.rise, 1e-15) << c.attack << " " << c.weight;
        EXPECT_NEAR (t.fallTime, c.fall, 1e-14) << c.attack << " " << c.weight;
    }
    // The linear value of that 1.207 dB midpoint, checked to a tighter tolerance than the table
    // allows.
    EXPECT_NEAR (TesmarCompressor::detectorTimes (0.01, 0.5).levelGain, 1.14907929694, 1e-11);
}

TEST (TesmarCompressorTimes, DesignedFrequenciesAtTheOversampledRate)
{
    TesmarCompressor c;
    c.setSampleRate (176400.0);
    // At 176400 Hz the detector rise time 0.000707 s spans 124.7 frames, giving 1 / 124.7 =
    // 0.008017, and the fall time 0.00707 s gives one tenth of that.
    c.setTimes (0.01, 0.2, 0.5, 0.0);
    EXPECT_NEAR (c.levelGain, 1.14907929694, 1e-11);
    EXPECT_NEAR (designedFrequency (c.detectorSmoother.riseBranch), 0.00801708368692, 1e-14);
    EXPECT_NEAR (designedFrequency (c.detectorSmoother.fallBranch), 0.000801708368692, 1e-15);
    EXPECT_NEAR (c.detectorSmoother.attackCoefficient, alpha (0.00801708368692), 1e-12);
    EXPECT_NEAR (c.detectorLowpass.b0, butterworth (0.122448979592).b0, 1e-12);
    // The detector low-pass sits at 21600 Hz at the oversampled rate, which is the 0.122449 used
    // on the line above.
    EXPECT_NEAR (c.detectorLowpass.b0, butterworth (21600.0 / 176400.0).b0, 1e-16);
    EXPECT_TRUE (sameCoefficients (c.gainSmoother.riseBranch, 1.0 / (0.01 * 176400.0)));
    EXPECT_TRUE (sameCoefficients (c.gainSmoother.fallBranch, 1.0 / (0.2 * 176400.0)));
    // Coupling 0 leaves the fall branch with no input.
    EXPECT_EQ (c.gainSmoother.fallInputGain, 0.0);
    // The post filter is designed at the geometric mean of the attack frequency 1 / (0.01 *
    // 176400) and the detector low-pass frequency.
    const double post = std::exp (0.5 * std::log (1.0 / (0.01 * 176400.0)) + 0.5 * std::log (0.122448979592));
    EXPECT_NEAR (c.gainSmoother.postFilter.b0, butterworth (post).b0, 1e-12);

    // A time that is not positive designs at 1/(2 pi).
    c.setTimes (0.0, -1.0, 0.0, 1.0);
    EXPECT_TRUE (sameCoefficients (c.gainSmoother.riseBranch, 1.0 / (2.0 * kPi)));
    EXPECT_TRUE (sameCoefficients (c.gainSmoother.fallBranch, 1.0 / (2.0 * kPi)));
}

// Values before any setSampleRate call: 44100 Hz, level gain 1, one section in each side-chain
// cascade, and a fast share of 0.9.
TEST (TesmarCompressorConstruction, StartValues)
{
    const TesmarCompressor c;
    EXPECT_DOUBLE_EQ (c.detectorSmoother.attackCoefficient, 0.45588678010286654);
    EXPECT_DOUBLE_EQ (c.gainSmoother.releaseCoefficient, 0.45588678010286654);
    EXPECT_DOUBLE_EQ (c.gainSmoother.riseBranch.b0, 0.24523727525278555);
    EXPECT_DOUBLE_EQ (c.detectorSmoother.fallBranch.a1, 0.5095254494944289);
    EXPECT_DOUBLE_EQ (c.detectorLowpass.b0, 0.0674552738890719);
    EXPECT_DOUBLE_EQ (c.gainSmoother.postFilter.b0, 0.0674552738890719);
    EXPECT_EQ (c.slowMeter.b0, 1.0);
    EXPECT_EQ (c.gainMeter.release.a1, 0.0);
    EXPECT_TRUE (c.gainMeter.invert);
    EXPECT_FALSE (c.detectorMeter.invert);
    EXPECT_EQ (c.sideChainFilter.count, 1);
    EXPECT_EQ (c.phaseRotator.count, 1);
    EXPECT_EQ (c.tableCurve.row, 9);
    EXPECT_EQ (c.levelGain, 1.0);
    EXPECT_EQ (c.sampleRate, 44100.0);
    EXPECT_EQ (c.gainSmoother.fastShare, 0.9);
}

// 400 blocks are 12800 frames, about 0.29 s, which is enough for the rectified constant 0.3 to
// settle.
TEST_F (CompressorFixture, SteadyRectifiedLevelSettlesAtLevelTimesLevelGain)
{
    MonoBlock level, gain;
    run (400, nyquist (0.3), level, gain);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (level.samples[i], 0.3 * comp.levelGain, 1e-9);
    EXPECT_NEAR (comp.getDetectorMeterLevel(), 0.3 * comp.levelGain, 1e-6);

    // The smoothed gain then matches the static curve at that level.
    EXPECT_NEAR (gain.samples[31], comp.tableCurve.gainAt (0.3 * comp.levelGain), 1e-6);
}

// A constant 0.5 is DC, so with the high-pass shape on the level drops below 1e-3 within 6400
// frames.
TEST_F (CompressorFixture, ConstantSideChainDecaysToZeroWithEitherFilterShape)
{
    MonoBlock level, gain;
    run (200, [] (long) { return 0.5; }, level, gain);
    EXPECT_LT (level.samples[31], 1e-3);

    // High-pass off: the shelf takes 3.02 dB off the low end, then the 1 Hz high-pass
    // lets the level sink to 0 over seconds.
    comp.setSideChainFilter (0, 0, 120.0 / kRate);
    comp.reset();
    frame = 0;
    run (7, [] (long) { return 0.5; }, level, gain); // about 5 ms
    // Step response of the critically damped 1 Hz high-pass after the shelf's gain.
    const double t = 7 * 32 / kRate;
    const double expected = 0.5 * std::pow (10.0, -3.02 / 20.0) * (1.0 - 2.0 * kPi * t) * std::exp (-2.0 * kPi * t);
    EXPECT_NEAR (comp.sideChainFilter.sections[1].y1, expected, 0.002);
    // 30000 blocks are 960000 frames, about 21.8 s.
    run (30000, [] (long) { return 0.5; }, level, gain); // about 22 s
    EXPECT_LT (level.samples[31], 1e-3);
}

TEST_F (CompressorFixture, CouplingSelectsTheReleaseTarget)
{
    for (const double coupling : { 0.0, 1.0 })
    {
        // Release 50 ms; only the fourth argument, the coupling, changes between the two passes.
        comp.setTimes (0.005, 0.05, 0.0, coupling);
        comp.reset();
        MonoBlock level, gain;
        // 300 blocks at full scale drive the gain well below the later target; 3000 blocks at 0.25
        // then give the release time to act.
        run (300, nyquist (1.0), level, gain); // heavy reduction
        const double loud = gain.samples[31];
        run (3000, nyquist (0.25), level, gain); // still above the threshold
        const double target = comp.tableCurve.gainAt (0.25 * comp.levelGain);
        // Both guards make sure the release starts below a target that still reduces, so the
        // comparisons below mean something.
        ASSERT_LT (target, 0.9);
        ASSERT_LT (loud, target);
        if (coupling == 1.0)
            EXPECT_NEAR (gain.samples[31], target, 1e-6);
        else
        {
            // Decays toward no reduction and is caught by the rise branch just below
            // the target's reduction.
            EXPECT_GT (gain.samples[31], target);
            EXPECT_LT (gain.samples[31], target + LevelSmoother::kBlendRange);
        }
    }
}

TEST_F (CompressorFixture, GainIsClampedAtTheSmallestGain)
{
    // A steep curve with a -60 dB last argument, a 0.1 ms attack and a side chain of 1e4 push the
    // computed gain under the floor.
    comp.setCurve (0, 0, 10.9, 1.0, db (-60.0));
    comp.setTimes (0.0001, 0.1, 1.0, 1.0);
    MonoBlock level, gain;
    run (300, nyquist (1.0e4), level, gain);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (gain.samples[i], TesmarCompressor::kMinGain);
}

TEST_F (CompressorFixture, MetersAfterResetAndBySpeed)
{
    EXPECT_NEAR (comp.getSlowMeterGain(), 1.0, 1e-12);
    // The gain meter is inverted and holds the reduction, so it reads 0 where the gain getters
    // read 1.
    EXPECT_EQ (comp.gainMeter.value(), 0.0);
    EXPECT_EQ (comp.getFastMeterGain(), 1.0);

    MonoBlock level, gain;
    run (200, nyquist (1.0), level, gain);
    EXPECT_LT (comp.getSlowMeterGain(), 0.9);
    EXPECT_EQ (comp.gainMeter.value(), 0.0) << "the fast meter idles at slow speed";

    // Meter speed 1 freezes the slow meter at its last value and lets the fast meter follow the
    // smoothed gain; getMeterGain then reports the fast one.
    comp.setMeterSpeed (1);
    const double slow = comp.getSlowMeterGain();
    run (200, nyquist (1.0), level, gain);
    EXPECT_EQ (comp.getSlowMeterGain(), slow);
    EXPECT_NEAR (comp.getFastMeterGain(), gain.samples[31], 1e-3);
    EXPECT_EQ (comp.getMeterGain(), comp.getFastMeterGain());

    // reset brings both meters back to unity gain.
    comp.reset();
    EXPECT_NEAR (comp.getSlowMeterGain(), 1.0, 1e-12);
    EXPECT_EQ (comp.getFastMeterGain(), 1.0);
}

TEST_F (CompressorFixture, DualReleaseOnOffAndRestart)
{
    // Slow stage with 0.28 s attack and 2.1 s release at the fixture rate; the third argument 9.7
    // sets fastShare to 0.903.
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    EXPECT_NEAR (comp.gainSmoother.slowAttackCoefficient, alpha (1.0 / (0.28 * kRate)), 1e-15);
    EXPECT_NEAR (comp.gainSmoother.slowReleaseCoefficient, alpha (1.0 / (2.1 * kRate)), 1e-15);
    EXPECT_NEAR (comp.gainSmoother.fastShare, 0.903, 1e-15);

    MonoBlock level, gain;
    // 2000 blocks, about 1.45 s, let the slow stage charge above 0.1 while the gain still meets
    // the static curve.
    run (2000, nyquist (1.0), level, gain);
    EXPECT_GT (comp.gainSmoother.slowState, 0.1);
    EXPECT_NEAR (gain.samples[31], comp.tableCurve.gainAt (comp.levelGain), 1e-3);

    // Turning the slow stage off clears its state at once, and processing leaves it at 0.
    comp.setDualRelease (false, 0.28, 9.7, 2.1);
    EXPECT_EQ (comp.gainSmoother.slowState, 0.0);
    run (10, nyquist (1.0), level, gain);
    EXPECT_EQ (comp.gainSmoother.slowState, 0.0) << "off: the slow stage stays idle";

    // Turning it on again does not bring back the old state; one block only lifts it a little
    // above 0.
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    EXPECT_EQ (comp.gainSmoother.slowState, 0.0) << "on again: starts from 0";
    run (1, nyquist (1.0), level, gain);
    EXPECT_GT (comp.gainSmoother.slowState, 0.0);
    EXPECT_LT (comp.gainSmoother.slowState, 0.05);
}

TEST_F (CompressorFixture, HighPassSwitchStartsFromTheOldShapesOutput)
{
    // A steady side-chain level flows through the high-pass-off shape.
    comp.setSideChainFilter (0, 0, 120.0 / kRate);
    comp.reset();
    const auto steady = [] (long) { return 0.5; };
    MonoBlock level, gain;
    run (100, steady, level, gain);
    // Output of the 1 Hz high-pass, the last section of the off shape, after 3200 frames of DC.
    const double yLast = comp.sideChainFilter.sections[1].y1;

    TesmarCompressor fromRest = comp;
    fromRest.copyStateFrom (comp);
    // Setting two sections and highPassOn by hand means the design call below sees no change of
    // shape. fromRest therefore gets the new coefficients with none of the hand-over the switch on
    // comp performs.
    fromRest.sideChainFilter.setSectionCount (2);
    fromRest.highPassOn = 1;
    fromRest.setSideChainFilter (1, 0, 120.0 / kRate);

    // The real switch seeds the new first section's input history with the old output and its
    // output with the high-pass steady state for a constant input. The second section's input
    // history is chained from that output.
    comp.setSideChainFilter (1, 0, 120.0 / kRate);
    const auto& s0 = comp.sideChainFilter.sections[0];
    EXPECT_EQ (s0.x1, yLast);
    EXPECT_EQ (s0.x2, yLast);
    EXPECT_NEAR (s0.y1, 0.0, 1e-12) << "steady state of a high-pass";
    EXPECT_EQ (comp.sideChainFilter.sections[1].x1, s0.y1);

    // Starting from the old shape's output keeps the level much closer to where it was
    // than a new shape starting from rest.
    const double before = level.samples[31];
    MonoBlock restLevel, restGain, in;
    in.count = 32;
    for (auto& v : in.samples)
        v = 0.5;
    fromRest.detect (in, restLevel);
    run (1, steady, level, gain);
    // One block later, the level of the handed-over filter has moved less than 0.7 times as far as
    // the level of fromRest.
    EXPECT_LT (std::abs (level.samples[31] - before), 0.7 * std::abs (restLevel.samples[31] - before));

    // The same switch again redesigns but keeps every state.
    run (3, steady, level, gain);
    const double b0 = comp.sideChainFilter.sections[1].b0;
    const double y1 = comp.sideChainFilter.sections[1].y1;
    const double x2 = comp.sideChainFilter.sections[0].x2;
    // Same shape with a new frequency (200 Hz): coefficients change, while every state value stays
    // bit for bit the same.
    comp.setSideChainFilter (1, 0, 200.0 / kRate);
    EXPECT_EQ (comp.sideChainFilter.sections[1].y1, y1);
    EXPECT_EQ (comp.sideChainFilter.sections[0].x2, x2);
    EXPECT_NE (comp.sideChainFilter.sections[1].b0, b0);
}

TEST_F (CompressorFixture, SideChainFilterDesigns)
{
    // Quality of the high-pass from the SC filter frequency; corner fixed at 35.15 Hz.
    const struct { double hertz, q; } cases[] = { { 40.0, 0.7529 }, { 120.0, 0.3851 }, { 260.0, 0.2014 } };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (TesmarCompressor::sideChainHighPassQ (c.hertz), c.q, 5e-5) << c.hertz;
        comp.setSideChainFilter (1, 0, c.hertz / kRate);
        const auto expected = designHighPass (35.15 / kRate, TesmarCompressor::sideChainHighPassQ (c.hertz));
        EXPECT_NEAR (comp.sideChainFilter.sections[0].a2, expected.a2, 1e-14) << c.hertz;
        EXPECT_EQ (comp.sideChainFilter.sections[1].a2, comp.sideChainFilter.sections[0].a2);
    }
    // Below the control's range the formula has no value: the lowest frequency's quality.
    comp.setSideChainFilter (1, 0, 10.0 / kRate);
    const double at10 = comp.sideChainFilter.sections[0].a1;
    comp.setSideChainFilter (1, 0, 40.0 / kRate);
    EXPECT_EQ (comp.sideChainFilter.sections[0].a1, at10);
    EXPECT_TRUE (std::isfinite (at10));

    // High-pass off: shelf then a 1 Hz high-pass.
    comp.setSideChainFilter (0, 0, 120.0 / kRate);
    EXPECT_EQ (comp.sideChainFilter.count, 2);
    EXPECT_EQ (comp.sideChainFilter.sections[0].b0, designLowShelf (296.0 / kRate, -3.02).b0);
    EXPECT_EQ (comp.sideChainFilter.sections[1].b0, designHighPass (1.0 / kRate, 0.5).b0);

    // Phase rotator: three all-passes at the filter frequency, three at 200 Hz.
    EXPECT_FALSE (comp.phaseRotatorOn);
    // Rotator on: six all-pass sections, the first three at the filter frequency and the last
    // three at 200 Hz.
    comp.setSideChainFilter (1, 1, 120.0 / kRate);
    EXPECT_TRUE (comp.phaseRotatorOn);
    ASSERT_EQ (comp.phaseRotator.count, 6);
    for (size_t s = 0; s < 3; ++s)
    {
        EXPECT_EQ (comp.phaseRotator.sections[s].a1, designAllPass (120.0 / kRate).a1);
        EXPECT_EQ (comp.phaseRotator.sections[s + 3].a1, designAllPass (200.0 / kRate).a1);
    }
}

TEST_F (CompressorFixture, CopyStateTakesRunningStateOnly)
{
    MonoBlock level, gain;
    run (100, nyquist (1.0), level, gain);

    TesmarCompressor other;
    other.setSampleRate (96000.0);
    // other is built at a different rate and times, so any coefficient or rate that copyStateFrom
    // took over would be noticed.
    other.setTimes (0.05, 0.5, 0.3, 0.0);
    const double otherRelease = other.gainSmoother.releaseCoefficient;
    // Smoother states, filter histories and meter states are copied. Release coefficient, sample
    // rate and side-chain cascade state remain other's own.
    other.copyStateFrom (comp);
    EXPECT_EQ (other.gainSmoother.state, comp.gainSmoother.state);
    EXPECT_EQ (other.detectorSmoother.riseBranch.y1, comp.detectorSmoother.riseBranch.y1);
    EXPECT_EQ (other.gainSmoother.postFilter.y2, comp.gainSmoother.postFilter.y2);
    EXPECT_EQ (other.detectorLowpass.x1, comp.detectorLowpass.x1);
    EXPECT_EQ (other.slowMeter.y1, comp.slowMeter.y1);
    EXPECT_EQ (other.gainMeter.smoothing.x1, comp.gainMeter.smoothing.x1);
    EXPECT_EQ (other.gainSmoother.releaseCoefficient, otherRelease);
    EXPECT_EQ (other.sampleRate, 96000.0);
    EXPECT_EQ (other.sideChainFilter.sections[0].y1, 0.0) << "side-chain cascades are not copied";
}

TEST_F (CompressorFixture, BrokenSideChainSamplesNeverLeaveNaN)
{
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    comp.setSideChainFilter (1, 1, 120.0 / kRate);
    // NaN, both infinities and values near the largest double; each is injected on every seventh
    // frame for 3 blocks, after a settled run of 50 blocks.
    const double bad[] = { std::nan (""), HUGE_VAL, -HUGE_VAL, 1e308, -1e308 };
    MonoBlock level, gain;
    run (50, nyquist (0.5), level, gain);
    for (const double b : bad)
    {
        run (3, [b] (long n) { return n % 7 == 0 ? b : 0.5; }, level, gain);
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_TRUE (std::isfinite (level.samples[i])) << b;
            ASSERT_TRUE (std::isfinite (gain.samples[i])) << b;
        }
    }
    // Both smoothers, including the slow stage turned on above, must keep finite state.
    for (const auto* s : { &comp.detectorSmoother, &comp.gainSmoother })
    {
        EXPECT_TRUE (std::isfinite (s->state));
        EXPECT_TRUE (std::isfinite (s->slowState));
        EXPECT_TRUE (std::isfinite (s->postFilter.y1));
    }
    EXPECT_TRUE (std::isfinite (comp.getSlowMeterGain()));
    EXPECT_TRUE (std::isfinite (comp.getDetectorMeterLevel()));

    // A level block with a NaN gives a gain for it, not a NaN.
    level.samples[5] = std::nan ("");
    comp.processGain (level, gain);
    EXPECT_TRUE (std::isfinite (gain.samples[5]));
    EXPECT_TRUE (std::isfinite (comp.gainSmoother.state));

    // And the compressor recovers to the steady level.
    run (400, nyquist (0.3), level, gain);
    EXPECT_NEAR (level.samples[31], 0.3 * comp.levelGain, 1e-6);
}

TEST_F (CompressorFixture, BlockProcessingNeitherAllocatesNorLocks)
{
    // The counters come from the support library; where they are not available the test is skipped
    // and does not fail.
    if (! rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";
    // Dual release and phase rotator are turned on before counting, so their processing is inside
    // the counted region.
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    comp.setSideChainFilter (1, 1, 120.0 / kRate);
    MonoBlock level, gain;
    rt::resetCounts();
    {
        rt::ScopedAudioThread audio;
        run (20, nyquist (0.7), level, gain);
    }
    EXPECT_EQ (rt::getCounts().allocations, 0);
    EXPECT_EQ (rt::getCounts().lockWaits, 0);
}
} // namespace
} // namespace vqx::dsp
