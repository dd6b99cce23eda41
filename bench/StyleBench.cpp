// The engine in the settings of the whole-plug-in benchmark (scripts/bench runs
// both): 44.1 kHz stereo pink noise, threshold -30 dB, ratio 4, attack 10 ms,
// release 100 ms, the other parameters at their defaults, a style as the
// processor applies it. Host blocks of 512 frames run as the processor cuts
// them, in chunks of 32.
#include "BenchSignal.h"

#include "dsp/engine/CompressorEngine.h"
#include "model/CompressorModeTable.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vqx::dsp;

namespace
{
constexpr double ln10Over20 = 0.11512925464970228;

void applyStyle (CompressorEngine& e, int style, int quality)
{
    const auto& row = CompressorModeTable::row (style);
    const double fs = vqx::bench::sampleRate;
    auto& path = e.stereoPath;
    auto& s = path.section;
    path.quality = e.monoPath.quality = quality;
    path.bypassParam = path.bypassed = false;
    e.prepare (fs);
    if (row.feedback != 0)
    {
        s.activeCompressors[0] = &s.feedbackL;
        s.activeCompressors[1] = &s.feedbackR;
    }
    s.setDualRelease (row.dualRelease != 0, row.t1, row.pct, row.t2);
    if (quality == 0 && fs < 88200.0)
        s.saturationOff = true;
    else
    {
        s.saturationOff = row.saturationOn == 0;
        s.drive = 0.1 / std::exp (14.0 * ln10Over20);
    }
    for (TesmarCompressor* c : s.activeCompressors)
    {
        c->setSideChainFilter (1, row.phaseRotator, 120.0 / fs / path.osFactor);
        c->setTimes (vqx::bench::attackMs / 1000.0, vqx::bench::releaseMs / 1000.0, 1.0 - row.step,
                     CompressorModeTable::coupling (style));
        c->setCurve (0, row.softKnee, vqx::bench::ratio, 0.5, std::exp (vqx::bench::thresholdDb * ln10Over20));
        c->setMeterSpeed (0);
    }
    e.reset();
}

void engineStyle (benchmark::State& state)
{
    CompressorEngine engine;
    applyStyle (engine, static_cast<int> (state.range (1)), static_cast<int> (state.range (0)));

    constexpr int block = vqx::bench::hostBlock;
    constexpr int blocks = 64;
    const auto pink = vqx::bench::pinkNoiseStereo (block * blocks);
    int b = 0;
    StereoBlock chunk;
    for (auto _ : state)
    {
        const float* in = pink.data() + 2 * block * b;
        for (int pos = 0; pos < block; pos += kMaxBlockFrames)
        {
            chunk.count = kMaxBlockFrames;
            for (int i = 0; i < 2 * kMaxBlockFrames; ++i)
                chunk.frames[i] = in[2 * pos + i];
            engine.processStereoBlock (chunk, chunk, false);
            benchmark::DoNotOptimize (chunk.frames[0]);
        }
        b = (b + 1) % blocks;
    }
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Style 0 and the feedback styles in every quality.
BENCHMARK (engineStyle)->ArgNames ({ "quality", "style" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 2, 3, 4, 5 } });
