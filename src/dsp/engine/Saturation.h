#pragma once

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vqx::dsp
{
namespace saturation
{
inline constexpr double quadratic = 14.678979967837043;
inline constexpr double linear = 23.51630155474819;
inline constexpr double knee = 5.187452781;
inline constexpr double tailSlope = 0.0003297531093614757;
inline constexpr double kneeValue = 1.0000724063967288;
inline constexpr double outputScale = 0.04252577546176272;
} // namespace saturation

struct SaturatedPair
{
    double left;
    double right;
};

// The kernel before its output scale: u from x and the operating point b, then the
// rational tanh with linear tails. The bias loop runs through this on every sample,
// so both polynomials are evaluated in Estrin's order (a shorter dependency chain).
inline double saturationCurve (double x, double b) noexcept
{
    using namespace saturation;
    // (x^2 - b^2) q + (x - b) l factored so that b enters late: zero exactly at x = b.
    const double u = (x - b) * ((x * quadratic + linear) + b * quadratic);
    if (u > knee)
        return (u - knee) * tailSlope + kneeValue;
    if (u < -knee)
        return (u + knee) * tailSlope - kneeValue;
    const double o = u * u;
    const double o2 = o * o;
    const double num = (135135.0 + 17325.0 * o) * u + o2 * ((378.0 + o) * u);
    const double den = (135135.0 + 62370.0 * o) + o2 * (3150.0 + 28.0 * o);
    return num / den;
}

// Asymmetric soft saturation around the operating point b: zero at x = b,
// slope about 1 there, no hard ceiling (rational tanh with linear tails).
inline double saturateMono (double x, double b) noexcept
{
    return saturationCurve (x, b) * saturation::outputScale;
}

#if defined(__SSE2__)
// Both channels in the two lanes of one register, with saturationCurve's
// arithmetic per lane (the same results bit for bit).
inline __m128d saturationCurvePair (__m128d x, __m128d b) noexcept
{
    using namespace saturation;
    const __m128d q = _mm_set1_pd (quadratic);
    const __m128d slope = _mm_add_pd (_mm_add_pd (_mm_mul_pd (x, q), _mm_set1_pd (linear)), _mm_mul_pd (b, q));
    const __m128d u = _mm_mul_pd (_mm_sub_pd (x, b), slope);

    const __m128d o = _mm_mul_pd (u, u);
    const __m128d o2 = _mm_mul_pd (o, o);
    const __m128d c0 = _mm_set1_pd (135135.0);
    const __m128d numLow = _mm_add_pd (c0, _mm_mul_pd (_mm_set1_pd (17325.0), o));
    const __m128d numHigh = _mm_add_pd (_mm_set1_pd (378.0), o);
    const __m128d num = _mm_add_pd (_mm_mul_pd (numLow, u), _mm_mul_pd (o2, _mm_mul_pd (numHigh, u)));
    const __m128d denLow = _mm_add_pd (c0, _mm_mul_pd (_mm_set1_pd (62370.0), o));
    const __m128d denHigh = _mm_add_pd (_mm_set1_pd (3150.0), _mm_mul_pd (_mm_set1_pd (28.0), o));
    const __m128d den = _mm_add_pd (denLow, _mm_mul_pd (o2, denHigh));
    const __m128d rational = _mm_div_pd (num, den);

    const __m128d kneeV = _mm_set1_pd (knee);
    const __m128d isUpper = _mm_cmpgt_pd (u, kneeV);
    const __m128d isLower = _mm_cmplt_pd (u, _mm_sub_pd (_mm_setzero_pd(), kneeV));
    // Usual levels stay inside the knees: no blend then on the bias loop's path.
    if (_mm_movemask_pd (_mm_or_pd (isUpper, isLower)) == 0)
        return rational;
    const __m128d upper = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (u, kneeV), _mm_set1_pd (tailSlope)), _mm_set1_pd (kneeValue));
    const __m128d lower = _mm_sub_pd (_mm_mul_pd (_mm_add_pd (u, kneeV), _mm_set1_pd (tailSlope)), _mm_set1_pd (kneeValue));
    const __m128d t = _mm_or_pd (_mm_and_pd (isUpper, upper), _mm_andnot_pd (isUpper, rational));
    return _mm_or_pd (_mm_and_pd (isLower, lower), _mm_andnot_pd (isLower, t));
}

inline __m128d saturatePair (__m128d x, __m128d b) noexcept
{
    return _mm_mul_pd (saturationCurvePair (x, b), _mm_set1_pd (saturation::outputScale));
}
#endif

// The same per channel.
inline SaturatedPair saturateStereo (double xL, double xR, double bL, double bR) noexcept
{
#if defined(__SSE2__)
    const __m128d y = saturatePair (_mm_set_pd (xR, xL), _mm_set_pd (bR, bL));
    alignas (16) double out[2];
    _mm_store_pd (out, y);
    return { out[0], out[1] };
#else
    return { saturateMono (xL, bL), saturateMono (xR, bR) };
#endif
}
} // namespace vqx::dsp
