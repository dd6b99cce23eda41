#pragma once

namespace vqx::dsp
{
// One row per ratio (r + 11) / 10 = 1.1 ... 10.9. Columns 0..8: p0..p8 of
// P(x) = p0/x + p1 + p2 x + ... + p8 x^7, a fit of x^(1/R - 1); column 9: the starting
// estimate of the breakpoint search. Made by tools/ratio_table/generate_ratio_table.py.
inline constexpr int kRatioCurveRows = 99;
inline constexpr int kRatioCurveColumns = 10;
extern const double kRatioCurveTable[kRatioCurveRows][kRatioCurveColumns];
} // namespace vqx::dsp
