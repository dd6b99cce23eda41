/*
 * Binds the generic two-channel compressor path to stereo blocks. Each method takes a block's
 * frames and its count and forwards them to the frame-based base routine.
 */
#pragma once

#include "dsp/engine/CompressorPath.h"

namespace vqx::dsp
{
class StereoCompressorPath : public CompressorPath<2, StereoCompressorSection, StereoBiquadCascade>
{
public:
    void processBlock (StereoBlock& io, const StereoBlock& sideChain, bool hostBypass, bool externalSideChain) noexcept
    {
        processFrames (io.frames, sideChain.frames, io.count, hostBypass, externalSideChain);
    }

    void crossfadeBypass (const StereoBlock& dry, StereoBlock& io) noexcept
    {
        crossfadeBypassFrames (dry.frames, io.frames, io.count);
    }
};
} // namespace vqx::dsp
