#pragma once

namespace vqx::dsp
{
struct SaturatedPair
{
    double left;
    double right;
};

// Asymmetric soft saturation around the operating point b: zero at x = b,
// slope about 1 there, no hard ceiling (rational tanh with linear tails).
double saturateMono (double x, double b) noexcept;

// The same per channel, evaluating the rational part of both channels at once.
SaturatedPair saturateStereo (double xL, double xR, double bL, double bR) noexcept;
} // namespace vqx::dsp
