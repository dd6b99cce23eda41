#pragma once

#include "dsp/compressor/FilterDesigns.h"

#include <cmath>

namespace vqx::dsp
{
// First-order filter y = b0*x + b1*x1 + a1*y1 (a1 carries the sign with which it is added).
struct OnePole
{
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;
    double x1 = 0.0, y1 = 0.0;

    // Bilinear, prewarped low-pass at normalised frequency f; passes its input at
    // f >= 0.5. Changes the coefficients only.
    void design (double f) noexcept
    {
        if (f < 0.5)
        {
            const double u = 1.0 / std::tan (kPi * f);
            b0 = b1 = 1.0 / (1.0 + u);
            a1 = (u - 1.0) / (u + 1.0);
        }
        else
        {
            b0 = 1.0;
            b1 = 0.0;
            a1 = 0.0;
        }
    }

    double processSample (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    void clearState() noexcept { x1 = y1 = 0.0; }

    // The state of a constant input x.
    void setSteadyState (double x) noexcept
    {
        x1 = x;
        y1 = (b0 + b1) * x / (1.0 - a1);
    }

    void copyStateFrom (const OnePole& other) noexcept
    {
        x1 = other.x1;
        y1 = other.y1;
    }
};

inline OnePole onePole (double f) noexcept
{
    OnePole p;
    p.design (f);
    return p;
}
} // namespace vqx::dsp
