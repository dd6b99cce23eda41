/*
 * Mono gain path: detectGain scales the side chain by inputGain into a local block when needed,
 * has the first active compressor turn it into a level and then a gain, and computeGain runs that
 * detection before passing io and the gain to applyGainFrames.
 */
#include "dsp/engine/MonoCompressorSection.h"

#include "dsp/compressor/VectorOps.h"

namespace vqx::dsp
{
void MonoCompressorSection::detectGain (const MonoBlock& sideChain, MonoBlock& gain) noexcept
{
    const MonoBlock* source = &sideChain;
    MonoBlock trimmed;
    // At unity trim the side chain is read in place and no copy is made.
    if (inputGain != 1.0)
    {
        trimmed.count = sideChain.count;
        vDSP_vsmulD (sideChain.samples, 1, &inputGain, trimmed.samples, 1, static_cast<std::size_t> (sideChain.count));
        source = &trimmed;
    }
    MonoBlock level;
    activeCompressors[0]->detect (*source, level);
    // The gain takes its frame count from the detected level, replacing whatever count the caller
    // set.
    gain.count = level.count;
    activeCompressors[0]->processGain (level, gain);
}

void MonoCompressorSection::computeGain (MonoBlock& io, const MonoBlock& sideChain) noexcept
{
    MonoBlock gain;
    gain.count = io.count;
    detectGain (sideChain, gain);
    applyGain (io, gain);
}

void MonoCompressorSection::applyGain (MonoBlock& io, const MonoBlock& gain) noexcept
{
    applyGainFrames (io.samples, gain.samples, io.count);
}
} // namespace vqx::dsp
