/*
 * Designs Chebyshev low-pass filters as chains of second-order sections and manages the chain that
 * runs them. designChebyshevPrototype yields one analog section per conjugate pole pair.
 * bilinearLowpassSection maps each section to digital coefficients at a normalised cutoff.
 * designChebyshevLowpass writes those coefficients into the first count sections, so
 * setSectionCount has to come before a design. prefill and clearState set the running state
 * without touching coefficients.
 */
#include "dsp/compressor/BiquadCascade.h"

#include <cmath>
#include <cstddef>

namespace vqx::dsp
{
namespace
{
std::size_t roundedCapacity (int n)
{
    const auto wanted = static_cast<std::size_t> (n < 1 ? 1 : n);
    // Rounds up to a multiple of eight, with at least one: 0 gives 8 and 9 gives 16.
    return (wanted + 7) / 8 * 8;
}
} // namespace

std::vector<AnalogPrototypeSection> designChebyshevPrototype (int n)
{
    std::vector<AnalogPrototypeSection> result (static_cast<std::size_t> (n > 0 ? n : 0));
    if (n <= 0)
        return result;

    // 9.293000365274168 = 1/epsilon for a ripple of 0.05 dB
    const double mu = std::asinh (9.293000365274168) / (2.0 * n);
    for (int k = 1; k <= n; ++k)
    {
        // The angles are those of an order-2n filter, but k only reaches n, so each section gets
        // one pole of a conjugate pair.
        const double theta = (2.0 * k - 1.0) * 1.5707963267948966 / (2.0 * n);
        const double sigma = -std::sinh (mu) * std::sin (theta);
        const double c = std::cos (theta) * std::cosh (mu);
        const double m = c * c + sigma * sigma;
        // The denominator is s² − 2σs + m, with m the squared pole magnitude; since num0 = den0 =
        // m, each section has a gain of 1 at DC.
        result[static_cast<std::size_t> (k - 1)] = { 0.0, 0.0, m, 1.0, -2.0 * sigma, m };
    }
    return result;
}

BiquadCoefficients bilinearLowpassSection (const AnalogPrototypeSection& p, double v)
{
    // A cutoff at or above half the rate would put the poles on the unit circle.
    if (! (v < 0.5))
        return {};

    const double omega = 2.0 * 3.141592653589793 * v;
    // The value is cot(πv), which prewarps the prototype's 1 rad/s onto v. For example, v = 0.25
    // gives k = 1.
    const double k = omega < 3.141592653589793 ? 1.0 / std::tan (omega / 2.0) : 0.0;
    const double f = p.num2 * k * k;
    const double g = p.num1 * k;
    const double bigP = p.den2 * k * k;
    const double qk = p.den1 * k;
    const double h = bigP + qk + p.den0;

    BiquadCoefficients c;
    // Substituting s = k(1 − z⁻¹)/(1 + z⁻¹) and dividing by h makes a0 = 1.
    c.b0 = (p.num0 + f + g) / h;
    c.b1 = 2.0 * (p.num0 - f) / h;
    c.b2 = (f - g + p.num0) / h;
    c.a0 = 1.0;
    // a1 and a2 hold the denominator's z⁻¹ and z⁻² terms with their sign flipped.
    c.a1 = -2.0 * (p.den0 - bigP) / h;
    c.a2 = -(bigP - qk + p.den0) / h;
    return c;
}

std::vector<BiquadCoefficients> designChebyshevLowpassSections (int n, double v)
{
    const auto prototype = designChebyshevPrototype (n);
    std::vector<BiquadCoefficients> result;
    result.reserve (prototype.size());
    for (const auto& p : prototype)
        result.push_back (bilinearLowpassSection (p, v));
    return result;
}

BiquadCascade::BiquadCascade (int n)
{
    // Reserving the rounded capacity first means setSectionCount does not reallocate for counts up
    // to that size.
    sections.reserve (roundedCapacity (n));
    setSectionCount (n);
}

void BiquadCascade::setSectionCount (int n)
{
    if (n < 0)
        n = 0;
    const auto wanted = static_cast<std::size_t> (n);
    // Growth reserves in steps of eight: going from 3 to 9 sections with a capacity of 8 reserves
    // 16.
    if (wanted > sections.capacity())
        sections.reserve (roundedCapacity (n));

    const auto oldSize = sections.size();
    // Shrinking destroys the trailing sections, so growing again afterwards yields fresh ones
    // rather than the old ones.
    sections.resize (wanted);
    for (std::size_t i = oldSize; i < wanted; ++i)
        sections[i] = BiquadSection();
    count = n;
}

void BiquadCascade::prefill (double x) noexcept
{
    for (int s = 0; s < count; ++s)
    {
        auto& sec = sections[static_cast<std::size_t> (s)];
        double y = 0.0;
        // When settledOutput fails, the section's state is cleared instead.
        if (settledOutput (sec, x, y))
        {
            sec.x1 = sec.x2 = x;
            sec.y1 = sec.y2 = y;
        }
        else
        {
            sec.clearState();
        }
        // The next section is prefilled from this section's y1, which is its settled output or
        // whatever clearState left there.
        x = sec.y1;
    }
}

void BiquadCascade::clearState() noexcept
{
    for (int s = 0; s < count; ++s)
        sections[static_cast<std::size_t> (s)].clearState();
}

void BiquadCascade::designChebyshevLowpass (double normalisedCutoff)
{
    // Builds a new prototype on every call, which allocates, for a filter of order 2·count.
    const auto prototype = designChebyshevPrototype (count);
    for (int s = 0; s < count; ++s)
        sections[static_cast<std::size_t> (s)].setCoefficients (
            bilinearLowpassSection (prototype[static_cast<std::size_t> (s)], normalisedCutoff));
}
} // namespace vqx::dsp
