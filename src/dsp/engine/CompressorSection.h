#pragma once

#include "dsp/compressor/TesmarCompressor.h"
#include "dsp/compressor/TesmarCompressorFeedback.h"
#include "dsp/engine/ShelfFilter.h"

namespace vqx::dsp
{
// What the two section variants share: the four compressors, the gain
// application with input trim, delta, makeup and dry mix, and the saturation
// stage with its fade. Channels is 2 (interleaved stereo) or 1.
template <int Channels>
class CompressorSection
{
public:
    CompressorSection() noexcept;
    virtual ~CompressorSection() = default;

    // The active pointers address members, so a section never moves.
    CompressorSection (const CompressorSection&) = delete;
    CompressorSection& operator= (const CompressorSection&) = delete;

    // Rate-dependent coefficients: the compressors run at compressorRate, the
    // gain application and saturation at sectionRate. Allocates nothing.
    void prepare (double compressorRate, double sectionRate) noexcept;

    // Clears the compressors, the bias and the shelves; the fade follows saturationOff.
    void reset() noexcept;

    // Dual-stage release of the current style on both active compressors. The
    // section remembers it so that prepare() designs it anew at a new rate.
    void setDualRelease (bool on, double t1, double pct, double t2) noexcept;

    // io *= gain with trim, delta, makeup, dry blend and saturation, in place
    // over frames of Channels doubles; gain has the same layout.
    void applyGainFrames (double* io, const double* gain, int frames) noexcept;

    TesmarCompressor* activeCompressors[2];
    TesmarCompressor compressorL;
    TesmarCompressor compressorR;
    TesmarCompressorFeedback feedbackL;
    TesmarCompressorFeedback feedbackR;
    double drive = 1.0;
    double biasCoefficient = 0.0;
    double bias[Channels] {};
    ShelfFilter<Channels> preShelf;
    ShelfFilter<Channels> postShelf;
    int saturationFadeLength = 1600;
    unsigned saturationFadePosition = 0;
    bool saturationOff = true;
    double inputGain = 1.0;
    double makeup[Channels];
    double dryMix = 0.0;
    int linkMode = 1;
    bool delta = false;

protected:
    void saturate (double* io, int frames) noexcept;

    struct DualRelease
    {
        bool known = false;
        bool on = false;
        double t1 = 0.0, pct = 0.0, t2 = 0.0;
    };
    DualRelease dualRelease;
};

// Instantiated in the source file only; no extern template declaration here, which
// would keep the hot members from being built in their per-CPU versions.
} // namespace vqx::dsp
