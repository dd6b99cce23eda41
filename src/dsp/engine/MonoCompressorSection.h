#pragma once

#include "dsp/compressor/Blocks.h"
#include "dsp/engine/CompressorSection.h"

namespace vqx::dsp
{
// One channel; only the first active compressor processes.
class MonoCompressorSection : public CompressorSection<1>
{
public:
    // Detects on sideChain, computes the gain and applies it to io. The two
    // blocks may be the same: the side chain is read in full before io changes.
    void computeGain (MonoBlock& io, const MonoBlock& sideChain) noexcept;
    void applyGain (MonoBlock& io, const MonoBlock& gain) noexcept;

    // Gain only (side chain trimmed by inputGain), for the Live quality.
    void detectGain (const MonoBlock& sideChain, MonoBlock& gain) noexcept;
};
} // namespace vqx::dsp
