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
} // namespace vqx::dsp
