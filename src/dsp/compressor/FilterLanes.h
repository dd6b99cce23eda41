#pragma once

#include "dsp/compressor/BiquadSection.h"
#include "dsp/compressor/LaneVector.h"
#include "dsp/compressor/LevelSmoother.h"
#include "dsp/compressor/MeterFollower.h"
#include "dsp/compressor/Unroll.h"

// Register copies of the compressors' filter records for the per-sample loops: loaded
// once per block, stepped with exactly the records' own arithmetic, stored back at the
// end. Lane i belongs to the record at index i of the arrays passed in.
namespace vqx::dsp::lanes
{
template <int N, class F>
inline Vec<N> fromLanes (F&& f) noexcept
{
    if constexpr (N == 1)
        return Vec<1>::make (f (0));
    else
        return Vec<2>::make (f (0), f (1));
}

template <int N, class F>
inline void toLanes (Vec<N> v, F&& f) noexcept
{
    for (int i = 0; i < N; ++i)
        f (i, v.lane (i));
}

template <int N>
struct SectionLanes
{
    Vec<N> b0, b1, b2, a1, a2;
    Vec<N> x1, x2, y1, y2;

    SectionLanes() noexcept = default;
    explicit SectionLanes (BiquadSection* const (&s)[N]) noexcept
        : b0 (fromLanes<N> ([&] (int i) { return s[i]->b0; })),
          b1 (fromLanes<N> ([&] (int i) { return s[i]->b1; })),
          b2 (fromLanes<N> ([&] (int i) { return s[i]->b2; })),
          a1 (fromLanes<N> ([&] (int i) { return s[i]->a1; })),
          a2 (fromLanes<N> ([&] (int i) { return s[i]->a2; })),
          x1 (fromLanes<N> ([&] (int i) { return s[i]->x1; })),
          x2 (fromLanes<N> ([&] (int i) { return s[i]->x2; })),
          y1 (fromLanes<N> ([&] (int i) { return s[i]->y1; })),
          y2 (fromLanes<N> ([&] (int i) { return s[i]->y2; }))
    {
    }

    void store (BiquadSection* const (&s)[N]) const noexcept
    {
        toLanes (x1, [&] (int i, double v) { s[i]->x1 = v; });
        toLanes (x2, [&] (int i, double v) { s[i]->x2 = v; });
        toLanes (y1, [&] (int i, double v) { s[i]->y1 = v; });
        toLanes (y2, [&] (int i, double v) { s[i]->y2 = v; });
    }

    Vec<N> step (Vec<N> x) noexcept
    {
        const Vec<N> y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // The same filter with the previous output added last, the only term on the
    // sample-to-sample path; the sum then rounds differently. Only for the smoothing
    // low-passes, whose poles lie far enough from 1 that the order hardly matters
    // (not for the side-chain high-pass, where it would show).
    Vec<N> stepShortPath (Vec<N> x) noexcept
    {
        const Vec<N> y = b0 * x + b1 * x1 + b2 * x2 + a2 * y2 + a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The blend of rise and fall branches (without the post-filter).
template <int N>
struct SmootherLanes
{
    Vec<N> riseB0, riseB1, riseA1, fallB0, fallB1, fallA1, fallInputGain, range;
    Vec<N> c[8];
    Vec<N> riseX1, riseY1, fallX1, fallY1, state;

    explicit SmootherLanes (LevelSmoother* const (&s)[N]) noexcept
        : riseB0 (fromLanes<N> ([&] (int i) { return s[i]->riseBranch.b0; })),
          riseB1 (fromLanes<N> ([&] (int i) { return s[i]->riseBranch.b1; })),
          riseA1 (fromLanes<N> ([&] (int i) { return s[i]->riseBranch.a1; })),
          fallB0 (fromLanes<N> ([&] (int i) { return s[i]->fallBranch.b0; })),
          fallB1 (fromLanes<N> ([&] (int i) { return s[i]->fallBranch.b1; })),
          fallA1 (fromLanes<N> ([&] (int i) { return s[i]->fallBranch.a1; })),
          fallInputGain (fromLanes<N> ([&] (int i) { return s[i]->fallInputGain; })),
          range (fromLanes<N> ([&] (int i) { return s[i]->blendRange; })),
          riseX1 (fromLanes<N> ([&] (int i) { return s[i]->riseBranch.x1; })),
          riseY1 (fromLanes<N> ([&] (int i) { return s[i]->riseBranch.y1; })),
          fallX1 (fromLanes<N> ([&] (int i) { return s[i]->fallBranch.x1; })),
          fallY1 (fromLanes<N> ([&] (int i) { return s[i]->fallBranch.y1; })),
          state (fromLanes<N> ([&] (int i) { return s[i]->state; }))
    {
        for (int k = 0; k < 8; ++k)
            c[k] = fromLanes<N> ([&] (int i) { return s[i]->blendCoefficients[k]; });
    }

    void store (LevelSmoother* const (&s)[N]) const noexcept
    {
        toLanes (riseX1, [&] (int i, double v) { s[i]->riseBranch.x1 = v; });
        toLanes (riseY1, [&] (int i, double v) { s[i]->riseBranch.y1 = v; });
        toLanes (fallX1, [&] (int i, double v) { s[i]->fallBranch.x1 = v; });
        toLanes (fallY1, [&] (int i, double v) { s[i]->fallBranch.y1 = v; });
        toLanes (state, [&] (int i, double v) { s[i]->state = v; });
    }

    // One sample. A weight of exactly 0 or 1 picks its branch as it stands (the other
    // term would add a zero); only a rise inside the blend range evaluates the
    // polynomial, so the loop-carried path stays short for clear rises and falls.
    Vec<N> step (Vec<N> x) noexcept
    {
        const Vec<N> v = x - state;
        const Vec<N> rise = riseB0 * x + riseB1 * riseX1 + riseA1 * riseY1;
        const Vec<N> gx = fallInputGain * x;
        const Vec<N> fall = fallB0 * gx + fallB1 * fallX1 + fallA1 * fallY1;
        const auto above = greater (v, range);
        const auto rising = greater (v, Vec<N>::splat (0.0));
        const auto blending = andNot (rising, above);
        Vec<N> out;
        if (any (blending))
        {
            const Vec<N> one = Vec<N>::splat (1.0);
            const Vec<N> wt = select (above, one, select (rising, LevelSmoother::blendPolynomial (c, v), Vec<N>::splat (0.0)));
            out = rise * wt + fall * (one - wt);
        }
        else
        {
            out = select (above, rise, fall);
        }
        riseX1 = x;
        fallX1 = gx;
        riseY1 = fallY1 = state = out;
        return out;
    }
};

template <int N>
struct OnePoleLanes
{
    Vec<N> b0, b1, a1, x1, y1;

    explicit OnePoleLanes (OnePole* const (&p)[N]) noexcept
        : b0 (fromLanes<N> ([&] (int i) { return p[i]->b0; })),
          b1 (fromLanes<N> ([&] (int i) { return p[i]->b1; })),
          a1 (fromLanes<N> ([&] (int i) { return p[i]->a1; })),
          x1 (fromLanes<N> ([&] (int i) { return p[i]->x1; })),
          y1 (fromLanes<N> ([&] (int i) { return p[i]->y1; }))
    {
    }

    void store (OnePole* const (&p)[N]) const noexcept
    {
        toLanes (x1, [&] (int i, double v) { p[i]->x1 = v; });
        toLanes (y1, [&] (int i, double v) { p[i]->y1 = v; });
    }

    Vec<N> step (Vec<N> x) noexcept
    {
        const Vec<N> y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

template <int N>
struct MeterLanes
{
    OnePole* smoothingPoles[N];
    OnePole* releasePoles[N];
    OnePoleLanes<N> smoothing;
    OnePoleLanes<N> release;
    decltype (greater (Vec<N>::splat (0.0), Vec<N>::splat (0.0))) invert;

    template <class Member>
    static OnePole* const (&polesOf (MeterFollower* const (&m)[N], Member member, OnePole* (&out)[N]) noexcept)[N]
    {
        for (int i = 0; i < N; ++i)
            out[i] = &(m[i]->*member);
        return out;
    }

    explicit MeterLanes (MeterFollower* const (&m)[N]) noexcept
        : smoothingPoles {},
          releasePoles {},
          smoothing (polesOf (m, &MeterFollower::smoothing, smoothingPoles)),
          release (polesOf (m, &MeterFollower::release, releasePoles)),
          invert (greater (fromLanes<N> ([&] (int i) { return m[i]->invert ? 1.0 : 0.0; }), Vec<N>::splat (0.0)))
    {
    }

    void store() const noexcept
    {
        smoothing.store (smoothingPoles);
        release.store (releasePoles);
    }

    // The meter update of one input sample.
    void update (Vec<N> input) noexcept
    {
        const Vec<N> s = smoothing.step (input);
        const Vec<N> u = select (invert, Vec<N>::splat (1.0) - s, s);
        const Vec<N> falling = release.b0 * u + release.b1 * release.x1 + release.a1 * release.y1;
        release.y1 = select (greater (release.y1, u), falling, u);
        release.x1 = u;
    }
};
} // namespace vqx::dsp::lanes
