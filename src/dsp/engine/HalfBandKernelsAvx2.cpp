// Built for any x86-64 CPU; only the functions below the target pragma use
// AVX2 and FMA, and they run only when the CPU reports both.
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

 #pragma GCC push_options
 #pragma GCC target("avx2,fma")

namespace
{
// Same structure as the baseline kernel: one accumulator per output, tap pairs
// added in order, so results do not depend on the grouping of outputs.
template <int W>
void sumsAvx2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    constexpr int perVector = 4 / W;
    const int last = n - 1;
    int j = 0;
    for (; j + 3 * perVector < count; j += 4 * perVector)
    {
        __m256d a0 = _mm256_setzero_pd(), a1 = _mm256_setzero_pd(), a2 = _mm256_setzero_pd(), a3 = _mm256_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        for (int k = 0; k < halfCount; ++k, lo += W, hi -= W)
        {
            const __m256d t = _mm256_broadcast_sd (halfTaps + k);
            a0 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), a0);
            a1 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 4), _mm256_loadu_pd (hi + 4)), a1);
            a2 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 8), _mm256_loadu_pd (hi + 8)), a2);
            a3 = _mm256_fmadd_pd (t, _mm256_add_pd (_mm256_loadu_pd (lo + 12), _mm256_loadu_pd (hi + 12)), a3);
        }
        _mm256_storeu_pd (sums + j * W, a0);
        _mm256_storeu_pd (sums + j * W + 4, a1);
        _mm256_storeu_pd (sums + j * W + 8, a2);
        _mm256_storeu_pd (sums + j * W + 12, a3);
    }
    for (; j < count; j += perVector)
    {
        __m256d a0 = _mm256_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        for (int k = 0; k < halfCount; ++k, lo += W, hi -= W)
            a0 = _mm256_fmadd_pd (_mm256_broadcast_sd (halfTaps + k), _mm256_add_pd (_mm256_loadu_pd (lo), _mm256_loadu_pd (hi)), a0);
        _mm256_storeu_pd (sums + j * W, a0);
    }
}

void stereoAvx2 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx2<2> (x, t, h, n, count, sums); }
void monoAvx2 (const double* x, const double* t, int h, int n, int count, double* sums) noexcept { sumsAvx2<1> (x, t, h, n, count, sums); }
} // namespace

 #pragma GCC pop_options

Kernels avx2Kernels() noexcept { return { &stereoAvx2, &monoAvx2 }; }
} // namespace vqx::dsp::halfband

#else
namespace vqx::dsp::halfband
{
bool hasAvx2Kernels() noexcept { return false; }
Kernels avx2Kernels() noexcept { return baselineKernels(); }
} // namespace vqx::dsp::halfband
#endif
