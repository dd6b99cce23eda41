#pragma once

#include "dsp/compressor/BiquadCascade.h"
#include "dsp/engine/DecimatedLowpass.h"
#include "dsp/engine/DelayLine.h"
#include "dsp/engine/HalfBandFilter.h"
#include "dsp/engine/MonoCompressorSection.h"
#include "dsp/engine/StereoBiquadCascade.h"
#include "dsp/engine/StereoCompressorSection.h"

#include <vector>

namespace vqx::dsp
{
// One complete signal path: oversampling by quality, the compressor section,
// the latency-aligned dry path, output gain and the bypass crossfade.
// Channels 2 runs interleaved stereo frames, 1 a single channel.
//
// Everything is allocated at construction: prepare() and processing only set
// lengths and coefficients within that storage.
template <int Channels, class Section, class LiveFilter>
class CompressorPath
{
public:
    static constexpr int maxFactor = 4;
    // Largest dry delay any quality and rate can ask for (4x chain).
    static constexpr unsigned maxLatency = 184;

    CompressorPath();
    virtual ~CompressorPath() = default;
    CompressorPath (const CompressorPath&) = delete;
    CompressorPath& operator= (const CompressorPath&) = delete;

    // Factor, stages, Live filters, section and fade lengths for host rate fs.
    // The caller guarantees fs is finite and above 0.
    void prepare (double fs) noexcept;
    void reset() noexcept;
    int getLatencySamples() const noexcept;

    // frames (at most 32) of io in place; sideChain is read only when
    // externalSideChain is true and may be io itself.
    void processFrames (double* io, const double* sideChain, int frames, bool hostBypass, bool externalSideChain) noexcept;

    // Output gain (not in delta) and the bypass crossfade against dry.
    void crossfadeBypassFrames (const double* dry, double* io, int frames) noexcept;

    bool bypassParam = false;
    int quality = 2;
    int osFactor = 1;
    double sampleRate = 44100.0;
    int fadeLength = 1600;
    unsigned fadePos = 0;
    bool bypassed = true;
    double outputGain = 1.0;
    Section section;
    FrameDelayLine<Channels> dryDelay;

    HalfBandFilter up345, sideChainUp345;
    HalfBandDecimator down345;
    HalfBandFilter up51, sideChainUp51;
    HalfBandDecimator down51;
    HalfBandPair upPair4x, sideChainUpPair4x;
    HalfBandDecimatorPair downPair4x;

    HalfBandFilter* upStage = &up345;
    HalfBandFilter* sideChainUpStage = &sideChainUp345;
    HalfBandDecimator* downStage = &down345;
    HalfBandPair* upPair = &upPair4x;
    HalfBandPair* sideChainUpPair = &sideChainUpPair4x;
    HalfBandDecimatorPair* downPair = &downPair4x;

    LiveFilter liveUpFilter { 1 };
    // Smooths the gain reduction (1 - gain): at rest it holds exact zeros, so an
    // untouched signal keeps unity gain bit for bit.
    LiveFilter liveDownFilter { 1 };
    // liveDownFilter's response in the form that computes only the frames used (every
    // osFactor-th). When it is ready it holds the state, and liveDownFilter only the design.
    DecimatedLowpass liveDownSteps;

private:
    void runSection (double* block, const double* sideChain, int frames) noexcept;
    void sectionGain (const double* sideChain, double* gain, int frames) noexcept;
    void processLive (double* io, const double* sideChain, int frames) noexcept;
    // The linked reduction 1 - gain of n oversampled frames from the zero-stuffed side
    // chain, its side chain and detectors in one pass; false where that pass is not
    // available.
    bool linkedLiveGain (const double* stuffed, double* reduction, int n) noexcept;
    // The smoothed reduction at the host rate from n oversampled frames (n / osFactor out).
    void smoothLiveReduction (double* reduction, double* out, int n) noexcept;
    void processOversampled (double* io, const double* sideChain, int frames, bool externalSideChain) noexcept;

    std::vector<AnalogPrototypeSection> liveLowpassPrototype;
};

// Instantiated in the source file only; no extern template declaration here, which
// would keep the hot members from being built in their per-CPU versions.
} // namespace vqx::dsp
