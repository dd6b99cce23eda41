/*
 * Scalar saturation: argument maps a sample x and operating point b to u = (x² − b²)·quadratic +
 * (x − b)·linear, which is 0 at x = b. Then shape uses a rational function of u inside ±knee and
 * straight lines of slope tailSlope outside it. The result is scaled by outputScale.
 */
#include "dsp/engine/Saturation.h"

namespace vqx::dsp
{
namespace
{
constexpr double quadratic = 14.678979967837043;
constexpr double linear = 23.51630155474819;
constexpr double knee = 5.187452781;
constexpr double tailSlope = 0.0003297531093614757;
constexpr double kneeValue = 1.0000724063967288;
constexpr double outputScale = 0.04252577546176272;

inline double argument (double x, double b) noexcept
{
    const double square = (x * x - b * b) * quadratic;
    const double lin = (x - b) * linear;
    return square + lin;
}

// Odd in u: the numerator carries one factor of u and the denominator only even powers, so u = 0
// gives 0 and −u gives the negated result.
inline double rational (double u) noexcept
{
    const double o = u * u;
    const double num = (((378.0 + o) * o + 17325.0) * o + 135135.0) * u;
    const double den = ((28.0 * o + 3150.0) * o + 62370.0) * o + 135135.0;
    return num / den;
}

inline double shape (double u) noexcept
{
    // Past the knee the output keeps growing linearly from ±kneeValue, so it has no ceiling.
    if (u > knee)
        return (u - knee) * tailSlope + kneeValue;
    if (u < -knee)
        return (u + knee) * tailSlope - kneeValue;
    return rational (u);
}
} // namespace

double saturateMono (double x, double b) noexcept
{
    return shape (argument (x, b)) * outputScale;
}

SaturatedPair saturateStereo (double xL, double xR, double bL, double bR) noexcept
{
    const double uL = argument (xL, bL), uR = argument (xR, bR);
    // The rational part is the same arithmetic per lane; the compiler pairs it.
    return { shape (uL) * outputScale, shape (uR) * outputScale };
}
} // namespace vqx::dsp
