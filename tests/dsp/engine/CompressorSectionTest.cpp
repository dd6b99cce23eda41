/*
 * Tests how the compressor section applies gain, the saturation kernel, the shelf filters and the
 * stereo biquad cascade. The `Section` fixture owns one `StereoCompressorSection` and a fixed
 * 32-frame interleaved noise block. Its `apply` copies that block and runs `applyGain` with a
 * constant gain block, so each test sets section fields and compares the output with the untouched
 * input. The section's own state (fade position, bias, filter memories) carries over from one
 * `apply` to the next, so the order of calls inside a test matters. The kernel is checked against
 * a plain nested form of its formula. The cascades are checked bit for bit against mono
 * `BiquadCascade` runs, with state carried across blocks.
 */
#include "dsp/engine/MonoCompressorSection.h"
#include "dsp/engine/Saturation.h"
#include "dsp/engine/ShelfFilter.h"
#include "dsp/engine/StereoBiquadCascade.h"
#include "dsp/engine/StereoCompressorSection.h"

#include "dsp/compressor/BiquadCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace vqx::dsp;

namespace
{
// Drive level shared by the saturation tests; the kernel table below scales its inputs by it and
// divides its outputs by it.
constexpr double stylesDrive = 0.0199526231496888;

// Interleaved layout: left at even indices, right at odd ones, 2 * frames values in [-1, 1). The
// same seed always gives the same block.
StereoBlock stereoNoise (int frames, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    StereoBlock b;
    b.count = frames;
    for (int i = 0; i < 2 * frames; ++i)
        b.frames[i] = dist (rng);
    return b;
}

// Gain block with every value of both channels set to g, so `applyGain` sees a constant gain per
// frame.
StereoBlock constantGain (int frames, double g)
{
    StereoBlock b;
    b.count = frames;
    for (int i = 0; i < 2 * frames; ++i)
        b.frames[i] = g;
    return b;
}

struct Section : ::testing::Test
{
    std::unique_ptr<StereoCompressorSection> section = std::make_unique<StereoCompressorSection>();
    StereoBlock input = stereoNoise (32, 1);

    // Works on a copy so `input` stays the reference for every comparison and each call sees the
    // same samples.
    StereoBlock apply (double gain)
    {
        StereoBlock io = input;
        section->applyGain (io, constantGain (io.count, gain));
        return io;
    }
};

// Default settings with unity gain must pass all 64 values (32 frames by 2 channels) through
// unchanged, not merely close.
TEST_F (Section, UnityEverywhereIsBitExact)
{
    const auto out = apply (1.0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.frames[i], input.frames[i]);
}

// The expected factors follow (0.5 - 1) * (1 - dryMix): -0.5 at dryMix 0 and -0.375 at dryMix
// 0.25. The makeup of 4 and the enabled saturation therefore leave the delta output untouched.
TEST_F (Section, DeltaIsProcessedMinusInputScaledByWetShare)
{
    section->delta = true;
    section->makeup[0] = section->makeup[1] = 4.0;
    section->saturationOff = false;
    section->saturationFadePosition = 7;
    struct Case { double dryMix; double factor; };
    for (auto c : { Case { 0.0, -0.5 }, Case { 0.25, -0.375 } })
    {
        section->dryMix = c.dryMix;
        const auto out = apply (0.5);
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR (out.frames[i], c.factor * input.frames[i], 1e-15) << i;
    }
    // The fade position and bias keep their values, so delta mode neither advances the saturation
    // fade nor moves the bias.
    EXPECT_EQ (section->saturationFadePosition, 7u);
    EXPECT_EQ (section->bias[0], 0.0);
}

TEST_F (Section, MakeupPerChannelAndFullDryMix)
{
    section->makeup[0] = 2.0;
    section->makeup[1] = 0.5;
    auto out = apply (0.5);
    for (int i = 0; i < 32; ++i)
    {
        // Exact equality, so the output must equal input * gain * makeup[channel] with this
        // rounding: left 0.5 * 2.0, right 0.5 * 0.5.
        EXPECT_EQ (out.frames[2 * i], input.frames[2 * i] * 0.5 * 2.0);
        EXPECT_EQ (out.frames[2 * i + 1], input.frames[2 * i + 1] * 0.5 * 0.5);
    }

    // With a dry mix of 1 even a deep gain of 0.01 must leave the signal exactly as it came in.
    section->dryMix = 1.0;
    out = apply (0.01);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.frames[i], input.frames[i]);
}

// At unity gain the only change is the trim, so each value is exactly halved.
TEST_F (Section, InputTrimScalesDetectionAndSignal)
{
    section->inputGain = 0.5;
    const auto out = apply (1.0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.frames[i], input.frames[i] * 0.5);
}

TEST (Saturation, KernelValues)
{
    // An input equal to the bias gives exactly zero, here with both at 0.3.
    EXPECT_EQ (saturateMono (0.3, 0.3), 0.0);
    const double edge = 1.0000724063967288 * 0.04252577546176272;
    // u = +-5.187452781 reached from x with b = 0: solve the quadratic for x.
    for (double sign : { 1.0, -1.0 })
    {
        const double a = 14.678979967837043, b = 23.51630155474819, u = sign * 5.187452781;
        // Positive root of a x^2 + b x = u. For u = -5.187 the discriminant is about 553.0 -
        // 304.6, so it stays real, which the assert guards.
        const double x = (-b + std::sqrt (b * b + 4.0 * a * u)) / (2.0 * a);
        ASSERT_TRUE (std::isfinite (x));
        EXPECT_NEAR (saturateMono (x, 0.0), sign * edge, 1e-12);
    }
    // At u = 1000 the upper tail gives t = (1000 - 5.187) * 0.00032975 + 1.0000724 ≈ 1.32811, and
    // t * 0.0425258 ≈ 0.0564791.
    const double x1000 = (-23.51630155474819 + std::sqrt (23.51630155474819 * 23.51630155474819 + 4.0 * 14.678979967837043 * 1000.0))
                         / (2.0 * 14.678979967837043);
    EXPECT_NEAR (saturateMono (x1000, 0.0), 0.0564791, 1e-7);

    struct Case { double in; double out; };
    // The values are relative to the drive, so the table reads in units of the input level before
    // drive.
    for (auto c : { Case { 0.1, 0.10006 }, Case { 0.5, 0.49400 }, Case { 1.0, 0.94264 }, Case { -1.0, -0.92250 }, Case { 10.0, 2.13155 } })
        EXPECT_NEAR (saturateMono (c.in * stylesDrive, 0.0) / stylesDrive, c.out, 5e-6) << c.in;

    for (double xl : { -3.0, -0.2, 0.0, 0.7, 40.0 })
        for (double xr : { -50.0, 0.1, 2.0 })
        {
            // The stereo kernel must equal the mono kernel per channel with that channel's own
            // bias, bit for bit.
            const auto y = saturateStereo (xl, xr, 0.01, -0.02);
            EXPECT_EQ (y.left, saturateMono (xl, 0.01));
            EXPECT_EQ (y.right, saturateMono (xr, -0.02));
        }
}

// The kernel evaluates its polynomials in a short-latency order; against the
// plain nested form it may differ by rounding only.
TEST (Saturation, KernelMatchesTheNestedFormToRounding)
{
    const auto nested = [] (double x, double b)
    {
        // Measures u from the bias: (x^2 - b^2) * a + (x - b) * b, so u is 0 whenever x equals b.
        const double u = (x * x - b * b) * 14.678979967837043 + (x - b) * 23.51630155474819;
        double t;
        // Beyond ±5.187452781 the curve goes on as straight lines from ±1.0000724063967288;
        // between those points it uses the rational form.
        if (u > 5.187452781)
            t = (u - 5.187452781) * 0.0003297531093614757 + 1.0000724063967288;
        else if (u < -5.187452781)
            t = (u + 5.187452781) * 0.0003297531093614757 - 1.0000724063967288;
        else
        {
            const double o = u * u;
            t = (((378.0 + o) * o + 17325.0) * o + 135135.0) * u / (((28.0 * o + 3150.0) * o + 62370.0) * o + 135135.0);
        }
        return t * 0.04252577546176272;
    };
    for (double x = -12.0; x <= 12.0; x += 0.013)
        for (double b : { -0.3, 0.0, 0.004, 0.2 })
        {
            const double expected = nested (x, b);
            // Tolerance is an absolute 4e-16 plus a relative 1e-14, enough for reordered rounding
            // but nothing more.
            EXPECT_NEAR (saturateMono (x, b), expected, 4e-16 + 1e-14 * std::abs (expected)) << x << " " << b;
        }
}

TEST (Shelf, CoefficientsAt44100AndMutualInverse)
{
    // `ShelfFilter<2>` processes 32 interleaved stereo frames here, and `ShelfFilter<1>` processes
    // a plain mono buffer.
    ShelfFilter<2> pre, post;
    pre.design (44100.0, -15.0);
    post.design (44100.0, 15.0);
    EXPECT_NEAR (pre.c0, 0.98836, 1e-5);
    EXPECT_NEAR (pre.c1, -0.98333, 1e-5);
    EXPECT_NEAR (pre.c2, 0.97169, 1e-5);
    EXPECT_NEAR (post.c0, 1.01178, 1e-5);
    EXPECT_NEAR (post.c1, -0.98313, 1e-5);
    EXPECT_NEAR (post.c2, 0.99491, 1e-5);

    // The post-shelf undoes the pre-shelf.
    for (int round = 0; round < 3; ++round)
    {
        auto block = stereoNoise (32, 4 + static_cast<unsigned> (round));
        const auto original = block;
        pre.process (block.frames, 32);
        post.process (block.frames, 32);
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR (block.frames[i], original.frames[i], 1e-12);
    }
    ShelfFilter<1> dc;
    dc.design (44100.0, -15.0);
    double x[32];
    // 400 blocks of 32 ones, that is 12800 samples, let the mono shelf settle on its DC gain:
    // 10^(-15/20) ≈ 0.1778.
    for (int k = 0; k < 400; ++k)
    {
        std::fill (x, x + 32, 1.0);
        dc.process (x, 32);
    }
    EXPECT_NEAR (x[31], std::pow (10.0, -15.0 / 20.0), 1e-6);
}

TEST_F (Section, SaturationFadesOutThenFreezes)
{
    // At equal rates of 44100 the fade length comes out as 1588 frames. Right after `reset` the
    // position equals the length, meaning saturation is fully on.
    section->prepare (44100.0, 44100.0);
    section->saturationOff = false;
    section->drive = stylesDrive;
    section->reset();
    const unsigned length = static_cast<unsigned> (section->saturationFadeLength);
    ASSERT_EQ (length, 1588u);
    ASSERT_EQ (section->saturationFadePosition, length);

    input = stereoNoise (32, 2);
    // Scaling the noise by 0.95 keeps it under full scale while the kernel still moves it by more
    // than 1e-3.
    for (int i = 0; i < 64; ++i)
        input.frames[i] *= 0.95;
    const auto saturated = apply (1.0);
    double change = 0.0;
    for (int i = 0; i < 64; ++i)
        change = std::max (change, std::abs (saturated.frames[i] - input.frames[i]));
    EXPECT_GT (change, 1e-3);

    section->saturationOff = true;
    unsigned blocks = 0;
    while (section->saturationFadePosition > 0)
    {
        apply (1.0);
        ++blocks;
        // Guards against an endless loop if the fade never reaches zero.
        ASSERT_LT (blocks, 100u);
    }
    // Each `apply` advances the fade by one 32-frame block, so 1588 frames take (1588 + 31) / 32 =
    // 50 blocks.
    EXPECT_EQ (blocks, (length + 31) / 32);
    const double frozenBias = section->bias[0];
    const auto out = apply (1.0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.frames[i], input.frames[i]);
    // Once faded out the section passes the signal exactly, and the bias stays frozen at its last
    // value.
    EXPECT_EQ (section->bias[0], frozenBias);

    // Switched on again: the first frame is still fully unsaturated and the weight rises.
    section->saturationOff = false;
    const auto fadingIn = apply (1.0);
    EXPECT_EQ (fadingIn.frames[0], input.frames[0]);
    // Fading back in restarts at zero: the first frame is untouched and one block later the
    // position is 32.
    EXPECT_EQ (section->saturationFadePosition, 32u);
}

TEST (MonoSection, SideChainMayBeTheMainBlock)
{
    auto a = std::make_unique<MonoCompressorSection>();
    auto b = std::make_unique<MonoCompressorSection>();
    for (auto* s : { a.get(), b.get() })
    {
        // Both sections get the same curve and preparation, so any difference can only come from
        // the aliased arguments.
        s->compressorL.setCurve (0, 1, 6.0, 0.5, 0.05);
        s->prepare (44100.0, 44100.0);
        s->reset();
    }
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    for (int block = 0; block < 20; ++block)
    {
        MonoBlock x;
        x.count = 32;
        for (int i = 0; i < 32; ++i)
            x.samples[i] = dist (rng);
        MonoBlock same = x, main = x;
        const MonoBlock copy = x;
        // Main and side-chain are the same object here, so the gain computation must not read
        // side-chain samples it has already overwritten.
        a->computeGain (same, same);
        b->computeGain (main, copy);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (same.samples[i], main.samples[i]);
    }
}

TEST (StereoCascade, MatchesMonoCascadePerChannelAndPrefills)
{
    StereoBiquadCascade stereo;
    BiquadCascade left, right;
    stereo.setSectionCount (4);
    left.setSectionCount (4);
    right.setSectionCount (4);
    left.designChebyshevLowpass (20000.0 / 176400.0);
    right.designChebyshevLowpass (20000.0 / 176400.0);
    for (int k = 0; k < 4; ++k)
        stereo.sections[static_cast<std::size_t> (k)].setCoefficients (left.sections[static_cast<std::size_t> (k)].getCoefficients());

    auto block = stereoNoise (32, 9);
    double l[32], r[32];
    for (int i = 0; i < 32; ++i)
    {
        l[i] = block.frames[2 * i];
        r[i] = block.frames[2 * i + 1];
    }
    stereo.process (block.frames, 32);
    left.process (l, 32);
    right.process (r, 32);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (block.frames[2 * i], l[i]);
        EXPECT_EQ (block.frames[2 * i + 1], r[i]);
    }

    // A linked signal through one channel gives the same numbers and states.
    StereoBiquadCascade linked;
    linked.setSectionCount (4);
    for (int k = 0; k < 4; ++k)
        linked.sections[static_cast<std::size_t> (k)].setCoefficients (stereo.sections[static_cast<std::size_t> (k)].getCoefficients());
    // Copying `linked` and then setting count and coefficients again gives `pairs` the same fresh
    // start.
    StereoBiquadCascade pairs = linked;
    pairs.setSectionCount (4);
    for (int k = 0; k < 4; ++k)
        pairs.sections[static_cast<std::size_t> (k)].setCoefficients (stereo.sections[static_cast<std::size_t> (k)].getCoefficients());
    for (int round = 0; round < 3; ++round)
    {
        double single[32], both[64];
        for (int i = 0; i < 32; ++i)
            single[i] = both[2 * i] = both[2 * i + 1] = l[i] * (round + 1);
        linked.processLinked (single, 32);
        pairs.process (both, 32);
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_EQ (single[i], both[2 * i]);
            ASSERT_EQ (single[i], both[2 * i + 1]);
        }
    }
    // Linked processing keeps its state in the right-channel fields, which must match those of the
    // pair run.
    EXPECT_EQ (linked.sections[3].y1R, pairs.sections[3].y1R);

    // After `prefill(1.0)` a held input of 1 comes out as 1 from the first frame, to within 1e-12.
    stereo.prefill (1.0);
    double ones[64];
    std::fill (ones, ones + 64, 1.0);
    stereo.process (ones, 32);
    for (double v : ones)
        EXPECT_NEAR (v, 1.0, 1e-12);

    // Growing keeps the sections in use with their coefficients.
    const auto before = stereo.sections[0].getCoefficients().b0;
    stereo.setSectionCount (6);
    EXPECT_EQ (stereo.sections[0].getCoefficients().b0, before);
    // The added sections start as pass-through: b0 is 1 and a1 is 0.
    EXPECT_EQ (stereo.sections[5].b0, 1.0);
    EXPECT_EQ (stereo.sections[5].a1, 0.0);
}

// Blocks of every awkward length (shorter than the four-section pipeline, odd, the
// longest oversampled block), one after the other: outputs and carried states equal
// those of section-after-section filtering bit for bit, on both channels and linked.
TEST (StereoCascade, AnyBlockLengthMatchesSectionAfterSection)
{
    BiquadCascade left, right, single;
    for (auto* c : { &left, &right, &single })
    {
        c->setSectionCount (4);
        c->designChebyshevLowpass (20000.0 / 176400.0);
    }
    StereoBiquadCascade stereo, linked;
    for (auto* c : { &stereo, &linked })
    {
        c->setSectionCount (4);
        for (int k = 0; k < 4; ++k)
            c->sections[static_cast<std::size_t> (k)].setCoefficients (left.sections[static_cast<std::size_t> (k)].getCoefficients());
    }

    std::mt19937 rng (17);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    // Lengths 1 to 7 are shorter than or close to the four-section pipeline, and 128 is the
    // longest; repeated lengths check the state handover between blocks.
    for (int n : { 1, 2, 5, 6, 7, 31, 128, 3, 64, 1, 128 })
    {
        double frames[256], l[128], r[128], mono[128], reference[128];
        for (int i = 0; i < n; ++i)
        {
            frames[2 * i] = l[i] = dist (rng);
            frames[2 * i + 1] = r[i] = dist (rng);
            mono[i] = reference[i] = dist (rng);
        }
        stereo.process (frames, n);
        left.process (l, n);
        right.process (r, n);
        linked.processLinked (mono, n);
        single.process (reference, n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (frames[2 * i], l[i]) << "block of " << n << ", frame " << i;
            ASSERT_EQ (frames[2 * i + 1], r[i]) << "block of " << n << ", frame " << i;
            ASSERT_EQ (mono[i], reference[i]) << "block of " << n << ", frame " << i;
        }
        // The state of one channel of a stereo section against a mono section's.
        const auto sameState = [] (double x1, double x2, double y1, double y2, const BiquadSection& ref)
        { return x1 == ref.x1 && x2 == ref.x2 && y1 == ref.y1 && y2 == ref.y2; };
        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto& s = stereo.sections[k];
            const auto& m = linked.sections[k];
            EXPECT_TRUE (sameState (s.x1L, s.x2L, s.y1L, s.y2L, left.sections[k])) << "section " << k;
            EXPECT_TRUE (sameState (s.x1R, s.x2R, s.y1R, s.y2R, right.sections[k])) << "section " << k;
            // The linked cascade is compared through its right-channel state fields.
            EXPECT_TRUE (sameState (m.x1R, m.x2R, m.y1R, m.y2R, single.sections[k])) << "section " << k;
        }
    }
}
} // namespace

namespace
{
// The stereo stage runs both channels at once; each must match the mono stage.
TEST (SectionSaturation, StereoChannelsMatchMonoSections)
{
    auto stereo = std::make_unique<StereoCompressorSection>();
    auto left = std::make_unique<MonoCompressorSection>();
    auto right = std::make_unique<MonoCompressorSection>();
    stereo->prepare (176400.0, 176400.0);
    left->prepare (176400.0, 176400.0);
    right->prepare (176400.0, 176400.0);
    // Sets the saturation fields through the `CompressorSection<2>` base, the same fields the mono
    // sections get below.
    for (CompressorSection<2>* s : { static_cast<CompressorSection<2>*> (stereo.get()) })
    {
        s->saturationOff = false;
        s->drive = stylesDrive;
        s->reset();
    }
    for (auto* m : { left.get(), right.get() })
    {
        m->saturationOff = false;
        m->drive = stylesDrive;
        m->reset();
    }
    for (int block = 0; block < 300; ++block)
    {
        // Switching off at block 200 makes the last 100 blocks compare the fade-out as well.
        if (block == 200)
            stereo->saturationOff = left->saturationOff = right->saturationOff = true; // fade out on the way
        auto io = stereoNoise (32, static_cast<unsigned> (block));
        MonoBlock l, r, unity;
        l.count = r.count = unity.count = 32;
        for (int i = 0; i < 32; ++i)
        {
            // Only the left channel is boosted, which drives it well past the ±5.187 breakpoints
            // while the right stays in the rational range.
            io.frames[2 * i] *= 40.0; // far into the kernel's linear tails
            l.samples[i] = io.frames[2 * i];
            r.samples[i] = io.frames[2 * i + 1];
            unity.samples[i] = 1.0;
        }
        stereo->applyGain (io, constantGain (32, 1.0));
        left->applyGain (l, unity);
        right->applyGain (r, unity);
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_EQ (io.frames[2 * i], l.samples[i]) << block << " " << i;
            ASSERT_EQ (io.frames[2 * i + 1], r.samples[i]) << block << " " << i;
        }
    }
    EXPECT_EQ (stereo->bias[0], left->bias[0]);
    // The stereo post-shelf keeps the right channel in slot 1; a mono section keeps its only
    // channel in slot 0.
    EXPECT_EQ (stereo->postShelf.y1[1], right->postShelf.y1[0]);
}
} // namespace
