/*
 * Tests `DecimatedLowpass`, which takes four biquad coefficient sets and a factor F, and from n
 * input samples writes n / F outputs. Each output must match every F-th output of `BiquadCascade`
 * run on the same coefficients, across blocks of many lengths with the state carried between them.
 * Further tests cover exact zeros at rest, settling on the DC gain, and `clearState`. They also
 * cover which designs leave it unready, and check that a whole engine run gives the same output
 * whether its smoothing is ready or forced back to the cascade.
 */
#include "dsp/compressor/BiquadCascade.h"
#include "dsp/engine/DecimatedLowpass.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

using namespace vqx::dsp;
using namespace vqx::dsp::test;

namespace
{
struct Design
{
    // A four-section Chebyshev lowpass whose coefficients are copied into the array
    // `DecimatedLowpass::design` takes.
    BiquadCascade cascade { 4 };
    BiquadCoefficients sections[DecimatedLowpass::kSections];

    explicit Design (double normalisedCutoff)
    {
        cascade.designChebyshevLowpass (normalisedCutoff);
        for (int k = 0; k < DecimatedLowpass::kSections; ++k)
            sections[k] = cascade.sections[static_cast<std::size_t> (k)].getCoefficients();
    }
};

// The Live smoothing filters as prepare designs them: cutoff over the raised rate.
struct LiveCase
{
    double hostRate;
    int factor;
    double cutoff;
};

// Normalised cutoffs run from 20000 / (4 * 44100) ≈ 0.113 up to 20000 / (4 * 12000) ≈ 0.417.
const LiveCase liveCases[] = {
    { 44100.0, 4, 20000.0 }, { 48000.0, 4, 20000.0 }, { 8000.0 * 1.5, 4, 20000.0 },
    { 50000.0, 2, 30000.0 }, { 96000.0, 2, 30000.0 }, { 99999.0, 2, 30000.0 },
};

// Gain-reduction-like input: held steps, ramps and silences.
std::vector<double> reductionSignal (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> level (0.0, 0.95);
    std::vector<double> x (n);
    double held = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // A new held level every 97 samples, and every third hold is silence. A jitter of up to
        // 0.0095 keeps the values in [0, 0.9595).
        if (i % 97 == 0)
            held = (i / 97) % 3 == 2 ? 0.0 : level (rng);
        x[i] = held + 0.01 * level (rng);
    }
    return x;
}
} // namespace

// Every F-th output against the section-by-section cascade, over blocks of many
// lengths with the state carried between them.
TEST (DecimatedLowpass, EveryFthOutputMatchesTheCascade)
{
    for (const LiveCase& c : liveCases)
    {
        Design design (c.cutoff / (c.factor * c.hostRate));
        DecimatedLowpass modal;
        modal.design (design.sections, c.factor);
        ASSERT_TRUE (modal.isReady()) << c.hostRate;
        ASSERT_EQ (modal.getFactor(), c.factor);

        const auto x = reductionSignal (40000, 5);
        std::size_t pos = 0;
        int blockIndex = 0;
        double largestError = 0.0;
        for (int frames : { 1, 32, 7, 2, 31, 16 })
            for (int repeat = 0; repeat < 60; ++repeat, ++blockIndex)
            {
                // Each block feeds F input samples per output frame, up to 32 * 4 = 128, which
                // fits `reference`.
                const int n = frames * c.factor;
                if (pos + static_cast<std::size_t> (n) > x.size())
                    break;
                double reference[128], out[32];
                std::copy (x.begin() + static_cast<long> (pos), x.begin() + static_cast<long> (pos) + n, reference);
                modal.process (x.data() + pos, out, n);
                design.cascade.process (reference, n);
                for (int i = 0; i < frames; ++i)
                    largestError = std::max (largestError, std::abs (out[i] - reference[c.factor * i]));
                pos += static_cast<std::size_t> (n);
            }
        EXPECT_LT (largestError, 1e-13) << c.hostRate;
    }
}

TEST (DecimatedLowpass, RestGivesExactZerosAndClearingReturnsToRest)
{
    Design design (20000.0 / 176400.0);
    DecimatedLowpass modal;
    modal.design (design.sections, 4);
    const std::vector<double> zeros (128, 0.0), ones (128, 1.0);
    double out[32];

    modal.process (zeros.data(), out, 128);
    for (double v : out)
        ASSERT_EQ (v, 0.0);

    // A held input settles on the cascade's DC gain.
    for (int block = 0; block < 20; ++block)
        modal.process (ones.data(), out, 128);
    const double dc = (std::accumulate (std::begin (design.sections), std::end (design.sections), 1.0,
                                        [] (double g, const BiquadCoefficients& s)
                                        { return g * (s.b0 + s.b1 + s.b2) / (1.0 - s.a1 - s.a2); }));
    EXPECT_NEAR (out[31], dc, 1e-12);

    // Clearing must bring back exact zeros from zero input, with no leftover from the held ones.
    modal.clearState();
    modal.process (zeros.data(), out, 128);
    for (double v : out)
        ASSERT_EQ (v, 0.0);
}

// Shapes the modal form cannot take leave it unready, and the path keeps the cascade.
TEST (DecimatedLowpass, DeclinesWhatItCannotModel)
{
    Design live (20000.0 / 176400.0);
    Design passThrough (0.625); // unity sections: poles at zero
    BiquadCoefficients realPoles[4];
    for (auto& s : realPoles)
        s = { 0.25, 0.0, 0.0, 1.0, 0.9, -0.2 }; // poles 0.4 and 0.5, repeated across sections

    struct Case
    {
        const BiquadCoefficients (*sections)[4];
        int factor;
        bool ready;
    };
    const Case cases[] = {
        { &live.sections, 4, true },       { &live.sections, 2, true },        { &live.sections, 1, false },
        { &live.sections, 3, false },      { &passThrough.sections, 4, false }, { &realPoles, 4, false },
    };
    for (const Case& c : cases)
    {
        DecimatedLowpass modal;
        // Designing a good shape first shows that a later rejected design also clears the earlier
        // readiness.
        modal.design (live.sections, 4);
        modal.design (*c.sections, c.factor);
        EXPECT_EQ (modal.isReady(), c.ready) << c.factor;
    }

    CompressorEngine e;
    start (e, 0, 8000.0);
    // An 8000 Hz host rate leaves the smoothing unready, while 44100 makes it ready on both paths.
    EXPECT_FALSE (e.stereoPath.liveDownSteps.isReady());
    start (e, 0, 44100.0);
    EXPECT_TRUE (e.stereoPath.liveDownSteps.isReady());
    EXPECT_TRUE (e.monoPath.liveDownSteps.isReady());
}

// The whole Live path with the modal smoothing against the same path on the
// section cascade, stereo and mono, at a 4x and a 2x rate.
TEST (DecimatedLowpass, LivePathMatchesTheCascadePath)
{
    for (double fs : { 44100.0, 96000.0 })
    {
        CompressorEngine modal, cascade;
        for (CompressorEngine* e : { &modal, &cascade })
        {
            makeCompressing (*e);
            start (*e, 0, fs);
        }
        const BiquadCoefficients none[4] {};
        // Zeroed coefficients with factor 1 leave these filters unready, so the `cascade` engine
        // keeps the section cascade.
        cascade.stereoPath.liveDownSteps.design (none, 1);
        cascade.monoPath.liveDownSteps.design (none, 1);
        ASSERT_TRUE (modal.stereoPath.liveDownSteps.isReady());

        const auto in = sine (6000, 300.0, fs, 0.9, 0.2);
        const auto a = runStereo (modal, in, { 32, 5, 17 });
        const auto b = runStereo (cascade, in, { 32, 5, 17 });
        double largest = 0.0, reduced = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            largest = std::max (largest, std::abs (a[i] - b[i]));
            reduced = std::max (reduced, std::abs (in[i]) - std::abs (b[i]));
        }
        EXPECT_LT (largest, 1e-12) << fs;
        // Checks that the gain reduction exceeded 0.1, so the 1e-12 agreement is not met by two
        // untouched signals.
        EXPECT_GT (reduced, 0.1) << fs; // the gain really moved

        std::vector<double> left (in.size() / 2);
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = in[2 * i];
        const auto m = runMono (modal, left);
        const auto r = runMono (cascade, left);
        for (std::size_t i = 0; i < m.size(); ++i)
            ASSERT_NEAR (m[i], r[i], 1e-12) << fs << " " << i;
    }
}
