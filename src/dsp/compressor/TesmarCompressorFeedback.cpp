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

// The solve's helpers sit on its serial path; inlined, the compiler can overlap them.
#if defined(__GNUC__)
 #define VQX_SOLVE_INLINE __attribute__ ((always_inline)) inline
#else
 #define VQX_SOLVE_INLINE inline
#endif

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
    powerSeries.anchorLevel = 0.0;
}

void TesmarCompressorFeedback::copyStateFrom (const TesmarCompressor& other)
{
    TesmarCompressor::copyStateFrom (other);
    if (const auto* feedback = dynamic_cast<const TesmarCompressorFeedback*> (&other))
        lastGain = feedback->lastGain;
}

VQX_SOLVE_INLINE TesmarCompressorFeedback::Step TesmarCompressorFeedback::stepFromCurve (bool forceAttack, double curve) const noexcept
{
    const LevelSmoother& sm = gainSmoother;
    const double t = 1.0 - curve;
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

void TesmarCompressorFeedback::refreshPowerSeries() noexcept
{
    PowerSeries& p = powerSeries;
    const PowerGainCurve& c = powerCurve;
    const double e = 1.0 - c.ratio;
    p.usable = curveKind == 0 && std::abs (e) <= 11.0;
    double b = 1.0;
    for (int k = 1; k <= PowerSeries::terms; ++k)
    {
        b = b * (e - (k - 1)) / k;
        p.binomial[k - 1] = b;
    }
    // The anchor belongs to the curve it was computed on. It is kept across blocks,
    // so that the numbers do not depend on how the host cuts its blocks.
    if (p.threshold != c.threshold || p.ratio != c.ratio || p.kneeStart != c.kneeStart || p.kneeEnd != c.kneeEnd)
    {
        p.threshold = c.threshold;
        p.ratio = c.ratio;
        p.kneeStart = c.kneeStart;
        p.kneeEnd = c.kneeEnd;
        p.anchorLevel = 0.0;
    }
}

VQX_SOLVE_INLINE double TesmarCompressorFeedback::curveNear (PowerSeries& p, double y) const noexcept
{
    // On the power law, (y/T)^e = (a/T)^e (1 + u)^e with u = (y - a)/a for a level a
    // where pow ran last (y - a is exact that close). For |u| <= 1e-3 the binomial
    // series to u^6 is exact to rounding (the next term stays below 1e-17 for
    // ratios up to 12), and it is much quicker than pow on the solve's serial path.
    const PowerGainCurve& c = powerCurve;
    if (p.usable && y > c.kneeStart && y >= c.kneeEnd && y > 0.0 && y < HUGE_VAL)
    {
        if (p.anchorLevel > 0.0)
        {
            const double u = (y - p.anchorLevel) * p.inverseAnchorLevel;
            if (std::abs (u) <= 1.0e-3)
            {
                // Estrin's order keeps the serial path short.
                const double* b = p.binomial;
                const double u2 = u * u;
                const double q = (b[0] + u * b[1]) + u2 * ((b[2] + u * b[3]) + u2 * (b[4] + u * b[5]));
                return p.anchorGain * (1.0 + u * q);
            }
        }
        p.anchorLevel = y;
        p.inverseAnchorLevel = 1.0 / y;
        p.anchorGain = c.gainAt (y);
        return p.anchorGain;
    }
    return curveGain (y, curveKind == 0);
}

double TesmarCompressorFeedback::solve (double x, PowerSeries& series) noexcept
{
    const auto curveAt = [this, &series] (double y) { return curveNear (series, y); };
    const auto residual = [this, x] (bool mode, double y, double curve)
    { return y - x * stepFromCurve (mode, curve).gain; };
    // One Newton step from y, whose residual r is already known; the finite-difference
    // slope (r(probe) - r)/kProbe is folded into one division.
    const auto newton = [&] (bool mode, double y, double r)
    {
        const double probe = y + kProbe;
        return y - r * kProbe / (residual (mode, probe, curveAt (probe)) - r);
    };

    const double y0 = lastGain * x;
    const double g0 = curveAt (y0);
    double foundCurve = g0;
    bool forceAttack = false;
    double r = residual (false, y0, g0);
    bool done = r == 0.0;

    if (! done)
    {
        double y = y0, lastDelta = 0.0;
        for (int n = 1; n <= kMaxSteps; ++n)
        {
            if (n > 1)
            {
                const double g = curveAt (y);
                r = residual (false, y, g);
                if (r == 0.0)
                {
                    foundCurve = g;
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
                foundCurve = curveAt (y);
                done = true;
                break;
            }
            lastDelta = delta;
        }
    }

    if (! done)
    {
        forceAttack = true;
        foundCurve = g0;
        r = residual (true, y0, g0);
        if (r != 0.0)
        {
            double y = y0, g = g0;
            for (int n = 1; n <= kMaxSteps; ++n)
            {
                const double next = newton (true, y, r);
                const double delta = std::abs (next - y);
                y = next;
                g = curveAt (y);
                if (n == kMaxSteps || delta < kConverged)
                    break;
                r = residual (true, y, g);
                if (r == 0.0)
                    break;
            }
            foundCurve = g;
        }
    }

    const Step step = stepFromCurve (forceAttack, foundCurve);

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
    refreshPowerSeries();
    for (int i = 0; i < n; ++i)
    {
        // A non-finite level reaches the solve, which then keeps the last gain.
        const double x = level.samples[i];
        gain.samples[i] = solve (std::isfinite (x) && x > kMaxSideChain ? kMaxSideChain : x, powerSeries);
    }

    gainSmoother.postFilter.process (gain.samples, n);
    updateGainMeters (gain);
}
} // namespace vqx::dsp
