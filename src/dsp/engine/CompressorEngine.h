#pragma once

#include "dsp/engine/MonoCompressorPath.h"
#include "dsp/engine/StereoCompressorPath.h"

namespace vqx::dsp
{
// The whole audio state of one processor instance: a stereo and a mono path
// and the switches that choose between them. Every field is written between
// chunks under the processor's callback lock; the engine takes no lock itself.
// All storage is allocated at construction: prepare, reset and processing
// never allocate, so a quality change may run on the audio thread.
class CompressorEngine
{
public:
    // Builds both paths and prepares them for 44100 Hz.
    CompressorEngine();

    // Configures both paths for host rate fs, each from its own quality. A rate
    // that is not finite or not above 0 is ignored (the previous set-up stays).
    void prepare (double fs) noexcept;

    // Clears the running state of both paths.
    void reset() noexcept;

    // Latency of the active path in host samples.
    int getLatencySamples() const noexcept;

    // Active path's current gain in dB (0 none, negative reduction), floored at -200.
    double getGainReductionDb() const noexcept;

    // The mono path runs when stereoMode is 0 or the main bus is mono.
    bool isMonoPathActive() const noexcept { return stereoMode == 0 || forcedMono; }

    // One chunk of at most 32 frames. sideChain is used only with externalSideChain
    // and may be io itself. In stereo mode Mono the left input is processed and
    // copied to both outputs.
    void processStereoBlock (StereoBlock& io, const StereoBlock& sideChain, bool hostBypass) noexcept;

    StereoCompressorPath stereoPath;
    MonoCompressorPath monoPath;
    int stereoMode = 1;
    bool externalSideChain = false;
    bool forcedMono = false;
};
} // namespace vqx::dsp
