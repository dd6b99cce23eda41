#pragma once

#include "dsp/compressor/Blocks.h"
#include "dsp/engine/CompressorSection.h"

namespace vqx::dsp
{
// Two channels with linked detection: both detectors run, their mean drives
// the left compressor's gain computer, and both channels get that gain.
class StereoCompressorSection : public CompressorSection<2>
{
public:
    // gain.count must be set to sideChain.count by the caller.
    void computeGain (const StereoBlock& sideChain, StereoBlock& gain) noexcept;
    void applyGain (StereoBlock& io, const StereoBlock& gain) noexcept;

    // The same on raw interleaved frames.
    void computeGainFrames (const double* sideChain, double* gain, int frames) noexcept;
};
} // namespace vqx::dsp
