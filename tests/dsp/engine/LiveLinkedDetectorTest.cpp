/*
 * Checks that the one-pass Live side chain, detectLinkedLive, gives the same mean levels bit for
 * bit as running the stereo up filter first and then TesmarCompressor::detectLinked. It also
 * checks that every filter, smoother and meter state it carries afterwards matches. LiveSideChain
 * builds two identical chains, one for each path, and expectSameState compares their carried state
 * after each block. The test is skipped when hasOnePassLiveDetector reports no one-pass version. A
 * second test checks that shapes without a one-pass version return false and leave the output and
 * the up filter untouched.
 */
#include "dsp/compressor/BiquadCascade.h"
#include "dsp/engine/LiveLinkedDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

using namespace vqx::dsp;

namespace
{
// Four times 44.1 kHz, so one frame in four carries a host sample. Cutoffs are given as fractions
// of this rate, for example 20000 / 176400 ≈ 0.113.
constexpr double osRate = 176400.0;

// Compares the stored bits rather than using ==. A NaN then matches a NaN with the same bits,
// where == would fail, and +0 and -0 differ. Both cases can arise once the NaN and infinity inputs
// pass through the filters.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// The up filter and a linked feed-forward pair, as the Live path at 44.1 kHz holds them.
struct LiveSideChain
{
    StereoBiquadCascade up { 4 };
    std::unique_ptr<TesmarCompressor> left = std::make_unique<TesmarCompressor>();
    std::unique_ptr<TesmarCompressor> right = std::make_unique<TesmarCompressor>();

    LiveSideChain (int highPass, double attack, double weight)
    {
        // One four-section design is copied into every section of the up filter, on both channels.
        // This gives the fused and reference chains identical coefficients and zeroed state.
        BiquadCascade design (4);
        design.designChebyshevLowpass (20000.0 / osRate);
        for (std::size_t k = 0; k < 4; ++k)
            up.sections[k].setCoefficients (design.sections[k].getCoefficients());
        // Both compressors get the same settings. The second argument of setSideChainFilter is 0
        // here. DeclinesOtherShapes changes it to 1 on one side and expects the one-pass call to
        // refuse.
        for (TesmarCompressor* c : { left.get(), right.get() })
        {
            c->setSampleRate (osRate);
            c->setSideChainFilter (highPass, 0, 120.0 / osRate);
            c->setTimes (attack, 0.08, weight, 1.0);
        }
    }

    // Outputs and carried state, bit for bit.
    static void expectSameState (const LiveSideChain& a, const LiveSideChain& b, int block)
    {
        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto& s = a.up.sections[k];
            const auto& r = b.up.sections[k];
            // Pointers to members cover all eight per-channel delay values of each stereo section,
            // so no carried sample is missed.
            for (auto m : { &StereoBiquadSection::x1L, &StereoBiquadSection::x2L, &StereoBiquadSection::y1L,
                            &StereoBiquadSection::y2L, &StereoBiquadSection::x1R, &StereoBiquadSection::x2R,
                            &StereoBiquadSection::y1R, &StereoBiquadSection::y2R })
                EXPECT_TRUE (sameBits (s.*m, r.*m)) << "up section " << k << ", block " << block;
        }
        const TesmarCompressor* x[2] = { a.left.get(), a.right.get() };
        const TesmarCompressor* y[2] = { b.left.get(), b.right.get() };
        for (int c = 0; c < 2; ++c)
        {
            // The four biquads each compressor carries are its two side-chain sections, the
            // detector lowpass and the smoother's post filter. Each is compared on x1, x2, y1 and
            // y2.
            const BiquadSection* sx[4] = { &x[c]->sideChainFilter.sections[0], &x[c]->sideChainFilter.sections[1],
                                           &x[c]->detectorLowpass, &x[c]->detectorSmoother.postFilter };
            const BiquadSection* sy[4] = { &y[c]->sideChainFilter.sections[0], &y[c]->sideChainFilter.sections[1],
                                           &y[c]->detectorLowpass, &y[c]->detectorSmoother.postFilter };
            for (int k = 0; k < 4; ++k)
                for (auto m : { &BiquadSection::x1, &BiquadSection::x2, &BiquadSection::y1, &BiquadSection::y2 })
                    EXPECT_TRUE (sameBits (sx[k]->*m, sy[k]->*m)) << "channel " << c << ", section " << k << ", block " << block;
            const LevelSmoother& p = x[c]->detectorSmoother;
            const LevelSmoother& q = y[c]->detectorSmoother;
            // The smoother keeps its own state plus a first-order rise branch and fall branch.
            // Both delay values of each branch must match.
            EXPECT_TRUE (sameBits (p.state, q.state) && sameBits (p.riseBranch.x1, q.riseBranch.x1)
                         && sameBits (p.riseBranch.y1, q.riseBranch.y1) && sameBits (p.fallBranch.x1, q.fallBranch.x1)
                         && sameBits (p.fallBranch.y1, q.fallBranch.y1))
                << "channel " << c << " smoother, block " << block;
            const MeterFollower& u = x[c]->detectorMeter;
            const MeterFollower& v = y[c]->detectorMeter;
            EXPECT_TRUE (sameBits (u.smoothing.x1, v.smoothing.x1) && sameBits (u.smoothing.y1, v.smoothing.y1)
                         && sameBits (u.release.x1, v.release.x1) && sameBits (u.release.y1, v.release.y1))
                << "channel " << c << " meter, block " << block;
        }
    }
};

// highPass is the first argument of setSideChainFilter: 1 in the high-pass cases, 0 in the shelf
// case. inputGain scales the side-chain input in both detector calls.
struct Case
{
    const char* name;
    int highPass;
    double attack;
    double weight;
    double inputGain;
};

// The one-pass side chain against the up filter followed by detectLinked: blocks of
// every awkward length (shorter than the pipeline, odd, the longest), one after the
// other, with broken and huge side-chain samples among the noise. The mean levels
// and every carried state must agree bit for bit, so the Live output does not depend
// on the CPU it runs on.
TEST (LiveLinkedDetector, OnePassMatchesStageByStage)
{
    const Case cases[] = {
        { "high-pass, fast attack", 1, 0.0005, 1.0, 1.0 },
        { "shelf, trimmed input", 0, 0.01, 0.0, 0.5 },
        { "high-pass, style blend", 1, 0.003, 0.4, 2.0 },
    };
    if (! hasOnePassLiveDetector())
        GTEST_SKIP() << "no one-pass version in this build or on this CPU: the stage-by-stage path runs instead";
    for (const Case& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Both chains are built from the same case, so any difference can only come from the path
        // taken.
        LiveSideChain fused (k.highPass, k.attack, k.weight), reference (k.highPass, k.attack, k.weight);
        // A fixed seed keeps the noise, and any failure, the same from run to run.
        std::mt19937 rng (5);
        std::uniform_real_distribution<double> dist (-0.9, 0.9);
        int block = 0;
        // The chains are never reset between blocks, so state carried across block boundaries of
        // every length is exercised too.
        for (int n : { 1, 2, 7, 8, 9, 31, 128, 3, 64, 128, 4, 128 })
        {
            // Zero-stuffed frames: one in four carries the scaled host frame.
            double stuffed[2 * 128] {}, filtered[2 * 128];
            for (int j = 0; j < n; j += 4)
                for (int c = 0; c < 2; ++c)
                    stuffed[2 * j + c] = 4.0 * dist (rng);
            // Block 6 is the first 128-frame block. Indices 8, 17 and 40 are frame 4 left, frame 8
            // right and frame 20 left. All three are data-carrying frames, so the bad values
            // really enter the filters.
            if (block == 6)
            {
                stuffed[8] = std::numeric_limits<double>::quiet_NaN();
                stuffed[17] = std::numeric_limits<double>::infinity();
                stuffed[40] = 1.0e9;
            }
            // The reference filters its buffer in place, so it needs its own copy of the same
            // input.
            std::memcpy (filtered, stuffed, sizeof stuffed);
            double mean[128], expected[128];
            // A supported shape must be accepted. Otherwise mean would never be written and the
            // comparison below would be meaningless.
            ASSERT_TRUE (detectLinkedLive (fused.up, *fused.left, *fused.right, stuffed, k.inputGain, mean, n));
            reference.up.process (filtered, n);
            TesmarCompressor::detectLinked (*reference.left, *reference.right, filtered, k.inputGain, expected, n);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (mean[i], expected[i]))
                    << "block " << block << " of " << n << ", frame " << i << ": " << mean[i] << " vs " << expected[i];
            // State is checked after every block, so a divergence is reported at the block that
            // caused it.
            LiveSideChain::expectSameState (fused, reference, block);
            ++block;
        }
    }
}

// Shapes it has no one-pass version for are left to the caller untouched.
TEST (LiveLinkedDetector, DeclinesOtherShapes)
{
    // A high-pass chain, which on its own has a one-pass version.
    LiveSideChain chain (1, 0.01, 1.0);
    chain.left->setSideChainFilter (1, 1, 120.0 / osRate); // phase rotator on one side
    // Eight doubles make four stereo frames. mean is prefilled with 7 so that any write by the
    // declined call would show.
    double stuffed[8] = { 1.0, 1.0 }, mean[4] = { 7.0, 7.0, 7.0, 7.0 };
    EXPECT_FALSE (detectLinkedLive (chain.up, *chain.left, *chain.right, stuffed, 1.0, mean, 4));
    EXPECT_EQ (mean[0], 7.0);
    // The first up section's y1L is still zero, which shows the up filter was not run either.
    EXPECT_EQ (chain.up.sections[0].y1L, 0.0);

    LiveSideChain twoSections (1, 0.01, 1.0);
    // A two-section up filter is declined as well, even though both compressors keep the accepted
    // shape.
    twoSections.up.setSectionCount (2);
    EXPECT_FALSE (detectLinkedLive (twoSections.up, *twoSections.left, *twoSections.right, stuffed, 1.0, mean, 4));
}
} // namespace
