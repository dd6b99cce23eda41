/*
 * Tests the half-band filters for 2x interpolation and decimation, and the pairs that chain two
 * stages for a factor of 4: the designed taps, the response of the 345- and 51-tap prototypes,
 * impulse responses, agreement with a scalar convolution, independence from chunk size, stereo
 * against mono, settling on constant input, round-trip latency, reset and zero-count calls.
 * Parameterised tests run once per kernel set that setInstructionSet accepts on this CPU, and two
 * further tests require the wide sets to reproduce the baseline's sums and the engine digest bit
 * for bit. runChunks is the shared driver that slices input into frames and concatenates each
 * step's output.
 */
#include "dsp/engine/HalfBandFilter.h"
#include "dsp/engine/HalfBandKernels.h"
#include "support/EngineDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace vqx::dsp;
namespace hb = vqx::dsp::halfband;

namespace
{
constexpr double pi = 3.141592653589793;

// Runs every test once per kernel set this CPU offers, and restores the best.
class HalfBand : public ::testing::TestWithParam<hb::InstructionSet>
{
protected:
    // A set this CPU lacks is rejected, and its instance is skipped rather than run on another
    // set.
    void SetUp() override
    {
        if (! hb::setInstructionSet (GetParam()))
            GTEST_SKIP() << "kernel set not supported here";
    }
    // Restoring the best set keeps a forced choice from leaking into later tests.
    void TearDown() override { hb::setInstructionSet (hb::getBestInstructionSet()); }
};

INSTANTIATE_TEST_SUITE_P (Kernels, HalfBand, ::testing::Values (hb::InstructionSet::baseline, hb::InstructionSet::avx2, hb::InstructionSet::avx512),
                          [] (const auto& p) {
                              return p.param == hb::InstructionSet::avx512 ? "Avx512" : (p.param == hb::InstructionSet::avx2 ? "Avx2" : "Baseline");
                          });

std::vector<double> noise (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> v (n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

// Feeds `input` (frames of w doubles) in the given chunk sizes, repeating the
// pattern; `factor` output frames per input frame (or 1 / factor when decimating).
template <typename Step>
std::vector<double> runChunks (const std::vector<double>& input, int w, int inPerOut, int outPerIn,
                               std::vector<int> chunks, Step step)
{
    std::vector<double> out;
    size_t frame = 0;
    const size_t frames = input.size() / static_cast<size_t> (w);
    // The step writes into this fixed buffer, so count * outPerIn frames must fit in 128; chunk 32
    // through a 4x pair fills it exactly.
    std::vector<double> buffer (static_cast<size_t> (128 * w));
    for (size_t c = 0; frame < frames; ++c)
    {
        // Counts the whole steps left: decimating by 2 (inPerOut 2) with 7 frames remaining gives
        // 3, so an odd trailing frame is dropped; 0 ends the loop.
        const auto left = static_cast<unsigned> ((frames - frame) / static_cast<size_t> (inPerOut));
        if (left == 0)
            break;
        const auto count = std::min (left, static_cast<unsigned> (chunks[c % chunks.size()]));
        const size_t inFrames = static_cast<size_t> (count * static_cast<unsigned> (inPerOut));
        step (input.data() + frame * static_cast<size_t> (w), buffer.data(), count);
        // Appends count * outPerIn frames of w values each.
        out.insert (out.end(), buffer.begin(), buffer.begin() + static_cast<long> (count * static_cast<unsigned> (outPerIn * w)));
        frame += inFrames;
    }
    return out;
}

// The full prototype as the 2x interpolator (gain 2) reveals it, divided by 2.
std::vector<double> prototypeOf (unsigned taps)
{
    // Halving the output undoes the gain 2 given to the interpolator, leaving the prototype's own
    // taps.
    HalfBandFilter f;
    f.init (taps, 2.0, 1);
    std::vector<double> in (taps, 0.0);
    in[0] = 1.0;
    auto out = runChunks (in, 1, 1, 2, { 32 }, [&] (const double* i, double* o, unsigned n) { f.interpolateMono (i, o, n); });
    // Keeps the first taps + 1 output samples as the prototype.
    out.resize (taps + 1);
    for (auto& v : out)
        v *= 0.5;
    return out;
}

double responseDb (const std::vector<double>& h, double f)
{
    // Evaluates the frequency response of h at f in cycles per sample, where 0.5 is the Nyquist
    // frequency, as a sum of h[i] * exp(-2 pi i f i), and returns its magnitude in dB.
    std::complex<double> sum;
    for (size_t i = 0; i < h.size(); ++i)
        sum += h[i] * std::polar (1.0, -2.0 * pi * f * static_cast<double> (i));
    return 20.0 * std::log10 (std::abs (sum));
}

TEST (HalfBandDesign, CentreAndPhaseTapsGiveUnityGain)
{
    for (unsigned taps : { 345u, 51u })
    {
        HalfBandFilter f;
        f.init (taps, 1.0, 2);
        // The expected counts are 172 phase taps and a window of 173 for 345 taps, and 26 of each
        // for 51.
        const int n = f.getPhaseTapCount();
        EXPECT_EQ (n, taps == 345 ? 172 : 26);
        EXPECT_EQ (f.getWindowLength(), taps == 345 ? 173 : 26);
        EXPECT_NEAR (f.getCentreTap(), 0.5, 1e-9);
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
        {
            sum += f.getPhaseTaps()[k];
            // The phase taps are symmetric: tap k equals tap n - 1 - k to within 1e-16.
            EXPECT_NEAR (f.getPhaseTaps()[k], f.getPhaseTaps()[n - 1 - k], 1e-16) << k;
        }
        EXPECT_NEAR (sum, 0.5, 1e-9);
        // Taps past n up to the next multiple of 8 must be zero: (26 + 7) & ~7 is 32, so taps 26
        // to 31; for 172 it is 176.
        for (int k = n; k < ((n + 7) & ~7); ++k)
            EXPECT_EQ (f.getPhaseTaps()[k], 0.0);
    }
    HalfBandDecimator d;
    d.init (345, 2);
    EXPECT_EQ (d.getEvenDelayLength(), 85);
    d.init (51, 1);
    EXPECT_EQ (d.getEvenDelayLength(), 12);
}

TEST (HalfBandDesign, FrequencyResponseOfBothPrototypes)
{
    const auto long_ = prototypeOf (345);
    // Flat to 1e-8 dB up to 0.22, -6.02 dB (half amplitude) at the band centre 0.25, and at least
    // 199.99 dB down from 0.28 to Nyquist.
    for (double f = 0.0; f <= 0.22; f += 0.01)
        EXPECT_NEAR (responseDb (long_, f), 0.0, 1e-8) << f;
    EXPECT_NEAR (responseDb (long_, 0.25), -6.02, 0.01);
    for (double f = 0.28; f <= 0.5; f += 0.0025)
        EXPECT_LE (responseDb (long_, f), -199.99) << f;

    const auto short_ = prototypeOf (51);
    // The short prototype has a wider transition: -0.37 dB at 0.2 and only -27.6 dB at 0.3 before
    // reaching about -201 dB at 0.45.
    EXPECT_NEAR (responseDb (short_, 0.2), -0.37, 0.01);
    EXPECT_NEAR (responseDb (short_, 0.25), -6.02, 0.01);
    EXPECT_NEAR (responseDb (short_, 0.3), -27.6, 0.05);
    EXPECT_NEAR (responseDb (short_, 0.45), -201.0, 1.5);
}

TEST_P (HalfBand, InterpolatorImpulseResponse)
{
    struct Case { unsigned taps; int peak; int lastOdd; };
    for (auto c : { Case { 345, 172, 343 }, Case { 51, 26, 51 } })
    {
        HalfBandFilter f;
        f.init (c.taps, 2.0, 2);
        std::vector<double> in (2 * 200, 0.0);
        in[0] = 1.0;  // left only
        in[1] = -1.0; // right inverted
        const auto out = runChunks (in, 2, 1, 2, { 32 }, [&] (const double* i, double* o, unsigned n) { f.interpolateStereo (i, o, n); });
        ASSERT_GE (out.size(), 2u * 400u);
        // The peak output must equal the centre tap exactly, and with gain 2 that tap is 1.
        EXPECT_EQ (out[2 * c.peak], f.getCentreTap());
        EXPECT_NEAR (out[2 * c.peak], 1.0, 1e-9);
        for (int m = 0; m < 400; ++m)
        {
            const double l = out[(size_t) (2 * m)], r = out[(size_t) (2 * m + 1)];
            EXPECT_EQ (r, -l) << m;
            // Apart from the peak, only odd outputs up to lastOdd may be nonzero; every even one
            // must be exactly zero.
            const bool tap = (m & 1) == 1 && m <= c.lastOdd;
            if (m != c.peak && ! tap)
            {
                EXPECT_EQ (l, 0.0) << m;
            }
            if (tap)
            {
                const int t = (m - 1) / 2, n = f.getPhaseTapCount();
                // Odd output m holds phase tap (m - 1) / 2, folded by symmetry: for 345 taps, m =
                // 343 gives t = 171 and min(171, 0) picks tap 0.
                EXPECT_EQ (l, f.getPhaseTaps()[std::min (t, n - 1 - t)]) << m;
                EXPECT_NE (l, 0.0) << m;
            }
            if (m <= 2 * c.peak)
            {
                // The response mirrors about the peak: output m equals output 2 * peak - m.
                EXPECT_EQ (l, out[(size_t) (2 * (2 * c.peak - m))]) << m;
            }
        }
    }
}

// Scalar convolution with the full prototype, for the vector kernels to match.
std::vector<double> referenceInterpolation (const std::vector<double>& x, const std::vector<double>& proto)
{
    // Computes y[m] as the sum over i of 2 * proto[m - 2i] * x[i], the zero-stuffed input
    // convolved with the prototype at gain 2.
    std::vector<double> y (2 * x.size(), 0.0);
    for (size_t m = 0; m < y.size(); ++m)
    {
        double acc = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            const long tap = static_cast<long> (m) - static_cast<long> (2 * i);
            if (tap >= 0 && tap < static_cast<long> (proto.size()))
                acc += 2.0 * proto[(size_t) tap] * x[i];
        }
        y[m] = acc;
    }
    return y;
}

TEST_P (HalfBand, KernelsMatchScalarConvolution)
{
    for (unsigned taps : { 345u, 51u })
    {
        const auto proto = prototypeOf (taps);
        const auto x = noise (300, taps);
        HalfBandFilter f;
        f.init (taps, 2.0, 1);
        // Chunks 32, 7 and 1 cycle, so the kernels see counts that are not multiples of one
        // another.
        const auto out = runChunks (x, 1, 1, 2, { 32, 7, 1 }, [&] (const double* i, double* o, unsigned n) { f.interpolateMono (i, o, n); });
        const auto ref = referenceInterpolation (x, proto);
        ASSERT_EQ (out.size(), ref.size());
        for (size_t m = 0; m < out.size(); ++m)
            EXPECT_NEAR (out[m], ref[m], 1e-13) << taps << " " << m;
    }
}

TEST_P (HalfBand, SameOutputWhateverTheChunking)
{
    for (int w : { 1, 2 })
        for (unsigned taps : { 345u, 51u })
        {
            // 4 * 1100 frames give the 4-to-1 decimating pair 1100 steps; the seed varies with
            // taps and width.
            const auto x = noise (static_cast<size_t> (w) * 4 * 1100, taps + static_cast<unsigned> (w));
            const std::vector<std::vector<int>> patterns { { 32 }, { 16, 1 }, { 1 }, { 17, 0, 31, 3, 32, 9 } };

            std::vector<std::vector<double>> up, down, longDown;
            for (const auto& p : patterns)
            {
                HalfBandFilter f;
                f.init (taps, 2.0, w);
                up.push_back (runChunks (x, w, 1, 2, p, [&] (const double* i, double* o, unsigned n) { f.interpolateStereo (i, o, n); }));
                HalfBandDecimator d;
                d.init (taps, w);
                down.push_back (runChunks (x, w, 2, 1, p, [&] (const double* i, double* o, unsigned n) { HalfBandFilter::decimateStereo (d, i, o, n); }));
                HalfBandDecimatorPair pair;
                pair.init (345, 51, w);
                longDown.push_back (runChunks (x, w, 4, 1, p, [&] (const double* i, double* o, unsigned n) { HalfBandFilter::decimateMonoLong (pair, i, o, n); }));
            }
            for (size_t i = 1; i < patterns.size(); ++i)
            {
                // Each pattern's output is compared, exactly, with pattern 0 over the first half
                // of the shorter of the two.
                const auto common = [&] (const auto& a, const auto& b) { return std::min (a.size(), b.size()) / 2; };
                EXPECT_TRUE (std::equal (up[i].begin(), up[i].begin() + (long) common (up[0], up[i]), up[0].begin())) << w << " " << taps << " " << i;
                EXPECT_TRUE (std::equal (down[i].begin(), down[i].begin() + (long) common (down[0], down[i]), down[0].begin())) << w << " " << taps << " " << i;
                EXPECT_TRUE (std::equal (longDown[i].begin(), longDown[i].begin() + (long) common (longDown[0], longDown[i]), longDown[0].begin())) << w << " " << i;
            }
        }
}

TEST_P (HalfBand, StereoChannelsMatchMonoBitForBit)
{
    const auto l = noise (640, 1), r = noise (640, 2);
    std::vector<double> lr;
    for (size_t i = 0; i < l.size(); ++i)
    {
        lr.push_back (l[i]);
        lr.push_back (r[i]);
    }
    HalfBandPair stereoUp, leftUp, rightUp;
    stereoUp.init (345, 51, 2);
    leftUp.init (345, 51, 1);
    rightUp.init (345, 51, 1);
    const auto s = runChunks (lr, 2, 1, 4, { 32, 5 }, [&] (const double* i, double* o, unsigned n) { stereoUp.interpolateStereo (i, o, n); });
    const auto ml = runChunks (l, 1, 1, 4, { 32, 5 }, [&] (const double* i, double* o, unsigned n) { leftUp.interpolateMono (i, o, n); });
    const auto mr = runChunks (r, 1, 1, 4, { 32, 5 }, [&] (const double* i, double* o, unsigned n) { rightUp.interpolateMono (i, o, n); });
    // Each stereo channel must equal the mono run of that channel exactly, so the stereo kernels
    // may not sum in a different order.
    ASSERT_EQ (s.size(), 2 * ml.size());
    for (size_t i = 0; i < ml.size(); ++i)
    {
        ASSERT_EQ (s[2 * i], ml[i]) << i;
        ASSERT_EQ (s[2 * i + 1], mr[i]) << i;
    }
}

TEST_P (HalfBand, ConstantInputSettlesToOne)
{
    for (unsigned taps : { 345u, 51u })
    {
        const std::vector<double> ones (2 * 4 * 600, 1.0);
        HalfBandFilter f;
        f.init (taps, 2.0, 2);
        const auto up = runChunks (ones, 2, 1, 2, { 32 }, [&] (const double* i, double* o, unsigned n) { f.interpolateStereo (i, o, n); });
        HalfBandDecimator d;
        d.init (taps, 2);
        const auto down = runChunks (ones, 2, 2, 1, { 32 }, [&] (const double* i, double* o, unsigned n) { HalfBandFilter::decimateStereo (d, i, o, n); });
        // Only the second half is checked, by which point the transient from the zero-filled start
        // has passed.
        for (size_t i = up.size() / 2; i < up.size(); ++i)
            EXPECT_NEAR (up[i], 1.0, 1e-9);
        for (size_t i = down.size() / 2; i < down.size(); ++i)
            EXPECT_NEAR (down[i], 1.0, 1e-9);
    }
}

size_t peakIndex (const std::vector<double>& v, int w)
{
    // Returns the frame of the largest magnitude in the first channel; ties keep the earlier
    // frame.
    size_t best = 0;
    for (size_t i = 0; i < v.size(); i += static_cast<size_t> (w))
        if (std::abs (v[i]) > std::abs (v[best]))
            best = i;
    return best / static_cast<size_t> (w);
}

TEST_P (HalfBand, ChainImpulsePeaksAtTheLatency)
{
    for (int w : { 1, 2 })
    {
        std::vector<double> impulse (static_cast<size_t> (w) * 320, 0.0);
        impulse.at (0) = 1.0;
        for (unsigned taps : { 345u, 51u })
        {
            HalfBandFilter up;
            up.init (taps, 2.0, w);
            HalfBandDecimator down;
            down.init (taps, w);
            // Interpolates n frames to 2n in mid and decimates them back to n, so one output frame
            // comes out per input frame.
            const auto out = runChunks (impulse, w, 1, 1, { 32, 3 }, [&] (const double* i, double* o, unsigned n) {
                double mid[2 * 64];
                up.interpolateStereo (i, mid, n);
                HalfBandFilter::decimateMono (down, mid, o, n);
            });
            // The expected round-trip peak is frame 171 for 345 taps and 25 for 51.
            EXPECT_EQ (peakIndex (out, w), taps == 345 ? 171u : 25u) << w;
        }
        HalfBandPair up;
        up.init (345, 51, w);
        HalfBandDecimatorPair down;
        down.init (345, 51, w);
        const auto out = runChunks (impulse, w, 1, 1, { 32, 17 }, [&] (const double* i, double* o, unsigned n) {
            double mid[2 * 128];
            up.interpolateMono (i, mid, n);
            HalfBandFilter::decimateStereoLong (down, mid, o, n);
        });
        EXPECT_EQ (peakIndex (out, w), 184u) << w;
    }
}

TEST_P (HalfBand, ResetForgetsThePast)
{
    HalfBandPair up;
    up.init (345, 51, 2);
    HalfBandDecimatorPair down;
    down.init (345, 51, 2);
    const auto x = noise (2 * 256, 5);
    const auto step = [&] (const double* i, double* o, unsigned n) {
        double mid[2 * 128];
        up.interpolateStereo (i, mid, n);
        HalfBandFilter::decimateStereoLong (down, mid, o, n);
    };
    // A fresh run is recorded, unrelated noise then fills the state, and after reset both stages
    // must reproduce the fresh run exactly.
    const auto fresh = runChunks (x, 2, 1, 1, { 32 }, step);
    runChunks (noise (2 * 100, 9), 2, 1, 1, { 13 }, step);
    up.reset();
    down.reset();
    EXPECT_EQ (runChunks (x, 2, 1, 1, { 32 }, step), fresh);
}

TEST_P (HalfBand, ZeroCountChangesNothing)
{
    HalfBandFilter f;
    f.init (51, 2.0, 1);
    double in = 1.0, out[2] = { 7.0, 7.0 };
    f.interpolateMono (&in, out, 0);
    EXPECT_EQ (out[0], 7.0);
    // A zero count must write nothing and leave the write position at the window length.
    EXPECT_EQ (f.getWritePosition(), f.getWindowLength());
}
// The kernel sets this CPU offers besides the baseline, with their names.
std::vector<std::pair<hb::InstructionSet, const char*>> offeredWideSets()
{
    std::vector<std::pair<hb::InstructionSet, const char*>> sets;
    if (hb::hasAvx2Kernels())
        sets.push_back ({ hb::InstructionSet::avx2, "AVX2" });
    if (hb::hasAvx512Kernels())
        sets.push_back ({ hb::InstructionSet::avx512, "AVX-512" });
    return sets;
}

// Sum by sum: the real taps of both prototypes, mono and stereo, every count up
// to a block, on the engine digest's two signal levels.
TEST (HalfBandKernelSets, EverySetComputesTheBaselinesSumsBitForBit)
{
    const auto sets = offeredWideSets();
    if (sets.empty())
        GTEST_SKIP() << "this CPU offers the baseline kernels alone";

    for (unsigned taps : { 345u, 51u })
    {
        HalfBandFilter f;
        f.init (taps, 2.0, 1);
        const int n = f.getPhaseTapCount();
        for (int w : { 1, 2 })
            for (double level : { 0.05, 0.9 })
            {
                constexpr int maxCount = static_cast<int> (HalfBandFilter::maxBlock);
                // The input covers maxCount outputs plus sumOverrun plus n taps per channel, so a
                // kernel reading past count stays inside x.
                auto x = noise (static_cast<size_t> ((maxCount + hb::sumOverrun + n) * w), taps + static_cast<unsigned> (w));
                for (auto& v : x)
                    v *= level;
                const auto sumsOf = [&] (const hb::Kernels& k, int count) {
                    // Sums are sized with sumOverrun extra for the kernel to write into, then cut
                    // to count * w so only real outputs are compared.
                    std::vector<double> sums (static_cast<size_t> ((count + hb::sumOverrun) * w));
                    (w == 2 ? k.stereo : k.mono) (x.data(), f.getPhaseTaps(), n / 2, n, count, sums.data());
                    sums.resize (static_cast<size_t> (count * w));
                    return sums;
                };
                // Every count from 1 to a full block is checked on its own; ASSERT_EQ stops at the
                // first differing sum.
                for (int count = 1; count <= maxCount; ++count)
                {
                    const auto baseline = sumsOf (hb::baselineKernels(), count);
                    for (const auto& [set, name] : sets)
                    {
                        const auto wide = sumsOf (set == hb::InstructionSet::avx2 ? hb::avx2Kernels() : hb::avx512Kernels(), count);
                        for (size_t i = 0; i < baseline.size(); ++i)
                            ASSERT_EQ (wide[i], baseline[i]) << name << ", " << taps << " taps, " << w << " channels, level " << level
                                                             << ", count " << count << ", sum " << i;
                    }
                }
            }
    }
}

// The whole engine over the digest's scenes, once per kernel set: the half-band
// stages of Eco and Precise must leave every output bit as the baseline leaves it.
TEST (HalfBandKernelSets, EverySetGivesTheBaselinesEngineDigestInEveryScene)
{
    const auto sets = offeredWideSets();
    if (sets.empty())
        GTEST_SKIP() << "this CPU offers the baseline kernels alone";

    struct RestoreBest
    {
        // Restores the best set when the test leaves, even when an ASSERT returns early.
        ~RestoreBest() { hb::setInstructionSet (hb::getBestInstructionSet()); }
    } restore;
    // The baseline digest is taken first; each wide set's digest must match it scene by scene.
    ASSERT_TRUE (hb::setInstructionSet (hb::InstructionSet::baseline));
    const auto baseline = digest::runScenes();
    for (const auto& [set, name] : sets)
    {
        ASSERT_TRUE (hb::setInstructionSet (set));
        const auto wide = digest::runScenes();
        ASSERT_EQ (wide.size(), baseline.size());
        for (size_t i = 0; i < wide.size(); ++i)
            EXPECT_EQ (wide[i].hash, baseline[i].hash) << name << ": " << wide[i].name;
    }
}
} // namespace
