#include "dsp/compressor/TesmarCompressorFeedback.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
constexpr double kProbe = 0.00000001;
constexpr double kConverged = 0.0000001;
constexpr int kMaxSteps = 8;
} // namespace

void TesmarCompressorFeedback::setTimes (double attackSeconds, double releaseSeconds, double weight, double coupling)
{
    TesmarCompressor::setTimes (2.56 * attackSeconds, 1.2 * releaseSeconds, weight, coupling);
}

void TesmarCompressorFeedback::setCurve (int kind, int softKnee, double ratio, double knee, double thresholdGain)
{
    curveKind = static_cast<std::uint8_t> (kind);
    if (kind != 0)
        tableCurve.design (softKnee != 0, thresholdGain, knee, ratio);
    else
        powerCurve.design (thresholdGain, knee, ratio);
}

void TesmarCompressorFeedback::reset()
{
    TesmarCompressor::reset();
    lastGain = 1.0;
}

void TesmarCompressorFeedback::copyStateFrom (const TesmarCompressor& other)
{
    TesmarCompressor::copyStateFrom (other);
    if (const auto* feedback = dynamic_cast<const TesmarCompressorFeedback*> (&other))
        lastGain = feedback->lastGain;
}

TesmarCompressorFeedback::Step TesmarCompressorFeedback::loopGain (bool forceAttack, double y) const noexcept
{
    const LevelSmoother& sm = gainSmoother;
    const double t = 1.0 - curveGain (y, curveKind == 0);
    const double s = sm.state;
    const double k0 = sm.attackCoefficient;
    const double k1 = sm.releaseCoefficient;
    const double cp = sm.fallInputGain;

    if (! dualRelease)
    {
        const double d = t - s;
        const double wt = forceAttack ? 1.0 : sm.blendWeight (d);
        const double next = s + k0 * d * wt + k1 * (cp * t - s) * (1.0 - wt);
        return { 1.0 - next, next, sm.slowState };
    }

    const double l = sm.slowState;
    const double c1 = sm.slowAttackCoefficient;
    const double c2 = sm.slowReleaseCoefficient;
    double uL = 0.0, uH = 0.0;
    if (s + l != 0.0 && cp != 0.0)
    {
        uL = cp * t * k1 / (c2 + k1);
        uH = cp * t * c2 / (c2 + k1);
    }
    const double wt = forceAttack ? 1.0 : sm.blendWeight (t - (s + l));
    const double b = c1 * (t - l) * wt;
    const double lNext = l + c2 * (uL - l) * (1.0 - wt) + b;
    const double sNext = s + k1 * (uH - s) * (1.0 - wt) + k0 * (sm.fastShare * (t - l) - s) * wt - b;
    return { 1.0 - (lNext + sNext), sNext, lNext };
}

double TesmarCompressorFeedback::solve (double x) noexcept
{
    const auto residual = [this, x] (bool mode, double y) { return y - x * loopGain (mode, y).gain; };
    // One Newton step from y, whose residual r is already known.
    const auto newton = [&residual] (bool mode, double y, double r)
    { return y - r / ((residual (mode, y + kProbe) - r) / kProbe); };

    const double y0 = lastGain * x;
    double found = y0;
    bool forceAttack = false;
    double r = residual (false, y0);
    bool done = r == 0.0;

    if (! done)
    {
        double y = y0, lastDelta = 0.0;
        for (int n = 1; n <= kMaxSteps; ++n)
        {
            if (n > 1)
            {
                r = residual (false, y);
                if (r == 0.0)
                {
                    found = y;
                    done = true;
                    break;
                }
            }
            const double next = newton (false, y, r);
            const double delta = std::abs (next - y);
            y = next;
            if ((n == 1 && delta > 1.0) || (n > 1 && delta > lastDelta))
                break;
            if (delta < kConverged)
            {
                found = y;
                done = true;
                break;
            }
            lastDelta = delta;
        }
    }

    if (! done)
    {
        forceAttack = true;
        found = y0;
        r = residual (true, y0);
        if (r != 0.0)
        {
            double y = y0;
            for (int n = 1; n <= kMaxSteps; ++n)
            {
                const double next = newton (true, y, r);
                const double delta = std::abs (next - y);
                y = next;
                if (n == kMaxSteps || delta < kConverged)
                    break;
                r = residual (true, y);
                if (r == 0.0)
                    break;
            }
            found = y;
        }
    }

    const Step step = loopGain (forceAttack, found);

    // A sample the solve cannot handle keeps the previous gain and leaves the smoother
    // as it was, so that it cannot spoil the samples after it.
    if (! std::isfinite (step.gain) || ! std::isfinite (step.state) || ! std::isfinite (step.slowState))
        return lastGain;

    gainSmoother.state = step.state;
    if (dualRelease)
        gainSmoother.slowState = step.slowState;

    lastGain = step.gain < kMinGain ? kMinGain : step.gain;
    return lastGain;
}

void TesmarCompressorFeedback::processGain (const MonoBlock& level, MonoBlock& gain) noexcept
{
    const int n = std::clamp (level.count, 0, kBlockCapacity);
    gain.count = n;
    for (int i = 0; i < n; ++i)
    {
        // A non-finite level reaches the solve, which then keeps the last gain.
        const double x = level.samples[i];
        gain.samples[i] = solve (std::isfinite (x) && x > kMaxSideChain ? kMaxSideChain : x);
    }

    gainSmoother.postFilter.process (gain.samples, n);
    updateGainMeters (gain);
}
} // namespace vqx::dsp
