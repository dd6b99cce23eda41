/*
 * Tests the double-precision vector helpers named after vDSP: the operand order of subtraction,
 * element-wise add, multiply and scalar multiply with strides, and in-place use with the output
 * aliasing an input.
 */
#include "dsp/compressor/VectorOps.h"

#include <gtest/gtest.h>

namespace vqx::dsp
{
namespace
{
TEST (VectorOps, SubtractionTakesFirstOperandFromSecond)
{
    const double a[3] = { 1.0, 2.0, 3.0 };
    const double b[3] = { 10.0, 20.0, 30.0 };
    double c[3] = {};
    // The first operand is taken from the second: c = b - a, so 10 - 1 = 9.
    vDSP_vsubD (a, 1, b, 1, c, 1, 3);
    EXPECT_EQ (c[0], 9.0);
    EXPECT_EQ (c[1], 18.0);
    EXPECT_EQ (c[2], 27.0);
}

TEST (VectorOps, ElementWiseSumProductAndScaleWithStrides)
{
    // Interleaved pairs: operate on the left channel only with stride 2.
    const double a[6] = { 1.0, -1.0, 2.0, -2.0, 3.0, -3.0 };
    const double b[6] = { 4.0, -4.0, 5.0, -5.0, 6.0, -6.0 };
    double c[6] = { 0, 7, 0, 7, 0, 7 };

    // Stride 2 with count 3 touches indices 0, 2 and 4 only: 1 + 4 = 5, 2 + 5 = 7 and 3 + 6 = 9.
    vDSP_vaddD (a, 2, b, 2, c, 2, 3);
    EXPECT_EQ (c[0], 5.0);
    EXPECT_EQ (c[2], 7.0);
    EXPECT_EQ (c[4], 9.0);
    EXPECT_EQ (c[1], 7.0) << "elements between the strides stay untouched";

    vDSP_vmulD (a, 1, b, 1, c, 1, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (c[i], a[i] * b[i]);

    const double s = 0.5;
    vDSP_vsmulD (a, 1, &s, c, 1, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (c[i], a[i] * 0.5);

    // In place, as the sections use it.
    double io[4] = { 1.0, 2.0, 3.0, 4.0 };
    // The output aliases the second input: io = io - b, so 1 - 4 = -3 and 4 - (-5) = 9.
    vDSP_vsubD (b, 1, io, 1, io, 1, 4);
    EXPECT_EQ (io[0], -3.0);
    EXPECT_EQ (io[3], 9.0);
}
} // namespace
} // namespace vqx::dsp
