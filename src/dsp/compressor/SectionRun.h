#pragma once

#include "dsp/compressor/TargetClones.h"

namespace vqx::dsp
{
// One channel through C second-order sections, sample by sample, with the
// state in registers. Each section sees the same inputs as when it filters the
// whole block on its own, so the numbers equal section-after-section filtering
// while the sections' recursions overlap. The state members name the channel.
template <int C, class Section>
VQX_ALWAYS_INLINE void runSectionsSampleBySample (Section* sections, double* samples, int n,
                                double Section::*x1m, double Section::*x2m,
                                double Section::*y1m, double Section::*y2m) noexcept
{
    double x1[C], x2[C], y1[C], y2[C];
    for (int s = 0; s < C; ++s)
    {
        x1[s] = sections[s].*x1m;
        x2[s] = sections[s].*x2m;
        y1[s] = sections[s].*y1m;
        y2[s] = sections[s].*y2m;
    }
    for (int i = 0; i < n; ++i)
    {
        double v = samples[i];
        for (int s = 0; s < C; ++s)
        {
            const auto& sec = sections[s];
            const double y = sec.b0 * v + sec.b1 * x1[s] + sec.b2 * x2[s] + sec.a1 * y1[s] + sec.a2 * y2[s];
            x2[s] = x1[s];
            x1[s] = v;
            y2[s] = y1[s];
            y1[s] = y;
            v = y;
        }
        samples[i] = v;
    }
    for (int s = 0; s < C; ++s)
    {
        sections[s].*x1m = x1[s];
        sections[s].*x2m = x2[s];
        sections[s].*y1m = y1[s];
        sections[s].*y2m = y2[s];
    }
}

// The skewed kernel below needs AVX2's lane permutes and blends to pay off; on older
// CPUs the plain sample-by-sample loop is faster. Read once when the library loads,
// not on the audio thread.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(VQX_PORTABLE_LOOPS)
inline const bool hasAvx2ForSkewedSections = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#else
inline const bool hasAvx2ForSkewedSections = false;
#endif

inline bool skewedSectionsPayOff() noexcept { return hasAvx2ForSkewedSections; }

// Four sections of a cascade over n frames of Channels interleaved channels, with the
// numbers of runSectionsSampleBySample<4>. The sections sit side by side in the lanes
// of one vector per channel and run skewed: while section 0 takes frame i, section s
// works on frame i - 2s, whose input section s - 1 produced two steps before. So the
// four recursions advance together instead of waiting on each other, and the channels'
// vectors are independent chains. Every lane does the scalar arithmetic in the scalar
// order, so the results are the same bit for bit. state[c] names the x1, x2, y1 and y2
// members of channel c.
template <int Channels, class Section>
VQX_ALWAYS_INLINE void runFourSectionsSkewed (Section* sections, double* io, int n,
                                              double Section::* const (&state)[Channels][4]) noexcept
{
    constexpr int sectionCount = 4;
    constexpr int lag = 2; // steps between a section's output and the next section's input
    constexpr int fill = lag * (sectionCount - 1);
    typedef double V __attribute__ ((vector_size (sectionCount * sizeof (double))));
    typedef long long M __attribute__ ((vector_size (sectionCount * sizeof (double))));

    V b0, b1, b2, a1, a2;
    V x1[Channels], x2[Channels], y1[Channels], y2[Channels];
    for (int s = 0; s < sectionCount; ++s)
    {
        const Section& sec = sections[s];
        b0[s] = sec.b0;
        b1[s] = sec.b1;
        b2[s] = sec.b2;
        a1[s] = sec.a1;
        a2[s] = sec.a2;
        for (int c = 0; c < Channels; ++c)
        {
            x1[c][s] = sec.*state[c][0];
            x2[c][s] = sec.*state[c][1];
            y1[c][s] = sec.*state[c][2];
            y2[c][s] = sec.*state[c][3];
        }
    }
    const M frameLag = { 0, lag, 2 * lag, 3 * lag };
    const M shift = { 4, 0, 1, 2 }; // lanes move up one section, lane 0 takes the new frame

    V back1[Channels] {}, back2[Channels] {}; // outputs of the last two steps
    const auto step = [&] (int i, bool partial)
    {
        for (int c = 0; c < Channels; ++c)
        {
            const V fresh = { i < n ? io[i * Channels + c] : 0.0, 0.0, 0.0, 0.0 };
            const V x = __builtin_shuffle (back2[c], fresh, shift);
            V y = b0 * x + b1 * x1[c] + b2 * x2[c] + a1 * y1[c] + a2 * y2[c];
            if (partial)
            {
                // Sections outside their frames keep their state.
                const M frame = i - frameLag;
                const M live = (frame >= 0) & (frame < n);
                y = live ? y : V {};
                x2[c] = live ? x1[c] : x2[c];
                x1[c] = live ? x : x1[c];
                y2[c] = live ? y1[c] : y2[c];
                y1[c] = live ? y : y1[c];
            }
            else
            {
                x2[c] = x1[c];
                x1[c] = x;
                y2[c] = y1[c];
                y1[c] = y;
            }
            if (i >= fill)
                io[(i - fill) * Channels + c] = y[sectionCount - 1];
            back2[c] = back1[c];
            back1[c] = y;
        }
    };

    const int steadyEnd = n > fill ? n : fill;
    for (int i = 0; i < fill; ++i)
        step (i, true);
    for (int i = fill; i < steadyEnd; ++i)
        step (i, false);
    for (int i = steadyEnd; i < n + fill; ++i)
        step (i, true);

    for (int s = 0; s < sectionCount; ++s)
    {
        Section& sec = sections[s];
        for (int c = 0; c < Channels; ++c)
        {
            sec.*state[c][0] = x1[c][s];
            sec.*state[c][1] = x2[c][s];
            sec.*state[c][2] = y1[c][s];
            sec.*state[c][3] = y2[c][s];
        }
    }
}
} // namespace vqx::dsp
