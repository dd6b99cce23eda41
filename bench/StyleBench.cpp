// The engine in the settings of the whole-plug-in benchmark (scripts/bench runs
// both): 44.1 kHz stereo pink noise, threshold -30 dB, ratio 4, attack 10 ms,
// release 100 ms, the other parameters at their defaults, a style as the
// processor applies it. Host blocks of 512 frames run as the processor cuts
// them, in chunks of 32.
#include "BenchSignal.h"

#include "dsp/engine/EngineStyle.h"

#include <benchmark/benchmark.h>

using namespace vqx::dsp;

namespace
{
void engineStyle (benchmark::State& state)
{
    CompressorEngine engine;
    vqx::dsp::test::StyleSettings settings;
    settings.thresholdDb = vqx::bench::thresholdDb;
    settings.ratio = vqx::bench::ratio;
    settings.attackMs = vqx::bench::attackMs;
    settings.releaseMs = vqx::bench::releaseMs;
    vqx::dsp::test::applyStyle (engine, static_cast<int> (state.range (0)), vqx::bench::sampleRate,
                                static_cast<int> (state.range (1)), settings);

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
