#pragma once

#include "dsp/compressor/BiquadCascade.h"
#include "dsp/compressor/BiquadSection.h"
#include "dsp/compressor/Blocks.h"
#include "dsp/compressor/GainCurve.h"
#include "dsp/compressor/LevelSmoother.h"
#include "dsp/compressor/MeterFollower.h"
#include "dsp/compressor/OnePole.h"

#include <cmath>
#include <cstdint>

namespace vqx::dsp
{
// Per-channel feed-forward gain computer: side-chain block -> detector levels (detect),
// detector levels -> gain factors (processGain), plus the meter values.
// Setters run between blocks (never concurrently with detect/processGain).
class TesmarCompressor
{
public:
    // The smallest gain a compressor hands out.
    static constexpr double kMinGain = 0.000001;

    // The most samples detectLinked and processGainSamples take in one call: a host
    // block at the highest oversampling factor, so it needs one call, not four.
    static constexpr int kLongCapacity = 4 * kMaxBlockFrames;

    // Side-chain samples and levels beyond this (+120 dBFS) are clipped to it, and
    // non-finite ones count as silence, so that one broken sample cannot poison the
    // filters or duck the signal.
    static constexpr double kMaxSideChain = 1.0e6;

    struct DetectorTimes
    {
        double levelGain;
        double riseTime;
        double fallTime;
    };

    // The detector's level gain and its rise and fall times for an attack time and a
    // style weight (0 ... 1).
    static DetectorTimes detectorTimes (double attackSeconds, double weight) noexcept;

    // Quality of the side-chain high-pass (corner fixed at 35.15 Hz) for the SC filter
    // frequency in hertz: the frequency sets how far up the roll-off reaches.
    // Frequencies below the control's range (40 Hz) get the quality of 40 Hz.
    static double sideChainHighPassQ (double hertz) noexcept;

    TesmarCompressor();
    virtual ~TesmarCompressor() = default;

    virtual void setTimes (double attackSeconds, double releaseSeconds, double weight, double coupling);
    virtual void setCurve (int kind, int softKnee, double ratio, double knee, double thresholdGain);
    virtual void reset();
    // Writes gain.count = level.count gain factors.
    virtual void processGain (const MonoBlock& level, MonoBlock& gain) noexcept;
    virtual void copyStateFrom (const TesmarCompressor& other);

    void setSampleRate (double rate);
    void detect (const MonoBlock& input, MonoBlock& level) noexcept;
    // detect() of a linked pair, both channels at once; the same numbers as two calls.
    static void detectPair (TesmarCompressor& left, TesmarCompressor& right, const MonoBlock& inputL,
                            const MonoBlock& inputR, MonoBlock& levelL, MonoBlock& levelR) noexcept;
    // The mean level (left + right) * 0.5 of a linked pair, from interleaved side-chain
    // frames trimmed by inputGain; mean.count frames. The same numbers as detectPair.
    static void detectLinked (TesmarCompressor& left, TesmarCompressor& right, const double* sideChain,
                              double inputGain, MonoBlock& mean) noexcept;
    // The same into mean[0 ... n), n <= kLongCapacity.
    static void detectLinked (TesmarCompressor& left, TesmarCompressor& right, const double* sideChain,
                              double inputGain, double* mean, int n) noexcept;
    // This class's own processGain on raw samples, n <= kLongCapacity (not virtual:
    // derived gain computers do not pass through here).
    void processGainSamples (const double* level, double* gain, int n) noexcept;
    // May grow the cascades on the first calls (allocates then).
    void setSideChainFilter (int highPassOn, int phaseRotatorOn, double normalisedFrequency);
    void setDualRelease (bool on, double t1, double pct, double t2);
    void setMeterSpeed (int speed) noexcept { meterSpeed = speed; }

    // Meter readers.
    double getSlowMeterGain() const noexcept { return slowMeter.y1; }
    double getFastMeterGain() const noexcept { return gainMeter.invert ? 1.0 - gainMeter.value() : gainMeter.value(); }
    double getMeterGain() const noexcept { return meterSpeed != 0 ? getFastMeterGain() : getSlowMeterGain(); }
    double getDetectorMeterLevel() const noexcept
    {
        return detectorMeter.invert ? 1.0 - detectorMeter.value() : detectorMeter.value();
    }

    BiquadSection detectorLowpass;
    LevelSmoother detectorSmoother;
    LevelSmoother gainSmoother;
    OnePole slowMeter;
    MeterFollower detectorMeter;
    MeterFollower gainMeter;
    int meterSpeed = 0;
    bool dualRelease = false;
    TableGainCurve tableCurve;
    PowerGainCurve powerCurve;
    std::uint8_t curveKind = 0;
    BiquadCascade sideChainFilter { 1 };
    double filterRate = 44100.0;
    int highPassOn = 0;
    BiquadCascade phaseRotator { 1 };
    bool phaseRotatorOn = false;
    double levelGain = 1.0;
    double sampleRate = 44100.0;

protected:
    // The static curve's gain at level x: the power curve when usePower, else the table
    // curve (a ratio of exactly 1 needs no curve).
    double curveGain (double x, bool usePower) const noexcept
    {
        if (usePower)
            return powerCurve.gainAt (x);
        if (tableCurve.inverseRatio == 1.0)
            return 1.0;
        return tableCurve.gainAt (x);
    }

    static double saneSample (double x) noexcept
    {
        if (! std::isfinite (x))
            return 0.0;
        return x < -kMaxSideChain ? -kMaxSideChain : (x > kMaxSideChain ? kMaxSideChain : x);
    }

    void updateGainMeters (const MonoBlock& gain) noexcept;
};
} // namespace vqx::dsp
