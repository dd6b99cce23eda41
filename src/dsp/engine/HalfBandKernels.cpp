#include "dsp/engine/HalfBandKernels.h"

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vqx::dsp::halfband
{
namespace
{
#if defined(__SSE2__)
// Each output keeps two accumulators, one for the even and one for the odd tap
// pairs, added at the end: the same order for every output, so an output's
// value does not depend on which group or block it was computed in.
template <int W>
void sumsSse2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    // One vector holds 2 / W outputs; four vectors run side by side.
    constexpr int perVector = 2 / W;
    const int last = n - 1;
    const int pairs = halfCount & ~1;
    const auto term = [] (__m128d acc, __m128d t, const double* a, const double* b) noexcept {
        return _mm_add_pd (acc, _mm_mul_pd (t, _mm_add_pd (_mm_loadu_pd (a), _mm_loadu_pd (b))));
    };
    int j = 0;
    for (; j + 3 * perVector < count; j += 4 * perVector)
    {
        __m128d e0 = _mm_setzero_pd(), e1 = _mm_setzero_pd(), e2 = _mm_setzero_pd(), e3 = _mm_setzero_pd();
        __m128d o0 = _mm_setzero_pd(), o1 = _mm_setzero_pd(), o2 = _mm_setzero_pd(), o3 = _mm_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            const __m128d t = _mm_set1_pd (halfTaps[k]);
            const __m128d u = _mm_set1_pd (halfTaps[k + 1]);
            e0 = term (e0, t, lo, hi);
            e1 = term (e1, t, lo + 2, hi + 2);
            e2 = term (e2, t, lo + 4, hi + 4);
            e3 = term (e3, t, lo + 6, hi + 6);
            o0 = term (o0, u, lo + W, hi - W);
            o1 = term (o1, u, lo + W + 2, hi - W + 2);
            o2 = term (o2, u, lo + W + 4, hi - W + 4);
            o3 = term (o3, u, lo + W + 6, hi - W + 6);
        }
        if (k < halfCount)
        {
            const __m128d t = _mm_set1_pd (halfTaps[k]);
            e0 = term (e0, t, lo, hi);
            e1 = term (e1, t, lo + 2, hi + 2);
            e2 = term (e2, t, lo + 4, hi + 4);
            e3 = term (e3, t, lo + 6, hi + 6);
        }
        _mm_storeu_pd (sums + j * W, _mm_add_pd (e0, o0));
        _mm_storeu_pd (sums + j * W + 2, _mm_add_pd (e1, o1));
        _mm_storeu_pd (sums + j * W + 4, _mm_add_pd (e2, o2));
        _mm_storeu_pd (sums + j * W + 6, _mm_add_pd (e3, o3));
    }
    for (; j < count; j += perVector)
    {
        __m128d e0 = _mm_setzero_pd(), o0 = _mm_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            e0 = term (e0, _mm_set1_pd (halfTaps[k]), lo, hi);
            o0 = term (o0, _mm_set1_pd (halfTaps[k + 1]), lo + W, hi - W);
        }
        if (k < halfCount)
            e0 = term (e0, _mm_set1_pd (halfTaps[k]), lo, hi);
        _mm_storeu_pd (sums + j * W, _mm_add_pd (e0, o0));
    }
}
#else
template <int W>
void sumsSse2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < W; ++c)
        {
            double even = 0.0, odd = 0.0;
            for (int k = 0; k < halfCount; ++k)
            {
                const double term = halfTaps[k] * (x[(j + k) * W + c] + x[(j + n - 1 - k) * W + c]);
                if ((k & 1) == 0)
                    even = even + term;
                else
                    odd = odd + term;
            }
            sums[j * W + c] = even + odd;
        }
}
#endif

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

Kernels baselineKernels() noexcept { return { &sumsSse2<2>, &sumsSse2<1> }; }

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
