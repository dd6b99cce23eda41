/*
 * Pins NumberText to C-locale number rules. formatFixed must match snprintf with %.*f, and
 * rounding to int goes half up and saturates. Parsing reads the first number the way scanf does
 * and refuses non-finite results, and formatShortest text parses back to the identical double. The
 * last test repeats some checks under a decimal-comma locale, showing that the process locale does
 * not change these results.
 */
#include "model/params/NumberText.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// Reference output from snprintf; 512 bytes holds even 1e20 with 17 decimals.
std::string cFormat (double value, int decimals)
{
    char buffer[512];
    std::snprintf (buffer, sizeof (buffer), "%.*f", decimals, value);
    return buffer;
}

// Includes negative zero, values with no exact binary form such as 2.675, 0.1 and 1/3, and very
// large and very small magnitudes, so formatting and the shortest round trip both meet awkward
// inputs.
const double formatCases[] = { 0.0, -0.0, -0.04, 1.5, -2.25, 0.125, 2.675, -10.0, 99999999.0,
                               1.0e-7, 123456.789, 1.0e20, -48.0, 0.1, 1.0 / 3.0 };
} // namespace

TEST (NumberText, FormatsLikeTheCLocalesFixedConversion)
{
    for (double value : formatCases)
        for (int decimals : { 0, 1, 2, 3, 6, 17 })
            EXPECT_EQ (NumberText::formatFixed (value, decimals).toStdString(), cFormat (value, decimals))
                << value << " with " << decimals;

    EXPECT_EQ (NumberText::formatFixed (-2.2, 1), "-2.2");
    EXPECT_EQ (NumberText::formatFixed (1.5, -1), "1.500000"); // precision omitted
    EXPECT_EQ (NumberText::formatInt (-42), "-42");
    // INT_MIN is the one int whose negation overflows, so it is checked on its own.
    EXPECT_EQ (NumberText::formatInt (std::numeric_limits<int>::min()), "-2147483648");
}

TEST (NumberText, RoundsHalvesUpAndSaturates)
{
    EXPECT_EQ (NumberText::roundHalfUpToInt (2.5), 3);
    // Halves go towards positive infinity, so -2.5 becomes -2, not -3.
    EXPECT_EQ (NumberText::roundHalfUpToInt (-2.5), -2);
    EXPECT_EQ (NumberText::roundHalfUpToInt (1.0e300), std::numeric_limits<int>::max());
    EXPECT_EQ (NumberText::roundHalfUpToInt (-1.0e300), std::numeric_limits<int>::min());
    // NaN has no integer and maps to 0, while the two huge values saturate at the int limits.
    EXPECT_EQ (NumberText::roundHalfUpToInt (std::nan ("")), 0);
}

TEST (NumberText, ParsesTheFirstNumberLikeScanf)
{
    struct Case { const char* text; bool ok; double value; };
    // Leading whitespace is skipped and trailing text ignored. Hex is read, and a comma ends the
    // number. An underflow like 1e-400 reads as 0, while an overflow, NaN or infinity fails.
    const Case cases[] = {
        { "15", true, 15.0 },      { "  -3 dB", true, -3.0 },  { "1.5e1", true, 15.0 },
        { "+2.5x", true, 2.5 },    { ".5", true, 0.5 },        { "0x10", true, 16.0 },
        { "1,5", true, 1.0 },      { "\t\n7", true, 7.0 },     { "1e-400", true, 0.0 },
        { "", false, 0 },          { "abc", false, 0 },        { "-", false, 0 },
        { "nan", false, 0 },       { "-inf", false, 0 },       { "infinity", false, 0 },
        { "1e999", false, 0 },     { "-1e400", false, 0 },     { "NAN(123)", false, 0 },
    };

    for (const auto& c : cases)
    {
        // The sentinel 123 must survive every failed parse, so a failure never writes out.
        double out = 123.0;
        EXPECT_EQ (NumberText::parseDouble (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.ok ? c.value : 123.0) << c.text;
    }
}

TEST (NumberText, ParsesLeadingIntegers)
{
    struct Case { const char* text; bool ok; std::int64_t value; };
    // Digits that overflow int64 fail rather than wrap, but the exact int64 minimum is accepted.
    const Case cases[] = {
        { "1000", true, 1000 }, { " -5S", true, -5 }, { "12abc", true, 12 }, { "+7", true, 7 },
        { "abc", false, 0 },    { "", false, 0 },     { "-", false, 0 },     { "99999999999999999999", false, 0 },
        { "-9223372036854775808", true, std::numeric_limits<std::int64_t>::min() },
    };

    for (const auto& c : cases)
    {
        std::int64_t out = -1;
        EXPECT_EQ (NumberText::parseLeadingInt (c.text, out), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ (out, c.value) << c.text;
        }
    }
}

TEST (NumberText, ShortestTextReadsBackExactly)
{
    for (double value : formatCases)
    {
        double back = 0;
        // formatShortest must give enough digits for parseDouble to return the very same double,
        // for example for 0.1 and 1/3.
        ASSERT_TRUE (NumberText::parseDouble (NumberText::formatShortest (value), back));
        EXPECT_EQ (back, value);
    }
}

TEST (NumberText, IgnoresACommaLocale)
{
    CommaLocale locale;
    // When the helper cannot switch to a decimal-comma locale, the test is skipped rather than
    // failed.
    if (! locale.ok())
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    EXPECT_EQ (NumberText::formatFixed (-12.5, 1), "-12.5");
    EXPECT_EQ (NumberText::formatShortest (0.1), "0.1");

    double out = 0;
    ASSERT_TRUE (NumberText::parseDouble ("2.75", out));
    EXPECT_EQ (out, 2.75);
    // Under the comma locale a comma still ends the number, so 2,75 reads as 2.
    ASSERT_TRUE (NumberText::parseDouble ("2,75", out));
    EXPECT_EQ (out, 2.0);
}
