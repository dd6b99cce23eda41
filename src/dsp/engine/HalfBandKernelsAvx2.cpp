// Built for any x86-64 CPU; only the functions below the target pragmas use
// AVX2/FMA or AVX-512, and they run only when the CPU reports them.
#include "dsp/engine/HalfBandKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

namespace vqx::dsp::halfband
{
bool hasAvx2Kernels() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

bool hasAvx512Kernels() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f") && hasAvx2Kernels();
}

 #pragma GCC push_options
 #pragma GCC target("avx2,fma")

namespace
{
// Each output keeps two accumulators, one for the even and one for the odd tap
// pairs, added at the end: the same order for every output, so results do not
// depend on the grouping of outputs into vectors or blocks.
template <int W>
void sumsAvx2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    constexpr int perVector = 4 / W;
    const int last = n - 1;
    const int pairs = halfCount & ~1;
    int j = 0;
    for (; j + 3 * perVector < count; j += 4 * perVector)
    {
        __m256d e0 = _mm256_setzero_pd(), e1 = _mm256_setzero_pd(), e2 = _mm256_setzero_pd(), e3 = _mm256_setzero_pd();
        __m256d o0 = _mm256_setzero_pd(), o1 = _mm256_setzero_pd(), o2 = _mm256_setzero_pd(), o3 = _mm256_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            const __m256d t = _mm256_broadcast_sd (halfTaps + k);
            const __m256d u = _mm256_broadcast_sd (halfTaps + k + 1);
            e0 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), e0);
            e1 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 4), _mm256_loadu_pd (hi + 4)), e1);
            e2 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 8), _mm256_loadu_pd (hi + 8)), e2);
            e3 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 12), _mm256_loadu_pd (hi + 12)), e3);
            o0 = _mm256_fmadd_pd (u, _mm256_add_pd (_mm256_loadu_pd (lo + W), _mm256_loadu_pd (hi - W)), o0);
            o1 = _mm256_fmadd_pd (u, _mm256_add_pd (_mm256_loadu_pd (lo + W + 4), _mm256_loadu_pd (hi - W + 4)), o1);
            o2 = _mm256_fmadd_pd (u, _mm256_add_pd (_mm256_loadu_pd (lo + W + 8), _mm256_loadu_pd (hi - W + 8)), o2);
            o3 = _mm256_fmadd_pd (u, _mm256_add_pd (_mm256_loadu_pd (lo + W + 12), _mm256_loadu_pd (hi - W + 12)), o3);
        }
        if (k < halfCount)
        {
            const __m256d t = _mm256_broadcast_sd (halfTaps + k);
            e0 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), e0);
            e1 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 4), _mm256_loadu_pd (hi + 4)), e1);
            e2 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 8), _mm256_loadu_pd (hi + 8)), e2);
            e3 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 12), _mm256_loadu_pd (hi + 12)), e3);
        }
        _mm256_storeu_pd (sums + j * W, _mm256_add_pd (e0, o0));
        _mm256_storeu_pd (sums + j * W + 4, _mm256_add_pd (e1, o1));
        _mm256_storeu_pd (sums + j * W + 8, _mm256_add_pd (e2, o2));
        _mm256_storeu_pd (sums + j * W + 12, _mm256_add_pd (e3, o3));
    }
    for (; j < count; j += perVector)
    {
        __m256d e0 = _mm256_setzero_pd(), o0 = _mm256_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            e0 = _mm256_fmadd_pd (_mm256_broadcast_sd (halfTaps + k), _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), e0);
            o0 = _mm256_fmadd_pd (_mm256_broadcast_sd (halfTaps + k + 1), _mm256_add_pd (_mm256_loadu_pd (lo + W), _mm256_loadu_pd (hi - W)), o0);
        }
        if (k < halfCount)
            e0 = _mm256_fmadd_pd (_mm256_broadcast_sd (halfTaps + k), _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), e0);
        _mm256_storeu_pd (sums + j * W, _mm256_add_pd (e0, o0));
    }
}

void stereoAvx2 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx2<2> (x, t, h, n, count, sums); }
void monoAvx2 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx2<1> (x, t, h, n, count, sums); }
} // namespace

 #pragma GCC pop_options
 #pragma GCC push_options
 #pragma GCC target("avx512f,avx2,fma")

namespace
{
// As the AVX2 kernel, with eight doubles per vector.
template <int W>
void sumsAvx512 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    constexpr int perVector = 8 / W;
    const int last = n - 1;
    const int pairs = halfCount & ~1;
    int j = 0;
    for (; j + perVector < count; j += 2 * perVector)
    {
        __m512d e0 = _mm512_setzero_pd(), e1 = _mm512_setzero_pd();
        __m512d o0 = _mm512_setzero_pd(), o1 = _mm512_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            const __m512d t = _mm512_set1_pd (halfTaps[k]);
            const __m512d u = _mm512_set1_pd (halfTaps[k + 1]);
            e0 = _mm512_fmadd_pd (t, _mm512_add_pd (_mm512_loadu_pd (lo), _mm512_loadu_pd (hi)), e0);
            e1 = _mm512_fmadd_pd (t, _mm512_add_pd (_mm512_loadu_pd (lo + 8), _mm512_loadu_pd (hi + 8)), e1);
            o0 = _mm512_fmadd_pd (u, _mm512_add_pd (_mm512_loadu_pd (lo + W), _mm512_loadu_pd (hi - W)), o0);
            o1 = _mm512_fmadd_pd (u, _mm512_add_pd (_mm512_loadu_pd (lo + W + 8), _mm512_loadu_pd (hi - W + 8)), o1);
        }
        if (k < halfCount)
        {
            const __m512d t = _mm512_set1_pd (halfTaps[k]);
            e0 = _mm512_fmadd_pd (t, _mm512_add_pd (_mm512_loadu_pd (lo), _mm512_loadu_pd (hi)), e0);
            e1 = _mm512_fmadd_pd (t, _mm512_add_pd (_mm512_loadu_pd (lo + 8), _mm512_loadu_pd (hi + 8)), e1);
        }
        _mm512_storeu_pd (sums + j * W, _mm512_add_pd (e0, o0));
        _mm512_storeu_pd (sums + j * W + 8, _mm512_add_pd (e1, o1));
    }
    for (; j < count; j += perVector)
    {
        __m512d e0 = _mm512_setzero_pd(), o0 = _mm512_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            e0 = _mm512_fmadd_pd (_mm512_set1_pd (halfTaps[k]), _mm512_add_pd (_mm512_loadu_pd (lo), _mm512_loadu_pd (hi)), e0);
            o0 = _mm512_fmadd_pd (_mm512_set1_pd (halfTaps[k + 1]), _mm512_add_pd (_mm512_loadu_pd (lo + W), _mm512_loadu_pd (hi - W)), o0);
        }
        if (k < halfCount)
            e0 = _mm512_fmadd_pd (_mm512_set1_pd (halfTaps[k]), _mm512_add_pd (_mm512_loadu_pd (lo), _mm512_loadu_pd (hi)), e0);
        _mm512_storeu_pd (sums + j * W, _mm512_add_pd (e0, o0));
    }
}

void stereoAvx512 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx512<2> (x, t, h, n, count, sums); }
void monoAvx512 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx512<1> (x, t, h, n, count, sums); }
} // namespace

 #pragma GCC pop_options

Kernels avx2Kernels() noexcept { return { &stereoAvx2, &monoAvx2 }; }
Kernels avx512Kernels() noexcept { return { &stereoAvx512, &monoAvx512 }; }
} // namespace vqx::dsp::halfband

#else
namespace vqx::dsp::halfband
{
bool hasAvx2Kernels() noexcept { return false; }
bool hasAvx512Kernels() noexcept { return false; }
Kernels avx2Kernels() noexcept { return baselineKernels(); }
Kernels avx512Kernels() noexcept { return baselineKernels(); }
} // namespace vqx::dsp::halfband
#endif
