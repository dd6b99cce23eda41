#include "dsp/engine/HalfBandKernels.h"

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vqx::dsp::halfband
{
namespace
{
#if defined(__SSE2__)
// Each output keeps one accumulator and adds the tap pairs in order, so an
// output's value does not depend on which group or block it was computed in.
template <int W>
void sumsSse2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    // One vector holds 2 / W outputs; four vectors run side by side.
    constexpr int perVector = 2 / W;
    const int last = n - 1;
    int j = 0;
    for (; j + 4 * perVector <= count; j += 4 * perVector)
    {
        __m128d a0 = _mm_setzero_pd(), a1 = _mm_setzero_pd(), a2 = _mm_setzero_pd(), a3 = _mm_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        for (int k = 0; k < halfCount; ++k, lo += W, hi -= W)
        {
            const __m128d t = _mm_set1_pd (halfTaps[k]);
            a0 = _mm_add_pd (a0, _mm_mul_pd (t, _mm_add_pd (_mm_loadu_pd (lo), _mm_loadu_pd (hi))));
            a1 = _mm_add_pd (a1, _mm_mul_pd (t, _mm_add_pd (_mm_loadu_pd (lo + 2), _mm_loadu_pd (hi + 2))));
            a2 = _mm_add_pd (a2, _mm_mul_pd (t, _mm_add_pd (_mm_loadu_pd (lo + 4), _mm_loadu_pd (hi + 4))));
            a3 = _mm_add_pd (a3, _mm_mul_pd (t, _mm_add_pd (_mm_loadu_pd (lo + 6), _mm_loadu_pd (hi + 6))));
        }
        _mm_storeu_pd (sums + j * W, a0);
        _mm_storeu_pd (sums + j * W + 2, a1);
        _mm_storeu_pd (sums + j * W + 4, a2);
        _mm_storeu_pd (sums + j * W + 6, a3);
    }
    for (; j < count; j += perVector)
    {
        __m128d a0 = _mm_setzero_pd();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        for (int k = 0; k < halfCount; ++k, lo += W, hi -= W)
            a0 = _mm_add_pd (a0, _mm_mul_pd (_mm_set1_pd (halfTaps[k]), _mm_add_pd (_mm_loadu_pd (lo), _mm_loadu_pd (hi))));
        _mm_storeu_pd (sums + j * W, a0);
    }
}
#else
template <int W>
void sumsSse2 (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < W; ++c)
        {
            double acc = 0.0;
            for (int k = 0; k < halfCount; ++k)
                acc = acc + halfTaps[k] * (x[(j + k) * W + c] + x[(j + n - 1 - k) * W + c]);
            sums[j * W + c] = acc;
        }
}
#endif

Kernels pickBest() noexcept
{
    return hasAvx2Kernels() ? avx2Kernels() : baselineKernels();
}

struct Selection
{
    Kernels kernels = pickBest();
    InstructionSet set = hasAvx2Kernels() ? InstructionSet::avx2 : InstructionSet::baseline;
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
InstructionSet getBestInstructionSet() noexcept { return hasAvx2Kernels() ? InstructionSet::avx2 : InstructionSet::baseline; }

bool setInstructionSet (InstructionSet set) noexcept
{
    if (set == InstructionSet::avx2 && ! hasAvx2Kernels())
        return false;
    selection().kernels = set == InstructionSet::avx2 ? avx2Kernels() : baselineKernels();
    selection().set = set;
    return true;
}
} // namespace vqx::dsp::halfband
