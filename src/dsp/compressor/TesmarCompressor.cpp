#include "dsp/compressor/TesmarCompressor.h"

#include "dsp/compressor/FilterDesigns.h"
#include "dsp/compressor/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
constexpr double kInitialFrequency = 0.1;

// 1 / (seconds * rate), or 1/(2 pi) for a time that is not positive.
double frequencyOfTime (double seconds, double rate) noexcept
{
    if (! (seconds > 0.0))
        return 1.0 / (2.0 * kPi);
    return 1.0 / (seconds * rate);
}

void designSmoother (LevelSmoother& s, double fRise, double fFall, double fPost, double fallInputGain)
{
    s.attackCoefficient = alpha (fRise);
    s.releaseCoefficient = alpha (fFall);
    s.riseBranch.design (fRise);
    s.fallBranch.design (fFall);
    s.fallInputGain = fallInputGain;
    s.blendRange = LevelSmoother::kBlendRange;
    std::copy (std::begin (LevelSmoother::kBlendCoefficients), std::end (LevelSmoother::kBlendCoefficients),
               s.blendCoefficients);
    s.postFilter.setCoefficients (butterworth (fPost));
}

} // namespace

double TesmarCompressor::sideChainHighPassQ (double hertz) noexcept
{
    // The formula has no real value at or below 23.7565 Hz.
    constexpr double lowest = 40.0;
    const double f = hertz >= lowest ? hertz : lowest;
    return 236410735106.01834 * f
           / std::sqrt (1.873733445464774e19 * f * f * f * f + 1.1178007134673595e23 * f * f - 6.905339660024878e25);
}

TesmarCompressor::DetectorTimes TesmarCompressor::detectorTimes (double a, double w) noexcept
{
    double d, b;
    if (a <= 0.0095)
    {
        d = 0.547;
        b = 0.001;
    }
    else if (a <= 0.0245)
    {
        d = 1.536;
        b = 0.01;
    }
    else
    {
        d = 2.237;
        b = 0.025;
    }

    DetectorTimes t { std::exp (d * kLn10Over20), b, 0.05 };
    if (w != 0.0)
    {
        t.levelGain = std::exp (w * std::log (std::exp (0.878 * kLn10Over20)) + (1.0 - w) * std::log (t.levelGain));
        t.riseTime = std::exp ((1.0 - w) * std::log (b) + w * -9.903487552536127); // ln 0.00005
        t.fallTime = std::exp (w * -6.907755278982137 + (1.0 - w) * -2.995732273553991); // ln 0.001, ln 0.05
    }
    return t;
}

TesmarCompressor::TesmarCompressor()
{
    const double f = kInitialFrequency;
    detectorLowpass.setCoefficients (butterworth (f));
    designSmoother (detectorSmoother, f, f, f, 1.0);
    designSmoother (gainSmoother, f, f, f, 1.0);
    gainMeter.invert = true;
    detectorMeter.invert = false;
    tableCurve.design (true, 1.0, 0.5, 2.0);
    powerCurve.design (1.0, 0.5, 2.0);
}

void TesmarCompressor::setTimes (double attackSeconds, double releaseSeconds, double weight, double coupling)
{
    const double w = weight;
    const auto times = detectorTimes (attackSeconds, w);
    levelGain = times.levelGain;

    const double fRise = frequencyOfTime (times.riseTime, sampleRate);
    const double fFall = frequencyOfTime (times.fallTime, sampleRate);
    const double fAttack = frequencyOfTime (attackSeconds, sampleRate);
    const double fRelease = frequencyOfTime (releaseSeconds, sampleRate);
    const double fTop = std::min (0.49, 21600.0 / sampleRate);

    detectorLowpass.setCoefficients (butterworth (fTop));
    designSmoother (detectorSmoother, fRise, fFall, std::max (fRise, fFall), 1.0);
    const double fGainPost = std::exp ((1.0 - w) * std::log (std::max (fAttack, fRelease)) + w * std::log (fTop));
    designSmoother (gainSmoother, fAttack, fRelease, fGainPost, coupling);
}

void TesmarCompressor::setCurve (int kind, int softKnee, double ratio, double knee, double thresholdGain)
{
    curveKind = static_cast<std::uint8_t> (kind);
    if (kind == 0)
        tableCurve.design (softKnee != 0, thresholdGain, knee, ratio);
    else
        powerCurve.design (thresholdGain, knee, ratio);
}

void TesmarCompressor::setSampleRate (double rate)
{
    filterRate = rate;
    slowMeter.design (2.4431200000000004 / rate);
    detectorMeter.smoothing.design (318.30988618379064 / rate); // 1000/pi Hz
    gainMeter.smoothing.design (318.30988618379064 / rate);
    detectorMeter.release.design (0.5305164769729844 / rate); // 1/(2 pi 0.3) Hz
    gainMeter.release.design (0.5305164769729844 / rate);
    sampleRate = rate;
}

void TesmarCompressor::setDualRelease (bool on, double t1, double pct, double t2)
{
    if (dualRelease && ! on)
        gainSmoother.slowState = 0.0;
    dualRelease = on;
    if (on)
    {
        gainSmoother.slowAttackCoefficient = alpha (1.0 / (t1 * sampleRate));
        gainSmoother.slowReleaseCoefficient = alpha (1.0 / (t2 * sampleRate));
        gainSmoother.fastShare = 1.0 - pct / 100.0;
    }
}

void TesmarCompressor::setSideChainFilter (int newHighPassOn, int newPhaseRotatorOn, double x)
{
    const double yLast = sideChainFilter.count > 0
                             ? sideChainFilter.sections[static_cast<std::size_t> (sideChainFilter.count - 1)].y1
                             : 0.0;
    sideChainFilter.setSectionCount (2);

    if (newHighPassOn == 1)
    {
        const auto hp = designHighPass (35.15 / filterRate, sideChainHighPassQ (filterRate * x));
        sideChainFilter.sections[0].setCoefficients (hp);
        sideChainFilter.sections[1].setCoefficients (hp);
    }
    else
    {
        sideChainFilter.sections[0].setCoefficients (designLowShelf (296.0 / filterRate, -3.02));
        sideChainFilter.sections[1].setCoefficients (designHighPass (1.0 / filterRate, 0.5));
    }

    // The new shape starts in the steady state of the old shape's last output.
    if (newHighPassOn != highPassOn)
        sideChainFilter.prefill (yLast);
    highPassOn = newHighPassOn;
    phaseRotatorOn = newPhaseRotatorOn != 0;

    if (phaseRotatorOn)
    {
        const auto atFilter = designAllPass (x);
        const auto at200 = designAllPass (200.0 / sampleRate);
        phaseRotator.setSectionCount (6);
        for (std::size_t s = 0; s < 3; ++s)
        {
            phaseRotator.sections[s].setCoefficients (atFilter);
            phaseRotator.sections[s + 3].setCoefficients (at200);
        }
    }
}

void TesmarCompressor::detect (const MonoBlock& input, MonoBlock& level) noexcept
{
    const int n = std::clamp (input.count, 0, kBlockCapacity);
    MonoBlock work;
    work.count = n;
    for (int i = 0; i < n; ++i)
        work.samples[i] = saneSample (input.samples[i]);

    sideChainFilter.process (work);
    if (phaseRotatorOn)
        phaseRotator.process (work);

    level.count = n;
    for (int i = 0; i < n; ++i)
        level.samples[i] = std::abs (work.samples[i]);

    detectorLowpass.process (level.samples, n);
    detectorSmoother.process (level.samples, n);
    vDSP_vsmulD (level.samples, 1, &levelGain, level.samples, 1, static_cast<std::size_t> (n));

    for (int i = 0; i < n; ++i)
        work.samples[i] = std::abs (level.samples[i]);
    detectorMeter.update (work.samples, n);
}

void TesmarCompressor::processGain (const MonoBlock& level, MonoBlock& gain) noexcept
{
    const int n = std::clamp (level.count, 0, kBlockCapacity);
    gain.count = n;
    const bool usePower = curveKind != 0;

    double* t = gain.samples;
    for (int i = 0; i < n; ++i)
        t[i] = 1.0 - curveGain (saneSample (level.samples[i]), usePower);

    if (! dualRelease)
    {
        gainSmoother.process (t, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            t[i] = gainSmoother.dualStageStep (t[i]);
        gainSmoother.postFilter.process (t, n);
    }

    for (int i = 0; i < n; ++i)
        gain.samples[i] = std::max (kMinGain, 1.0 - t[i]);

    updateGainMeters (gain);
}

void TesmarCompressor::updateGainMeters (const MonoBlock& gain) noexcept
{
    const int n = gain.count;
    if (meterSpeed != 0)
    {
        double magnitudes[kBlockCapacity];
        for (int i = 0; i < n; ++i)
            magnitudes[i] = std::abs (gain.samples[i]);
        gainMeter.update (magnitudes, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            slowMeter.processSample (gain.samples[i]);
    }
}

void TesmarCompressor::reset()
{
    detectorLowpass.clearState();
    detectorSmoother.clearState();
    gainSmoother.clearState();
    sideChainFilter.prefill (0.0);
    phaseRotator.prefill (0.0);

    slowMeter.setSteadyState (1.0);
    for (auto* meter : { &detectorMeter, &gainMeter })
    {
        if (meter->invert)
            meter->smoothing.setSteadyState (1.0);
        else
            meter->smoothing.clearState();
        meter->release.clearState();
    }
}

void TesmarCompressor::copyStateFrom (const TesmarCompressor& other)
{
    detectorLowpass.copyStateFrom (other.detectorLowpass);
    detectorSmoother.copyStateFrom (other.detectorSmoother);
    gainSmoother.copyStateFrom (other.gainSmoother);
    slowMeter.copyStateFrom (other.slowMeter);
    detectorMeter.smoothing.copyStateFrom (other.detectorMeter.smoothing);
    detectorMeter.release.copyStateFrom (other.detectorMeter.release);
    gainMeter.smoothing.copyStateFrom (other.gainMeter.smoothing);
    gainMeter.release.copyStateFrom (other.gainMeter.release);
}
} // namespace vqx::dsp
