#include "dsp/engine/StereoCompressorSection.h"

namespace vqx::dsp
{
void StereoCompressorSection::computeGainFrames (const double* sideChain, double* gain, int frames) noexcept
{
    MonoBlock left, right;
    left.count = right.count = frames;
    for (int i = 0; i < frames; ++i)
    {
        left.samples[i] = sideChain[2 * i] * inputGain;
        right.samples[i] = sideChain[2 * i + 1] * inputGain;
    }

    MonoBlock levelL, levelR;
    TesmarCompressor::detectPair (*activeCompressors[0], *activeCompressors[1], left, right, levelL, levelR);

    MonoBlock mean, g;
    mean.count = g.count = frames;
    for (int i = 0; i < frames; ++i)
        mean.samples[i] = (levelL.samples[i] + levelR.samples[i]) * 0.5;
    activeCompressors[0]->processGain (mean, g);

    for (int i = 0; i < frames; ++i)
        gain[2 * i] = gain[2 * i + 1] = g.samples[i];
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
