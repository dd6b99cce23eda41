#pragma once

#include "dsp/compressor/FilterDesigns.h"
#include "dsp/compressor/RatioCurveTable.h"

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Static characteristics of the compressors: detector level x (linear, 1 = full scale)
// to a gain factor (1 = no reduction). Designs run on parameter changes; gainAt runs
// per sample.
namespace vqx::dsp
{
// -200 dB: the floor of the gain-reduction readouts. A gain equal to it is not below it.
inline const double kGainFloor = std::exp (-200.0 * kLn10Over20);

// a < b ? x : y, and a <= b ? x : y, without a branch.
inline double pickIfLess (double a, double b, double x, double y) noexcept
{
#if defined(__SSE2__)
    const __m128d m = _mm_cmplt_sd (_mm_set_sd (a), _mm_set_sd (b));
    return _mm_cvtsd_f64 (_mm_or_pd (_mm_and_pd (m, _mm_set_sd (x)), _mm_andnot_pd (m, _mm_set_sd (y))));
#else
    return a < b ? x : y;
#endif
}

inline double pickIfNotGreater (double a, double b, double x, double y) noexcept
{
#if defined(__SSE2__)
    const __m128d m = _mm_cmple_sd (_mm_set_sd (a), _mm_set_sd (b));
    return _mm_cvtsd_f64 (_mm_or_pd (_mm_and_pd (m, _mm_set_sd (x)), _mm_andnot_pd (m, _mm_set_sd (y))));
#else
    return a <= b ? x : y;
#endif
}

// Gain of the quartic knee at level x: output level x + a (x - start)^3 + b (x - start)^4.
inline double quarticKneeGain (double x, double start, double a, double b) noexcept
{
    const double d = x - start;
    return 1.0 + (a + b * d) * (d * d * d) / x;
}

// Curve of the feed-forward compressor: unity, a quartic knee, the ratio's polynomial
// from the ratio curve table, and a hyperbolic tail above the breakpoint.
struct TableGainCurve
{
    double threshold = 1.0;
    double inverseRatio = 1.0;
    double scale = 1.0;
    int row = 0;
    double kneeEnd = 0.0;
    double kneeStart = 0.0;
    double kneeA = 0.0;
    double kneeB = 0.0;
    double breakpoint = 0.0;
    double tailOffset = 0.0;
    double tailFloor = 0.0;

    // Where the curve's output level would fall as the input rises, it is held at the
    // level reached instead (gain = level / x) until the curve climbs above it again:
    // holds[0] covers a fall of the table polynomial just below the breakpoint,
    // holds[1] the tail, whose gain for low thresholds falls until the output level
    // falls too (and would finally turn negative).
    struct LevelHold
    {
        double start = HUGE_VAL;
        double end = HUGE_VAL;
        double level = 0.0;
    };
    LevelHold holds[2];
    // The lowest level at which a hold or the tail applies (design sets it).
    double slowFrom = 0.0;

    // knee: 0 ... 1, 1 = narrowest.
    void design (bool softKnee, double thresholdGain, double knee, double ratio);

    double gainAt (double x) const noexcept
    {
        // Below the holds and the tail a level falls on unity, the knee or the
        // polynomial; all are evaluated and one is picked without a branch, because a
        // detector level jumps across the knee at random.
        if (x >= slowFrom && x > kneeStart && ! (x < kneeEnd))
            return gainAboveKnee (x);
        const double knee = quarticKneeGain (x, kneeStart, kneeA, kneeB);
        return pickIfNotGreater (x, kneeStart, 1.0, pickIfLess (x, kneeEnd, knee, polynomialGain (x)));
    }

    // gainAt over a block of levels, two levels at a time.
    void gainBlock (const double* x, double* gain, int n) const noexcept;

    // The gain from kneeEnd on: the holds, the tail, else the polynomial.
    double gainAboveKnee (double x) const noexcept
    {
        for (const auto& hold : holds)
            if (x >= hold.start && x < hold.end)
                return hold.level / x;
        if (x >= breakpoint)
            return 1.0 / (x + tailOffset) + tailFloor;
        return polynomialGain (x);
    }

    double polynomialGain (double x) const noexcept
    {
        const double* p = kRatioCurveTable[row];
        const double poly = p[1] + x * (p[2] + x * (p[3] + x * (p[4] + x * (p[5] + x * (p[6] + x * (p[7] + x * p[8]))))));
        return scale * (p[0] / x + poly);
    }

    // The table's output level x * P(x) before the factor scale.
    double levelPolynomial (double x) const noexcept;

private:
    void designHolds();
};

// Curve of the feedback compressor: unity, a quartic knee, then (x/T)^(1 - R). The knee
// width is chosen so that the closed loop reproduces the table curve's output level at
// the threshold.
struct PowerGainCurve
{
    double threshold = 1.0;
    double ratio = 1.0;
    double kneeStart = 0.0;
    double kneeEnd = 0.0;
    double kneeA = 0.0;
    double kneeB = 0.0;

    void design (double thresholdGain, double knee, double ratio);

    double gainAt (double x) const noexcept
    {
        if (x <= kneeStart)
            return 1.0;
        if (x < kneeEnd)
            return quarticKneeGain (x, kneeStart, kneeA, kneeB);
        return powerLaw (x);
    }

    // The law above the knee, also where the knee takes its place.
    double powerLaw (double x) const noexcept { return std::pow (x / threshold, 1.0 - ratio); }
};
} // namespace vqx::dsp
