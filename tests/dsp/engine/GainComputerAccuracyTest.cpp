// The shipped gain computers (block loops, the quick feedback solve) against the
// plain evaluation, inside the whole engine: every style, quality and rate, on the
// signals that move a compressor differently. The output stays within 1e-6 of full
// scale and the gain-reduction readout within 0.001 dB; the worst case is printed.
#include "dsp/compressor/PlainGainComputers.h"
#include "dsp/engine/EngineStyle.h"
#include "dsp/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vqx::dsp
{
namespace
{
constexpr double kPi = 3.141592653589793;

// Overrides only processGain with the plain reference evaluation, so everything else about this
// compressor is the inherited one and the two engines differ only in the gain computer.
struct PlainFeedForward : TesmarCompressor
{
    void processGain (const MonoBlock& level, MonoBlock& gain) noexcept override { plain::referenceFeedForward (*this, level, gain); }
};

// Feedback counterpart of PlainFeedForward, used for the styles whose table row selects feedback.
struct PlainFeedback : TesmarCompressorFeedback
{
    void processGain (const MonoBlock& level, MonoBlock& gain) noexcept override { plain::referenceFeedback (*this, level, gain); }
};

enum class Signal
{
    noise,
    sweep,
    steps,
    loudToSilence,
    dc
};

// Names a signal for the failure messages and the printed worst case; a value outside the
// enumerators gives an empty string.
const char* name (Signal s)
{
    switch (s)
    {
        case Signal::noise: return "noise";
        case Signal::sweep: return "sweep";
        case Signal::steps: return "steps";
        case Signal::loudToSilence: return "loud-to-silence";
        case Signal::dc: return "DC";
    }
    return "";
}

// 0.05 s of interleaved stereo at fs.
std::vector<double> make (Signal kind, double fs)
{
    // 0.05 s is 2205 frames at 44.1 kHz and 9600 at 192 kHz; the noise has the fixed seed 7, so
    // both engines and every run see the same input.
    const auto frames = static_cast<size_t> (0.05 * fs);
    std::vector<double> v (2 * frames);
    const auto white = test::noise (2 * frames, 7, 1.0);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i) / fs;
        const double part = static_cast<double> (i) / static_cast<double> (frames);
        double l = 0.0, r = 0.0;
        switch (kind)
        {
            case Signal::noise:
                l = 0.5 * white[2 * i];
                r = 0.3 * white[2 * i + 1];
                break;
            case Signal::sweep:
            {
                // 30 Hz to 15 kHz, exponentially.
                const double k = std::log (500.0) / 0.05;
                // The instantaneous frequency 30 * exp(k t) rises from 30 Hz at t = 0 to 30 * 500
                // = 15 kHz at t = 0.05; the phase is its integral, hence (exp(k t) - 1) / k.
                l = r = 0.7 * std::sin (2.0 * kPi * 30.0 * (std::exp (k * t) - 1.0) / k);
                break;
            }
            case Signal::steps:
            {
                // A 1 kHz tone stepping through quiet, loud, medium and above full scale.
                const double levels[] = { 0.02, 0.8, 0.15, 2.0 };
                // part stays below 1, so part * 4 indexes 0 to 3 and each level lasts a quarter of
                // the signal.
                const double level = levels[static_cast<int> (part * 4.0)];
                l = level * std::sin (2.0 * kPi * 1000.0 * t);
                r = 0.5 * l;
                break;
            }
            case Signal::loudToSilence:
                // Full-scale noise for the first 40 percent, then silence, so the gain has to
                // recover from deep reduction.
                l = part < 0.4 ? white[2 * i] : 0.0;
                r = part < 0.4 ? white[2 * i + 1] : 0.0;
                break;
            case Signal::dc:
                l = 0.6;
                r = 0.4;
                break;
        }
        v[2 * i] = l;
        v[2 * i + 1] = r;
    }
    return v;
}

// The gain reduction the product shows, in dB.
double readoutDb (const CompressorEngine& e)
{
    // Converts the left active compressor's meter gain to dB as 20 * log10; the 1e-10 floor bounds
    // the result at -200 dB so a zero gain gives no minus infinity.
    return std::log (std::max (e.stereoPath.section.activeCompressors[0]->getMeterGain(), 1e-10)) * 20.0 / std::log (10.0);
}

// Runs the block of interleaved input from frame pos through both engines and
// returns their largest output difference.
double runBoth (CompressorEngine& shipped, CompressorEngine& reference, const std::vector<double>& in, size_t pos)
{
    // At most kMaxBlockFrames frames per call; the final block takes what remains.
    const int n = static_cast<int> (std::min<size_t> (kMaxBlockFrames, in.size() / 2 - pos));
    StereoBlock a, b;
    a.count = b.count = n;
    std::copy (in.begin() + static_cast<long> (2 * pos), in.begin() + static_cast<long> (2 * pos + 2 * static_cast<size_t> (n)), a.frames);
    // Both engines get an identical copy and process it in place, with the block as its own side
    // chain.
    std::copy (a.frames, a.frames + 2 * n, b.frames);
    shipped.processStereoBlock (a, a, false);
    reference.processStereoBlock (b, b, false);
    double worst = 0.0;
    for (int i = 0; i < 2 * n; ++i)
        worst = std::max (worst, std::abs (a.frames[i] - b.frames[i]));
    return worst;
}

// output and reductionDb are maxima; where names the case of the largest output difference only.
struct Worst
{
    double output = 0.0, reductionDb = 0.0;
    std::string where;
};

TEST (GainComputerAccuracy, ShippedEvaluationStaysWithinTheRuleOfThePlainOne)
{
    // The settings of the benchmarks, and for the feedback styles also fast, steep
    // ones, where the gain moves most from sample to sample.
    test::StyleSettings fast;
    fast.thresholdDb = -40.0;
    fast.ratio = 10.0;
    fast.attackMs = 0.1;
    fast.releaseMs = 5.0;
    Worst worst;
    // Every style crossed with default or fast settings, three qualities, four rates and five
    // signals.
    for (int style = 0; style < CompressorModeTable::numModes; ++style)
        for (bool fastSettings : { false, true })
            for (int quality : { 0, 1, 2 })
                for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
                    for (Signal kind : { Signal::noise, Signal::sweep, Signal::steps, Signal::loudToSilence, Signal::dc })
                    {
                        const bool feedback = CompressorModeTable::row (style).feedback != 0;
                        // Feed-forward styles run only with the default settings: 3 qualities × 4
                        // rates × 5 signals gives 60 cases for each, and 120 for each feedback
                        // style.
                        if (fastSettings && ! feedback)
                            continue;
                        CompressorEngine shipped, reference;
                        // Both meter speeds: the readout follows the one chosen.
                        test::StyleSettings settings = fastSettings ? fast : test::StyleSettings {};
                        // Odd styles use meter speed 1 and even ones 0, so both speeds are covered
                        // across the table.
                        settings.meterSpeed = style % 2;
                        test::applyStyle (shipped, quality, fs, style, settings);
                        PlainFeedForward ffL, ffR;
                        PlainFeedback fbL, fbR;
                        // The reference gets plain compressors of the same kind the style uses;
                        // applyStyle wires them in as the active pair and prepares them at the
                        // oversampled rate.
                        TesmarCompressor* pair[2] = { feedback ? static_cast<TesmarCompressor*> (&fbL) : &ffL,
                                                      feedback ? static_cast<TesmarCompressor*> (&fbR) : &ffR };
                        test::applyStyle (reference, quality, fs, style, settings, pair);

                        const auto in = make (kind, fs);
                        const size_t frames = in.size() / 2;
                        Worst here;
                        // The readout is compared after every block, not only at the end, so a
                        // drift that recovers later still counts.
                        for (size_t pos = 0; pos < frames; pos += kMaxBlockFrames)
                        {
                            here.output = std::max (here.output, runBoth (shipped, reference, in, pos));
                            here.reductionDb = std::max (here.reductionDb, std::abs (readoutDb (shipped) - readoutDb (reference)));
                        }
                        const std::string where = "style " + std::to_string (style) + (fastSettings ? " fast" : "") + ", quality " + std::to_string (quality) + ", "
                                                  + std::to_string (static_cast<int> (fs)) + " Hz, " + name (kind);
                        EXPECT_LE (here.output, 1e-6) << where;
                        EXPECT_LE (here.reductionDb, 0.001) << where;
                        // The location tracks the largest output difference; the largest readout
                        // difference is kept separately without one.
                        if (here.output > worst.output)
                        {
                            worst.output = here.output;
                            worst.where = where;
                        }
                        worst.reductionDb = std::max (worst.reductionDb, here.reductionDb);
                    }
    std::printf ("worst output difference %.3g of full scale (%s); worst reduction difference %.3g dB\n", worst.output,
                 worst.where.c_str(), worst.reductionDb);
}
TEST (GainComputerAccuracy, FeedbackFollowsACurveThatMovesEveryBlock)
{
    // Threshold and ratio automated block by block, coming back to earlier curves:
    // nothing the quick solve keeps may outlive the curve it was computed on.
    constexpr double ln10Over20 = 0.11512925464970228;
    for (int style = 0; style < CompressorModeTable::numModes; ++style)
    {
        const auto& row = CompressorModeTable::row (style);
        if (row.feedback == 0)
            continue;
        for (int quality : { 0, 2 })
        {
            CompressorEngine shipped, reference;
            PlainFeedback fbL, fbR;
            TesmarCompressor* pair[2] = { &fbL, &fbR };
            test::applyStyle (shipped, quality, 44100.0, style);
            test::applyStyle (reference, quality, 44100.0, style, {}, pair);
            auto& section = shipped.stereoPath.section;
            TesmarCompressor* const compressors[4] = { section.activeCompressors[0], section.activeCompressors[1], pair[0], pair[1] };

            const auto in = make (Signal::noise, 44100.0);
            const size_t frames = in.size() / 2;
            double worst = 0.0;
            int block = 0;
            for (size_t pos = 0; pos < frames; pos += kMaxBlockFrames, ++block)
            {
                // The threshold cycles -40, -36, ..., -20 dB over 6 blocks and the ratio 2, 3, 4,
                // 8 over 4, so the pair repeats every 12 blocks and earlier curves come back.
                const double thresholdDb = -40.0 + 4.0 * (block % 6);
                const double ratio = block % 4 == 3 ? 8.0 : 2.0 + (block % 4);
                // All four compressors get the same curve before each block, so the shipped and
                // reference engines stay on one curve at every step.
                for (TesmarCompressor* c : compressors)
                    c->setCurve (0, row.softKnee, ratio, 0.5, std::exp (thresholdDb * ln10Over20));
                worst = std::max (worst, runBoth (shipped, reference, in, pos));
            }
            EXPECT_LE (worst, 1e-6) << "style " << style << ", quality " << quality;
        }
    }
}
} // namespace
} // namespace vqx::dsp
