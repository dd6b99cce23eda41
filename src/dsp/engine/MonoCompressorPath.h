#pragma once

#include "dsp/engine/CompressorPath.h"

namespace vqx::dsp
{
class MonoCompressorPath : public CompressorPath<1, MonoCompressorSection, BiquadCascade>
{
public:
    // sideChain is read only when externalSideChain is true and may be io itself.
    void processBlock (MonoBlock& io, const MonoBlock& sideChain, bool hostBypass, bool externalSideChain) noexcept
    {
        processFrames (io.samples, sideChain.samples, io.count, hostBypass, externalSideChain);
    }

    void crossfadeBypass (const MonoBlock& dry, MonoBlock& io) noexcept
    {
        crossfadeBypassFrames (dry.samples, io.samples, io.count);
    }
};
} // namespace vqx::dsp
