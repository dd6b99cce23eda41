/*
 * Computes second-order section coefficients (high-pass, low shelf, all-pass, Butterworth
 * low-pass) and a one-pole smoothing coefficient from a normalised frequency. Each design returns
 * a1 and a2 with the sign BiquadSection adds them. Each falls back to a pass-through or a plain
 * gain when f is not below 0.5, and a NaN f also fails that test.
 */
#include "dsp/compressor/FilterDesigns.h"

#include <cmath>

namespace vqx::dsp
{
BiquadCoefficients designHighPass (double f, double q)
{
    // At half the rate the section would have a pole on the unit circle.
    if (! (f < 0.5))
        return {};

    const double w = 2.0 * kPi * f;
    const double co = std::cos (w);
    const double al = std::sin (w) / (2.0 * q);
    const double d = 1.0 + al;

    BiquadCoefficients c;
    c.b0 = (1.0 + co) / 2.0 / d;
    c.b1 = -(1.0 + co) / d;
    c.b2 = c.b0;
    // a1 and a2 are the usual denominator terms negated, because BiquadSection adds the feedback
    // terms.
    c.a1 = 2.0 * co / d;
    c.a2 = -(1.0 - al) / d;
    return c;
}

BiquadCoefficients designLowShelf (double f, double gainDb)
{
    BiquadCoefficients c;
    if (! (f < 0.5))
    {
        // With no shelf to place, the whole band gets the shelf's gain; 6 dB gives about 1.995.
        c.b0 = std::pow (10.0, gainDb / 20.0);
        return c;
    }

    const double w = 2.0 * kPi * f;
    const double co = std::cos (w);
    const double al = std::sin (w) / 1.4;
    const double a = std::sqrt (std::pow (10.0, gainDb / 20.0));
    const double r = std::sqrt (a);
    const double d = (a + 1.0) + (a - 1.0) * co + 2.0 * r * al;

    c.b0 = a * ((a + 1.0) - (a - 1.0) * co + 2.0 * r * al) / d;
    c.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * co) / d;
    c.b2 = a * ((a + 1.0) - (a - 1.0) * co - 2.0 * r * al) / d;
    c.a1 = 2.0 * ((a - 1.0) + (a + 1.0) * co) / d;
    c.a2 = -((a + 1.0) + (a - 1.0) * co - 2.0 * r * al) / d;
    return c;
}

BiquadCoefficients designAllPass (double f)
{
    if (! (f < 0.5))
        return {};

    const double w = 2.0 * kPi * f;
    const double co = std::cos (w);
    const double al = std::sin (w) / 3.4641016151377544;
    const double d = 1.0 + al;

    BiquadCoefficients c;
    c.b0 = (1.0 - al) / d;
    c.b1 = -2.0 * co / d;
    // (1 + al) / d is exactly 1, so b2 needs no division.
    c.b2 = 1.0;
    c.a1 = 2.0 * co / d;
    c.a2 = -(1.0 - al) / d;
    return c;
}

BiquadCoefficients butterworth (double f)
{
    if (! (f < 0.5))
        return {};

    // u is cot(pi f). For f = 0.25, u = 1 and w = 3.414, so b0 = 0.293, a1 = 0 and a2 = -0.172.
    const double u = 1.0 / std::tan (kPi * f);
    const double u2 = u * u;
    const double w = u2 + u / 0.7071067811865476 + 1.0;

    BiquadCoefficients c;
    c.b0 = 1.0 / w;
    c.b1 = 2.0 / w;
    c.b2 = 1.0 / w;
    c.a1 = -2.0 * (1.0 - u2) / w;
    c.a2 = -(u2 - u / 0.7071067811865476 + 1.0) / w;
    return c;
}

double alpha (double f)
{
    // With c = cos w - 1 this is c + sqrt(c^2 - 2c); at f = 0.25, c = -1 and k = -1 + sqrt 3 =
    // 0.732.
    const double c = std::cos (2.0 * kPi * f) - 1.0;
    return c + std::sqrt (c * (std::cos (2.0 * kPi * f) - 3.0));
}
} // namespace vqx::dsp
