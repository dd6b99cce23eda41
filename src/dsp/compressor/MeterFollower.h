#pragma once

#include "dsp/compressor/OnePole.h"

namespace vqx::dsp
{
// Meter ballistic: jumps up to a larger input at once and falls with the pole of
// `release`. With `invert` set it follows 1 - input (an amount of gain reduction).
struct MeterFollower
{
    OnePole smoothing;
    OnePole release; // release.y1 is the meter value
    bool invert = false;

    double value() const noexcept { return release.y1; }

    void update (const double* input, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const double s = smoothing.processSample (input[i]);
            const double u = invert ? 1.0 - s : s;
            if (release.y1 > u)
                release.y1 = release.b0 * u + release.b1 * release.x1 + release.a1 * release.y1;
            else
                release.y1 = u;
            release.x1 = u;
        }
    }
};
} // namespace vqx::dsp
