/*
 * Times the two compressor types under Google Benchmark in two ways: per 32-frame block, a detect
 * call followed by processGain, with the dual-release switch as argument; and, separately, one
 * setCurve call. Both templates take the compressor type, so the feed-forward and feedback
 * variants run the same code on the same input. configure sets rate, times, curve, side-chain
 * filter and meter, then resets.
 */
#include "dsp/compressor/TesmarCompressor.h"
#include "dsp/compressor/TesmarCompressorFeedback.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace vqx::dsp;

constexpr double kRate = 176400.0; // 44.1 kHz at 4x oversampling

void configure (TesmarCompressor& c, bool dualRelease)
{
    c.setSampleRate (kRate);
    c.setTimes (0.005, 0.12, 0.3, 1.0);
    c.setCurve (0, 1, 4.0, 0.5, std::pow (10.0, -20.0 / 20.0));
    c.setSideChainFilter (1, 0, 120.0 / kRate);
    c.setDualRelease (dualRelease, 0.28, 9.7, 2.1);
    c.setMeterSpeed (1);
    c.reset();
}

// One 32-frame block: detector through gain, on a signal that keeps the compressor busy
// (rising and falling around the threshold).
template <typename Compressor>
void runBlocks (benchmark::State& state)
{
    Compressor comp;
    configure (comp, state.range (0) != 0);

    constexpr int blocks = 64;
    // The 64 blocks are built before the timed loop. The loop cycles through them with b, so
    // successive iterations see different points of the 20 Hz swell.
    MonoBlock input[blocks];
    long n = 0;
    for (auto& block : input)
    {
        block.count = 32;
        for (int i = 0; i < 32; ++i, ++n)
        {
            const double t = static_cast<double> (n) / kRate;
            // The envelope swings between 0.05 and 0.65 around the threshold. At n = 0 the sine is
            // 0, so the envelope is 0.05 + 0.6 * 0.5 = 0.35.
            const double envelope = 0.05 + 0.6 * (0.5 + 0.5 * std::sin (2.0 * 3.141592653589793 * 20.0 * t));
            block.samples[i] = envelope * std::sin (2.0 * 3.141592653589793 * 440.0 * t);
        }
    }

    MonoBlock level, gain;
    int b = 0;
    for (auto _ : state)
    {
        comp.detect (input[b], level);
        // gain takes level's frame count before processGain fills it.
        gain.count = level.count;
        comp.processGain (level, gain);
        benchmark::DoNotOptimize (gain.samples[31]);
        b = (b + 1) % blocks;
    }
    // kIsRate with kInvert turns frames per second into seconds per frame, so ns_per_frame reads
    // as time per frame.
    state.SetItemsProcessed (state.iterations() * 32);
    state.counters["ns_per_frame"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * 32.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FeedForwardBlock32 (benchmark::State& state) { runBlocks<TesmarCompressor> (state); }
void FeedbackBlock32 (benchmark::State& state) { runBlocks<TesmarCompressorFeedback> (state); }
} // namespace

BENCHMARK (FeedForwardBlock32)->Arg (0)->Arg (1)->ArgName ("dualRelease");
BENCHMARK (FeedbackBlock32)->Arg (0)->Arg (1)->ArgName ("dualRelease");

namespace
{
// Parameter changes may be applied between chunks on the audio thread: what a curve
// design costs there.
template <typename Compressor>
void designCurve (benchmark::State& state)
{
    Compressor comp;
    comp.setSampleRate (kRate);
    double ratio = 1.1;
    for (auto _ : state)
    {
        comp.setCurve (0, 1, ratio, 0.5, 0.05);
        // Ratio steps 1.1, 1.2, … and wraps back to 1.1 once past about 10.8, so each call designs
        // a different curve.
        ratio = ratio > 10.8 ? 1.1 : ratio + 0.1;
        benchmark::ClobberMemory();
    }
}

void FeedForwardSetCurve (benchmark::State& state) { designCurve<TesmarCompressor> (state); }
void FeedbackSetCurve (benchmark::State& state) { designCurve<TesmarCompressorFeedback> (state); }
} // namespace

BENCHMARK (FeedForwardSetCurve);
BENCHMARK (FeedbackSetCurve);
