/*
 * Builds each scene's engine from the same settings and the same random input, seeded with 7, and
 * folds every output sample's raw bits into a 64-bit hash. applyStyle sets up the active
 * compressors of a section after prepare, and runScene feeds 1500 blocks through
 * processStereoBlock, ending with the meter's gain reduction. runScenes loops over 2 rates × 3
 * qualities × 2 styles × 2 channel modes, which gives 24 scenes.
 */
#pragma once

// A digest of the engine's output bits for a fixed set of scenes: every quality
// at a low and a high rate, a feed-forward and a feedback style, stereo and mono,
// blocks of changing length and level. Two loop versions agree when their
// digests do, scene by scene.
#include "dsp/engine/CompressorEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vqx::dsp::digest
{
struct Scene
{
    std::string name;
    std::uint64_t hash;
};

template <class Section>
void applyStyle (Section& s, bool feedback, double compressorRate, bool saturate)
{
    if (feedback)
    {
        // In feedback style the feedback pair replaces the active compressors, so the loop below
        // configures that pair instead.
        s.activeCompressors[0] = &s.feedbackL;
        s.activeCompressors[1] = &s.feedbackR;
    }
    for (TesmarCompressor* c : s.activeCompressors)
    {
        c->setSideChainFilter (1, feedback ? 1 : 0, 120.0 / compressorRate);
        c->setTimes (0.01, 0.1, feedback ? 0.7 : 1.0, feedback ? 0.0 : 1.0);
        c->setCurve (0, feedback ? 1 : 0, 4.0, 0.5, std::exp (-20.0 * 0.1151292546497023));
        c->setMeterSpeed (1);
    }
    s.setDualRelease (feedback, 0.28, 9.7, 2.1);
    s.saturationOff = ! saturate;
    s.drive = 0.0199526231496888;
    s.dryMix = 0.2;
}

// memcpy reads the double's exact bits, so any difference in any sample, even in its last bit,
// changes the hash.
inline std::uint64_t mix (std::uint64_t h, double x)
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// The engine's output over one scene, folded into a hash.
inline std::uint64_t runScene (double rate, int quality, bool feedback, bool mono)
{
    CompressorEngine engine;
    engine.stereoPath.quality = engine.monoPath.quality = quality;
    engine.stereoPath.bypassParam = engine.stereoPath.bypassed = false;
    engine.monoPath.bypassParam = engine.monoPath.bypassed = false;
    engine.prepare (rate);
    // Saturation is off only at quality 0 below 88200 Hz, so in this set only the 44100 Hz
    // quality-0 scenes run without it.
    const bool saturate = quality != 0 || rate >= 88200.0;
    // The compressors get the oversampled rate, the host rate times each path's osFactor, which is
    // read after prepare.
    applyStyle (engine.stereoPath.section, feedback, rate * engine.stereoPath.osFactor, saturate);
    applyStyle (engine.monoPath.section, feedback, rate * engine.monoPath.osFactor, saturate);
    engine.stereoMode = mono ? 0 : 1;
    engine.reset();

    std::mt19937 rng (7);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::uint64_t h = 1469598103934665603ull;
    for (int b = 0; b < 1500; ++b)
    {
        StereoBlock block;
        // Block lengths step by 7 modulo kMaxBlockFrames: block 0 holds 1 frame and block 1 holds
        // 8, so every length up to the maximum occurs.
        block.count = 1 + (b * 7) % kMaxBlockFrames;
        // The level switches every 150 blocks: blocks 0–149 are quiet at 0.05 and blocks 150–299
        // loud at 0.9, and so on.
        const double level = (b / 150) % 2 != 0 ? 0.9 : 0.05;
        // Frames are interleaved left and right, so a block holds 2 × count samples.
        for (int i = 0; i < 2 * block.count; ++i)
            block.frames[i] = level * dist (rng);
        engine.processStereoBlock (block, block, false);
        for (int i = 0; i < 2 * block.count; ++i)
            h = mix (h, block.frames[i]);
    }
    // The final gain reduction is folded in too, so the meter state must also match between
    // builds.
    return mix (h, engine.getGainReductionDb());
}

inline std::vector<Scene> runScenes()
{
    std::vector<Scene> scenes;
    for (double rate : { 44100.0, 96000.0 })
        for (int quality = 0; quality < 3; ++quality)
            for (bool feedback : { false, true })
                for (bool mono : { false, true })
                {
                    char name[96];
                    std::snprintf (name, sizeof name, "%.0f Hz, quality %d, %s, %s", rate, quality,
                                   feedback ? "feedback" : "feed-forward", mono ? "mono" : "stereo");
                    scenes.push_back ({ name, runScene (rate, quality, feedback, mono) });
                }
    return scenes;
}
} // namespace vqx::dsp::digest
