/*
 * Tests the pure helpers that turn processor readings into meter and dimming visuals. The
 * threshold arc maps the detector level onto the threshold knob. The needle and makeup arc turn a
 * linear gain into decibels, optionally blended with the dry share. A table clamps the meter
 * ranges, and a rule set decides which controls a given editor state dims. Non-finite inputs are
 * checked in each helper so the display never shows a NaN.
 */
#include "product_editor/ControlDimming.h"
#include "product_editor/MeterDisplay.h"

#include "model/params/DecibelParameter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The threshold knob spans -48 to 0 dB here. Levels a little outside that span give an empty or a
// full arc, and NaN and both infinities give an empty arc.
TEST (MeterDisplay, ThresholdArcCoversTheLevelAboveTheThresholdRange)
{
    struct Case
    {
        double detectorDb;
        float arcEnd;
    };
    // Rows just past either end (-51.01, -3.01) show that the arc clamps before the knob's own
    // limits. The -200 row is the level that is served before any audio has passed.
    const Case cases[] = {
        { -60.0, 0.0f }, { -51.01, 0.0f }, { -27.5, 0.48979f }, { -3.01, 1.0f }, { 0.0, 1.0f },
        { -200.0, 0.0f }, { nan, 0.0f }, { inf, 0.0f }, { -inf, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MeterDisplay::thresholdArcEnd (c.detectorDb, -48.0, 0.0), c.arcEnd, 1.0e-4) << c.detectorDb;
}

// shownGainDb returns 20·log10(gain) with a floor of -120 dB, so 0.5 gives -6.0206. A gain of
// 1e-7, which is -140 dB, is floored to -120. Zero and negative gains also give -120. Non-finite
// gains give 0 dB, so the needle rests.
TEST (MeterDisplay, NeedleGetsTheGainInDecibelsAndNeverANaN)
{
    struct Case
    {
        double gain;
        float needle;
        double shownDb;
    };
    const Case cases[] = {
        { 1.0, 0.0f, 0.0 },
        { 0.5, -6.0206f, -6.0206 },
        { 0.0, -120.0f, -120.0 },
        { 1.0e-7, -120.0f, -120.0 },
        { 1.413, 0.01f, 3.0028 }, // the needle stops at 0.01, the makeup arc keeps +3 dB
        { -0.5, -120.0f, -120.0 },
        { nan, 0.0f, 0.0 },
        { inf, 0.0f, 0.0 },
        { -inf, 0.0f, 0.0 },
    };
    // The needle is checked on the shown decibels, not on the raw gain. The needle clips at +0.01,
    // while the shown value keeps any positive decibels for the makeup arc.
    for (const auto& c : cases)
    {
        const double db = MeterDisplay::shownGainDb (c.gain, 0, 0.0);
        EXPECT_NEAR (db, c.shownDb, 1.0e-3) << c.gain;
        EXPECT_NEAR (MeterDisplay::needleValue (db), c.needle, 1.0e-3) << c.gain;
    }
}

// Source 1 blends the dry share with the gain, and source 0 ignores it.
TEST (MeterDisplay, EffectiveSourceLetsTheDryShareThrough)
{
    // 100 % dry: the needle rests whatever the compression; 0 % dry: as Internal.
    EXPECT_DOUBLE_EQ (MeterDisplay::shownGainDb (0.25, 1, 100.0), 0.0);
    EXPECT_DOUBLE_EQ (MeterDisplay::shownGainDb (0.25, 1, 0.0), MeterDisplay::shownGainDb (0.25, 0, 0.0));
    // 50 % dry with a gain of 0 matches a linear mix of 0.5·1 + 0.5·0 = 0.5, which is
    // 20·log10(0.5) = -6.0206 dB.
    EXPECT_NEAR (MeterDisplay::shownGainDb (0.0, 1, 50.0), -6.0206, 1.0e-3);
    EXPECT_DOUBLE_EQ (MeterDisplay::shownGainDb (nan, 1, 50.0), 0.0);
    // The dry share means nothing with the Internal source.
    EXPECT_DOUBLE_EQ (MeterDisplay::shownGainDb (0.5, 0, 100.0), MeterDisplay::shownGainDb (0.5, 0, 0.0));
}

TEST (MeterDisplay, MakeupArcSpansFromTheMakeupToMakeupPlusGain)
{
    // The makeup range is -12..+12 dB, so one dB moves 1/24 of the arc and 0 dB sits at 0.5.
    DecibelParameter makeup ("Makeup", "Makeup", "dB", 1, {}, -12.0, 12.0, 0.0, 0x800);
    struct Case
    {
        double makeupDb, gainDb;
        float start, end;
    };
    // The arc runs between makeup and makeup+gain, lower end first. With makeup 0 and gain -6, the
    // ends are -6 and 0 dB, giving 0.5 - 6/24 = 0.25 and 0.5. Makeup 12 with gain +6 asks for 18
    // dB, which clamps both ends to 1.
    const Case cases[] = {
        { 0.0, 0.0, 0.5f, 0.5f },
        { 0.0, -6.0, 0.25f, 0.5f },
        { 6.0, -6.0, 0.5f, 0.75f },
        { 0.0, 3.0, 0.5f, 0.625f },   // a gain above 1 swings the other way
        { 0.0, -120.0, 0.0f, 0.5f },  // limited to the makeup range
        { 12.0, 6.0, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        makeup.setValue (true, c.makeupDb);
        const auto arc = MeterDisplay::makeupArc (c.gainDb, makeup);
        EXPECT_NEAR (arc.start, c.start, 1.0e-6) << c.makeupDb << " " << c.gainDb;
        EXPECT_NEAR (arc.end, c.end, 1.0e-6) << c.makeupDb << " " << c.gainDb;
    }
}

// Indexes below 0 clamp to the first range and indexes past the end clamp to the last.
TEST (MeterDisplay, RangeTableAndItsEnds)
{
    const float expected[] = { 2, 3, 4, 6, 9, 12, 18, 24, 32 };
    for (int i = 0; i < MeterDisplay::numRanges; ++i)
        EXPECT_EQ (MeterDisplay::rangeDb (i), expected[i]);
    EXPECT_EQ (MeterDisplay::rangeDb (-1), 2.0f);
    EXPECT_EQ (MeterDisplay::rangeDb (99), 32.0f);
}

// Every control in the enum is checked in each case, so a control dimmed by mistake fails too.
TEST (ControlDimming, EachStateDimsItsControls)
{
    using namespace ControlDimming;
    const std::initializer_list<Control> bypassGroup { scHPButton, threshold, ratio, knee, attack, release,
                                                       dryMix, delta, alphaSigma, legend, stereoType,
                                                       makeup, output, scHPSlider };
    struct Case
    {
        const char* name;
        Inputs in;
        std::vector<Control> dimmed;
    };
    // The baseline has a side-chain bus and the filter on, so no rule fires and nothing is dimmed.
    // Each case then flips exactly one input.
    Inputs normal;
    normal.sideChainActive = true;
    normal.scHPButtonOn = true;

    // The lambda captures a copy of normal, so each case starts from the same baseline.
    auto with = [normal] (auto change) { auto in = normal; change (in); return in; };
    const Case cases[] = {
        { "nothing", normal, {} },
        { "bypass button", with ([] (Inputs& i) { i.bypassButtonOn = true; }), bypassGroup },
        { "host bypass", with ([] (Inputs& i) { i.hostBypass = true; }), bypassGroup },
        { "delta", with ([] (Inputs& i) { i.delta = true; }), { makeup, output } },
        { "no side chain", with ([] (Inputs& i) { i.sideChainActive = false; }), { sideChain } },
        { "forced mono", with ([] (Inputs& i) { i.forcedMono = true; }), { stereoType } },
        { "filter off", with ([] (Inputs& i) { i.scHPButtonOn = false; }), { scHPSlider } },
    };
    for (const auto& c : cases)
    {
        const auto d = dimmedControls (c.in);
        for (int k = 0; k < numControls; ++k)
        {
            const bool expected = std::find (c.dimmed.begin(), c.dimmed.end(), (Control) k) != c.dimmed.end();
            EXPECT_EQ (d[(size_t) k], expected) << c.name << ", control " << k;
        }
    }

    // The side-chain combo follows the bus alone, also while bypassed.
    auto bypassedWithSideChain = with ([] (Inputs& i) { i.bypassButtonOn = true; });
    EXPECT_FALSE (dimmedControls (bypassedWithSideChain)[sideChain]);
}
} // namespace
