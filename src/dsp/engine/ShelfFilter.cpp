/*
 * Works out the first-order shelf coefficients from the sample rate and gain, and builds the one-
 * and two-channel filters here.
 */
#include "dsp/engine/ShelfFilter.h"

#include <cmath>

namespace vqx::dsp
{
template <int Channels>
void ShelfFilter<Channels>::design (double sampleRate, double gainDb) noexcept
{
    const double pi = 3.141592653589793;
    // g is the square root of the linear gain. The DC gain (c0+c1)/(1-c2) works out to g², and the
    // Nyquist gain (c0-c1)/(1+c2) works out to 1. When 1/g equals k, the design falls back to
    // pass-through.
    const double g = std::pow (10.0, gainDb / 40.0);
    const double w = 2.0 * pi * 85.0 / sampleRate;
    const double k = w < pi ? 1.0 / std::tan (w / 2.0) : 0.0;
    const double d = 1.0 / g + k;
    if (1.0 / g - k != 0.0)
    {
        c0 = (g + k) / d;
        c1 = (g - k) / d;
        c2 = (k - 1.0 / g) / d;
    }
    else
    {
        c0 = 1.0;
        c1 = c2 = 0.0;
    }
}

template struct ShelfFilter<1>;
template struct ShelfFilter<2>;
} // namespace vqx::dsp
