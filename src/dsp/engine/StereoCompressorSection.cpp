/*
 * Computes the linked stereo gain in pieces. Both detectors give a mean level, one gain computer
 * turns it into a gain, and that gain is written to both channels of each frame. The StereoBlock
 * methods forward to the frame-based ones.
 */
#include "dsp/engine/StereoCompressorSection.h"

#include <algorithm>

namespace vqx::dsp
{
void StereoCompressorSection::computeGainFrames (const double* sideChain, double* gain, int frames) noexcept
{
    // The feed-forward gain computer takes a whole oversampled host block in one call;
    // others go block by block.
    const bool longCalls = activeCompressors[0] == &compressorL;
    // Example: with long calls and frames = kLongCapacity + 10, the loop makes two calls, the
    // first with kLongCapacity frames and the second with 10.
    const int piece = longCalls ? TesmarCompressor::kLongCapacity : kMaxBlockFrames;
    for (int start = 0; start < frames; start += piece)
    {
        const int n = std::min (piece, frames - start);
        const double* sc = sideChain + 2 * start;
        double* out = gain + 2 * start;
        double mean[TesmarCompressor::kLongCapacity], g[TesmarCompressor::kLongCapacity];
        TesmarCompressor::detectLinked (*activeCompressors[0], *activeCompressors[1], sc, inputGain, mean, n);
        if (longCalls)
        {
            compressorL.processGainSamples (mean, g, n);
        }
        else
        {
            // The block-based gain computer needs MonoBlocks, so the mean is copied in and the
            // gain copied out.
            MonoBlock m, b;
            m.count = b.count = n;
            std::copy (mean, mean + n, m.samples);
            activeCompressors[0]->processGain (m, b);
            std::copy (b.samples, b.samples + n, g);
        }
        // Each frame's single linked gain goes to both interleaved channels.
        for (int i = 0; i < n; ++i)
            out[2 * i] = out[2 * i + 1] = g[i];
    }
}

void StereoCompressorSection::computeGain (const StereoBlock& sideChain, StereoBlock& gain) noexcept
{
    computeGainFrames (sideChain.frames, gain.frames, gain.count);
}

void StereoCompressorSection::applyGain (StereoBlock& io, const StereoBlock& gain) noexcept
{
    applyGainFrames (io.frames, gain.frames, io.count);
}
} // namespace vqx::dsp
