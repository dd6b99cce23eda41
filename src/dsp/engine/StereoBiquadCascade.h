#pragma once

#include "dsp/compressor/BiquadSection.h"

#include <cstddef>
#include <vector>

namespace vqx::dsp
{
// One second-order section run on both channels of interleaved stereo frames
// with shared coefficients. Copies take the coefficients and start at rest.
struct StereoBiquadSection
{
    double x1L = 0.0, x1R = 0.0, x2L = 0.0, x2R = 0.0;
    double y1L = 0.0, y1R = 0.0, y2L = 0.0, y2R = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    StereoBiquadSection() noexcept = default;
    StereoBiquadSection (const StereoBiquadSection& other) noexcept { setCoefficients (other.getCoefficients()); }
    StereoBiquadSection& operator= (const StereoBiquadSection& other) noexcept
    {
        setCoefficients (other.getCoefficients());
        clearState();
        return *this;
    }
    ~StereoBiquadSection() = default;

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0; b1 = c.b1; b2 = c.b2; a0 = c.a0; a1 = c.a1; a2 = c.a2;
    }
    BiquadCoefficients getCoefficients() const noexcept { return { b0, b1, b2, a0, a1, a2 }; }
    void clearState() noexcept { x1L = x1R = x2L = x2R = y1L = y1R = y2L = y2R = 0.0; }

    void process (double* frames, int n) noexcept;
};

// Stereo form of the section cascade: sections run in series over whole blocks.
// Capacity for eight sections is reserved up front, so growing to the Live
// filters' four sections does not allocate.
class StereoBiquadCascade
{
public:
    explicit StereoBiquadCascade (int n = 1);

    int count = 0;
    std::vector<StereoBiquadSection> sections;

    // Exactly n sections in use; added ones are unity sections at rest.
    void setSectionCount (int n);

    // Filters n interleaved frames in place. Sample by sample through all
    // sections, which gives the same numbers as section after section over the
    // block while letting the sections' recursions overlap.
    void process (double* frames, int n) noexcept;

    // Filters n single samples that stand for both channels (a linked gain):
    // runs the left channel only and leaves the right state equal to it.
    void processLinked (double* samples, int n) noexcept;

    // Steady state of a constant input x on both channels.
    void prefill (double x) noexcept;
    void clearState() noexcept;
};
} // namespace vqx::dsp
