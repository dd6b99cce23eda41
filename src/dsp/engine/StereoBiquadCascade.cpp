/*
 * Filters interleaved stereo frames through a series of biquad sections, each with one coefficient
 * set shared by both channels. process and processLinked pick a path by section count. With four
 * sections they use the skewed runner when skewedSectionsPayOff agrees, otherwise a
 * sample-by-sample run. Any other count runs section after section over the block. processLinked
 * filters the left state only and then copies it to the right. setSectionCount sizes the section
 * vector. prefill seeds each section with the steady state of the previous section's output.
 */
#include "dsp/engine/StereoBiquadCascade.h"

#include "dsp/compressor/SectionRun.h"
#include "dsp/compressor/TargetClones.h"

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vqx::dsp
{
void StereoBiquadSection::process (double* frames, int n) noexcept
{
    // The state is copied into locals for the loop and written back once at the end. The left and
    // right recursions stay independent.
    double l1 = x1L, l2 = x2L, m1 = y1L, m2 = y2L;
    double r1 = x1R, r2 = x2R, s1 = y1R, s2 = y2R;
    for (int i = 0; i < n; ++i)
    {
        const double xl = frames[2 * i], xr = frames[2 * i + 1];
        const double yl = b0 * xl + b1 * l1 + b2 * l2 + a1 * m1 + a2 * m2;
        const double yr = b0 * xr + b1 * r1 + b2 * r2 + a1 * s1 + a2 * s2;
        l2 = l1; l1 = xl; m2 = m1; m1 = yl;
        r2 = r1; r1 = xr; s2 = s1; s1 = yr;
        frames[2 * i] = yl;
        frames[2 * i + 1] = yr;
    }
    x1L = l1; x2L = l2; y1L = m1; y2L = m2;
    x1R = r1; x2R = r2; y1R = s1; y2R = s2;
}

namespace
{
// Sample by sample through C sections, state in registers. Each section sees
// the same input sequence as when it filters the whole block on its own, so
// the results are those of section-after-section filtering.
#if defined(__SSE2__)
template <int C>
VQX_ALWAYS_INLINE void runStereo (StereoBiquadSection* sections, double* frames, int n) noexcept
{
    __m128d x1[C], x2[C], y1[C], y2[C], b0[C], b1[C], b2[C], a1[C], a2[C];
    for (int s = 0; s < C; ++s)
    {
        const auto& sec = sections[s];
        // _mm_set_pd takes the high lane first, so left sits in lane 0 and right in lane 1. This
        // matches the L,R order that _mm_loadu_pd reads from the frames.
        x1[s] = _mm_set_pd (sec.x1R, sec.x1L);
        x2[s] = _mm_set_pd (sec.x2R, sec.x2L);
        y1[s] = _mm_set_pd (sec.y1R, sec.y1L);
        y2[s] = _mm_set_pd (sec.y2R, sec.y2L);
        b0[s] = _mm_set1_pd (sec.b0);
        b1[s] = _mm_set1_pd (sec.b1);
        b2[s] = _mm_set1_pd (sec.b2);
        a1[s] = _mm_set1_pd (sec.a1);
        a2[s] = _mm_set1_pd (sec.a2);
    }
    for (int i = 0; i < n; ++i)
    {
        // This is an unaligned load and store, because a frame pair need not start on a 16-byte
        // boundary.
        __m128d v = _mm_loadu_pd (frames + 2 * i);
        for (int s = 0; s < C; ++s)
        {
            __m128d y = _mm_mul_pd (b0[s], v);
            y = _mm_add_pd (y, _mm_mul_pd (b1[s], x1[s]));
            y = _mm_add_pd (y, _mm_mul_pd (b2[s], x2[s]));
            y = _mm_add_pd (y, _mm_mul_pd (a1[s], y1[s]));
            y = _mm_add_pd (y, _mm_mul_pd (a2[s], y2[s]));
            x2[s] = x1[s];
            x1[s] = v;
            y2[s] = y1[s];
            y1[s] = y;
            v = y;
        }
        _mm_storeu_pd (frames + 2 * i, v);
    }
    for (int s = 0; s < C; ++s)
    {
        auto& sec = sections[s];
        // _mm_store_pd needs 16-byte alignment. Lane 0 of each pair is the left value, lane 1 the
        // right.
        alignas (16) double t[8];
        _mm_store_pd (t, x1[s]);
        _mm_store_pd (t + 2, x2[s]);
        _mm_store_pd (t + 4, y1[s]);
        _mm_store_pd (t + 6, y2[s]);
        sec.x1L = t[0]; sec.x1R = t[1];
        sec.x2L = t[2]; sec.x2R = t[3];
        sec.y1L = t[4]; sec.y1R = t[5];
        sec.y2L = t[6]; sec.y2R = t[7];
    }
}
#endif

} // namespace

VQX_TARGET_CLONES
void StereoBiquadCascade::process (double* frames, int n) noexcept
{
    // An empty or negative block returns before any section state is touched.
    if (n <= 0)
        return;
    using S = StereoBiquadSection;
    if (count == 4 && skewedSectionsPayOff())
    {
        runFourSectionsSkewed<2> (sections.data(), frames, n,
                                  { { &S::x1L, &S::x2L, &S::y1L, &S::y2L }, { &S::x1R, &S::x2R, &S::y1R, &S::y2R } });
        return;
    }
#if defined(__SSE2__)
    if (count == 4)
    {
        runStereo<4> (sections.data(), frames, n);
        return;
    }
#endif
    // This path covers counts other than four, and four without SSE2. A count of 0 leaves the
    // frames unchanged.
    for (int s = 0; s < count; ++s)
        sections[static_cast<std::size_t> (s)].process (frames, n);
}

VQX_TARGET_CLONES
void StereoBiquadCascade::processLinked (double* samples, int n) noexcept
{
    if (n <= 0)
        return;
    using S = StereoBiquadSection;
    if (count == 4 && skewedSectionsPayOff())
        runFourSectionsSkewed<1> (sections.data(), samples, n, { { &S::x1L, &S::x2L, &S::y1L, &S::y2L } });
    else if (count == 4)
        runSectionsSampleBySample<4> (sections.data(), samples, n, &S::x1L, &S::x2L, &S::y1L, &S::y2L);
    else
        for (int s = 0; s < count; ++s)
            runSectionsSampleBySample<1> (sections.data() + s, samples, n, &S::x1L, &S::x2L, &S::y1L, &S::y2L);

    // The right state is made equal to the left, so a later stereo process call continues both
    // channels from the linked state.
    for (int s = 0; s < count; ++s)
    {
        auto& sec = sections[static_cast<std::size_t> (s)];
        sec.x1R = sec.x1L;
        sec.x2R = sec.x2L;
        sec.y1R = sec.y1L;
        sec.y2R = sec.y2L;
    }
}

StereoBiquadCascade::StereoBiquadCascade (int n)
{
    // With eight slots reserved, setSectionCount up to 8 does not reallocate. A reallocation would
    // copy sections through the copy constructor, which keeps the coefficients but not the state.
    sections.reserve (8);
    setSectionCount (n);
}

void StereoBiquadCascade::setSectionCount (int n)
{
    if (n < 0)
        n = 0;
    const auto wanted = static_cast<std::size_t> (n);
    const auto oldSize = sections.size();
    // New elements are assigned a default section, which gives unity coefficients and cleared
    // state.
    sections.resize (wanted);
    for (std::size_t i = oldSize; i < wanted; ++i)
        sections[i] = StereoBiquadSection();
    count = n;
}

void StereoBiquadCascade::prefill (double x) noexcept
{
    for (int s = 0; s < count; ++s)
    {
        auto& sec = sections[static_cast<std::size_t> (s)];
        double y = 0.0;
        // When settledOutput gives a steady output y for input x, both past inputs become x and
        // both past outputs become y on both channels. Otherwise the section starts at rest.
        if (settledOutput (sec, x, y))
        {
            sec.x1L = sec.x1R = sec.x2L = sec.x2R = x;
            sec.y1L = sec.y1R = sec.y2L = sec.y2R = y;
        }
        else
        {
            sec.clearState();
        }
        // The next section's constant input is this section's settled output, or 0 after a clear.
        x = sec.y1L;
    }
}

void StereoBiquadCascade::clearState() noexcept
{
    for (int s = 0; s < count; ++s)
        sections[static_cast<std::size_t> (s)].clearState();
}
} // namespace vqx::dsp
