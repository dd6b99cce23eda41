/*
 * Tests the feedback compressor, whose gain comes from solving for its own output level. A fixture
 * sets a 44.1 kHz rate, times and a power curve, resets, and feeds blocks of 32 constant levels
 * through processGain. The tests cover time scaling and curve selection, settling to the table
 * curve's output level at threshold, reset, the kMinGain floor, and state copying in both
 * directions. They also cover non-finite levels, agreement within 1e-9 with
 * plain::referenceFeedback over rising levels, and block processing without allocation or lock
 * waits.
 */
#include "dsp/compressor/TesmarCompressorFeedback.h"

#include "dsp/compressor/PlainGainComputers.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vqx::dsp
{
namespace
{
constexpr double kRate = 44100.0;

// This inverts a one-pole design by reading (1 + a1)/(1 − a1) as cot(πf). onePole(0.1) has a1 ≈
// 0.50953, which gives u ≈ 3.0777 = cot(0.1π) and hence f = 0.1 cycles per sample.
double designedFrequency (const OnePole& p)
{
    const double u = (1.0 + p.a1) / (1.0 - p.a1);
    return std::atan (1.0 / u) / kPi;
}

struct FeedbackFixture : ::testing::Test
{
    TesmarCompressorFeedback comp;

    void SetUp() override
    {
        comp.setSampleRate (kRate);
        comp.setTimes (0.002, 0.05, 0.0, 1.0);
        comp.setCurve (0, 1, 4.0, 0.5, 0.1);
        comp.reset();
    }

    // Only the last block's gains are returned; earlier blocks just advance the state.
    MonoBlock runLevel (int blocks, double x)
    {
        MonoBlock level, gain;
        level.count = 32;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 32; ++i)
                level.samples[i] = x;
            gain.count = 32;
            comp.processGain (level, gain);
        }
        return gain;
    }
};

TEST (TesmarCompressorFeedbackTimes, AttackAndReleaseAreScaled)
{
    TesmarCompressorFeedback c;
    c.setSampleRate (kRate);
    c.setTimes (0.005, 0.1, 0.0, 1.0);
    // 5 ms designs as 12.8 ms: level gain 1.536 dB, base time 10 ms.
    EXPECT_NEAR (c.levelGain, std::exp (1.536 * kLn10Over20), 1e-15);
    EXPECT_NEAR (designedFrequency (c.detectorSmoother.riseBranch), 1.0 / (0.01 * kRate), 1e-15);
    EXPECT_NEAR (designedFrequency (c.gainSmoother.riseBranch), 1.0 / (0.0128 * kRate), 1e-15);
    // A 0.1 s release designs the fall branch at 0.12 s.
    EXPECT_NEAR (designedFrequency (c.gainSmoother.fallBranch), 1.0 / (0.12 * kRate), 1e-15);
    EXPECT_NEAR (c.gainSmoother.attackCoefficient, alpha (1.0 / (0.0128 * kRate)), 1e-15);
}

TEST (TesmarCompressorFeedbackCurve, KindZeroSelectsThePowerCurve)
{
    TesmarCompressorFeedback c;
    c.setCurve (0, 1, 6.0, 0.5, 0.2);
    EXPECT_EQ (c.powerCurve.ratio, 6.0);
    EXPECT_EQ (c.powerCurve.threshold, 0.2);
    // Each setCurve call only touches the curve its kind selects: kind 0 the power curve and kind
    // 1 the table curve.
    EXPECT_EQ (c.tableCurve.threshold, 1.0) << "table curve untouched";
    c.setCurve (1, 1, 3.0, 0.5, 0.3);
    EXPECT_EQ (c.tableCurve.threshold, 0.3);
    EXPECT_EQ (c.powerCurve.ratio, 6.0);
}

TEST_F (FeedbackFixture, LoopSettlesAtTheFeedForwardOutputLevelAtThreshold)
{
    const struct { double t, knee, ratio; } cases[] = {
        { 0.1, 0.5, 4.0 }, { 0.5, 0.5, 2.0 }, { 0.03, 0.0, 10.9 }, { 0.2, 0.8, 1.5 },
    };
    for (const auto& k : cases)
    {
        comp.setCurve (0, 1, k.ratio, k.knee, k.t);
        comp.reset();
        // 3000 blocks at a level equal to the threshold let the loop settle before its last sample
        // is read.
        const auto gain = runLevel (3000, k.t);
        TableGainCurve ff;
        ff.design (true, k.t, k.knee, k.ratio);
        const double h = k.t * ff.gainAt (k.t);
        // h must lie below the threshold, since a loop that can only reduce could never reach a
        // level above it.
        ASSERT_LT (h, k.t) << "the loop can only reduce";
        EXPECT_NEAR (k.t * gain.samples[31], h, 1e-4 * k.t) << k.t << " " << k.ratio;
        EXPECT_NEAR (comp.lastGain, gain.samples[31], 1e-9);
    }
}

TEST_F (FeedbackFixture, SolveAgreesWithTheLoopEquationPerSample)
{
    // With an instant attack the committed gain equals the curve at its own output level.
    comp.setTimes (0.0, 0.05, 1.0, 1.0);
    // Forcing the attack coefficient to 1 makes each step land on its target, so the settled gain
    // is the curve's value at 0.4·g.
    comp.gainSmoother.attackCoefficient = 1.0;
    runLevel (200, 0.4);
    const double g = comp.lastGain;
    EXPECT_NEAR (g, comp.powerCurve.gainAt (0.4 * g), 1e-6);
}

TEST_F (FeedbackFixture, ResetStartsTheGainFromZeroThroughThePostFilter)
{
    runLevel (50, 0.5);
    comp.reset();
    EXPECT_EQ (comp.lastGain, 1.0);
    // After reset lastGain is 1, yet the post filter starts from zero, so the first block rises
    // from below 0.1 without falling back.
    const auto gain = runLevel (1, 0.01);
    EXPECT_LT (gain.samples[0], 0.1);
    for (int i = 1; i < 32; ++i)
        EXPECT_GE (gain.samples[i], gain.samples[i - 1]);
    const auto later = runLevel (100, 0.0);
    EXPECT_NEAR (later.samples[31], 1.0, 1e-6);
}

TEST_F (FeedbackFixture, SmallestGainIsStoredInBlockAndLastGain)
{
    comp.setCurve (0, 0, 10.9, 1.0, 0.001);
    comp.setTimes (0.0001, 0.05, 1.0, 1.0);
    // A level of 1e6 against a threshold of 0.001 at ratio 10.9 asks for a gain below the floor.
    const auto gain = runLevel (400, 1.0e6);
    EXPECT_EQ (comp.lastGain, TesmarCompressor::kMinGain);
    EXPECT_NEAR (gain.samples[31], TesmarCompressor::kMinGain, 1e-12);
}

TEST_F (FeedbackFixture, CopyStateHandsOverLastGainOnlyBetweenFeedbackCompressors)
{
    runLevel (100, 0.5);
    const double settled = comp.lastGain;
    ASSERT_LT (settled, 0.9);

    TesmarCompressorFeedback other;
    other.copyStateFrom (comp);
    EXPECT_EQ (other.lastGain, settled);
    EXPECT_EQ (other.gainSmoother.state, comp.gainSmoother.state);

    TesmarCompressor feedForward;
    feedForward.gainSmoother.state = 0.25;
    feedForward.gainSmoother.postFilter.y1 = 0.3;
    other.copyStateFrom (feedForward);
    // Copying from a feed-forward compressor moves only the shared smoother state and keeps this
    // object's lastGain.
    EXPECT_EQ (other.lastGain, settled) << "a feed-forward source leaves lastGain";
    EXPECT_EQ (other.gainSmoother.state, 0.25);
    EXPECT_EQ (other.gainSmoother.postFilter.y1, 0.3);

    // The other way round the base copy runs.
    TesmarCompressor back;
    back.copyStateFrom (comp);
    EXPECT_EQ (back.gainSmoother.state, comp.gainSmoother.state);
}

TEST_F (FeedbackFixture, DualReleaseSolveKeepsStagesConsistent)
{
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    runLevel (2000, 0.5);
    // A sustained loud level must charge the slow stage, and a quiet one after it must let the
    // gain recover.
    EXPECT_GT (comp.gainSmoother.slowState, 0.0);
    const double loud = comp.lastGain;
    runLevel (2000, 0.05);
    EXPECT_GT (comp.lastGain, loud);
    EXPECT_TRUE (std::isfinite (comp.gainSmoother.slowState));
}

TEST_F (FeedbackFixture, NonFiniteLevelsKeepTheLastGainAndLeaveTheSmootherAlone)
{
    for (const bool dual : { false, true })
        for (const double bad : { std::nan (""), HUGE_VAL, -HUGE_VAL })
        {
            comp.setDualRelease (dual, 0.28, 9.7, 2.1);
            comp.reset();
            runLevel (100, 0.5);

            // A twin sees the same block without the broken sample.
            TesmarCompressorFeedback twin = comp;
            twin.copyStateFrom (comp);

            MonoBlock level, gain, twinLevel, twinGain;
            level.count = 32;
            twinLevel.count = 31;
            for (int i = 0; i < 32; ++i)
                level.samples[i] = 0.5;
            for (int i = 0; i < 31; ++i)
                twinLevel.samples[i] = 0.5;
            level.samples[0] = bad;
            comp.processGain (level, gain);
            twin.processGain (twinLevel, twinGain);

            EXPECT_EQ (comp.lastGain, twin.lastGain) << bad << " " << dual;
            EXPECT_EQ (comp.gainSmoother.state, twin.gainSmoother.state);
            EXPECT_EQ (comp.gainSmoother.slowState, twin.gainSmoother.slowState);
            // The bad sample's output repeats the last gain, so every output stays finite.
            for (int i = 0; i < 32; ++i)
                ASSERT_TRUE (std::isfinite (gain.samples[i])) << i;
        }
}

TEST_F (FeedbackFixture, ANaNSampleAloneDoesNotMoveTheSmoother)
{
    runLevel (100, 0.5);
    const double before = comp.lastGain;
    const double state = comp.gainSmoother.state;
    MonoBlock level, gain;
    level.count = 1;
    level.samples[0] = std::nan ("");
    comp.processGain (level, gain);
    EXPECT_EQ (comp.lastGain, before);
    EXPECT_EQ (comp.gainSmoother.state, state);
    EXPECT_TRUE (std::isfinite (gain.samples[0]));
}

TEST (TesmarCompressorFeedbackAccuracy, LevelsRisingThroughTheKneeFollowThePlainSolve)
{
    // A slow rise from below the knee far into the power law, for thresholds spread
    // over more than an octave in small steps, so that the knee's end falls at every
    // place between the quick solve's stored anchor levels.
    const struct { double knee, ratio; bool dual; } shapes[] = { { 0.5, 4.0, false }, { 0.8, 2.0, true }, { 0.1, 10.0, false } };
    for (const auto& shape : shapes)
        for (int k = 0; k < 48; ++k)
        {
            // For k from 0 to 47 the thresholds run from 0.02 to about 0.0554.
            const double threshold = 0.02 * std::exp2 (k / 32.0);
            TesmarCompressorFeedback shipped, plainSolve;
            for (TesmarCompressorFeedback* c : { &shipped, &plainSolve })
            {
                c->setSampleRate (kRate);
                c->setTimes (0.002, 0.05, 0.0, 1.0);
                c->setDualRelease (shape.dual, 0.28, 9.7, 2.1);
                c->setCurve (0, 1, shape.ratio, shape.knee, threshold);
                c->reset();
            }
            double worst = 0.0;
            MonoBlock level, a, b;
            for (int block = 0; block < 150; ++block)
            {
                level.count = 32;
                for (int i = 0; i < 32; ++i)
                    level.samples[i] = threshold * std::exp2 (-1.0 + (block * 32 + i) / 1600.0);
                shipped.processGain (level, a);
                plain::referenceFeedback (plainSolve, level, b);
                for (int i = 0; i < 32; ++i)
                    worst = std::max (worst, std::abs (a.samples[i] - b.samples[i]));
            }
            // 1e-9 bounds the largest gain difference at any sample of the sweep.
            EXPECT_LE (worst, 1e-9) << "threshold " << threshold << ", knee " << shape.knee << ", ratio " << shape.ratio;
        }
}

TEST_F (FeedbackFixture, BlockProcessingNeitherAllocatesNorLocks)
{
    // Without the allocation counter the check cannot run, so the test is skipped rather than
    // passed.
    if (! rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";
    comp.setDualRelease (true, 0.28, 9.7, 2.1);
    rt::resetCounts();
    {
        rt::ScopedAudioThread audio;
        // Only blocks processed inside the audio-thread scope are counted; setup before it may
        // allocate.
        runLevel (20, 0.7);
    }
    EXPECT_EQ (rt::getCounts().allocations, 0);
    EXPECT_EQ (rt::getCounts().lockWaits, 0);
}
} // namespace
} // namespace vqx::dsp
