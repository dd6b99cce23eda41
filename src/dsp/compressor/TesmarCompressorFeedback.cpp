#include "dsp/compressor/TesmarCompressorFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vqx::dsp
{
namespace
{
constexpr double kProbe = 0.00000001;
constexpr double kConverged = 0.0000001;
constexpr int kMaxSteps = 8;
// The series runs within 3 % of its anchor: with sixteen terms its remainder stays
// below 1e-18 for every ratio the curve takes.
constexpr double kSeriesRange = 0.03;
// The quick solve vouches for the loop solve's root where one Newton step of the
// loop solve's own iteration would shrink the distance to it at least twentyfold:
// from there on the steps shrink quadratically, well within the loop's step count
// and without tripping its divergence test.
constexpr double kSafeContraction = 0.05;
// Detector levels from here on (+40 dBFS) always take the loop solve.
constexpr double kFastLevelLimit = 100.0;
constexpr int kFastSteps = 4;
// What a Newton step may leave of the root, relative: far below the output's
// accuracy even where it adds up over a long attack or release.
constexpr double kStepError = 1.0e-11;

// b[0] + b[1] u + ... + b[15] u^15 in Estrin's order, which keeps the serial path short.
inline double binomialSum (const double* b, double u, double u2) noexcept
{
    const double u4 = u2 * u2, u8 = u4 * u4;
    const double low = ((b[0] + u * b[1]) + u2 * (b[2] + u * b[3])) + u4 * ((b[4] + u * b[5]) + u2 * (b[6] + u * b[7]));
    const double high = ((b[8] + u * b[9]) + u2 * (b[10] + u * b[11])) + u4 * ((b[12] + u * b[13]) + u2 * (b[14] + u * b[15]));
    return low + u8 * high;
}
// Grid keys: a positive double's exponent and top mantissa bits.
constexpr int kGridShift = 52 - 5;
inline std::uint64_t gridKey (double y) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &y, sizeof bits);
    return bits >> kGridShift;
}
inline double levelAt (std::uint64_t bits) noexcept
{
    double y;
    std::memcpy (&y, &bits, sizeof y);
    return y;
}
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
    previousGain = 1.0;
    powerSeries.anchorLevel = 0.0;
}

void TesmarCompressorFeedback::copyStateFrom (const TesmarCompressor& other)
{
    TesmarCompressor::copyStateFrom (other);
    if (const auto* feedback = dynamic_cast<const TesmarCompressorFeedback*> (&other))
    {
        lastGain = feedback->lastGain;
        previousGain = feedback->previousGain;
    }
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
    p.usable = curveKind == 0 && std::abs (e) <= 11.0 && c.threshold > 0.0;
    if (e != p.exponent)
    {
        p.exponent = e;
        double b = 1.0;
        for (int k = 1; k <= PowerSeries::terms; ++k)
        {
            b = b * (e - (k - 1)) / k;
            p.binomial[k - 1] = b;
        }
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
        p.gridBase = gridKey (c.kneeEnd > 0.0 ? c.kneeEnd : 0.0);
        if (++p.generation == 0)
        {
            for (auto& a : p.grid)
                a.generation = 0;
            p.generation = 1;
        }
    }
}

VQX_SOLVE_INLINE void TesmarCompressorFeedback::moveAnchor (PowerSeries& p, double y) const noexcept
{
    // The grid point is the middle of y's 1/32 of an octave, so y lies within 1/64
    // of it: well inside the series' range. It may lie below the knee's end; the
    // series expands the power law there all the same.
    const std::uint64_t key = gridKey (y);
    const std::uint64_t index = key - p.gridBase;
    if (key >= p.gridBase && index < static_cast<std::uint64_t> (PowerSeries::gridSize))
    {
        const double level = levelAt ((key << kGridShift) | (std::uint64_t { 1 } << (kGridShift - 1)));
        PowerSeries::Anchor& a = p.grid[index];
        if (a.generation != p.generation)
        {
            a.gain = powerCurve.powerLaw (level);
            a.inverseLevel = 1.0 / level;
            a.generation = p.generation;
        }
        p.anchorLevel = level;
        p.inverseAnchorLevel = a.inverseLevel;
        p.anchorGain = a.gain;
        return;
    }
    p.anchorLevel = y;
    p.inverseAnchorLevel = 1.0 / y;
    p.anchorGain = powerCurve.powerLaw (y);
}

VQX_SOLVE_INLINE double TesmarCompressorFeedback::curveNear (PowerSeries& p, double y) const noexcept
{
    // On the power law, (y/T)^e = (a/T)^e (1 + u)^e with u = (y - a)/a for a level a
    // where pow ran last. The binomial series to u^16 is exact to rounding for
    // |u| <= 0.03, and it is much quicker than pow on the solve's serial path.
    const PowerGainCurve& c = powerCurve;
    if (p.usable && y > c.kneeStart && y >= c.kneeEnd && y > 0.0 && y < HUGE_VAL)
    {
        if (p.anchorLevel > 0.0)
        {
            const double u = (y - p.anchorLevel) * p.inverseAnchorLevel;
            if (std::abs (u) <= kSeriesRange)
                return p.anchorGain * (1.0 + u * binomialSum (p.binomial, u, u * u));
        }
        moveAnchor (p, y);
        const double u = (y - p.anchorLevel) * p.inverseAnchorLevel;
        return p.anchorGain * (1.0 + u * binomialSum (p.binomial, u, u * u));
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

    previousGain = lastGain;
    lastGain = step.gain < kMinGain ? kMinGain : step.gain;
    return lastGain;
}

template <bool Dual>
void TesmarCompressorFeedback::solveBlock (const double* level, double* out, int n) noexcept
{
    // Everything the samples share sits in registers; the loop solve runs, out of
    // line, only for the samples the quick solve cannot vouch for.
    LevelSmoother& sm = gainSmoother;
    PowerSeries& p = powerSeries;
    const PowerGainCurve& c = powerCurve;
    const double k0 = sm.attackCoefficient, k1 = sm.releaseCoefficient, cp = sm.fallInputGain;
    const double c1 = sm.slowAttackCoefficient, c2 = sm.slowReleaseCoefficient, share = sm.fastShare;
    const double range = sm.blendRange;
    double w[8], dw[8], ddw[8];
    for (int k = 0; k < 8; ++k)
    {
        w[k] = sm.blendCoefficients[k];
        dw[k] = (k + 8) * w[k];
        ddw[k] = (k + 7) * dw[k];
    }
    const double e = 1.0 - c.ratio;
    const double kneeStart = c.kneeStart, kneeEnd = c.kneeEnd, kneeA = c.kneeA, kneeB = c.kneeB;
    // Dual release: the release targets are fixed shares of t.
    const double toSlow = cp * k1 / (c2 + k1), toFast = cp * c2 / (c2 + k1);
    const bool releaseTargets = cp != 0.0;

    double s = sm.state, l = sm.slowState, g1 = lastGain, g2 = previousGain;
    double anchor = p.anchorLevel, inverseAnchor = p.inverseAnchorLevel, anchorGain = p.anchorGain;
    const double* b = p.binomial;
    // The blend weight S(v) = v^8 p(v) with its first two derivatives, inside the blend.
    struct Blend
    {
        double value, slope, curve;
    };
    const auto blend = [&w, &dw, &ddw] (double v) noexcept -> Blend
    {
        const double v2 = v * v, v4 = v2 * v2;
        const double slope = v4 * v2 * v
                             * (((dw[0] + v * dw[1]) + v2 * (dw[2] + v * dw[3])) + v4 * ((dw[4] + v * dw[5]) + v2 * (dw[6] + v * dw[7])));
        const double curve = v4 * v2
                             * (((ddw[0] + v * ddw[1]) + v2 * (ddw[2] + v * ddw[3])) + v4 * ((ddw[4] + v * ddw[5]) + v2 * (ddw[6] + v * ddw[7])));
        return { LevelSmoother::blendPolynomial (w, v), slope, curve };
    };
    const auto store = [&]
    {
        sm.state = s;
        sm.slowState = l;
        lastGain = g1;
        previousGain = g2;
        p.anchorLevel = anchor;
        p.inverseAnchorLevel = inverseAnchor;
        p.anchorGain = anchorGain;
    };

    for (int i = 0; i < n; ++i)
    {
        const double x = level[i];
        bool solved = false;
        if (x > 0.0 && x < kFastLevelLimit)
        {
            const double y0 = g1 * x;
            double y = x * (g1 + (g1 - g2));
            if (! (y > 0.0))
                y = y0;
            double shareL = 0.0, shareH = 0.0;
            if (Dual && releaseTargets && s + l != 0.0)
            {
                shareL = toSlow;
                shareH = toFast;
            }

            for (int step = 0; step < kFastSteps; ++step)
            {
                // The curve gain G = head + tail, its slope and its curvature at y, and
                // which piece of the curve y lies on. The tail comes last; what
                // depends on the head alone is ready before it.
                double head, tail, slope, curvature;
                int piece;
                if (y <= kneeStart)
                {
                    head = 1.0;
                    tail = slope = curvature = 0.0;
                    piece = 0;
                }
                else if (y < kneeEnd)
                {
                    const double d = y - kneeStart;
                    const double inverse = 1.0 / y;
                    const double part = (kneeA + kneeB * d) * (d * d * d) * inverse;
                    head = 1.0;
                    tail = part;
                    slope = ((3.0 * kneeA + 4.0 * kneeB * d) * (d * d) - part) * inverse;
                    curvature = ((6.0 * kneeA + 12.0 * kneeB * d) * d - 2.0 * slope) * inverse;
                    piece = 1;
                }
                else
                {
                    // The series of (1 + u)^e about the anchor (see curveNear); 1/y as
                    // (1 - u + u^2) / anchor, close enough for the slopes.
                    piece = 2;
                    double u = (y - anchor) * inverseAnchor;
                    if (! (anchor > 0.0 && std::abs (u) <= kSeriesRange))
                    {
                        moveAnchor (p, y);
                        anchor = p.anchorLevel;
                        inverseAnchor = p.inverseAnchorLevel;
                        anchorGain = p.anchorGain;
                        u = (y - anchor) * inverseAnchor;
                    }
                    const double u2 = u * u;
                    head = anchorGain;
                    tail = (anchorGain * u) * binomialSum (b, u, u2);
                    const double inverse = inverseAnchor * (1.0 - u + u2);
                    slope = e * (head + tail) * inverse;
                    curvature = (e - 1.0) * slope * inverse;
                }

                // One smoothing step on t = 1 - G and its slope against t.
                const double rest = 1.0 - head;
                const double t = rest - tail;
                const double v = (rest - (Dual ? s + l : s)) - tail;
                // The step, its slope against t and its second derivative stepCurve.
                // Off the blend the step is linear in t and its slope a constant of the
                // branch, so the Newton division need not wait for the step.
                const bool blending = v > 0.0 && v <= range;
                double fast, fastSlope, slow = l, slowSlope = 0.0, stepCurve = 0.0;
                if (! Dual)
                {
                    if (v > range)
                    {
                        fast = s + k0 * v;
                        fastSlope = k0;
                    }
                    else if (! blending)
                    {
                        fast = s + k1 * (cp * t - s);
                        fastSlope = k1 * cp;
                    }
                    else
                    {
                        const Blend wt = blend (v);
                        const double release = k1 * (cp * t - s);
                        fast = s + k0 * v * wt.value + release * (1.0 - wt.value);
                        fastSlope = k0 * wt.value + k1 * cp * (1.0 - wt.value) + wt.slope * (k0 * v - release);
                        stepCurve = k0 * (2.0 * wt.slope + v * wt.curve) - 2.0 * k1 * cp * wt.slope - release * wt.curve;
                    }
                }
                else if (v > range)
                {
                    const double bl = c1 * (t - l);
                    slow = l + bl;
                    fast = s + k0 * (share * (t - l) - s) - bl;
                    slowSlope = c1;
                    fastSlope = k0 * share - c1;
                }
                else if (! blending)
                {
                    slow = l + c2 * (shareL * t - l);
                    fast = s + k1 * (shareH * t - s);
                    slowSlope = c2 * shareL;
                    fastSlope = k1 * shareH;
                }
                else
                {
                    const Blend wt = blend (v);
                    const double bl = c1 * (t - l) * wt.value;
                    const double toL = c2 * (shareL * t - l), toH = k1 * (shareH * t - s), attack = k0 * (share * (t - l) - s);
                    slow = l + toL * (1.0 - wt.value) + bl;
                    fast = s + toH * (1.0 - wt.value) + attack * wt.value - bl;
                    slowSlope = c2 * shareL * (1.0 - wt.value) + c1 * wt.value + wt.slope * (c1 * (t - l) - toL);
                    fastSlope = k1 * shareH * (1.0 - wt.value) + (k0 * share - c1) * wt.value + wt.slope * (attack - toH - c1 * (t - l));
                    stepCurve = 2.0 * (k0 * share - c2 * shareL - k1 * shareH) * wt.slope + (attack - toL - toH) * wt.curve;
                }

                // Newton on r(y) = y - x (1 - fast - slow), with dt/dy = -slope, so
                // r' = 1 - x (d step/dt) G' and r'' = x ((d2 step/dt2) G'^2 - (d step/dt) G'').
                // The committed gain gainHere + loopSlope delta comes as
                // gainHere (1 + x k) - k y, k = loopSlope / r': two steps after the step.
                const double gainHere = 1.0 - (fast + slow);
                const double loopSlope = (fastSlope + slowSlope) * slope;
                const double residual = y - x * gainHere;
                const double inverseDerivative = 1.0 / (1.0 - x * loopSlope);
                const double k = loopSlope * inverseDerivative;
                const double delta = -residual * inverseDerivative;
                const double next = y + delta;
                // What the step leaves of the root: |r''| delta^2 / (2 r').
                const double bend = std::abs (x * (stepCurve * slope * slope - (fastSlope + slowSlope) * curvature) * inverseDerivative);
                const double error = 0.5 * bend * (delta * delta);
                if (! (error <= kStepError * y))
                {
                    y = next;
                    continue;
                }

                // The loop solve starts from y0. Where the root lies close to it in the
                // loop's own terms (Newton from y0 shrinks the distance twentyfold in a
                // step; the blend variable moves a tenth of its range at most; y0 on the
                // same piece of the curve), that iteration converges to this root in
                // its first mode; elsewhere the loop solve itself decides.
                const double distance = std::abs (next - y0);
                const int pieceAtStart = y0 <= kneeStart ? 0 : (y0 < kneeEnd ? 1 : 2);
                if (! (0.5 * bend * distance <= kSafeContraction && std::abs (slope) * distance <= 0.1 * range
                       && distance <= 0.5 && pieceAtStart == piece))
                    break;

                // The state at the root from the step at y: the remainder is of the
                // order of delta squared.
                const double dt = -slope * delta;
                const double fastAt = fast + fastSlope * dt;
                const double slowAt = slow + slowSlope * dt;
                const double gainAt = gainHere * (1.0 + x * k) - k * y;
                if (! std::isfinite (gainAt))
                    break;
                s = fastAt;
                if (Dual)
                    l = slowAt;
                g2 = g1;
                g1 = gainAt < kMinGain ? kMinGain : gainAt;
                solved = true;
                break;
            }
        }

        if (! solved)
        {
            store();
            // A non-finite level reaches the loop solve, which then keeps the last gain.
            solve (std::isfinite (x) && x > kMaxSideChain ? kMaxSideChain : x, p);
            s = sm.state;
            l = sm.slowState;
            g1 = lastGain;
            g2 = previousGain;
            anchor = p.anchorLevel;
            inverseAnchor = p.inverseAnchorLevel;
            anchorGain = p.anchorGain;
        }
        out[i] = g1;
    }
    store();
}

void TesmarCompressorFeedback::processGain (const MonoBlock& level, MonoBlock& gain) noexcept
{
    const int n = std::clamp (level.count, 0, kBlockCapacity);
    gain.count = n;
    refreshPowerSeries();
    if (powerSeries.usable && dualRelease)
        solveBlock<true> (level.samples, gain.samples, n);
    else if (powerSeries.usable)
        solveBlock<false> (level.samples, gain.samples, n);
    else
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
