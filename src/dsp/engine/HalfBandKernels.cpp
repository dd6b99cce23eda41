#include "dsp/engine/HalfBandKernels.h"

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vqx::dsp::halfband
{
namespace
{
#if defined(__SSE2__)
namespace sse2
{
// No fused multiply-add here: the product is rounded before the sum.
struct Vec
{
    static constexpr int width = 2;
    static __m128d zero() noexcept { return _mm_setzero_pd(); }
    static __m128d set1 (double v) noexcept { return _mm_set1_pd (v); }
    static __m128d load (const double* p) noexcept { return _mm_loadu_pd (p); }
    static void store (double* p, __m128d v) noexcept { _mm_storeu_pd (p, v); }
    static __m128d add (__m128d a, __m128d b) noexcept { return _mm_add_pd (a, b); }
    static __m128d mulAdd (__m128d a, __m128d b, __m128d c) noexcept { return _mm_add_pd (_mm_mul_pd (a, b), c); }
};
#else
namespace scalar
{
// Two plain doubles, so that a vector always holds whole stereo frames.
struct Vec
{
    struct Pair
    {
        double a, b;
    };
    static constexpr int width = 2;
    static Pair zero() noexcept { return { 0.0, 0.0 }; }
    static Pair set1 (double v) noexcept { return { v, v }; }
    static Pair load (const double* p) noexcept { return { p[0], p[1] }; }
    static void store (double* p, Pair v) noexcept { p[0] = v.a; p[1] = v.b; }
    static Pair add (Pair x, Pair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    static Pair mulAdd (Pair x, Pair y, Pair z) noexcept { return { x.a * y.a + z.a, x.b * y.b + z.b }; }
};
#endif

#include "dsp/engine/HalfBandSums.inl"
} // namespace

Kernels kernelsFor (InstructionSet set) noexcept
{
    switch (set)
    {
        case InstructionSet::avx512: return avx512Kernels();
        case InstructionSet::avx2: return avx2Kernels();
        case InstructionSet::baseline: break;
    }
    return baselineKernels();
}

bool supported (InstructionSet set) noexcept
{
    switch (set)
    {
        case InstructionSet::avx512: return hasAvx512Kernels();
        case InstructionSet::avx2: return hasAvx2Kernels();
        case InstructionSet::baseline: break;
    }
    return true;
}

struct Selection
{
    InstructionSet set = getBestInstructionSet();
    Kernels kernels = kernelsFor (set);
};

Selection& selection() noexcept
{
    static Selection s;
    return s;
}

// Chosen before main() so the audio thread never runs the first-use guard.
[[maybe_unused]] const Selection& initialSelection = selection();
} // namespace

#if defined(__SSE2__)
Kernels baselineKernels() noexcept { return { &sse2::stereoSums, &sse2::monoSums }; }
#else
Kernels baselineKernels() noexcept { return { &scalar::stereoSums, &scalar::monoSums }; }
#endif

const Kernels& getKernels() noexcept { return selection().kernels; }
InstructionSet getInstructionSet() noexcept { return selection().set; }

bool setInstructionSet (InstructionSet set) noexcept
{
    if (! supported (set))
        return false;
    selection().kernels = kernelsFor (set);
    selection().set = set;
    return true;
}
} // namespace vqx::dsp::halfband

namespace vqx::dsp::halfband
{
// AVX-512 only on AMD CPUs, which run it without lowering the clock of the
// core (and with it the host's other work); elsewhere AVX2 where present.
InstructionSet getBestInstructionSet() noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (hasAvx512Kernels() && __builtin_cpu_is ("amd"))
        return InstructionSet::avx512;
#endif
    return hasAvx2Kernels() ? InstructionSet::avx2 : InstructionSet::baseline;
}
} // namespace vqx::dsp::halfband
