/*
 * Checks how each Parameter subclass maps values and handles text. Booleans and discrete
 * parameters turn values into texts by index. Decibel parameters display the gain of the rounded
 * level, and time parameters switch from milliseconds to seconds and read seconds back. Log times
 * map their range logarithmically, and ratios map their reciprocal. Text goes out through
 * valueToText or valueToTextWithUnit and comes back through textToValue, which on failure writes
 * the current value into out.
 */
#include "model/params/BooleanParameter.h"
#include "model/params/DecibelParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/LogTimeParameter.h"
#include "model/params/RatioParameter.h"
#include "model/params/TimeParameter.h"

#include <gtest/gtest.h>

namespace
{
// Nine step texts, one per index of a range from 0 to 8.
const char* meterRangeTexts = "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB|32 dB";
const char* modeTexts = "0.0|0.1|0.2|0.3|0.4|0.5|0.6|0.7|0.8|0.9|1.0";

// Range 1.1 to 10.9 with one decimal, default 4.0 and unit ':1', shared by the ratio tests.
RatioParameter makeRatio() { return RatioParameter ("Ratio", "Ratio", ":1", 1, {}, 1.1, 10.9, 4.0, 0); }
} // namespace

TEST (BooleanParameter, ShowsItsTwoTextsAndKeepsItsRange)
{
    BooleanParameter p ("On", {}, {}, 0, "Off|On", 0.0, 1.0, 1.0, 0);
    EXPECT_EQ (p.getNumSteps(), 2);
    // Values below 0.5 show the first text; from 0.5 on they show the second.
    EXPECT_EQ (p.valueToText (0.3), "Off");
    EXPECT_EQ (p.valueToText (0.5), "On");
    EXPECT_EQ (p.valueToTextWithUnit (1.0), "On");
    double out = -1;
    // Texts match without regard to case.
    EXPECT_TRUE (p.textToValue ("on", out));
    EXPECT_EQ (out, 1.0);

    BooleanParameter bare ("B", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0);
    // A boolean keeps its 0 to 1 range even when reconfigured to 10 to 20, and without texts every
    // value shows as an empty string.
    bare.reconfigure (0, true, 10.0, 20.0, 15.0);
    EXPECT_EQ (bare.getMinimum(), 0.0);
    EXPECT_EQ (bare.getMaximum(), 1.0);
    for (double v : { 0.0, 0.5, 1.0, 15.0 })
        EXPECT_EQ (bare.valueToText (v), "");
}

TEST (DecibelParameter, DisplaysTheGainOfTheRoundedLevel)
{
    struct Case { double level; double gain; };
    // The last case shows that rounding comes first: -9.96 at one decimal becomes -10.0, whose
    // gain 10^(-10/20) is 0.3162278, the same as the first case.
    const Case cases[] = { { -10.0, 0.3162278 }, { 0.0, 1.0 }, { 12.0, 3.981072 }, { -48.0, 0.003981072 }, { -9.96, 0.3162278 } };
    for (const auto& c : cases)
    {
        DecibelParameter p ("Makeup", {}, "dB", 1, {}, -48.0, 12.0, c.level, Parameter::decibelFlag);
        // Tolerance of one part per million of the expected gain.
        EXPECT_NEAR (p.getDisplayValue(), c.gain, c.gain * 1e-6) << c.level;
        EXPECT_FALSE (p.hasLinearTicks());
    }
    // Without decibelFlag the text still shows the level itself with its unit.
    DecibelParameter p ("T", {}, "dB", 1, {}, -48.0, 0.0, -10.0, 0);
    EXPECT_EQ (p.getTextWithUnit(), "-10.0 dB");
}

TEST (DiscreteParameter, StepsTextsAndParsing)
{
    DiscreteParameter mode ("CompressorMode", "Mode", {}, 0, 10, 0, modeTexts, 0);
    // A discrete range from 0 to 10 has 11 steps, both ends included.
    EXPECT_EQ (mode.getNumSteps(), 11);
    EXPECT_EQ (mode.getDecimals(), 0);

    DiscreteParameter three ("Q", {}, {}, 0, 2, 0, "Live|Eco|Precise", 0);
    EXPECT_TRUE (three.getMinimumText().isEmpty()); // texts act only by index
    // A normalized 0.3 on a 0 to 2 range stores 0.6 unrounded; getIntValue rounds that to step 1,
    // whose text is Eco.
    three.setNormalized (true, 0xffff, 0.3f);
    EXPECT_NEAR (three.getValue(), 0.6, 1e-7);
    EXPECT_EQ (three.getIntValue(), 1);
    EXPECT_EQ (three.getText(), "Eco");
    EXPECT_NEAR (three.getDisplayValue(), 0.6, 1e-7);

    DiscreteParameter range ("MeterRange", {}, {}, 0, 8, 3, meterRangeTexts, 0);
    EXPECT_EQ (range.getText(), "6 dB");
    // Values beyond the ends give no text at all, yet a stored 8.6 reads back clamped to step 8,
    // whose text is 32 dB.
    EXPECT_EQ (range.valueToText (8.6), "");
    EXPECT_EQ (range.valueToText (-0.6), "");
    range.setValue (false, 8.6);
    EXPECT_EQ (range.getText(), "32 dB");

    // A step's text is tried before the number, so '6 dB' is index 3, while a bare '6' or the
    // unknown '7 dB' reads as the number itself. Text matching ignores case, and a failure writes
    // the current value.
    struct Case { DiscreteParameter* p; const char* text; bool ok; double value; };
    DiscreteParameter plain ("N", {}, {}, 1, 200, 100, {}, 0);
    const Case cases[] = {
        { &range, "6 dB", true, 3.0 },  // a step's text wins over its number
        { &range, "6", true, 6.0 },     // a number is a step
        { &range, "24 DB", true, 7.0 },
        { &range, "7 dB", true, 7.0 },  // no such text: its number
        { &range, "loud", false, 0.0 }, // fails: out is the current value
        { &mode, "0.3", true, 3.0 },
        { &mode, "1,0", true, 1.0 },    // commas are not decimal points here
        { &plain, "500", true, 500.0 },
        { &plain, "nan", false, 100.0 },
    };
    for (const auto& c : cases)
    {
        double out = -1;
        EXPECT_EQ (c.p->textToValue (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.ok ? c.value : c.p->getValue()) << c.text;
    }
    EXPECT_EQ (range.valueToText (6.0), "18 dB");
    EXPECT_EQ (plain.getText(), "100");
}

TEST (TimeParameter, TextsInMillisecondsAndSeconds)
{
    TimeParameter p ("T", {}, "ms", 2, {}, 0.01, 5000.0, 10.0, 0);
    struct Case { double v; const char* plain; const char* withUnit; };
    // Decimals follow the value's size before rounding: 0.1 keeps two, 2.5 one and 10 none, so
    // 9.96, still below 10, shows 10.0. Above 500 the unit text switches to seconds with one
    // decimal, so 500 stays '500 ms' but 500.01 shows '0.5 sec'; the plain text stays in
    // milliseconds.
    const Case cases[] = {
        { 0.1, "0.10", "0.10 ms" }, { 2.5, "2.5", "2.5 ms" },    { 10.0, "10", "10 ms" },
        { 500.0, "500", "500 ms" }, { 500.01, "500", "0.5 sec" }, { 600.0, "600", "0.6 sec" },
        { 1234.0, "1234", "1.2 sec" }, { 2000.0, "2000", "2.0 sec" }, { 9.96, "10.0", "10.0 ms" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (p.valueToText (c.v), c.plain) << c.v;
        EXPECT_EQ (p.valueToTextWithUnit (c.v), c.withUnit) << c.v;
    }

    TimeParameter noUnit ("T", {}, {}, 2, {}, 0.01, 5000.0, 10.0, 0);
    // Without a unit there is no switch to seconds.
    EXPECT_EQ (noUnit.valueToTextWithUnit (600.0), "600");

    TimeParameter ends ("T", {}, "ms", 2, "Fast|Slow", 1.0, 1000.0, 10.0, 0);
    // End texts replace the lowest and highest values.
    EXPECT_EQ (ends.valueToTextWithUnit (1.0), "Fast");
    EXPECT_EQ (ends.valueToTextWithUnit (1000.0), "Slow");

    struct Display { double v; double shown; };
    // The display value follows the same size rule: 0.123 gives 0.12, 2.54 gives 2.5, and 123.4
    // gives 123.
    for (auto d : { Display { 0.123, 0.12 }, Display { 2.54, 2.5 }, Display { 123.4, 123.0 } })
    {
        TimeParameter t ("T", {}, "ms", 2, {}, 0.01, 5000.0, d.v, 0);
        EXPECT_DOUBLE_EQ (t.getDisplayValue(), d.shown);
    }
}

TEST (TimeParameter, ParsesSecondsAndTypedNumbers)
{
    LogTimeParameter release ("Release", {}, {}, 5.0, 2000.0, 100.0);
    LogTimeParameter attack ("Attack", {}, {}, 0.1, 600.0, 10.0);

    // textToValue reads 's' or 'sec' after a space as seconds and accepts a decimal comma, but
    // '2s' with no space stays 2. inputTextToValue also takes a bare number below the minimum as
    // seconds when the result lands in range. So '2' on release (5 to 2000) becomes 2000, while
    // '2' on attack stays because it is already above 0.1.
    struct Case { TimeParameter* p; const char* text; double parsed; double typed; };
    const Case cases[] = {
        { &release, "0.5 s", 500.0, 500.0 }, { &release, "1,5 sec", 1500.0, 1500.0 },
        { &release, "250", 250.0, 250.0 },   { &release, "250 ms", 250.0, 250.0 },
        { &release, "2", 2.0, 2000.0 },      { &release, "1", 1.0, 1000.0 },
        { &release, "2 s", 2000.0, 2000.0 }, { &release, "2s", 2.0, 2000.0 },
        { &release, "3", 3.0, 3.0 }, // 3000 is outside the range: stays 3
        { &attack, "2", 2.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        double parsed = -1, typed = -1;
        EXPECT_TRUE (c.p->textToValue (c.text, parsed)) << c.text;
        EXPECT_TRUE (c.p->inputTextToValue (c.text, typed)) << c.text;
        EXPECT_DOUBLE_EQ (parsed, c.parsed) << c.text;
        EXPECT_DOUBLE_EQ (typed, c.typed) << c.text;
    }

    double out = -1;
    // Every failure here writes the current value, 100, into out.
    EXPECT_FALSE (release.textToValue ("soon", out));
    EXPECT_EQ (out, 100.0);
    EXPECT_FALSE (release.textToValue ("inf s", out));
    EXPECT_FALSE (release.textToValue ("1e306 s", out)); // finite text, overflowing seconds
    EXPECT_EQ (out, 100.0);
}

TEST (LogTimeParameter, MapsLogarithmically)
{
    LogTimeParameter attack ("Attack", "Attack", {}, 0.1, 600.0, 10.0);
    // No unit is passed, yet the class supplies ms, two decimals and the rateDependent flag.
    EXPECT_EQ (attack.getUnit(), "ms");
    EXPECT_EQ (attack.getDecimals(), 2);
    EXPECT_EQ (attack.getFlags(), static_cast<std::uint32_t> (Parameter::rateDependent));
    // Normalized is log(v/min)/log(max/min): log 100 / log 6000 ≈ 0.5294. In reverse, 0.5 gives
    // 0.1 × √6000 ≈ 7.746 and 0.25 gives 0.1 × 6000^0.25 ≈ 0.880.
    EXPECT_FLOAT_EQ (attack.getNormalized(), 0.5293595f);
    EXPECT_NEAR (attack.normalizedToValue (0.5f), 7.745967, 1e-5);
    EXPECT_NEAR (attack.normalizedToValue (0.25f), 0.8801117, 1e-6);
    // Values below the minimum, and normalized values outside 0 to 1, clamp to the ends.
    EXPECT_EQ (attack.valueToNormalized (0.01), 0.0f);
    EXPECT_EQ (attack.normalizedToValue (-0.1f), 0.1);
    EXPECT_EQ (attack.normalizedToValue (1.1f), 600.0);

    LogTimeParameter release ("Release", "Release", {}, 5.0, 2000.0, 100.0);
    // 100 is the geometric middle of 5 and 2000, because 100/5 = 20 and 20 × 20 = 2000/5; 0.25
    // gives 5 × 400^0.25 ≈ 22.36.
    EXPECT_FLOAT_EQ (release.valueToNormalized (100.0), 0.5f);
    EXPECT_NEAR (release.normalizedToValue (0.25f), 22.36068, 1e-4);

    // A new range refreshes the logarithms.
    release.reconfigure (2, true, 10.0, 1000.0, 100.0);
    // After the change, 100 is the geometric middle of 10 and 1000, so it maps to 0.5 only if the
    // stored logarithms were recomputed.
    EXPECT_FLOAT_EQ (release.valueToNormalized (100.0), 0.5f);
}

TEST (RatioParameter, MapsItsReciprocalLinearlyInEachHalf)
{
    auto p = makeRatio();
    struct ToValue { float n; double v; };
    // The lower half of the normalized range moves 1/v linearly from 1/1.1 to 1/2, and the upper
    // half from 1/2 to 1/10.9, with the result rounded to one decimal. For example, 0.25 gives 1/v
    // ≈ 0.7045 and v ≈ 1.419, shown as 1.4; 0.499 lands just under 2 and rounds to 2.0.
    const ToValue toValue[] = { { 0.1f, 1.2 }, { 0.25f, 1.4 }, { 0.5f, 2.0 }, { 0.499f, 2.0 },
                                { 0.75f, 3.4 }, { 0.9f, 5.8 }, { 0.0f, 1.1 }, { 1.0f, 10.9 } };
    for (const auto& c : toValue)
        EXPECT_DOUBLE_EQ (p.normalizedToValue (c.n), c.v) << c.n;

    // For 4.0, in the upper half: (0.5 − 0.25) / (0.5 − 1/10.9) ≈ 0.6124, and 0.5 + 0.5 × 0.6124 ≈
    // 0.8062.
    EXPECT_FLOAT_EQ (p.valueToNormalized (4.0), 0.8061798f);
    EXPECT_FLOAT_EQ (p.valueToNormalized (1.5), 0.2962963f);
    EXPECT_FLOAT_EQ (p.valueToNormalized (10.0), 0.9898877f);
    EXPECT_FLOAT_EQ (p.getNormalized(), 0.8061798f);

    EXPECT_EQ (p.getTextWithUnit(), "4.0:1");
    EXPECT_EQ (p.getText(), "4.0");

    struct Parse { const char* text; double v; };
    // A ':1' suffix, spaces and a decimal comma are accepted, and numbers outside the range clamp
    // to its ends, unlike in the plain Parameter parser.
    for (auto c : { Parse { "4:1", 4.0 }, Parse { "3,5", 3.5 }, Parse { "20", 10.9 }, Parse { "1", 1.1 }, Parse { " 2.5 : 1", 2.5 } })
    {
        double out = -1;
        EXPECT_TRUE (p.textToValue (c.text, out)) << c.text;
        EXPECT_DOUBLE_EQ (out, c.v) << c.text;
    }
    double out = -1;
    EXPECT_FALSE (p.textToValue ("hard", out));
    EXPECT_EQ (out, 4.0);

    RatioParameter fromOne ("R", {}, ":1", 1, "Off|Limit", 1.0, 20.0, 1.0, 0);
    // With a minimum of 1, the lower half reduces to 1 − 1/v, here 1/3 for 1.5.
    EXPECT_FLOAT_EQ (fromOne.valueToNormalized (1.5), static_cast<float> (1.0 - 1.0 / 1.5));
    EXPECT_EQ (fromOne.valueToTextWithUnit (1.0), "Off");
    EXPECT_EQ (fromOne.valueToTextWithUnit (20.0), "Limit");
}
