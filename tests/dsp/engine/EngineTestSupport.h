/*
 * Helpers that put a CompressorEngine into known states and drive signals through it.
 * forEachCompressor reaches all eight compressors of the stereo and mono paths, and makeNeutral
 * and makeCompressing use it to set curves and times on each; start clears both bypass flags, then
 * prepares and resets. noise and sine build input vectors, and runStereo and runMono feed them
 * through the engine in blocks whose sizes cycle through a chunk pattern, copying each processed
 * block back into one contiguous output the size of the input.
 */
#pragma once

#include "dsp/engine/CompressorEngine.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vqx::dsp::test
{
// Visits both feed-forward and both feedback compressors of each path, not just the active ones,
// so a setting holds whichever pair a path has active.
template <typename F>
void forEachCompressor (CompressorEngine& e, F&& f)
{
    auto& s = e.stereoPath.section;
    f (s.compressorL);
    f (s.compressorR);
    f (s.feedbackL);
    f (s.feedbackR);
    auto& m = e.monoPath.section;
    f (m.compressorL);
    f (m.compressorR);
    f (m.feedbackL);
    f (m.feedbackR);
}

// Ratio 1: the gain computer gives unity whatever the level.
inline void makeNeutral (CompressorEngine& e)
{
    // Arguments match makeCompressing except ratio 1 and the last value 1.0, so the curve leaves
    // every level unchanged.
    forEachCompressor (e, [] (TesmarCompressor& c) { c.setCurve (0, 1, 1.0, 0.5, 1.0); });
}

// Ratio 8 from -26 dB with fast times: strong reduction on loud signals.
inline void makeCompressing (CompressorEngine& e)
{
    forEachCompressor (e, [] (TesmarCompressor& c) {
        c.setCurve (0, 1, 8.0, 0.5, 0.05);
        c.setTimes (0.001, 0.05, 0.0, 1.0);
        c.setMeterSpeed (1);
    });
}

// As the processor leaves an engine after applying every parameter: both paths
// active (not bypassed), prepared and reset.
inline void start (CompressorEngine& e, int quality, double fs)
{
    e.stereoPath.quality = e.monoPath.quality = quality;
    // Both the parameter and the current state are cleared, so neither path starts in bypass.
    e.stereoPath.bypassParam = e.monoPath.bypassParam = false;
    e.stereoPath.bypassed = e.monoPath.bypassed = false;
    e.prepare (fs);
    e.reset();
}

// A fixed seed gives the same sequence on every run; values are uniform in [-amplitude,
// amplitude).
inline std::vector<double> noise (size_t samples, unsigned seed, double amplitude = 0.5)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<double> v (samples);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

// Returns interleaved stereo, 2 * frames values, with one sine scaled separately per channel: left
// at even indices, right at odd.
inline std::vector<double> sine (size_t frames, double freq, double fs, double ampL, double ampR)
{
    std::vector<double> v (2 * frames);
    for (size_t i = 0; i < frames; ++i)
    {
        const double s = std::sin (2.0 * 3.141592653589793 * freq * static_cast<double> (i) / fs);
        v[2 * i] = ampL * s;
        v[2 * i + 1] = ampR * s;
    }
    return v;
}

// Runs interleaved stereo frames through the engine in chunks (pattern repeats).
inline std::vector<double> runStereo (CompressorEngine& e, const std::vector<double>& in, std::vector<int> chunks = { 32 },
                                      const std::vector<double>* sideChain = nullptr, bool hostBypass = false)
{
    std::vector<double> out (in.size());
    const size_t frames = in.size() / 2;
    size_t pos = 0;
    // The chunk pattern repeats: with chunks {32, 5} and 70 frames the blocks are 32, 5, 32, then
    // the 1 frame left over, as the min with the remaining frames truncates the last block.
    for (size_t c = 0; pos < frames; ++c)
    {
        const int n = static_cast<int> (std::min<size_t> (frames - pos, static_cast<size_t> (chunks[c % chunks.size()])));
        StereoBlock io, sc;
        io.count = sc.count = n;
        std::copy (in.begin() + static_cast<long> (2 * pos), in.begin() + static_cast<long> (2 * (pos + static_cast<size_t> (n))), io.frames);
        if (sideChain != nullptr)
            std::copy (sideChain->begin() + static_cast<long> (2 * pos), sideChain->begin() + static_cast<long> (2 * (pos + static_cast<size_t> (n))), sc.frames);
        // Without a separate side chain the block itself is passed as side-chain input, so
        // detection runs on the signal being processed.
        e.processStereoBlock (io, sideChain != nullptr ? sc : io, hostBypass);
        std::copy (io.frames, io.frames + 2 * n, out.begin() + static_cast<long> (2 * pos));
        pos += static_cast<size_t> (n);
    }
    return out;
}

inline std::vector<double> runMono (CompressorEngine& e, const std::vector<double>& in, std::vector<int> chunks = { 32 })
{
    std::vector<double> out (in.size());
    size_t pos = 0;
    for (size_t c = 0; pos < in.size(); ++c)
    {
        // Same chunking as runStereo, counted in samples rather than frames.
        const int n = static_cast<int> (std::min<size_t> (in.size() - pos, static_cast<size_t> (chunks[c % chunks.size()])));
        MonoBlock io;
        io.count = n;
        std::copy (in.begin() + static_cast<long> (pos), in.begin() + static_cast<long> (pos + static_cast<size_t> (n)), io.samples);
        // Only the mono path runs, with its own block as side chain and both flags false.
        e.monoPath.processBlock (io, io, false, false);
        std::copy (io.samples, io.samples + n, out.begin() + static_cast<long> (pos));
        pos += static_cast<size_t> (n);
    }
    return out;
}
} // namespace vqx::dsp::test
