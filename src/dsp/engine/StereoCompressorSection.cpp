#include "dsp/engine/StereoCompressorSection.h"

namespace vqx::dsp
{
void StereoCompressorSection::computeGainFrames (const double* sideChain, double* gain, int frames) noexcept
{
    MonoBlock mean, g;
    mean.count = g.count = frames;
    TesmarCompressor::detectLinked (*activeCompressors[0], *activeCompressors[1], sideChain, inputGain, mean);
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
