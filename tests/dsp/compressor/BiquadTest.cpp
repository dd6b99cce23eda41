/*
 * Checks the biquad section, the cascade of sections and the single-section designs against
 * numbers worked out here. response() and dcGain() evaluate a design's transfer function on the
 * unit circle, and the first test compares block processing with a hand-written difference
 * equation. Frequencies are fractions of the sample rate, so 0.5 is half the rate. Several checks
 * use exact equality, so each sample has to be computed in the same order for the results to match
 * bit for bit.
 */
#include "dsp/compressor/BiquadCascade.h"
#include "dsp/compressor/FilterDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace vqx::dsp
{
namespace
{
// Transfer function at f cycles per sample, with z1 = e^(-j2πf) as the one-sample delay. a1 and a2
// are subtracted in the denominator, which matches the reference loop below, where a1·y1 and a2·y2
// are added to the output.
std::complex<double> response (const BiquadCoefficients& c, double f)
{
    const auto z1 = std::polar (1.0, -2.0 * kPi * f);
    const auto z2 = z1 * z1;
    return (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.a1 * z1 - c.a2 * z2);
}

// The same ratio at z = 1. It divides by zero when 1 - a1 - a2 is 0, a pole at zero frequency.
double dcGain (const BiquadCoefficients& c)
{
    return (c.b0 + c.b1 + c.b2) / (1.0 - c.a1 - c.a2);
}

// Exact pass-through: b0 = a0 = 1 and every other coefficient 0, compared without tolerance.
bool isUnity (const BiquadCoefficients& c)
{
    return c.b0 == 1.0 && c.b1 == 0.0 && c.b2 == 0.0 && c.a0 == 1.0 && c.a1 == 0.0 && c.a2 == 0.0;
}

TEST (BiquadSection, FiltersBlocksInDirectFormOneAndCarriesStateAcrossBlocks)
{
    BiquadSection whole;
    whole.setCoefficients (butterworth (0.05));
    // The copy is made before any sample is processed, so both sections start at rest with the
    // same coefficients.
    BiquadSection split = whole;

    double a[20], b[20];
    // A sine with an extra 2.0 at sample 3, so an impulse is mixed into the input.
    for (int i = 0; i < 20; ++i)
        a[i] = b[i] = std::sin (0.7 * i) + (i == 3 ? 2.0 : 0.0);

    // Reference straight from the difference equation.
    double ref[20];
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int i = 0; i < 20; ++i)
    {
        // Direct form one: each output uses the input, the two last inputs and the two last
        // outputs, with the coefficients read straight from the section.
        ref[i] = whole.b0 * a[i] + whole.b1 * x1 + whole.b2 * x2 + whole.a1 * y1 + whole.a2 * y2;
        x2 = x1; x1 = a[i]; y2 = y1; y1 = ref[i];
    }

    whole.process (a, 20);
    // A split of 7 + 13 frames: the state left by the first call must start the second, and
    // EXPECT_EQ demands the same rounding as one call of 20.
    split.process (b, 7);
    split.process (b + 7, 13);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ (a[i], ref[i]);
        EXPECT_EQ (b[i], ref[i]);
    }
}

TEST (BiquadSection, CopyTakesCoefficientsButStartsAtRest)
{
    BiquadSection s;
    s.setCoefficients (designHighPass (0.01, 0.7));
    double buf[4] = { 1, 2, 3, 4 };
    s.process (buf, 4);
    // Processing has left non-zero state, so the copy's zero state below cannot be a default by
    // chance.
    ASSERT_NE (s.y1, 0.0);

    // Copy construction and assignment both take the coefficients and reset x1, x2, y1 and y2,
    // even over a target that held state (x1 = 5).
    const BiquadSection copy = s;
    EXPECT_EQ (copy.b0, s.b0);
    EXPECT_EQ (copy.a2, s.a2);
    EXPECT_EQ (copy.x1, 0.0);
    EXPECT_EQ (copy.y2, 0.0);

    BiquadSection assigned;
    assigned.x1 = 5.0;
    assigned = s;
    EXPECT_EQ (assigned.a1, s.a1);
    EXPECT_EQ (assigned.x1, 0.0);

    // A design changes the response only.
    s.setCoefficients (butterworth (0.2));
    EXPECT_NE (s.y1, 0.0);
}

TEST (BiquadCascade, ChebyshevPrototypeOfFourSections)
{
    const auto p = designChebyshevPrototype (4);
    ASSERT_EQ (p.size(), 4u);
    const double den1[] = { 0.14587476371272545, 0.41541618072093983, 0.6217142499714469, 0.7333619605175112 };
    const double m[] = { 1.1017145692112258, 0.8311165191381276, 0.4484330867730379, 0.17783503669993944 };
    EXPECT_NEAR (std::asinh (9.293000365274168) / 8.0, 0.36566137773874335, 1e-16);
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (p[k].den1, den1[k], 1e-15) << k;
        EXPECT_NEAR (p[k].num0, m[k], 1e-15) << k;
        // Each section's numerator is num0 alone, den0 equals it and den2 is 1.
        EXPECT_EQ (p[k].den0, p[k].num0);
        EXPECT_EQ (p[k].num2, 0.0);
        EXPECT_EQ (p[k].num1, 0.0);
        EXPECT_EQ (p[k].den2, 1.0);
    }
}

TEST (BiquadCascade, ChebyshevLowpassKeepsUnityGainAtZeroFrequencyAndRipple)
{
    // Gain of the whole cascade in dB: the section responses multiply, over the first count
    // sections only.
    const auto gainDb = [] (const BiquadCascade& c, double f)
    {
        std::complex<double> h (1.0);
        for (int s = 0; s < c.count; ++s)
            h *= response (c.sections[static_cast<size_t> (s)].getCoefficients(), f);
        return 20.0 * std::log10 (std::abs (h));
    };

    // Cutoffs from near zero to just below half the rate.
    for (const double v : { 0.001, 0.0625, 0.125, 0.25, 0.45, 0.499 })
    {
        BiquadCascade c (4);
        c.designChebyshevLowpass (v);
        for (const auto& section : c.sections)
            EXPECT_NEAR (dcGain (section.getCoefficients()), 1.0, 1e-10) << v;

        // The pass band ripples between 0 and +0.05 dB up to the cutoff, then falls away.
        for (const double f : { 0.1 * v, 0.5 * v, 0.9 * v, v })
        {
            // A lower bound of -1e-6 dB leaves room for rounding at 0 dB, and the upper bound is
            // just over a ripple of 0.05 dB.
            EXPECT_GT (gainDb (c, f), -1e-6) << v << " at " << f;
            EXPECT_LT (gainDb (c, f), 0.0501) << v << " at " << f;
        }
        // Only checked for v below 0.2, so 2v stays under 0.4, below half the rate.
        if (v < 0.2)
        {
            EXPECT_LT (gainDb (c, 2.0 * v), -40.0) << v;
        }
    }
}

TEST (BiquadCascade, DesignsAtOrAboveHalfTheRatePassTheInput)
{
    BiquadCascade c (4);
    for (const double v : { 0.5, 0.75, 2.0 })
    {
        c.designChebyshevLowpass (v);
        for (const auto& s : c.sections)
            EXPECT_TRUE (isUnity (s.getCoefficients())) << v;
        EXPECT_TRUE (isUnity (designHighPass (v, 0.4))) << v;
        EXPECT_TRUE (isUnity (designAllPass (v))) << v;
        EXPECT_TRUE (isUnity (butterworth (v))) << v;
        // The shelf is not a pass-through: past half the rate it stays a plain gain, with b0 at
        // the expected factor and a1 zero.
        const auto shelf = designLowShelf (v, -6.0);
        EXPECT_NEAR (shelf.b0, 0.5011872336272722, 1e-15);
        EXPECT_EQ (shelf.a1, 0.0);
    }
}

TEST (BiquadCascade, PrefillPutsSectionsIntoSteadyState)
{
    BiquadCascade c (4);
    c.designChebyshevLowpass (0.1);
    // Fills in the state a section would hold after an endless input of 1. Every section has a DC
    // gain of 1, so all inputs and outputs come out as 1.
    c.prefill (1.0);
    for (const auto& s : c.sections)
    {
        EXPECT_NEAR (s.x1, 1.0, 1e-12);
        EXPECT_EQ (s.x2, s.x1);
        EXPECT_NEAR (s.y1, 1.0, 1e-12);
        EXPECT_EQ (s.y2, s.y1);
    }

    // A constant input then passes without a transient.
    MonoBlock block;
    block.count = 32;
    for (auto& v : block.samples)
        v = 1.0;
    c.process (block);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (block.samples[i], 1.0, 1e-11);

    // Prefilling with 0 clears every section.
    c.prefill (0.0);
    for (const auto& s : c.sections)
        EXPECT_TRUE (s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0);

    // A section that cannot reach a steady state (pole at 1) gets zero state.
    BiquadCascade integrator (1);
    // Setting a1 = 1 on a unity section makes 1 - a1 - a2 zero, so no finite steady output exists
    // for an input of 2.0.
    integrator.sections[0].a1 = 1.0;
    integrator.prefill (2.0);
    EXPECT_EQ (integrator.sections[0].y1, 0.0);
}

TEST (BiquadCascade, GrowingKeepsSectionsInUseAndAddsUnitySectionsAtRest)
{
    BiquadCascade c (1);
    c.sections[0].setCoefficients (butterworth (0.1));
    double buf[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    c.process (buf, 8);
    const double y1 = c.sections[0].y1;

    // Growing from 1 to 6 sections keeps section 0's coefficients and state.
    c.setSectionCount (6);
    ASSERT_EQ (c.count, 6);
    EXPECT_EQ (c.sections[0].y1, y1);
    EXPECT_EQ (c.sections[0].b0, butterworth (0.1).b0);
    for (size_t s = 1; s < 6; ++s)
    {
        EXPECT_TRUE (isUnity (c.sections[s].getCoefficients()));
        EXPECT_EQ (c.sections[s].y1, 0.0);
    }

    c.sections[5].setCoefficients (butterworth (0.3));
    c.sections[5].y1 = 3.0;
    // Shrinking to 2 and then growing back discards the coefficients and the y1 = 3 set on section
    // 5.
    c.setSectionCount (2);
    c.setSectionCount (6);
    EXPECT_TRUE (isUnity (c.sections[5].getCoefficients())) << "dropped sections come back new";
    EXPECT_EQ (c.sections[5].y1, 0.0);
}

TEST (FilterDesigns, AllPassChangesOnlyPhase)
{
    const auto ap = designAllPass (0.01);
    for (const double f : { 0.0, 0.001, 0.01, 0.1, 0.3, 0.4999 })
        EXPECT_NEAR (std::abs (response (ap, f)), 1.0, 1e-12) << f;

    // Six in series, on a signal: the energy of a long sine is kept.
    BiquadCascade rot (6);
    for (auto& s : rot.sections)
        s.setCoefficients (ap);
    double in = 0, out = 0;
    // 400 blocks of 32 samples of a sine with a 64-sample period. Energy is summed only from block
    // 200 (sample 6400) on, past the start of six sections in series, before and after the same
    // blocks.
    for (int blockIndex = 0; blockIndex < 400; ++blockIndex)
    {
        double buf[32];
        for (int i = 0; i < 32; ++i)
            buf[i] = std::sin (2.0 * kPi * (blockIndex * 32 + i) / 64.0);
        if (blockIndex >= 200)
            for (double v : buf)
                in += v * v;
        rot.process (buf, 32);
        if (blockIndex >= 200)
            for (double v : buf)
                out += v * v;
    }
    EXPECT_NEAR (out / in, 1.0, 1e-6);
}

TEST (FilterDesigns, HighPassAndShelfShapes)
{
    // A high-pass at 35.15 Hz for a 44100 Hz rate, given as a fraction. It must have zero gain at
    // DC and be close to 1 at a quarter of the rate.
    const auto hp = designHighPass (35.15 / 44100.0, 0.3851);
    EXPECT_NEAR (dcGain (hp), 0.0, 1e-15);
    EXPECT_NEAR (std::abs (response (hp, 0.25)), 1.0, 1e-3);

    // A low shelf of -3.02 dB must give exactly that gain at DC and unity within 1% near half the
    // rate.
    const auto shelf = designLowShelf (296.0 / 44100.0, -3.02);
    EXPECT_NEAR (20.0 * std::log10 (dcGain (shelf)), -3.02, 1e-9);
    EXPECT_NEAR (std::abs (response (shelf, 0.45)), 1.0, 1e-2);
}

TEST (FilterDesigns, WorkedCoefficients)
{
    EXPECT_DOUBLE_EQ (alpha (0.1), 0.45588678010286654);
    EXPECT_DOUBLE_EQ (butterworth (0.1).b0, 0.0674552738890719);
    const auto bw = butterworth (0.1);
    // The numerator b0, 2·b0, b0 gives a double zero at half the rate: at z = -1 it sums to b0 -
    // 2·b0 + b0 = 0.
    EXPECT_EQ (bw.b1, 2.0 * bw.b0);
    EXPECT_EQ (bw.b2, bw.b0);
    EXPECT_NEAR (dcGain (bw), 1.0, 1e-14);
    // At its cutoff the design is 3 dB down, so |H| = √0.5.
    EXPECT_NEAR (std::abs (response (bw, 0.1)), std::sqrt (0.5), 1e-12);

    // alpha(f) places the -3 dB point of y += k (x - y) at f.
    for (const double f : { 0.001, 0.01, 0.1, 0.3 })
    {
        const double k = alpha (f);
        const auto z1 = std::polar (1.0, -2.0 * kPi * f);
        // k / (1 - (1 - k)·z1) is the one-pole smoother's transfer function, and its magnitude
        // must be √0.5 at f.
        EXPECT_NEAR (std::abs (k / (1.0 - (1.0 - k) * z1)), std::sqrt (0.5), 1e-12) << f;
    }
}
} // namespace
} // namespace vqx::dsp
