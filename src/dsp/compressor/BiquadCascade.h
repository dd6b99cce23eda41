#pragma once

#include "dsp/compressor/BiquadSection.h"
#include "dsp/compressor/Blocks.h"

#include <cstddef>
#include <vector>

namespace vqx::dsp
{
// Analog second-order prototype (num2*s^2 + num1*s + num0) / (den2*s^2 + den1*s + den0).
struct AnalogPrototypeSection
{
    double num2 = 0.0, num1 = 0.0, num0 = 1.0;
    double den2 = 0.0, den1 = 0.0, den0 = 1.0;
};

// Chebyshev type I low-pass prototype of order 2n, 0.05 dB ripple, cutoff 1 rad/s.
std::vector<AnalogPrototypeSection> designChebyshevPrototype (int n);

// Bilinear transform of one prototype section, prewarped at the normalised cutoff v.
// At v >= 0.5 the section passes its input (there is no cutoff to place).
BiquadCoefficients bilinearLowpassSection (const AnalogPrototypeSection& prototype, double normalisedCutoff);

// The n sections of the Chebyshev low-pass at normalised cutoff v (allocates).
std::vector<BiquadCoefficients> designChebyshevLowpassSections (int n, double normalisedCutoff);

// Sections run in series. The section list only grows in designs and set-ups, never
// while filtering; its storage is reserved in steps of eight so that small growth does
// not move (and thereby clear) the sections already in use.
class BiquadCascade
{
public:
    explicit BiquadCascade (int n = 1);

    int count = 0;
    std::vector<BiquadSection> sections;

    // Gives the cascade exactly n sections in use; sections that were not in use start
    // as unity sections at rest, the others keep coefficients and state.
    void setSectionCount (int n);

    void process (MonoBlock& block) noexcept { process (block.samples, block.count); }
    void process (double* samples, int n) noexcept
    {
        for (int s = 0; s < count; ++s)
            sections[static_cast<std::size_t> (s)].process (samples, n);
    }

    // Puts every section into the steady state of a constant input x.
    void prefill (double x) noexcept;

    // Zeroes the state of every section in use.
    void clearState() noexcept;

    void designChebyshevLowpass (double normalisedCutoff);
};
} // namespace vqx::dsp
