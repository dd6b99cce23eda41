/*
 * Times CompressorEngine on 32-frame stereo chunks of fixed white noise, across quality,
 * feed-forward or feedback style, half-band kernel set and gain-meter speed. It also times one
 * half-band interpolation plus decimation pass on its own. applyStyle runs between prepare and
 * reset, and it reads stereoPath.osFactor. Runs that switch the kernel set put back the best set
 * afterwards, so later runs in the process use the fast kernels again.
 */
#include "dsp/engine/CompressorEngine.h"
#include "dsp/engine/HalfBandKernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace vqx::dsp;

namespace
{
constexpr double rate = 44100.0;

// Two styles as the parameter application leaves them: feed-forward with
// saturation (style 0) and feedback with the dual-stage release (style 3). Meter
// speed 0 (Slow) is the product's default; Fast adds the gain meter's ballistics
// at the compressor rate.
void applyStyle (CompressorEngine& e, bool feedback, int quality, int meterSpeed)
{
    auto& s = e.stereoPath.section;
    if (feedback)
    {
        s.activeCompressors[0] = &s.feedbackL;
        s.activeCompressors[1] = &s.feedbackR;
    }
    const int factor = e.stereoPath.osFactor;
    for (TesmarCompressor* c : s.activeCompressors)
    {
        // The corner is 120 Hz as a fraction of the oversampled rate. With factor 4, for example,
        // this is 120 / 176400, about 0.00068.
        c->setSideChainFilter (1, 0, 120.0 / (rate * factor));
        c->setTimes (0.01, 0.1, feedback ? 0.7 : 1.0, feedback ? 0.0 : 1.0);
        // The same -20 dB threshold as 10^(-20/20) = 0.1, written with ln(10)/20.
        c->setCurve (0, feedback ? 1 : 0, 4.0, 0.5, std::exp (-20.0 * 0.1151292546497023));
        c->setMeterSpeed (meterSpeed);
    }
    s.setDualRelease (feedback, 0.28, 9.7, 2.1);
    // Live below 88.2 kHz never saturates.
    s.saturationOff = quality == 0;
    s.drive = 0.0199526231496888;
    s.makeup[0] = s.makeup[1] = 1.5;
}

void engineChunks (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    const bool feedback = state.range (1) != 0;
    // Any other value leaves the kernel set as it is; the set is restored after the loop.
    if (state.range (2) == 0)
        halfband::setInstructionSet (halfband::InstructionSet::baseline);
    const int meterSpeed = static_cast<int> (state.range (3));

    CompressorEngine engine;
    engine.stereoPath.quality = engine.monoPath.quality = quality;
    engine.stereoPath.bypassParam = engine.stereoPath.bypassed = false;
    engine.prepare (rate);
    applyStyle (engine, feedback, quality, meterSpeed);
    engine.reset();

    std::mt19937 rng (1);
    std::uniform_real_distribution<double> dist (-0.7, 0.7);
    // The buffer holds 256 chunks of 32 interleaved stereo frames, 64 doubles each. offset
    // advances by 64 and wraps at 16384, so every copy stays inside the buffer.
    std::vector<double> noise (2 * 32 * 256);
    for (auto& x : noise)
        x = dist (rng);

    size_t offset = 0;
    StereoBlock block;
    for (auto _ : state)
    {
        block.count = 32;
        std::copy (noise.begin() + static_cast<long> (offset), noise.begin() + static_cast<long> (offset + 64), block.frames);
        // Processes in place: the same block is both input and output.
        engine.processStereoBlock (block, block, false);
        benchmark::DoNotOptimize (block.frames[0]);
        offset = (offset + 64) % noise.size();
    }
    // Restores the fastest set, so the next registered run does not inherit baseline kernels.
    halfband::setInstructionSet (halfband::getBestInstructionSet());
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * 32.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Registers 14 runs: 2 meter speeds × 3 qualities × 2 styles on vector kernels, plus qualities 1
// and 2 in feed-forward style on baseline kernels with the slow meter.
void qualityNames (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "quality", "feedback", "vector", "fastMeter" });
    for (int meter : { 0, 1 })
        for (int quality : { 0, 1, 2 })
            for (int feedback : { 0, 1 })
                b->Args ({ quality, feedback, 1, meter });
    // The baseline kernels, as on a CPU without AVX2.
    for (int quality : { 1, 2 })
        b->Args ({ quality, 0, 0, 0 });
}
} // namespace

BENCHMARK (engineChunks)->Apply (qualityNames);

namespace
{
void halfBandStages (benchmark::State& state)
{
    const unsigned taps = static_cast<unsigned> (state.range (0));
    const int channels = static_cast<int> (state.range (1));
    // If the set is not supported, SkipWithError makes the state loop run no iterations. The
    // filters are still initialised and the best set is still restored.
    if (! halfband::setInstructionSet (static_cast<halfband::InstructionSet> (state.range (2))))
        state.SkipWithError ("kernel set not supported");
    HalfBandFilter up;
    up.init (taps, 2.0, channels);
    HalfBandDecimator down;
    down.init (taps, channels);
    std::vector<double> in (64 * 2, 0.25), mid (128 * 2), out (64 * 2);
    for (auto _ : state)
    {
        // 32 stereo frames in, 64 interpolated frames in mid, then 32 decimated frames back out.
        up.interpolateStereo (in.data(), mid.data(), 32);
        HalfBandFilter::decimateStereo (down, mid.data(), out.data(), 32);
        benchmark::DoNotOptimize (out[0]);
    }
    halfband::setInstructionSet (halfband::getBestInstructionSet());
    // One interpolated and one decimated frame per host frame.
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * 32.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Registers 12 runs: 2 tap counts × 2 channel counts × 3 kernel sets. The third argument is cast
// straight to InstructionSet.
BENCHMARK (halfBandStages)->ArgNames ({ "taps", "channels", "vector" })->ArgsProduct ({ { 345, 51 }, { 2, 1 }, { 0, 1, 2 } });
