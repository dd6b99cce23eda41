#pragma once

#include "dsp/compressor/BiquadSection.h"

// Second-order section designs of the compressor's side chain and smoothers.
// Frequencies are normalised (hertz / rate of the stage running the filter).
namespace vqx::dsp
{
inline constexpr double kPi = 3.141592653589793;

// Decibels to linear gain: exp(dB * kLn10Over20). The value is deliberately this
// double (one unit in the last place above the nearest double to ln(10)/20).
inline constexpr double kLn10Over20 = 0.1151292546497023;

// High-pass with quality q; pass-through at f >= 0.5.
BiquadCoefficients designHighPass (double f, double q);

// Low shelf of gainDb below f (alpha = sin w / 1.4); a plain gain at f >= 0.5.
BiquadCoefficients designLowShelf (double f, double gainDb);

// All-pass with Q = sqrt(3); unity at f >= 0.5.
BiquadCoefficients designAllPass (double f);

// Second-order Butterworth low-pass (bilinear, prewarped); unity at f >= 0.5.
BiquadCoefficients butterworth (double f);

// Coefficient k of y += k * (x - y) whose -3 dB point lies at f.
double alpha (double f);
} // namespace vqx::dsp
