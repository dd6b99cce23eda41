// Built for any x86-64 CPU; only the code inside the target pragmas uses
// AVX2 or AVX-512, and it runs only when the CPU reports those units. No fused
// multiply-add, not even allowed to the compiler: every set rounds the product
// before the sum, as the baseline does, so all give the same numbers bit for bit.
#include "dsp/engine/HalfBandKernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(VQX_PORTABLE_LOOPS)
 #include <immintrin.h>

namespace vqx::dsp::halfband
{
bool hasAvx2Kernels() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

bool hasAvx512Kernels() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f") && hasAvx2Kernels();
}

 #pragma GCC push_options
 #pragma GCC target("avx2")

namespace avx2
{
struct Vec
{
    static constexpr int width = 4;
    static __m256d zero() noexcept { return _mm256_setzero_pd(); }
    static __m256d set1 (double v) noexcept { return _mm256_set1_pd (v); }
    static __m256d load (const double* p) noexcept { return _mm256_loadu_pd (p); }
    static void store (double* p, __m256d v) noexcept { _mm256_storeu_pd (p, v); }
    static __m256d add (__m256d a, __m256d b) noexcept { return _mm256_add_pd (a, b); }
    static __m256d mulAdd (__m256d a, __m256d b, __m256d c) noexcept { return _mm256_add_pd (_mm256_mul_pd (a, b), c); }
};

 #include "dsp/engine/HalfBandSums.inl"
} // namespace avx2

 #pragma GCC pop_options
 #pragma GCC push_options
 #pragma GCC target("avx512f,avx2")

namespace avx512
{
struct Vec
{
    static constexpr int width = 8;
    static __m512d zero() noexcept { return _mm512_setzero_pd(); }
    static __m512d set1 (double v) noexcept { return _mm512_set1_pd (v); }
    static __m512d load (const double* p) noexcept { return _mm512_loadu_pd (p); }
    static void store (double* p, __m512d v) noexcept { _mm512_storeu_pd (p, v); }
    static __m512d add (__m512d a, __m512d b) noexcept { return _mm512_add_pd (a, b); }
    static __m512d mulAdd (__m512d a, __m512d b, __m512d c) noexcept { return _mm512_add_pd (_mm512_mul_pd (a, b), c); }
};

 #include "dsp/engine/HalfBandSums.inl"
} // namespace avx512

 #pragma GCC pop_options

Kernels avx2Kernels() noexcept { return { &avx2::stereoSums, &avx2::monoSums }; }
Kernels avx512Kernels() noexcept { return { &avx512::stereoSums, &avx512::monoSums }; }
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
