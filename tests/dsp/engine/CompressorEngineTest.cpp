/*
 * Tests CompressorEngine end to end through the helpers start, makeNeutral, makeCompressing,
 * runStereo, runMono, noise and sine. The tests cover oversampling factor and reported latency by
 * quality and host rate, fade lengths, and bit-exact delay through a neutral section. They also
 * cover bypass crossfades, mono, linked stereo and external side-chain modes, numeric safety, and
 * absence of allocation while every field changes. Gain reduction readout, dual release across
 * rate changes, saturation, delta output and independence from chunk sizes are checked as well.
 * Stereo buffers are interleaved, so frame i of the left channel sits at 2 * i, and a latency of L
 * frames shifts stereo indices by 2 * L. Many checks read public fields of stereoPath and monoPath
 * directly.
 */
#include "EngineTestSupport.h"

#include "dsp/engine/LinearFade.h"
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace vqx::dsp;
using namespace vqx::dsp::test;

namespace
{
bool sameBits (double a, double b)
{
    // Compares the bit patterns, which is stricter than ==: +0 and -0 differ, and identical NaNs
    // match.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

struct LatencyCase
{
    int quality;
    double rate;
    int factor;
    int latency;
};

class EngineLatency : public ::testing::TestWithParam<LatencyCase> {};

// Checks each quality and host rate against the table below. The dry delay is as long as the
// latency, except at quality 0, which reports no latency and has no dry delay.
TEST_P (EngineLatency, FactorAndLatencyByQualityAndRate)
{
    const auto c = GetParam();
    CompressorEngine e;
    start (e, c.quality, c.rate);
    EXPECT_EQ (e.stereoPath.osFactor, c.factor);
    EXPECT_EQ (e.getLatencySamples(), c.latency);
    EXPECT_EQ (e.stereoPath.dryDelay.getLength(), c.quality == 0 ? 0u : static_cast<unsigned> (c.latency));

    // The latency follows the active path.
    e.monoPath.quality = 0;
    e.prepare (c.rate);
    EXPECT_EQ (e.getLatencySamples(), c.latency);
    // stereoMode 0 makes the mono path active, and forcedMono does the same; with that path now at
    // quality 0 both report 0.
    e.stereoMode = 0;
    EXPECT_EQ (e.getLatencySamples(), 0);
    e.stereoMode = 1;
    e.forcedMono = true;
    EXPECT_EQ (e.getLatencySamples(), 0);
}

// Quality 2 uses factor 4 below 50 kHz (latency 184), factor 2 up to 96 kHz (25) and factor 1 from
// 100 kHz (0). Quality 1 uses factor 2 with latency 171 below 50 kHz and no oversampling above.
// Quality 0 picks factors like quality 2 but always reports 0.
INSTANTIATE_TEST_SUITE_P (
    Table, EngineLatency,
    ::testing::Values (LatencyCase { 2, 44100, 4, 184 }, LatencyCase { 2, 48000, 4, 184 }, LatencyCase { 2, 50000, 2, 25 },
                       LatencyCase { 2, 88200, 2, 25 }, LatencyCase { 2, 96000, 2, 25 }, LatencyCase { 2, 100000, 1, 0 },
                       LatencyCase { 2, 192000, 1, 0 }, LatencyCase { 1, 44100, 2, 171 }, LatencyCase { 1, 48000, 2, 171 },
                       LatencyCase { 1, 50000, 1, 0 }, LatencyCase { 1, 96000, 1, 0 }, LatencyCase { 1, 176400, 1, 0 },
                       LatencyCase { 0, 44100, 4, 0 }, LatencyCase { 0, 48000, 4, 0 }, LatencyCase { 0, 50000, 2, 0 },
                       LatencyCase { 0, 96000, 2, 0 }, LatencyCase { 0, 100000, 1, 0 }, LatencyCase { 0, 192000, 1, 0 }));

TEST (Engine, ConstructionPreparesPreciseAt44100)
{
    CompressorEngine e;
    EXPECT_EQ (e.stereoPath.osFactor, 4);
    EXPECT_EQ (e.monoPath.osFactor, 4);
    EXPECT_EQ (e.getLatencySamples(), 184);
    // A fresh engine is already prepared at 44100 Hz and starts bypassed with fadePos 0. 1588
    // frames are 0.036 s at that rate.
    EXPECT_EQ (e.stereoPath.fadeLength, 1588);
    EXPECT_TRUE (e.stereoPath.bypassed);
    EXPECT_EQ (e.stereoPath.fadePos, 0u);
}

TEST (Engine, PrepareIgnoresRatesThatAreNotPositiveAndFinite)
{
    CompressorEngine e;
    start (e, 1, 48000);
    // Zero, negative, NaN and infinite rates are all ignored, leaving the 48 kHz preparation with
    // its latency of 171 and its 1728-frame fade (0.036 s) in place.
    for (double bad : { 0.0, -44100.0, std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        e.prepare (bad);
        EXPECT_EQ (e.stereoPath.sampleRate, 48000.0);
        EXPECT_EQ (e.getLatencySamples(), 171);
        EXPECT_EQ (e.stereoPath.fadeLength, 1728);
    }
    // A tiny rate still gives fades of at least one frame.
    e.prepare (1.0);
    EXPECT_EQ (e.stereoPath.fadeLength, 1);
    EXPECT_GE (e.stereoPath.section.saturationFadeLength, 1);
    const auto out = runStereo (e, noise (2 * 64, 3));
    for (double v : out)
        EXPECT_TRUE (std::isfinite (v));
}

TEST (Engine, FadeLengthsByQualityAndRate)
{
    struct Case { int quality; double rate; int fade; int saturationFade; };
    // The saturation fade is 0.036 s at the section rate. For example, quality 2 at 44100 Hz runs
    // at 176400 Hz, which gives 6350 frames, and quality 1 runs at 88200 Hz, which gives 3175.
    for (auto c : { Case { 2, 44100, 1588, 6350 }, Case { 1, 44100, 1588, 3175 }, Case { 0, 44100, 1588, 1588 },
                    Case { 2, 48000, 1728, 6912 }, Case { 2, 96000, 3456, 6912 }, Case { 0, 96000, 3456, 3456 } })
    {
        CompressorEngine e;
        start (e, c.quality, c.rate);
        EXPECT_EQ (e.stereoPath.fadeLength, c.fade) << c.quality << " " << c.rate;
        EXPECT_EQ (e.stereoPath.section.saturationFadeLength, c.saturationFade) << c.quality << " " << c.rate;
        EXPECT_EQ (e.monoPath.section.saturationFadeLength, c.saturationFade);
        // The bias coefficient equals 2 pi * 5 divided by the section rate recovered from the
        // saturation fade as fade / 0.036.
        EXPECT_NEAR (e.stereoPath.section.biasCoefficient, 2.0 * 3.141592653589793 * 5.0 / (c.saturationFade / 0.036), 1e-6);
    }
}

// An untouched signal comes out delayed by exactly the reported latency.
class EngineBitExact : public ::testing::TestWithParam<std::tuple<int, double>> {};

TEST_P (EngineBitExact, NeutralSectionDelaysInputByLatency)
{
    const auto [quality, rate] = GetParam();
    CompressorEngine e;
    makeNeutral (e);
    start (e, quality, rate);
    const int latency = e.getLatencySamples();
    const auto in = noise (2 * 1500, 11);

    // One even chunking and one ragged chunking, so that a block edge cannot disturb the delay.
    for (std::vector<int> chunks : { std::vector<int> { 32 }, std::vector<int> { 17, 1, 32, 5 } })
    {
        e.reset();
        const auto out = runStereo (e, in, chunks);
        for (size_t i = 0; i < out.size(); ++i)
        {
            // A negative source index falls inside the initial latency, where the output must be
            // exact zeros.
            const long src = static_cast<long> (i) - 2L * latency;
            ASSERT_TRUE (sameBits (out[i], src >= 0 ? in[static_cast<size_t> (src)] : 0.0)) << "sample " << i;
        }

        e.reset();
        std::vector<double> left (in.size() / 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = in[2 * i];
        // The mono path gets the left channel alone and must show the same delay in frames.
        const auto mono = runMono (e, left, chunks);
        for (size_t i = 0; i < mono.size(); ++i)
        {
            const long src = static_cast<long> (i) - latency;
            ASSERT_TRUE (sameBits (mono[i], src >= 0 ? left[static_cast<size_t> (src)] : 0.0)) << "mono sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (QualitiesAndRates, EngineBitExact,
                          ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 192000.0)));

// Live quality with a makeup of 0.5 as the processed signal: the crossfade is
// exact arithmetic on the input, frame by frame.
TEST (EngineBypass, CrossfadeRampsAndReversesWithoutJump)
{
    CompressorEngine e;
    makeNeutral (e);
    start (e, 0, 44100);
    auto& path = e.stereoPath;
    path.section.makeup[0] = path.section.makeup[1] = 0.5;
    // At quality 0 and 44100 Hz the latency is 0, so the crossfade can be checked against the
    // input directly.
    const unsigned length = static_cast<unsigned> (path.fadeLength);
    ASSERT_EQ (length, 1588u);

    const std::vector<double> ones (2 * 100, 1.0);
    runStereo (e, ones);
    // After this first block the fade stands at its full length, so the processed signal alone is
    // heard.
    EXPECT_EQ (path.fadePos, length);

    path.bypassParam = true;
    // Each bypassed frame moves fadePos down by one. Frame i weights the processed 0.5 by a =
    // (length - i) / length and the dry 1.0 by 1 - a, so frame 0 is exactly 0.5.
    auto out = runStereo (e, ones);
    for (size_t i = 0; i < 100; ++i)
    {
        const double a = static_cast<double> (length - i) / length;
        EXPECT_EQ (out[2 * i], 1.0 * (1.0 - a) + 0.5 * a) << i;
    }
    EXPECT_EQ (path.fadePos, length - 100);

    // Reversal mid-fade continues from where the ramp stands.
    path.bypassParam = false;
    // Clearing bypass mid-fade turns the ramp from 1488 back upward with no jump; the right
    // channel is checked to show that both channels follow one ramp.
    out = runStereo (e, std::vector<double> (2 * 30, 1.0));
    for (size_t i = 0; i < 30; ++i)
    {
        const double a = static_cast<double> (length - 100 + i) / length;
        EXPECT_EQ (out[2 * i + 1], 1.0 * (1.0 - a) + 0.5 * a) << i;
    }
    EXPECT_EQ (path.fadePos, length - 70);

    // The host's bypass request fades the same way.
    runStereo (e, std::vector<double> (2 * 1600, 1.0), { 32 }, nullptr, true);
    EXPECT_EQ (path.fadePos, 0u);
    out = runStereo (e, ones, { 32 }, nullptr, true);
    EXPECT_EQ (out, ones);
}

TEST (EngineBypass, AfterTheFadeOutputIsTheAlignedInput)
{
    for (int quality : { 2, 1, 0 })
    {
        CompressorEngine e;
        makeCompressing (e);
        start (e, quality, 48000);
        const int latency = e.getLatencySamples();
        const auto in = noise (2 * 6000, 21, 0.9);
        e.stereoPath.bypassParam = true;
        e.stereoPath.section.saturationOff = false;
        // Saturation is turned on as well, so the final comparison also shows that the saturation
        // stage is out of the signal once the fade has finished.
        e.stereoPath.section.drive = 0.0199526231496888;
        const auto out = runStereo (e, in);
        EXPECT_EQ (e.stereoPath.fadePos, 0u);
        // The fade ends after 1728 frames; every later frame is the delayed input.
        for (size_t i = 2 * 1800; i < out.size(); ++i)
            ASSERT_TRUE (sameBits (out[i], in[i - 2 * static_cast<size_t> (latency)])) << quality << " " << i;
        // Before it, the compressor clearly changed the signal.
        double diff = 0.0;
        for (size_t i = 2 * 300; i < 2 * 600; ++i)
            diff = std::max (diff, std::abs (out[i] - in[i - 2 * static_cast<size_t> (latency)]));
        EXPECT_GT (diff, 0.05) << quality;
    }
}

TEST (EngineModes, MonoModeProcessesTheLeftInputOnBothChannels)
{
    CompressorEngine e;
    makeCompressing (e);
    start (e, 2, 44100);
    // stereoMode 0 sends the left input through the mono path and writes the result to both
    // outputs, matching a separate engine run with runMono on the left channel alone.
    e.stereoMode = 0;
    const auto tone = sine (3000, 440, 44100, 0.9, 0.0);
    const auto out = runStereo (e, tone);

    CompressorEngine reference;
    makeCompressing (reference);
    start (reference, 2, 44100);
    std::vector<double> left (3000);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = tone[2 * i];
    const auto mono = runMono (reference, left);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (out[2 * i], mono[i]) << i;
        ASSERT_EQ (out[2 * i + 1], mono[i]) << i;
    }
    EXPECT_EQ (e.stereoPath.fadePos, static_cast<unsigned> (e.stereoPath.fadeLength)); // untouched

    // The right input alone passes nothing.
    const auto rightOnly = runStereo (e, sine (1000, 440, 44100, 0.0, 0.9));
    // The first 500 frames are skipped because they still carry the earlier left signal out of the
    // delay lines.
    for (size_t i = 2 * 500; i < rightOnly.size(); ++i)
        ASSERT_EQ (rightOnly[i], 0.0) << i;
}

TEST (EngineModes, LinkedStereoReducesBothChannelsEqually)
{
    // Eco at 96 kHz runs at the host rate, so out / in is the applied gain.
    CompressorEngine e;
    makeCompressing (e);
    start (e, 1, 96000);
    // Quality 1 at 96 kHz has no oversampling and no latency, so out / in frame by frame is the
    // applied gain. The right channel is much quieter, yet it must get the same gain as the left.
    const auto in = sine (4000, 300, 96000, 0.9, 0.02);
    const auto out = runStereo (e, in);
    bool reduced = false;
    for (size_t i = 2000; i < 4000; ++i)
    {
        // Frames where the right input is near a zero crossing are skipped, so the division does
        // not inflate rounding.
        if (std::abs (in[2 * i + 1]) < 1e-3)
            continue;
        const double gainL = out[2 * i] / in[2 * i], gainR = out[2 * i + 1] / in[2 * i + 1];
        ASSERT_NEAR (gainL, gainR, 1e-12) << i;
        reduced = reduced || gainL < 0.8;
    }
    EXPECT_TRUE (reduced);
    EXPECT_LT (e.getGainReductionDb(), -1.0);
}

TEST (EngineModes, SilentExternalSideChainGivesNoReduction)
{
    for (int quality : { 0, 1, 2 })
    {
        CompressorEngine e;
        makeCompressing (e);
        start (e, quality, 44100);
        // The detector listens only to the side-chain buffer passed to runStereo, so silence there
        // leaves the input untouched apart from the delay.
        e.externalSideChain = true;
        const auto in = noise (2 * 3000, 5, 0.9);
        const std::vector<double> silent (in.size(), 0.0);
        const auto out = runStereo (e, in, { 32 }, &silent);
        const size_t latency = static_cast<size_t> (e.getLatencySamples());
        for (size_t i = 2 * latency; i < out.size(); ++i)
            ASSERT_NEAR (out[i], in[i - 2 * latency], 1e-12) << quality << " " << i;
        EXPECT_NEAR (e.getGainReductionDb(), 0.0, 1e-9) << quality;

        // The same loud signal on the side chain does reduce.
        const auto loud = runStereo (e, in, { 32 }, &in);
        EXPECT_LT (e.getGainReductionDb(), -1.0) << quality;
        (void) loud;
    }
}

TEST (EngineSafety, NoNanInfOrSubnormalOutput)
{
    const size_t frames = 44100;
    std::vector<std::pair<const char*, std::vector<double>>> signals;
    signals.emplace_back ("noise", noise (2 * frames, 8, 1.0));
    auto loudThenSilent = noise (2 * frames, 9, 1.0);
    std::fill (loudThenSilent.begin() + 2 * 4000, loudThenSilent.end(), 0.0);
    signals.emplace_back ("silence after loud", loudThenSilent);
    signals.emplace_back ("dc", std::vector<double> (2 * frames, 0.7));
    std::vector<double> square (2 * frames);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = ((i / 2) / 50) % 2 == 0 ? 1.0 : -1.0;
    signals.emplace_back ("square", square);
    // Amplitude 100 is 40 dB above full scale.
    signals.emplace_back ("+40 dBFS", noise (2 * frames, 10, 100.0));

    // 3 qualities, 2 rates, 5 signals and saturation off or on make 60 runs. Each output must be
    // finite and either exactly zero or at least DBL_MIN, so no subnormals.
    for (int quality : { 0, 1, 2 })
        for (double rate : { 44100.0, 96000.0 })
            for (const auto& [name, in] : signals)
                for (bool saturation : { false, true })
                {
                    CompressorEngine e;
                    makeCompressing (e);
                    for (auto* s : { static_cast<CompressorSection<2>*> (&e.stereoPath.section) })
                    {
                        s->saturationOff = ! saturation;
                        s->drive = saturation ? 0.0199526231496888 : 1.0;
                    }
                    start (e, quality, rate);
                    const auto out = runStereo (e, in);
                    for (size_t i = 0; i < out.size(); ++i)
                    {
                        const double v = out[i];
                        ASSERT_TRUE (std::isfinite (v) && (v == 0.0 || std::abs (v) >= DBL_MIN))
                            << name << " quality " << quality << " rate " << rate << " saturation " << saturation << " at " << i << ": " << v;
                    }
                }
}

TEST (EngineSafety, NoAllocationWhileChangingEveryField)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";

    CompressorEngine e;
    makeCompressing (e);
    start (e, 2, 44100);
    // First calls of the filter set-up may grow section lists; that belongs to construction time.
    forEachCompressor (e, [] (TesmarCompressor& c) {
        c.setSideChainFilter (1, 1, 120.0 / 176400.0);
        c.setSideChainFilter (0, 0, 120.0 / 176400.0);
    });

    const auto in = noise (2 * 32, 4, 0.9);
    StereoBlock io, sc;
    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        int step = 0;
        // Every rate and quality is prepared and reset inside the audio-thread scope, so
        // preparation is counted too.
        for (double rate : { 44100.0, 96000.0, 192000.0, 48000.0, 88200.0, 22050.0 })
            for (int quality : { 0, 1, 2 })
            {
                e.stereoPath.quality = e.monoPath.quality = quality;
                e.prepare (rate);
                e.reset();
                for (int chunk = 0; chunk < 40; ++chunk, ++step)
                {
                    auto& s = e.stereoPath.section;
                    // Different moduli per field make the combinations of saturation, delta, dry
                    // mix, makeup, output gain, bypass, side-chain source and mode shift from step
                    // to step.
                    s.saturationOff = (step % 7) < 3;
                    s.drive = 0.0199526231496888;
                    s.delta = step % 11 == 0;
                    s.dryMix = (step % 5) * 0.2;
                    s.makeup[0] = s.makeup[1] = 1.0 + (step % 3);
                    e.stereoPath.outputGain = 0.5 + (step % 2);
                    e.stereoPath.bypassParam = e.stereoPath.bypassed = step % 13 == 0;
                    e.externalSideChain = step % 4 == 0;
                    e.stereoMode = step % 9 == 0 ? 0 : 1;
                    // Every 17th step switches between the feedback and plain compressor pairs.
                    // The incoming pair copies the running state first so it carries on, and dual
                    // release is then toggled on both.
                    if (step % 17 == 0)
                    {
                        TesmarCompressor* next[2] = { &s.feedbackL, &s.feedbackR };
                        if (s.activeCompressors[0] == &s.feedbackL)
                        {
                            next[0] = &s.compressorL;
                            next[1] = &s.compressorR;
                        }
                        next[0]->copyStateFrom (*s.activeCompressors[0]);
                        next[1]->copyStateFrom (*s.activeCompressors[1]);
                        s.activeCompressors[0] = next[0];
                        s.activeCompressors[1] = next[1];
                        s.setDualRelease (step % 2 == 0, 0.28, 9.7, 2.1);
                    }
                    std::copy (in.begin(), in.end(), io.frames);
                    std::copy (in.begin(), in.end(), sc.frames);
                    // Block sizes cycle through 1 to 32 frames.
                    io.count = sc.count = 1 + step % 32;
                    e.processStereoBlock (io, sc, step % 19 == 0);

                    MonoBlock m;
                    m.count = io.count;
                    std::copy (in.begin(), in.begin() + m.count, m.samples);
                    e.forcedMono = step % 23 == 0;
                    // The mono path runs as well, with forcedMono now and then selecting it for
                    // the readouts.
                    e.monoPath.processBlock (m, m, false, false);
                    (void) e.getGainReductionDb();
                    (void) e.getLatencySamples();
                }
            }
    }
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
}
} // namespace

namespace
{
TEST (EngineReadout, GainReductionFloorsAtMinus200Db)
{
    CompressorEngine e;
    auto& meter = e.stereoPath.section.compressorL.gainMeter; // inverted: value is the reduction
    ASSERT_TRUE (meter.invert);
    struct Case { double reduction; double db; };
    for (auto c : { Case { 0.0, 0.0 }, Case { 0.9, -20.0 }, Case { 1.0 - 1e-11, -200.0 }, Case { 1.0, -200.0 }, Case { 2.0, -200.0 } })
    {
        // The inverted meter's release state holds the reduction, and the readout is 20 * log10(1
        // - reduction): 0.9 gives -20 dB, while reductions of 1 - 1e-11 (-220 dB) or more floor at
        // -200 dB.
        meter.release.y1 = c.reduction;
        EXPECT_NEAR (e.getGainReductionDb(), c.db, 1e-9) << c.reduction;
    }
    meter.release.y1 = 1.0;
    EXPECT_EQ (e.getGainReductionDb(), -200.0);

    // The mono path's first compressor answers while the mono path is active.
    e.stereoMode = 0;
    EXPECT_EQ (e.getGainReductionDb(), 0.0);
    e.monoPath.section.compressorL.gainMeter.release.y1 = 0.5;
    EXPECT_NEAR (e.getGainReductionDb(), -6.0206, 1e-4);
}

TEST (EngineRates, DualReleaseFollowsTheSampleRate)
{
    CompressorEngine e;
    start (e, 2, 44100);
    auto& section = e.stereoPath.section;
    section.setDualRelease (true, 0.28, 9.7, 2.1);
    // Preparing at 96 kHz with quality 2 sets the compressors to 192 kHz, and the slow-stage
    // coefficients must match a fresh design at that rate.
    e.prepare (96000);
    e.reset();

    TesmarCompressor fresh;
    fresh.setSampleRate (2 * 96000.0);
    fresh.setDualRelease (true, 0.28, 9.7, 2.1);
    for (const TesmarCompressor* c : section.activeCompressors)
    {
        EXPECT_TRUE (c->dualRelease);
        EXPECT_EQ (c->gainSmoother.slowAttackCoefficient, fresh.gainSmoother.slowAttackCoefficient);
        EXPECT_EQ (c->gainSmoother.slowReleaseCoefficient, fresh.gainSmoother.slowReleaseCoefficient);
        EXPECT_EQ (c->sampleRate, 192000.0);
    }

    // Switched off, it stays off at a new rate.
    section.setDualRelease (false, 0.28, 9.7, 2.1);
    // Dual release stays off across a new preparation.
    e.prepare (44100);
    EXPECT_FALSE (section.activeCompressors[0]->dualRelease);
}
} // namespace

namespace
{
TEST (EngineModes, DeltaIgnoresOutputGainOnBothPaths)
{
    for (bool mono : { false, true })
    {
        CompressorEngine e;
        makeCompressing (e);
        // The makeup of 3 and the output gain of 2 must both leave the delta untouched: the output
        // equals a plain engine's result minus the input.
        start (e, 1, 96000); // host-rate processing: delta is exactly processed - input
        e.stereoMode = mono ? 0 : 1;
        e.stereoPath.section.delta = e.monoPath.section.delta = true;
        e.stereoPath.outputGain = e.monoPath.outputGain = 2.0;
        e.stereoPath.section.makeup[0] = e.stereoPath.section.makeup[1] = 3.0;
        e.monoPath.section.makeup[0] = 3.0;
        const auto in = sine (3000, 200, 96000, 0.9, 0.9);
        const auto out = runStereo (e, in);

        CompressorEngine plain;
        makeCompressing (plain);
        start (plain, 1, 96000);
        plain.stereoMode = e.stereoMode;
        const auto processed = runStereo (plain, in);
        double largest = 0.0;
        for (size_t i = 0; i < out.size(); ++i)
        {
            // processed (makeup 1, output gain 1) minus input
            ASSERT_NEAR (out[i], processed[i] - in[i], 1e-12) << mono << " " << i;
            largest = std::max (largest, std::abs (out[i]));
        }
        // The difference must be clearly non-zero, so a delta that is always zero cannot pass.
        EXPECT_GT (largest, 0.1);
    }
}

TEST (EngineModes, LiveDetectsAtRaisedRateAndAppliesAtHostRate)
{
    CompressorEngine e;
    start (e, 0, 44100);
    // Live at 44100 Hz runs the compressors at 176400 Hz, while the saturation fade stays at the
    // host rate (1588 frames). Four-section filters are used for the rate changes.
    EXPECT_EQ (e.stereoPath.section.compressorL.sampleRate, 176400.0);
    EXPECT_EQ (e.monoPath.section.feedbackR.sampleRate, 176400.0);
    EXPECT_EQ (e.stereoPath.section.saturationFadeLength, 1588);
    EXPECT_EQ (e.stereoPath.liveUpFilter.count, 4);
    EXPECT_EQ (e.monoPath.liveDownFilter.count, 4);

    // Precise at 48 kHz runs everything at the raised rate.
    start (e, 2, 48000);
    EXPECT_EQ (e.stereoPath.section.compressorR.sampleRate, 192000.0);
    EXPECT_EQ (e.stereoPath.section.saturationFadeLength, 6912);
}

TEST (EngineBypass, MonoBusBypassPassesTheDelayedInput)
{
    for (int quality : { 0, 2 })
    {
        CompressorEngine e;
        makeCompressing (e);
        // Bypass is set before prepare and reset, so the mono path starts fully bypassed;
        // forcedMono routes the mono buffer through it.
        e.monoPath.bypassParam = true;
        e.monoPath.quality = quality;
        e.prepare (44100);
        e.reset();
        e.forcedMono = true;
        const auto in = noise (3000, 31, 0.9);
        const auto out = runMono (e, in);
        const size_t latency = static_cast<size_t> (e.getLatencySamples());
        // Live reports no latency and Precise at 44100 Hz reports 184 frames.
        EXPECT_EQ (latency, quality == 0 ? 0u : 184u);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i], i >= latency ? in[i - latency] : 0.0) << quality << " " << i;
    }
}
} // namespace

namespace
{
// The saturation stage runs at the section rate: the raised rate in Eco and
// Precise, the host rate in Live; it colours the signal in every quality.
TEST (EngineSaturation, RunsInEveryQualityAtItsSectionRate)
{
    for (int quality : { 0, 1, 2 })
        for (double rate : { 44100.0, 96000.0 })
        {
            CompressorEngine on, off;
            for (auto* e : { &on, &off })
            {
                makeNeutral (*e);
                e->stereoPath.section.saturationOff = e == &off;
                e->stereoPath.section.drive = 0.0199526231496888;
                start (*e, quality, rate);
            }
            // Live saturates at the host rate; the other qualities saturate at the oversampled
            // rate, and the fade length follows that rate.
            const int factor = quality == 0 ? 1 : on.stereoPath.osFactor;
            EXPECT_EQ (on.stereoPath.section.saturationFadeLength, fadeFrames (rate * factor)) << quality << " " << rate;

            // Full-scale left and inverted right at 1 kHz, loud enough for saturation to make a
            // difference above 1e-3.
            const auto in = sine (4000, 1000, rate, 0.95, -0.95);
            const auto a = runStereo (on, in);
            const auto b = runStereo (off, in);
            double diff = 0.0;
            for (size_t i = 0; i < a.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (a[i]));
                diff = std::max (diff, std::abs (a[i] - b[i]));
            }
            EXPECT_GT (diff, 1e-3) << quality << " " << rate;
        }
}
} // namespace

namespace
{
// Everything in the path works sample by sample with state carried across
// chunks, so the chunking of the host's block must not change a single bit
// (as long as no chunk starts fully bypassed, which stops the compressors).
TEST (EngineChunks, OutputDoesNotDependOnChunkSizes)
{
    const auto in = noise (2 * 5000, 77, 0.9);
    for (int quality : { 0, 1, 2 })
        for (bool feedback : { false, true })
        {
            std::vector<std::vector<double>> outs;
            // The same input in chunks of 32 and in ragged chunks; the outputs must be identical
            // bit for bit.
            for (const auto& chunks : { std::vector<int> { 32 }, std::vector<int> { 17, 1, 32, 5, 16, 3 } })
            {
                CompressorEngine e;
                makeCompressing (e);
                auto& s = e.stereoPath.section;
                if (feedback)
                {
                    // The second pass per quality routes through the feedback compressors.
                    s.activeCompressors[0] = &s.feedbackL;
                    s.activeCompressors[1] = &s.feedbackR;
                }
                s.saturationOff = false;
                s.drive = 0.0199526231496888;
                s.dryMix = 0.2;
                start (e, quality, 44100);
                auto out = runStereo (e, std::vector<double> (in.begin(), in.begin() + 2 * 2000), chunks);
                // Bypass is turned on for 1000 frames, fewer than the 1588-frame fade, and then
                // off again, so the reversal also has to be chunk-independent.
                e.stereoPath.bypassParam = true; // part of a crossfade on the way
                auto rest = runStereo (e, std::vector<double> (in.begin() + 2 * 2000, in.begin() + 2 * 3000), chunks);
                out.insert (out.end(), rest.begin(), rest.end());
                e.stereoPath.bypassParam = false;
                rest = runStereo (e, std::vector<double> (in.begin() + 2 * 3000, in.end()), chunks);
                out.insert (out.end(), rest.begin(), rest.end());
                outs.push_back (out);
            }
            ASSERT_EQ (outs[0].size(), outs[1].size());
            for (size_t i = 0; i < outs[0].size(); ++i)
                ASSERT_TRUE (sameBits (outs[0][i], outs[1][i])) << quality << " " << feedback << " " << i;
        }
}
} // namespace
