/*
 * Designs and evaluates the static gain curves of both compressors. TableGainCurve::design picks a
 * ratio row of kRatioCurveTable and fits a quartic knee to it. It then finds the breakpoint where
 * the table meets the pure power law and derives a hyperbolic tail that joins it there. Last,
 * designHolds finds where the output level would fall and holds it flat; gainAt and gainBlock only
 * read these fields. PowerGainCurve::design first builds a soft-knee table curve and sizes its own
 * knee to match it at the threshold.
 */
#include "dsp/compressor/GainCurve.h"

#include "dsp/compressor/TargetClones.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
// Horner evaluation of the row's first nine entries as an eighth-degree polynomial in x; entry 9
// is read separately as the breakpoint estimate.
double tableLevel (const double* p, double x) noexcept
{
    return p[0] + x * (p[1] + x * (p[2] + x * (p[3] + x * (p[4] + x * (p[5] + x * (p[6] + x * (p[7] + x * p[8])))))));
}

// Knee coefficients of a quartic x + A (x - l)^3 + B (x - l)^4 that leaves l with slope
// 1 and no curvature and meets level yh at h with slope slopeAtH.
void kneeCoefficients (double l, double h, double yh, double slopeTimesDelta, double& a, double& b)
{
    // Matching level yh and slope s at h gives A d^3 + B d^4 = y - d and 3A d^3 + 4B d^4 = (s - 1)
    // d; these lines are that system solved.
    const double delta = h - l;
    const double y = yh - l;
    a = (4.0 * y - 3.0 * delta - slopeTimesDelta) / (delta * delta * delta);
    b = (2.0 * delta - 3.0 * y + slopeTimesDelta) / (delta * delta * delta * delta);
}

// 58 downward steps of 0.1 search at most 5.8 below the row's estimate.
constexpr int kMaxBreakpointSteps = 58;
constexpr int kMaxBisections = 200;
} // namespace

double TableGainCurve::levelPolynomial (double x) const noexcept
{
    return tableLevel (kRatioCurveTable[row], x);
}

void TableGainCurve::design (bool softKnee, double thresholdGain, double knee, double ratio)
{
    threshold = thresholdGain;
    // The ratio is floored to a tenth and capped at 10.9. Row 0 is ratio 1.1, so 4.37 gives r =
    // 4.3 and row 32. Ratios below 1.1 use row 0 while inverseRatio keeps 1/r.
    const double r = std::floor (10.0 * std::min (ratio, 10.9)) / 10.0;
    row = std::clamp (static_cast<int> (10.0 * r - 11.0), 0, kRatioCurveRows - 1);
    inverseRatio = 1.0 / r;
    const double* p = kRatioCurveTable[row];
    const double estimate = p[9];

    // scale equals T^(1 - 1/r); for T = 0.25 and r = 2 it is 0.5.
    scale = std::pow (1.0 / threshold, inverseRatio) * threshold;

    // knee = 1 leaves wk = 0.05 T and knee = 0 a full T; the knee ends wk above the threshold.
    const double wk = (1.0 - 0.95 * knee) * threshold;
    kneeEnd = threshold + wk;

    if (softKnee)
    {
        // A soft knee starts wk/(m - 1) below the threshold, clamped at 0; a hard knee starts its
        // quartic at level 0.
        const double m = std::pow (3.0 * r / (4.0 * r - 1.0), 1.0 / (inverseRatio - 1.0));
        kneeStart = std::max (0.0, threshold - wk / (m - 1.0));
    }
    else
    {
        kneeStart = 0.0;
    }

    const double h = kneeEnd;
    const double yh = scale * tableLevel (p, h);
    // The knee meets the table's level at kneeEnd with output slope inverseRatio * yh / h.
    kneeCoefficients (kneeStart, h, yh, inverseRatio * (yh / h) * (h - kneeStart), kneeA, kneeB);

    // Breakpoint: where the table's gain crosses the pure power law, searched downward
    // from the row's estimate, then bisected.
    const double g = scale;
    const double ir = inverseRatio;
    const auto difference = [g, r, ir, p] (double x)
    { return (g / r) * (tableLevel (p, x) / x - std::pow (x, ir - 1.0)); };

    // The search needs a sign change between the estimate and a lower level; failing one, the
    // estimate itself becomes the breakpoint.
    const double atEstimate = difference (estimate);
    double low = estimate;
    double atLow = atEstimate;
    bool bracketed = false;
    for (int n = 1; n <= kMaxBreakpointSteps; ++n)
    {
        low = estimate - 0.1 * n;
        atLow = difference (low);
        if (atEstimate * atLow < 0.0)
        {
            bracketed = true;
            break;
        }
    }

    if (bracketed)
    {
        double a = low, fa = atLow, b = estimate;
        for (int i = 0; i < kMaxBisections; ++i)
        {
            const double mid = (a + b) / 2.0;
            const double k = difference (mid);
            if (fa * k < 0.0)
                b = mid;
            else
            {
                a = mid;
                fa = k;
            }
            // Bisection ends after kMaxBisections halvings or once the difference is within 1e-6.
            if (std::abs (k) < 0.000001)
                break;
        }
        breakpoint = (a + b) / 2.0;
    }
    else
    {
        breakpoint = estimate;
    }

    const double L = breakpoint;
    const double yL = g * tableLevel (p, L);
    // This f joins the tail to the polynomial. Its gain at L is 1/(1/f) + yL/L - f = yL/L, and its
    // output slope there is yL/L - L f^2 = inverseRatio * yL / L.
    const double f = std::sqrt ((1.0 - inverseRatio) * yL / (L * L));
    tailOffset = 1.0 / f - L;
    tailFloor = yL / L - f;

    designHolds();
    // Unset holds keep start at HUGE_VAL, so slowFrom is the breakpoint unless a hold begins
    // lower.
    slowFrom = std::min ({ breakpoint, holds[0].start, holds[1].start });
}

VQX_TARGET_CLONES
void TableGainCurve::gainBlock (const double* x, double* gain, int n) const noexcept
{
    // Four levels at a time in a GCC vector, whatever width the CPU's version has.
    typedef double V __attribute__ ((vector_size (4 * sizeof (double))));
    const double* p = kRatioCurveTable[row];
    V c[9];
    for (int k = 0; k < 9; ++k)
        c[k] = V {} + p[k];
    const V one = V {} + 1.0, start = V {} + kneeStart, end = V {} + kneeEnd;
    const V a = V {} + kneeA, b = V {} + kneeB, s = V {} + scale;

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        // A single level in the slow range sends all four levels through the scalar gainAt.
        if (x[i] >= slowFrom || x[i + 1] >= slowFrom || x[i + 2] >= slowFrom || x[i + 3] >= slowFrom)
        {
            for (int k = i; k < i + 4; ++k)
                gain[k] = gainAt (x[k]);
            continue;
        }
        // The arithmetic of gainAt below the holds and the tail, on four levels.
        V v;
        // memcpy loads four doubles with no alignment demand on x.
        __builtin_memcpy (&v, x + i, sizeof v);
        const V d = v - start;
        const V knee = one + (a + b * d) * (d * d * d) / v;
        const V poly = c[1] + v * (c[2] + v * (c[3] + v * (c[4] + v * (c[5] + v * (c[6] + v * (c[7] + v * c[8]))))));
        const V table = s * (c[0] / v + poly);
        // Lane-wise selects make the same unity, knee or polynomial choice that gainAt makes with
        // pickIfNotGreater and pickIfLess.
        const V result = v <= start ? one : (v < end ? knee : table);
        __builtin_memcpy (gain + i, &result, sizeof result);
    }
    // The remaining n % 4 levels go through gainAt; an n of 0 writes nothing.
    for (; i < n; ++i)
        gain[i] = gainAt (x[i]);
}

void TableGainCurve::designHolds()
{
    // Both holds reset to start at HUGE_VAL, so any early return leaves them inactive.
    holds[0] = {};
    holds[1] = {};
    const double* p = kRatioCurveTable[row];
    const double l = breakpoint;
    const double o = tailOffset;
    const double f = tailFloor;
    const auto tailLevel = [o, f] (double x) { return x / (x + o) + f * x; };

    // Tail: x / (x + o) + F x rises while o / (x + o)^2 + F > 0; with F < 0 it peaks at
    // x = sqrt(-o / F) - o.
    double tailPeak = HUGE_VAL;
    if (f < 0.0)
    {
        // With o <= 0, or a peak below the breakpoint, the hold starts at the breakpoint itself;
        // it runs to infinity at the peak's level.
        tailPeak = o > 0.0 ? std::max (l, std::sqrt (-o / f) - o) : l;
        holds[1] = { tailPeak, HUGE_VAL, tailLevel (tailPeak) };
    }

    // Table part: the first level in [kneeEnd, breakpoint) from which x * P(x) stops
    // rising, found on a grid of its slope and refined by bisection.
    const auto slope = [p] (double x)
    {
        // Horner form of P'(x) = sum of k p[k] x^(k-1), the slope of the table's level.
        double d = 8.0 * p[8];
        for (int k = 7; k >= 1; --k)
            d = d * x + k * p[k];
        return d;
    };
    if (! (kneeEnd < l))
        return;

    constexpr int gridSteps = 256;
    const double step = (l - kneeEnd) / gridSteps;
    double previous = kneeEnd;
    double start = HUGE_VAL;
    for (int i = 0; i <= gridSteps; ++i)
    {
        const double x = i == gridSteps ? l : kneeEnd + step * i;
        // A non-positive slope at the first grid point makes kneeEnd the start. Otherwise 60
        // halvings between the last rising point and this one put start at the last level still
        // rising.
        if (slope (x) <= 0.0)
        {
            if (i == 0)
                start = x;
            else
            {
                double a = previous, b = x;
                for (int k = 0; k < 60; ++k)
                {
                    const double mid = 0.5 * (a + b);
                    (slope (mid) > 0.0 ? a : b) = mid;
                }
                start = a;
            }
            break;
        }
        previous = x;
    }
    if (start == HUGE_VAL)
        return;

    const double level = scale * tableLevel (p, start);

    // Where the curve climbs back to that level: later in the table part, or in the tail.
    double end = HUGE_VAL;
    // Scans 256 steps from start to the breakpoint for the first point where the curve regains the
    // level, then narrows end to the first level at or above it.
    for (int i = 1; i <= gridSteps && end == HUGE_VAL; ++i)
    {
        const double x = start + (l - start) * i / gridSteps;
        if (x < l && scale * tableLevel (p, x) >= level)
        {
            double a = start + (l - start) * (i - 1) / gridSteps, b = x;
            for (int k = 0; k < 60; ++k)
            {
                const double mid = 0.5 * (a + b);
                (scale * tableLevel (p, mid) >= level ? b : a) = mid;
            }
            end = b;
        }
    }
    if (end == HUGE_VAL)
    {
        // Otherwise the tail is searched by doubling from the breakpoint, capped at the tail's
        // peak and at 1e300. If the tail never regains the level, end stays HUGE_VAL and the hold
        // covers every level above start.
        double a = l, b = std::min (tailPeak, 2.0 * l);
        while (b < tailPeak && tailLevel (b) < level && b < 1e300)
        {
            a = b;
            b = std::min (tailPeak, 2.0 * b);
        }
        if (tailLevel (b) >= level)
        {
            for (int k = 0; k < 200; ++k)
            {
                const double mid = 0.5 * (a + b);
                (tailLevel (mid) >= level ? b : a) = mid;
            }
            end = b;
        }
    }
    holds[0] = { start, end, level };
}

void PowerGainCurve::design (double thresholdGain, double knee, double newRatio)
{
    threshold = thresholdGain;
    ratio = newRatio;
    const double t = threshold;
    const double r = ratio;

    // A soft-knee table curve with the same settings supplies e, its gain at the threshold; h = e
    // T is that curve's output level there.
    TableGainCurve feedForward;
    feedForward.design (true, t, knee, r);
    // An inverseRatio of 1 (ratios below 1.1) means no compression, so e is 1.
    const double e = feedForward.inverseRatio == 1.0 ? 1.0 : feedForward.gainAt (t);
    const double h = e * t;

    const double m = std::pow (3.0 / (2.0 + r), 1.0 / (1.0 - r));

    // The loop's gain at level y for a knee of width o above the threshold.
    const auto shape = [t, r, m] (double o, double& start, double& end, double& a, double& b)
    {
        // The quartic runs from start to end = T + o and meets the power law's level end * rk
        // there, with slope factor (2 - r) rk.
        end = t + o;
        start = std::max (0.0, t - o / (m - 1.0));
        const double rk = std::pow (end / t, 1.0 - r);
        const double delta = end - start;
        kneeCoefficients (start, end, end * rk, (2.0 - r) * rk * delta, a, b);
    };
    const auto gainWithKnee = [&shape, t, r] (double o, double y)
    {
        double start, end, a, b;
        shape (o, start, end, a, b);
        if (start >= y)
            return 1.0;
        if (end <= y)
            return std::pow (y / t, 1.0 - r);
        return quarticKneeGain (y, start, a, b);
    };

    // The detector sees the output, so a gain of e at output level h maps input T to output e T,
    // as the table curve does. Width o is bisected in [0.01 T, T] until gainWithKnee(o, h) = e, to
    // within 1e-5 T. If the narrowest knee already gives at most e, o stays 0.01 T.
    double mHigh = gainWithKnee (t, h);
    const double tLow = gainWithKnee (0.01 * t, h);
    double o = 0.01 * t;
    if (tLow > e)
    {
        double u = 0.01 * t, upper = t;
        for (int i = 0; i < kMaxBisections; ++i)
        {
            const double mid = (u + upper) / 2.0;
            const double dm = gainWithKnee (mid, h);
            if ((mHigh - e) * (dm - e) < 0.0)
                u = mid;
            else
            {
                upper = mid;
                mHigh = dm;
            }
            if (std::abs (u - upper) <= 0.00001 * t)
                break;
        }
        o = (u + upper) / 2.0;
    }

    // The chosen width fixes the stored knee; powerLaw applies from kneeEnd on.
    shape (o, kneeStart, kneeEnd, kneeA, kneeB);
}
} // namespace vqx::dsp
