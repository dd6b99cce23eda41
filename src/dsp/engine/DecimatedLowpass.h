#pragma once

#include "dsp/compressor/BiquadSection.h"

namespace vqx::dsp
{
// A low-pass of four sections in series whose output is used only at every F-th
// frame (the smoothing of the Live gain, F = 2 or 4). It is rebuilt as its four
// complex modes in parallel (partial fractions of the sections' product) and
// stepped F frames at a time: the modes are independent, so a step is one complex
// multiply per mode across vector lanes instead of the sections' sample-by-sample
// recursion. The response is the cascade's to rounding.
class DecimatedLowpass
{
public:
    static constexpr int kSections = 4;
    static constexpr int kMaxFactor = 4;

    // Designs the modes; afterwards isReady() is false where the modal form does not
    // apply (a factor other than 2 or 4, a section without a stable complex pole pair,
    // modes too close to separate). The state is kept.
    void design (const BiquadCoefficients (&sections)[kSections], int factor) noexcept;

    bool isReady() const noexcept { return factor != 0; }
    int getFactor() const noexcept { return factor; }

    void clearState() noexcept;

    // n frames of x in (n a multiple of the factor); out[i] is the filter's output at
    // frame factor * i.
    void process (const double* x, double* out, int n) noexcept;

private:
    static constexpr int kLanes = 2 * kSections; // real and imaginary part of each mode

    int factor = 0;
    // Each mode's value before the step's first frame.
    alignas (64) double state[kLanes] {};
    // The mode's pole to the power F, applied as stepReal * w + stepImag * swapped w.
    alignas (64) double stepReal[kLanes] {};
    alignas (64) double stepImag[kLanes] {};
    // How the step's j-th frame enters each mode: the pole to the power F - 1 - j.
    alignas (64) double inputColumns[kMaxFactor][kLanes] {};
    // Output at the step's first frame: sum of outputRow * state, plus direct * x.
    alignas (64) double outputRow[kLanes] {};
    double direct = 0.0;

    template <int Factor>
    void run (const double* x, double* out, int steps) noexcept;
};
} // namespace vqx::dsp
