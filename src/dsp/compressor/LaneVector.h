/*
 * Lane types for kernels written once over N channels: Vec<1> wraps one double and Vec<2> two,
 * with element-wise arithmetic, abs, a greater-than mask, mask combination and select, and a
 * sanitising clip. The two-lane type is an SSE2 register when __SSE2__ is defined and a plain
 * two-element array otherwise, and both builds expose the same operations. Masks come from
 * greater, combine through andNot, are tested with any, and steer select lane by lane.
 */
#pragma once

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Lanes<1> is a plain double, Lanes<2> two doubles in one SSE2 register (the left and the
// right channel of a linked pair). Every lane does exactly the scalar arithmetic, so a
// kernel written on lanes gives each channel the numbers of the one-channel code.
namespace vqx::dsp::lanes
{
// Only the one- and two-lane specialisations below exist, so any other N fails to compile.
template <int N>
struct Vec;

template <>
struct Vec<1>
{
    double v;

    // make and splat coincide for a single lane, so generic code may call either one.
    static Vec make (double a) noexcept { return { a }; }
    static Vec splat (double a) noexcept { return { a }; }
    // The lane index is ignored because there is only lane 0.
    double lane (int) const noexcept { return v; }
    void store (double* lane0) const noexcept { *lane0 = v; }
};

struct Mask1
{
    bool m;
};

inline Vec<1> operator+ (Vec<1> a, Vec<1> b) noexcept { return { a.v + b.v }; }
inline Vec<1> operator- (Vec<1> a, Vec<1> b) noexcept { return { a.v - b.v }; }
inline Vec<1> operator* (Vec<1> a, Vec<1> b) noexcept { return { a.v * b.v }; }
inline Vec<1> abs (Vec<1> a) noexcept { return { std::abs (a.v) }; }
inline Vec<1> operator/ (Vec<1> a, Vec<1> b) noexcept { return { a.v / b.v }; }
inline Mask1 greater (Vec<1> a, Vec<1> b) noexcept { return { a.v > b.v }; }
inline Mask1 andNot (Mask1 a, Mask1 b) noexcept { return { a.m && ! b.m }; } // a and not b
inline bool any (Mask1 m) noexcept { return m.m; }
inline Vec<1> select (Mask1 m, Vec<1> a, Vec<1> b) noexcept { return { m.m ? a.v : b.v }; }
// Finite samples pass, others become 0; then clipped to [-limit, limit].
inline Vec<1> finiteClipped (Vec<1> x, double limit) noexcept
{
    // NaN and both infinities become 0 before any clipping, so they never reach the comparisons.
    // With limit 2: 3.5 gives 2, -inf gives 0, and 1.2 stays 1.2.
    if (! std::isfinite (x.v))
        return { 0.0 };
    return { x.v < -limit ? -limit : (x.v > limit ? limit : x.v) };
}

#if defined(__SSE2__)
template <>
struct Vec<2>
{
    __m128d v;

    // _mm_set_pd takes the high lane first, so left lands in lane 0, the same lane that load and
    // store map to p[0].
    static Vec make (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    // Unaligned load: p[0] goes to lane 0 and p[1] to lane 1, which matches one interleaved
    // left/right frame.
    static Vec load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static Vec splat (double a) noexcept { return { _mm_set1_pd (a) }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
    // A register move, not a trip through memory, for the lanes the loops read.
    double lane (int i) const noexcept { return _mm_cvtsd_f64 (i == 0 ? v : _mm_unpackhi_pd (v, v)); }
};

struct Mask2
{
    __m128d m;
};

inline Vec<2> operator+ (Vec<2> a, Vec<2> b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Vec<2> operator- (Vec<2> a, Vec<2> b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Vec<2> operator* (Vec<2> a, Vec<2> b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
// Clearing the sign bit with a -0.0 mask gives the magnitude of each lane without a branch.
inline Vec<2> abs (Vec<2> a) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }
inline Vec<2> operator/ (Vec<2> a, Vec<2> b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
// Each lane becomes all ones where a > b and all zeros otherwise, and a NaN compares false, as the
// scalar > does.
inline Mask2 greater (Vec<2> a, Vec<2> b) noexcept { return { _mm_cmpgt_pd (a.v, b.v) }; }
// _mm_andnot_pd complements its first operand, so b goes first to get a & ~b.
inline Mask2 andNot (Mask2 a, Mask2 b) noexcept { return { _mm_andnot_pd (b.m, a.m) }; }
// movemask gathers the two lanes' sign bits, and a true lane has its sign bit set.
inline bool any (Mask2 m) noexcept { return _mm_movemask_pd (m.m) != 0; }
inline Vec<2> select (Mask2 m, Vec<2> a, Vec<2> b) noexcept
{
    // This bitwise blend is exact only because each mask lane is all ones or all zeros.
    return { _mm_or_pd (_mm_and_pd (m.m, a.v), _mm_andnot_pd (m.m, b.v)) };
}
inline Vec<2> finiteClipped (Vec<2> x, double limit) noexcept
{
    // x - x is 0 for a finite x and NaN otherwise.
    const __m128d finite = _mm_cmpeq_pd (_mm_sub_pd (x.v, x.v), _mm_setzero_pd());
    const __m128d clipped = _mm_max_pd (_mm_min_pd (x.v, _mm_set1_pd (limit)), _mm_set1_pd (-limit));
    // The finite mask zeroes non-finite lanes after the clip. For example, inf - inf is NaN, cmpeq
    // gives false, and that lane ends as 0.
    return { _mm_and_pd (finite, clipped) };
}
#else
template <>
struct Vec<2>
{
    double v[2];

    static Vec make (double left, double right) noexcept { return { { left, right } }; }
    static Vec load (const double* p) noexcept { return { { p[0], p[1] } }; }
    static Vec splat (double a) noexcept { return { { a, a } }; }
    void store (double* p) const noexcept
    {
        p[0] = v[0];
        p[1] = v[1];
    }
    // i must be 0 or 1; no bounds check is made.
    double lane (int i) const noexcept { return v[i]; }
};

struct Mask2
{
    bool m[2];
};

inline Vec<2> operator+ (Vec<2> a, Vec<2> b) noexcept { return { { a.v[0] + b.v[0], a.v[1] + b.v[1] } }; }
inline Vec<2> operator- (Vec<2> a, Vec<2> b) noexcept { return { { a.v[0] - b.v[0], a.v[1] - b.v[1] } }; }
inline Vec<2> operator* (Vec<2> a, Vec<2> b) noexcept { return { { a.v[0] * b.v[0], a.v[1] * b.v[1] } }; }
inline Vec<2> abs (Vec<2> a) noexcept { return { { std::abs (a.v[0]), std::abs (a.v[1]) } }; }
inline Vec<2> operator/ (Vec<2> a, Vec<2> b) noexcept { return { { a.v[0] / b.v[0], a.v[1] / b.v[1] } }; }
inline Mask2 greater (Vec<2> a, Vec<2> b) noexcept { return { { a.v[0] > b.v[0], a.v[1] > b.v[1] } }; }
inline Mask2 andNot (Mask2 a, Mask2 b) noexcept { return { { a.m[0] && ! b.m[0], a.m[1] && ! b.m[1] } }; }
inline bool any (Mask2 m) noexcept { return m.m[0] || m.m[1]; }
inline Vec<2> select (Mask2 m, Vec<2> a, Vec<2> b) noexcept
{
    return { { m.m[0] ? a.v[0] : b.v[0], m.m[1] ? a.v[1] : b.v[1] } };
}
inline Vec<2> finiteClipped (Vec<2> x, double limit) noexcept
{
    const auto one = [limit] (double s)
    {
        if (! std::isfinite (s))
            return 0.0;
        return s < -limit ? -limit : (s > limit ? limit : s);
    };
    return { { one (x.v[0]), one (x.v[1]) } };
}
#endif
} // namespace vqx::dsp::lanes
