// The compressors' block loops (vector lanes, state in registers, split and fused
// loops) against the plain sample-by-sample reference: the feed-forward loops may
// differ by rounding only, and the quick feedback solve lands on the loop solve's root.
#include "dsp/compressor/TesmarCompressor.h"
#include "dsp/compressor/TesmarCompressorFeedback.h"
#include "dsp/compressor/PlainGainComputers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

namespace vqx::dsp
{
namespace
{
using namespace plain;
// The rate every compressor is set to. The side-chain filter's 120 Hz is given as a fraction of
// it.
constexpr double kRate = 176400.0;

// ---- the comparison ----

struct Style
{
    // Printed by PrintTo and used by the test name generator, so it must be a valid test name.
    const char* name;
    // Selects TesmarCompressorFeedback and the feedback reference instead of the feed-forward
    // pair.
    bool feedback;
    bool dualRelease;
    int softKnee;
    int rotator;
    double weight;
    double coupling;
    // Defaults for the rows that give only seven values; the steep and gentle rows set both of
    // these.
    double ratio = 4.0;
    double thresholdDb = -24.0;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo (const Style& s, std::ostream* os) { *os << s.name; }

// Applies one style and calls reset last, so every compressor in a test starts from the same
// state.
void configure (TesmarCompressor& c, const Style& s, int meterSpeed)
{
    c.setSampleRate (kRate);
    c.setSideChainFilter (1, s.rotator, 120.0 / kRate);
    c.setTimes (0.004, 0.08, s.weight, s.coupling);
    // The threshold turns from dB into a factor: exp(dB·ln10/20) = 10^(dB/20), so -24 dB gives
    // about 0.063.
    c.setCurve (0, s.softKnee, s.ratio, 0.5, std::exp (s.thresholdDb * kLn10Over20));
    c.setDualRelease (s.dualRelease, 0.28, 9.7, 2.1);
    c.setMeterSpeed (meterSpeed);
    c.reset();
}

// Noise, bursts of noise with silence between, a burst at +20 dBFS, a stretch of
// exact silence and a few broken samples.
std::vector<double> signal (unsigned seed, size_t frames)
{
    // A fixed seed, so every run and every compressor sees the same signal.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> v (frames);
    for (size_t i = 0; i < frames; ++i)
    {
        // Each run of 2048 frames takes one of four patterns in turn. For example, i = 5000 falls
        // in run 2 (exact silence) and i = 7000 in run 3 (level 10).
        const size_t part = i / 2048;
        // In run 1, each 700 frames start with 250 loud ones (0.9) followed by a quiet tail
        // (0.02).
        const double level = part % 4 == 0 ? 0.6 : part % 4 == 1 ? (i % 700 < 250 ? 0.9 : 0.02) : part % 4 == 2 ? 0.0 : 10.0;
        v[i] = level * dist (rng);
    }
    // Frames 3000 and 3001 fall in run 1. close() is false whenever a value is NaN or both are
    // infinite, so these frames pass only if the loops and the reference turn them into finite
    // results.
    v[3000] = std::nan ("");
    v[3001] = HUGE_VAL;
    return v;
}

// Relative, with a floor far below audibility for levels that decay toward zero in
// silence (their last digits carry the rounding of every step before).
bool close (double a, double b)
{
    // Tolerance of 1e-9 relative to the reference plus 1e-13 absolute. For example, b = 0.5 allows
    // a difference of 5.001e-10.
    return std::abs (a - b) <= 1e-9 * std::abs (b) + 1e-13;
}

class CompressorReference : public ::testing::TestWithParam<Style>
{
};

TEST_P (CompressorReference, BlockLoopsMatchThePlainAlgorithm)
{
    const Style setup = GetParam();
    for (int meterSpeed : { 0, 1 })
    {
        // All eight compressors are built. The references bind to the feedback or feed-forward set
        // chosen by the style, so the tested pair and its references always share a class.
        TesmarCompressorFeedback fbL, fbR, refFbL, refFbR;
        TesmarCompressor ffL, ffR, refFfL, refFfR;
        TesmarCompressor& left = setup.feedback ? static_cast<TesmarCompressor&> (fbL) : ffL;
        TesmarCompressor& right = setup.feedback ? static_cast<TesmarCompressor&> (fbR) : ffR;
        TesmarCompressor& refL = setup.feedback ? static_cast<TesmarCompressor&> (refFbL) : refFfL;
        TesmarCompressor& refR = setup.feedback ? static_cast<TesmarCompressor&> (refFbR) : refFfR;
        for (TesmarCompressor* c : { &left, &right, &refL, &refR })
            configure (*c, setup, meterSpeed);

        const auto inL = signal (1, 16384), inR = signal (2, 16384);
        // Chunk sizes cycle through 32, 7, 1, 32 and 19, so blocks begin at varying offsets and
        // include a one-frame call. min() cuts the last chunk to what remains.
        const int chunks[] = { 32, 7, 1, 32, 19 };
        size_t pos = 0;
        for (int k = 0; pos < inL.size(); ++k)
        {
            const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (chunks[k % 5]), inL.size() - pos));
            MonoBlock l, r, levelL, levelR, refLevelL, refLevelR;
            l.count = r.count = n;
            for (int i = 0; i < n; ++i)
            {
                l.samples[i] = inL[pos + static_cast<size_t> (i)];
                r.samples[i] = inR[pos + static_cast<size_t> (i)];
            }

            // Linked pair: both detectors side by side, the left gain computer on the mean.
            TesmarCompressor::detectPair (left, right, l, r, levelL, levelR);
            // The references run each side on its own, and the pair must match both.
            referenceDetect (refL, l, refLevelL);
            referenceDetect (refR, r, refLevelR);

            MonoBlock mean, refMean, gain, refGain;
            mean.count = refMean.count = gain.count = refGain.count = n;
            for (int i = 0; i < n; ++i)
            {
                ASSERT_TRUE (close (levelL.samples[i], refLevelL.samples[i]))
                    << setup.name << " frame " << pos + static_cast<size_t> (i) << ": " << levelL.samples[i] << " vs " << refLevelL.samples[i];
                ASSERT_TRUE (close (levelR.samples[i], refLevelR.samples[i])) << setup.name << " frame " << pos + static_cast<size_t> (i);
                // The tested mean comes from the tested levels and the reference mean from the
                // reference levels, so any detector rounding also reaches the gain check.
                mean.samples[i] = (levelL.samples[i] + levelR.samples[i]) * 0.5;
                refMean.samples[i] = (refLevelL.samples[i] + refLevelR.samples[i]) * 0.5;
            }
            // Only the left compressor computes gain from the linked mean.
            left.processGain (mean, gain);
            if (setup.feedback)
                referenceFeedback (refFbL, refMean, refGain);
            else
                referenceFeedForward (refL, refMean, refGain);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (close (gain.samples[i], refGain.samples[i]))
                    << setup.name << " frame " << pos + static_cast<size_t> (i) << ": " << gain.samples[i] << " vs "
                    << refGain.samples[i];

            // A single detector runs the one-lane form of the same loops.
            MonoBlock single;
            // right already detected this block in the pair and now runs r a second time. refR is
            // also fed r again, so both detector states advance by the same inputs.
            right.detect (r, single);
            referenceDetect (refR, r, refLevelR);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (close (single.samples[i], refLevelR.samples[i])) << setup.name;
            pos += static_cast<size_t> (n);
        }

        // After all 16384 frames, the meter values must agree as well.
        for (auto [a, b] : { std::pair<TesmarCompressor*, TesmarCompressor*> { &left, &refL }, { &right, &refR } })
        {
            EXPECT_TRUE (close (a->getDetectorMeterLevel(), b->getDetectorMeterLevel())) << setup.name;
            EXPECT_TRUE (close (a->getMeterGain(), b->getMeterGain())) << setup.name;
        }
    }
}

// The generator names each instance after Style::name.
INSTANTIATE_TEST_SUITE_P (Styles, CompressorReference,
                          ::testing::Values (Style { "feedForward", false, false, 0, 0, 1.0, 1.0 },
                                             Style { "feedForwardDual", false, true, 1, 0, 0.4, 1.0 },
                                             Style { "feedForwardRotator", false, false, 1, 1, 0.2, 0.0 },
                                             Style { "feedForwardDualUncoupled", false, true, 0, 0, 0.0, 0.0 },
                                             Style { "feedback", true, false, 1, 1, 0.8, 0.0 },
                                             Style { "feedbackDual", true, true, 1, 0, 0.7, 0.0 },
                                             Style { "feedbackDualCoupled", true, true, 0, 0, 0.6, 1.0 },
                                             Style { "feedbackSteepLow", true, false, 1, 0, 0.3, 1.0, 10.9, -48.0 },
                                             Style { "feedbackGentleHigh", true, true, 1, 0, 0.9, 0.0, 1.1, 0.0 },
                                             Style { "feedForwardSteepLow", false, true, 1, 0, 0.5, 0.0, 10.9, -48.0 }),
                          [] (const auto& param) { return std::string (param.param.name); });
} // namespace
} // namespace vqx::dsp

namespace vqx::dsp
{
namespace
{
// The two lanes of a pair give each detector the numbers it gives on its own, bit for
// bit, and the linked form their mean; detectors of different shapes (here the
// rotator on one side only) too.
TEST (CompressorPair, LanesGiveTheLevelsOfSingleDetectors)
{
    for (int rightRotator : { 0, 1 })
    {
        // Three compressors per side: one for the pair, one solo and one linked. Each side's three
        // share a configuration, so their results can be compared bit for bit.
        TesmarCompressor left, right, soloLeft, soloRight, linkedLeft, linkedRight;
        for (auto* c : { &left, &soloLeft, &linkedLeft })
            configure (*c, Style { "left", false, false, 0, 0, 1.0, 1.0 }, 1);
        for (auto* c : { &right, &soloRight, &linkedRight })
            configure (*c, Style { "right", false, false, 1, rightRotator, 0.3, 0.0 }, 1);
        const double trim = 0.7;

        const auto inL = signal (3, 4096), inR = signal (4, 4096);
        for (size_t pos = 0; pos < inL.size(); pos += 32)
        {
            MonoBlock l, r, levelL, levelR, soloL, soloR;
            l.count = r.count = 32;
            std::copy (inL.begin() + static_cast<long> (pos), inL.begin() + static_cast<long> (pos + 32), l.samples);
            std::copy (inR.begin() + static_cast<long> (pos), inR.begin() + static_cast<long> (pos + 32), r.samples);
            // Interleaved left/right frames of the untrimmed input for detectLinked, which takes
            // the trim as an argument.
            double frames[64];
            for (int i = 0; i < 32; ++i)
            {
                frames[2 * i] = l.samples[i];
                frames[2 * i + 1] = r.samples[i];
                // frames is filled before the trim is applied, so the linked call sees raw samples
                // while the pair and solo detectors see trimmed ones.
                l.samples[i] *= trim;
                r.samples[i] *= trim;
            }
            MonoBlock mean;
            mean.count = 32;
            TesmarCompressor::detectLinked (linkedLeft, linkedRight, frames, trim, mean);
            TesmarCompressor::detectPair (left, right, l, r, levelL, levelR);
            soloLeft.detect (l, soloL);
            soloRight.detect (r, soloR);
            for (int i = 0; i < 32; ++i)
            {
                // Exact equality: the pair's lanes must match the solo detectors, and the linked
                // mean must match (l + r) * 0.5 of the solo levels.
                ASSERT_EQ (levelL.samples[i], soloL.samples[i]) << rightRotator;
                ASSERT_EQ (levelR.samples[i], soloR.samples[i]) << rightRotator;
                ASSERT_EQ (mean.samples[i], (soloL.samples[i] + soloR.samples[i]) * 0.5) << rightRotator;
            }
        }
        EXPECT_EQ (left.getDetectorMeterLevel(), soloLeft.getDetectorMeterLevel());
        EXPECT_EQ (right.getDetectorMeterLevel(), soloRight.getDetectorMeterLevel());
    }
}

// One long call of the linked detector and the gain computer (a whole oversampled host
// block) gives the numbers and states of block-sized calls, for either detector shape,
// release form and meter speed, and for lengths that do not divide into blocks.
TEST (CompressorPair, LongCallsMatchBlockCalls)
{
    for (int rightRotator : { 0, 1 })
    {
        TesmarCompressor longL, longR, blockL, blockR;
        for (auto* c : { &longL, &blockL })
            configure (*c, Style { "left", false, rightRotator == 1, 0, 0, 1.0, 1.0 }, rightRotator);
        for (auto* c : { &longR, &blockR })
            configure (*c, Style { "right", false, false, 1, rightRotator, 0.3, 0.0 }, 1);
        const double trim = 0.7;
        const auto inL = signal (5, 4096), inR = signal (6, 4096);

        size_t pos = 0;
        // These lengths cover 492 of the 4096 frames, and most are not multiples of 32. The
        // buffers assume kLongCapacity is at least 128.
        for (int n : { 128, 75, 1, 128, 33, 127 })
        {
            double frames[2 * TesmarCompressor::kLongCapacity];
            for (int i = 0; i < n; ++i)
            {
                frames[2 * i] = inL[pos + static_cast<size_t> (i)];
                frames[2 * i + 1] = inR[pos + static_cast<size_t> (i)];
            }
            pos += static_cast<size_t> (n);

            double mean[TesmarCompressor::kLongCapacity], gain[TesmarCompressor::kLongCapacity];
            TesmarCompressor::detectLinked (longL, longR, frames, trim, mean, n);
            longL.processGainSamples (mean, gain, n);

            // The block pair covers the same frames 32 at a time, with a shorter last block: n =
            // 75 gives 32, 32 and 11.
            for (int start = 0; start < n; start += 32)
            {
                MonoBlock m, g;
                m.count = std::min (32, n - start);
                TesmarCompressor::detectLinked (blockL, blockR, frames + 2 * start, trim, m);
                // Here detection and gain alternate per block, while the long form detects all n
                // frames first; the results and states are still expected to be identical.
                blockL.processGain (m, g);
                for (int i = 0; i < m.count; ++i)
                {
                    ASSERT_EQ (mean[start + i], m.samples[i]) << rightRotator << " " << n;
                    ASSERT_EQ (gain[start + i], g.samples[i]) << rightRotator << " " << n;
                }
            }
        }
        // Equal meters show that the long and block calls leave the same detector and gain state.
        EXPECT_EQ (longL.getDetectorMeterLevel(), blockL.getDetectorMeterLevel());
        EXPECT_EQ (longR.getDetectorMeterLevel(), blockR.getDetectorMeterLevel());
        EXPECT_EQ (longL.getMeterGain(), blockL.getMeterGain());
    }
}
} // namespace
} // namespace vqx::dsp
