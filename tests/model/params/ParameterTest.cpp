/*
 * Covers the base Parameter: key splitting, end and centre value texts, linear and inverted
 * mapping with clamping, half-up rounding, text round trips, and the setters' change-mask rules.
 * It also checks reconfiguring, visible ranges, a race between a writer and an applier that clears
 * the DSP bit, and the shared fallback returned for bad indices. Setters and markChanged set bits
 * in the change mask, getChangeMask reads it, and takeChanged or clearChanged clears them.
 */
#include "model/params/ParamList.h"
#include "model/params/Parameter.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
Parameter makeDecibelLike (std::int32_t flags = 0)
{
    // Range -48 to 0 dB with default -10 and one decimal; flags lets a test add inverted.
    return Parameter ("Threshold", "Thresh.", "dB", 1, {}, -48.0, 0.0, -10.0, flags);
}
} // namespace

TEST (Parameter, SplitsKeysAndNames)
{
    // The part before the bar is the key and the part after it the alt key; with no display name
    // given, the whole string is shown.
    Parameter both ("Gain|Level", {}, {}, 0, {}, 0, 1, 0, 0);
    EXPECT_EQ (both.getKey(), "Gain");
    EXPECT_TRUE (both.hasAltKey());
    EXPECT_EQ (both.getAltKey(), "Level");
    EXPECT_EQ (both.getDisplayName(), "Gain|Level");

    Parameter barFirst ("|Level", "Shown", {}, 0, {}, 0, 1, 0, 0);
    // A leading bar leaves the key empty.
    EXPECT_EQ (barFirst.getKey(), "");
    EXPECT_EQ (barFirst.getAltKey(), "Level");
    EXPECT_EQ (barFirst.getDisplayName(), "Shown");

    Parameter plain ("Knee", {}, {}, 2, {}, 0, 1, 0.5, 0);
    EXPECT_FALSE (plain.hasAltKey());
}

TEST (Parameter, ValueTextsFillEndAndCentreTexts)
{
    // Three texts name the minimum, the centre and the maximum; any other value, like 0.5, shows
    // as a number.
    Parameter three ("Pan", {}, {}, 1, "Left|Centre|Right", -1.0, 1.0, 0.0, 0);
    EXPECT_EQ (three.valueToText (-1.0), "Left");
    EXPECT_EQ (three.valueToText (0.0), "Centre");
    EXPECT_EQ (three.valueToText (1.0), "Right");
    EXPECT_EQ (three.valueToText (0.5), "0.5");

    Parameter four ("Pan", {}, {}, 1, "a|b|c|d", -1.0, 1.0, 0.0, 0);
    // Four texts are stored but do not fit that pattern, so the ends show as numbers.
    EXPECT_EQ (four.getValueTexts().size(), 4);
    EXPECT_EQ (four.valueToText (-1.0), "-1.0");
    EXPECT_EQ (four.valueToText (0.0), "0.0");
}

TEST (Parameter, DefaultOutsideTheRangeClampsOnlyTheValue)
{
    // The default 15 is kept as given while the value is clamped to 10, so normalized is 1.
    Parameter p ("P", {}, {}, 0, {}, 0.0, 10.0, 15.0, 0);
    EXPECT_EQ (p.getValue(), 10.0);
    EXPECT_EQ (p.getDefault(), 15.0);
    EXPECT_EQ (p.getControlDefault(), 15.0);
    EXPECT_EQ (p.getNormalized(), 1.0f);
}

TEST (Parameter, MapsLinearlyBothWaysAndInverted)
{
    auto p = makeDecibelLike();
    // (-10 + 48) / 48 = 38/48, matched exactly as a float.
    EXPECT_EQ (p.getNormalized(), static_cast<float> (38.0 / 48.0));
    EXPECT_FLOAT_EQ (p.getNormalized(), 0.7916667f);
    EXPECT_EQ (p.normalizedToValue (0.5f), -24.0);
    // Normalized input outside 0 to 1 clamps to the range ends, and so does a value above the
    // maximum.
    EXPECT_EQ (p.normalizedToValue (-0.5f), -48.0);
    EXPECT_EQ (p.normalizedToValue (1.5f), 0.0);
    EXPECT_EQ (p.valueToNormalized (5.0), 1.0f);

    auto inv = makeDecibelLike (Parameter::inverted);
    // Inverted mirrors the position: 1 − 38/48 ≈ 0.2083, and normalized 0 now gives the maximum.
    EXPECT_FLOAT_EQ (inv.valueToNormalized (-10.0), 0.2083333f);
    EXPECT_EQ (inv.normalizedToValue (0.0f), 0.0);
    EXPECT_EQ (inv.normalizedToValue (1.0f), -48.0);
    EXPECT_FLOAT_EQ (inv.getNormalized(), 0.2083333f);
}

TEST (Parameter, RoundsHalvesUpwards)
{
    struct Case { int decimals; double in; double out; };
    // Halves round towards positive infinity at the given decimals, so -2.25 becomes -2.2 and -0.5
    // becomes 0. 1.005 becomes 1.0 because its nearest double lies just below 1.005.
    const Case cases[] = { { 1, -2.25, -2.2 }, { 1, 2.25, 2.3 }, { 0, -0.5, 0.0 }, { 2, 1.005, 1.0 }, { 1, -9.96, -10.0 } };
    for (const auto& c : cases)
    {
        Parameter p ("P", {}, {}, c.decimals, {}, -100, 100, 0, 0);
        EXPECT_DOUBLE_EQ (p.roundToDecimals (c.in), c.out) << c.in;
        EXPECT_DOUBLE_EQ (p.roundTo (c.decimals, c.in), c.out) << c.in;
    }

    // noRounding makes both rounding calls return their input unchanged.
    Parameter raw ("P", {}, {}, 1, {}, -100, 100, 0, Parameter::noRounding);
    EXPECT_EQ (raw.roundToDecimals (-2.25), -2.25);
    EXPECT_EQ (raw.roundTo (0, 1.7), 1.7);
}

TEST (Parameter, ShowsAndReadsTexts)
{
    auto db = makeDecibelLike();
    EXPECT_EQ (db.getText(), "-10.0");
    EXPECT_EQ (db.getTextWithUnit(), "-10.0 dB");
    EXPECT_EQ (db.valueToText (-9.96), "-10.0");
    EXPECT_EQ (db.valueToText (-0.04), "0.0"); // rounded before it is shown

    struct Case { const char* text; bool ok; double value; };
    // Unlike NumberText::parseDouble, this parser accepts a decimal comma, so '-12,5' is -12.5 and
    // '1,5e1' is 15. On failure, out receives the current value -10 instead of keeping 99.
    const Case cases[] = {
        { "-12,5", true, -12.5 }, { "-3 dB", true, -3.0 }, { "1,5e1", true, 15.0 }, { "  -7", true, -7.0 },
        { "-60", true, -60.0 },   // not clamped by the parser
        { "abc", false, -10.0 },  { "", false, -10.0 },  { "nan", false, -10.0 }, { "inf", false, -10.0 },
        { "1e999", false, -10.0 }, { "-infinity dB", false, -10.0 },
    };
    for (const auto& c : cases)
    {
        double out = 99.0;
        EXPECT_EQ (db.textToValue (c.text, out), c.ok) << c.text;
        EXPECT_EQ (out, c.value) << c.text;
    }

    Parameter offOn ("Power", {}, {}, 0, "Off|On", 0.0, 1.0, 0.0, 0);
    offOn.setValue (true, 1.0);
    EXPECT_EQ (offOn.valueToText (0.0), "Off");
    EXPECT_EQ (offOn.valueToTextWithUnit (0.0), "Off");
    double out = -1;
    // Text matching ignores case.
    EXPECT_TRUE (offOn.textToValue ("OFF", out));
    EXPECT_EQ (out, 0.0);

    // End texts never carry the unit; numbers and a centre text do.
    Parameter pan ("Pan", {}, "L/R", 0, "Left|C|Right", -10.0, 10.0, 0.0, 0);
    EXPECT_EQ (pan.valueToTextWithUnit (-10.0), "Left");
    EXPECT_EQ (pan.valueToTextWithUnit (0.0), "C L/R");
    EXPECT_EQ (pan.valueToTextWithUnit (3.0), "3 L/R");
    EXPECT_TRUE (pan.textToValue ("c", out));
    EXPECT_EQ (out, 0.0);
}

TEST (Parameter, SetFromTextChangesOnlyOnSuccess)
{
    auto p = makeDecibelLike();
    // A failed parse leaves both the value and the mask untouched; a successful one sets all the
    // low 16 bits.
    EXPECT_FALSE (p.setFromText ("nan"));
    EXPECT_EQ (p.getValue(), -10.0);
    EXPECT_EQ (p.getChangeMask(), 0u);

    EXPECT_TRUE (p.setFromText ("-6"));
    EXPECT_DOUBLE_EQ (p.getValue(), -6.0);
    EXPECT_EQ (p.getChangeMask(), 0xffffu);
}

TEST (Parameter, SettersFollowTheirNoChangeAndStepRules)
{
    auto p = makeDecibelLike();
    // A mask of 0 moves the value without setting any bit.
    p.setNormalized (true, 0, 0.5f);
    EXPECT_EQ (p.getValue(), -24.0);
    const float n = p.getNormalized();
    // With false and the same normalized value nothing is marked; with true the given bits are set
    // even though the value did not move.
    p.setNormalized (false, 0xffff, n);
    EXPECT_EQ (p.getChangeMask(), 0u);
    p.setNormalized (true, 0x2, n);
    EXPECT_EQ (p.getChangeMask(), 0x2u);

    // A stepped parameter moved within one step stores the value silently.
    struct Steps : Parameter
    {
        using Parameter::Parameter;
        // Eleven steps on 0 to 10 make each step worth 1.
        int getNumSteps() const override { return 11; }
    } s ("S", {}, {}, 0, {}, 0.0, 10.0, 3.0, 0);
    // 0.32 gives 3.2, less than one step from 3.0, so with false it is stored without marking;
    // with true the bits are set.
    s.setNormalized (false, 0xffff, 0.32f);
    EXPECT_NEAR (s.getValue(), 3.2, 1e-6);
    EXPECT_EQ (s.getChangeMask(), 0u);
    s.setNormalized (true, 0xffff, 0.31f);
    EXPECT_EQ (s.getChangeMask(), 0xffffu);

    // setValue stores an out-of-range value; the readers clamp it.
    p.setValue (false, 5.0);
    // The stored 5.0 reads back clamped to 0, with normalized 1, or 0 when inverted.
    EXPECT_EQ (p.getValue(), 0.0);
    EXPECT_EQ (p.getNormalized(), 1.0f);
    auto inv = makeDecibelLike (Parameter::inverted);
    inv.setValue (false, 5.0);
    EXPECT_EQ (inv.getNormalized(), 0.0f);
    inv.clearChanged (0xffffffffu);
    inv.setValue (false, 5.0);
    // Storing the same out-of-range value again is no change and sets nothing.
    EXPECT_EQ (inv.getChangeMask(), 0u);
}

TEST (Parameter, ReconfigureAndVisibleRange)
{
    auto p = makeDecibelLike();
    p.reconfigure (1, false, -24.0, 0.0, -6.0); // the knob position stays
    // The old position 38/48 on the new range -24 to 0 gives -24 + 24 × 38/48 = -5.
    EXPECT_NEAR (p.getValue(), -24.0 * (10.0 / 48.0), 1e-5);
    EXPECT_EQ (p.getDefault(), -6.0);
    EXPECT_EQ (p.getControlDefault(), -6.0);
    // A new range marks both changedRange and changedDsp.
    EXPECT_TRUE (p.isChanged (Parameter::changedRange));
    EXPECT_TRUE (p.isChanged (Parameter::changedDsp));

    auto q = makeDecibelLike();
    q.reconfigure (2, true, -24.0, 0.0, -10.0); // the plain value stays
    EXPECT_EQ (q.getValue(), -10.0);
    EXPECT_EQ (q.getDecimals(), 2);
    // -10 on -24 to 0 sits at (−10 + 24)/24 = 14/24.
    EXPECT_FLOAT_EQ (q.getNormalized(), static_cast<float> (14.0 / 24.0));

    auto r = makeDecibelLike();
    r.reconfigure (1, true, -48.0, 0.0, -10.0); // nothing differs
    EXPECT_EQ (r.getChangeMask(), 0u);

    // The visible minimum -60 is held at the real minimum -48, and the value clamps to the new
    // visible maximum -20. Normalized still uses the full range (28/48), the control default
    // becomes -30 while the default stays, and the mask ends as 0x2ffff.
    r.setVisibleRange (1, -60.0, -20.0, -30.0);
    EXPECT_EQ (r.getVisibleMinimum(), -48.0);
    EXPECT_EQ (r.getVisibleMaximum(), -20.0);
    EXPECT_EQ (r.getValue(), -20.0);
    EXPECT_FLOAT_EQ (r.getNormalized(), static_cast<float> (28.0 / 48.0));
    EXPECT_EQ (r.getControlDefault(), -30.0);
    EXPECT_EQ (r.getDefault(), -10.0);
    EXPECT_EQ (r.getChangeMask(), 0x2ffffu);
}

TEST (Parameter, ChangeMaskBitsFollowTheirRules)
{
    auto p = makeDecibelLike();
    p.markChanged (Parameter::changedEditor);
    // takeChanged reports whether any requested bit was set and clears those bits, so a second
    // call finds nothing; changedEditor lies within 0x3.
    EXPECT_TRUE (p.takeChanged (0x3));
    EXPECT_EQ (p.getChangeMask(), 0u);
    EXPECT_FALSE (p.takeChanged (0x3));

    p.setDefault (-20.0);
    // setDefault sets 0x40000, outside the low 16 bits that markChanged(0xffff) sets.
    EXPECT_EQ (p.getChangeMask(), 0x40000u);
    p.setDefault (-20.0);
    p.markChanged (0xffff);
    EXPECT_EQ (p.getChangeMask(), 0x4ffffu);
    p.clearChanged (Parameter::changedDsp);
    EXPECT_FALSE (p.isChanged (Parameter::changedDsp));
    // isChanged is true when any of the given bits is set, here changedHost.
    EXPECT_TRUE (p.isChanged (Parameter::changedHost | Parameter::changedDsp));

    p.setDefaultNormalized (0.5f);
    // Normalized 0.5 on -48 to 0 is -24.
    EXPECT_EQ (p.getDefault(), -24.0);
}

// An applier that clears the DSP bit before it reads the value never misses the
// last value of a concurrent writer.
TEST (Parameter, ClearingTheDspBitBeforeReadingLosesNoChange)
{
    // A range up to 1e9 keeps every written value, 1 to 200000, unclamped.
    Parameter p ("P", {}, {}, 0, {}, 0.0, 1.0e9, 0.0, 0);
    // Clears the bits left by construction, so only the writes below mark changedDsp.
    p.clearChanged (0xffffffffu);

    constexpr int writes = 200000;
    std::atomic<bool> done { false };
    double applied = -1.0;

    std::thread applier ([&] {
        for (;;)
        {
            // done is read before takeChanged. If it was already true and no bit is found, every
            // write came earlier, so the last value has been applied.
            const bool finished = done.load (std::memory_order_acquire);
            if (p.takeChanged (Parameter::changedDsp))
                applied = p.getValue();
            else if (finished)
                break;
        }
    });

    for (int i = 1; i <= writes; ++i)
        p.setValue (false, static_cast<double> (i));
    done.store (true, std::memory_order_release);
    applier.join();

    // The applier must have ended on the final write.
    EXPECT_EQ (applied, static_cast<double> (writes));
    EXPECT_FALSE (p.isChanged (Parameter::changedDsp));
}

TEST (Parameter, BadIndexYieldsTheSharedFallback)
{
    ParamList list (20);
    for (int index : { -1, 20, 5 }) // slot 5 is empty
    {
        auto& p = list.getParameter (index);
        // Every bad index returns the one shared invalid parameter, with key and name invalid,
        // range 0 to 1 and no flags.
        EXPECT_EQ (&p, &Parameter::getInvalid());
        EXPECT_EQ (p.getKey(), "invalid");
        EXPECT_EQ (p.getDisplayName(), "invalid");
        EXPECT_EQ (p.getMinimum(), 0.0);
        EXPECT_EQ (p.getMaximum(), 1.0);
        EXPECT_EQ (p.getFlags(), 0u);
    }
}
