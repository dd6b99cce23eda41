#pragma once

// The benchmark signal that the engine benchmark and the host program's bench
// command share, so that both measure the same work: stereo pink noise at about
// -14 dBFS RMS, float samples as a host hands them over. Header only, no
// dependencies, so that the host program can include it too.
#include <cstddef>
#include <random>
#include <vector>

namespace vqx::bench
{
// Interleaved stereo pink noise (independent channels): white noise through
// a fixed set of one-pole filters (Kellet's economy weights), deterministic.
inline std::vector<float> pinkNoiseStereo (std::size_t frames, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> white (-1.0, 1.0);
    std::vector<float> out (2 * frames);
    double b[2][3] {};
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const double w = white (rng);
            b[c][0] = 0.99765 * b[c][0] + w * 0.0990460;
            b[c][1] = 0.96300 * b[c][1] + w * 0.2965164;
            b[c][2] = 0.57000 * b[c][2] + w * 1.0526913;
            const double pink = b[c][0] + b[c][1] + b[c][2] + w * 0.1848;
            out[2 * i + static_cast<std::size_t> (c)] = static_cast<float> (0.1 * pink);
        }
    return out;
}

// The compressor settings of the benchmarks, as parameter texts of the plug-in.
inline constexpr double thresholdDb = -30.0;
inline constexpr double ratio = 4.0;
inline constexpr double attackMs = 10.0;
inline constexpr double releaseMs = 100.0;
inline constexpr double sampleRate = 44100.0;
inline constexpr int hostBlock = 512;
} // namespace vqx::bench
