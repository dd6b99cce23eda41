/*
 * Checks the ratio curve table, whose rows hold nine polynomial coefficients and, in the last
 * column, a breakpoint estimate. Helpers rebuild a row's gain as its degree-8 level polynomial
 * divided by x and measure in dB how far it departs from the power law x^(1/R − 1). The tests
 * compare some rows with stored values exactly and bound the departure between levels 0.3 and 5.9.
 * They also require a sign change within 33 steps of 0.1 below each estimate, and smooth change
 * from row to row.
 */
#include "dsp/compressor/RatioCurveTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vqx::dsp
{
namespace
{
// Row 0 is ratio 1.1 and row 98 is 10.9.
double ratioOfRow (int r) { return (r + 11) / 10.0; }

double gainPolynomial (int r, double x)
{
    const double* p = kRatioCurveTable[r];
    double q = 0.0;
    // Horner's order runs from column 8 down to 0; column 9, the breakpoint, is left out. Callers
    // pass levels from 0.01 up.
    for (int k = 8; k >= 0; --k)
        q = q * x + p[k];
    return q / x;
}

// Departure of a row from its power law, in dB.
double departureDb (int r, double x)
{
    // 0 dB is an exact match. For ratio 2 at x = 0.01 the power law is 0.01^−0.5 = 10, and row 9
    // lies about 3.18 dB above it.
    return 20.0 * std::log10 (gainPolynomial (r, x) / std::pow (x, 1.0 / ratioOfRow (r) - 1.0));
}

struct Anchor
{
    int row;
    double values[10];
};

// Column 9 of each stored row is the breakpoint estimate, and the other nine are coefficients.
const Anchor anchors[] = {
    { 0, { 0.008089369, 1.165029822, -0.319041799, 0.224483703, -0.103484717, 0.029307465, -0.004919235, 0.000448306, -0.0000171, 5.930535366 } },
    { 9, { 0.125437303, 1.89355926, -2.10291268, 1.712803103, -0.836935333, 0.244613268, -0.041879389, 0.003868929, -0.000148771, 5.910248388 } },
    { 29, { 0.349209247, 1.963191974, -2.886432008, 2.52741206, -1.277833618, 0.381017687, -0.066097775, 0.006163635, -0.00023867, 5.90980244 } },
    { 48, { 0.472664047, 1.797399953, -2.862902981, 2.573809009, -1.318859056, 0.396472737, -0.069158166, 0.006474613, -0.000251462, 5.900395685 } },
    { 98, { 0.628504776, 1.484238647, -2.589532909, 2.405696759, -1.254009316, 0.380975608, -0.066932332, 0.006298759, -0.000245593, 5.900096872 } },
};

TEST (RatioCurveTable, AnchorRowsAppearExactly)
{
    for (const auto& a : anchors)
        for (int c = 0; c < kRatioCurveColumns; ++c)
            EXPECT_EQ (kRatioCurveTable[a.row][c], a.values[c]) << "row " << a.row << " column " << c;
}

TEST (RatioCurveTable, EveryRowFitsItsPowerLawWithinTheStatedError)
{
    for (int r = 0; r < kRatioCurveRows; ++r)
    {
        double worst = 0.0;
        // That is 5601 levels spaced 0.001 apart, from 0.3 to 5.9.
        for (int i = 0; i <= 5600; ++i)
            worst = std::max (worst, std::abs (departureDb (r, 0.3 + i * 0.001)));
        EXPECT_LT (worst, 0.17) << "ratio " << ratioOfRow (r);
    }
}

TEST (RatioCurveTable, BreakpointSearchFindsItsSignChangeWithinThirtyThreeSteps)
{
    for (int r = 0; r < kRatioCurveRows; ++r)
    {
        const double estimate = kRatioCurveTable[r][9];
        // The bounds are the estimates of rows 98 and 0, the smallest and largest among the stored
        // rows.
        EXPECT_GE (estimate, 5.900096872) << "ratio " << ratioOfRow (r);
        EXPECT_LE (estimate, 5.930535366) << "ratio " << ratioOfRow (r);

        const auto diff = [r] (double x) { return gainPolynomial (r, x) - std::pow (x, 1.0 / ratioOfRow (r) - 1.0); };
        const double atEstimate = diff (estimate);
        int steps = 0;
        // The search steps down from the estimate by 0.1 until the difference changes sign, for up
        // to 60 steps.
        for (int n = 1; n <= 60; ++n)
            if (atEstimate * diff (estimate - 0.1 * n) < 0.0)
            {
                steps = n;
                break;
            }
        EXPECT_GE (steps, 1) << "ratio " << ratioOfRow (r);
        EXPECT_LE (steps, 33) << "ratio " << ratioOfRow (r);
    }
}

TEST (RatioCurveTable, RowsChangeSmoothlyBetweenTheGivenRows)
{
    // The departure at small levels lies between the neighbouring given rows'.
    for (size_t i = 0; i + 1 < std::size (anchors); ++i)
    {
        // Departures at 0.01 of consecutive stored rows bound every row between them.
        const double a = departureDb (anchors[i].row, 0.01);
        const double b = departureDb (anchors[i + 1].row, 0.01);
        for (int r = anchors[i].row + 1; r < anchors[i + 1].row; ++r)
        {
            const double d = departureDb (r, 0.01);
            EXPECT_GE (d, std::min (a, b)) << "ratio " << ratioOfRow (r);
            EXPECT_LE (d, std::max (a, b)) << "ratio " << ratioOfRow (r);
        }
    }
    EXPECT_NEAR (departureDb (9, 0.01), 3.18, 0.005);
    EXPECT_NEAR (departureDb (29, 0.01), 1.33, 0.005);
    EXPECT_NEAR (departureDb (98, 0.01), -0.16, 0.01);

    // No row jumps away from its neighbours anywhere from 0.01 up.
    for (int r = 0; r + 1 < kRatioCurveRows; ++r)
        for (const double x : { 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 5.9 })
            EXPECT_LT (std::abs (departureDb (r + 1, x) - departureDb (r, x)), 0.2)
                << "ratios " << ratioOfRow (r) << " and " << ratioOfRow (r + 1) << " at " << x;
}
} // namespace
} // namespace vqx::dsp
