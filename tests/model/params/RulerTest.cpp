#include "model/params/DecibelParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/LogTimeParameter.h"
#include "model/params/RatioParameter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<double> ticksOf (const Parameter& p)
{
    return { p.getRulerTicks().begin(), p.getRulerTicks().end() };
}

std::vector<double> evenSteps (double from, double to, double step)
{
    std::vector<double> v;
    for (double x = from; x <= to + step * 1e-9; x += step)
        v.push_back (x);
    return v;
}

DecibelParameter makeThreshold() { return DecibelParameter ("Threshold", {}, "dB", 1, {}, -48.0, 0.0, -10.0, 0); }

void expectTicksNear (const Parameter& p, const std::vector<double>& expected, double tolerance)
{
    const auto ticks = ticksOf (p);
    ASSERT_EQ (ticks.size(), expected.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR (ticks[i], expected[i], tolerance) << "tick " << i;
}
} // namespace

TEST (Ruler, NiceSteps)
{
    struct Case { double lo, hi; int decimals; float step; };
    const Case cases[] = { { 0, 100, 0, 0.02f }, { -48, 0, 1, 0.0208333f }, { 1.1, 10.9, 1, 0.0204082f }, { 0.1, 600, 2, 0.0166694f } };
    for (const auto& c : cases)
    {
        Parameter p ("P", {}, {}, c.decimals, {}, c.lo, c.hi, c.lo, 0);
        EXPECT_NEAR (p.getNiceStep (false), c.step, 1e-7) << c.lo << " to " << c.hi;
        EXPECT_EQ (p.getNiceStep (true), p.getNiceStep (false));
    }

    // Degenerate ranges and decimals finish with no step instead of looping.
    Parameter empty ("P", {}, {}, 1, {}, 5, 5, 5, 0);
    EXPECT_EQ (empty.getNiceStep (false), 0.0f);
    Parameter manyDecimals ("P", {}, {}, 400, {}, 0, 1, 0, 0);
    EXPECT_EQ (manyDecimals.getNiceStep (false), 0.0f);
    manyDecimals.buildDefaultRuler();
    EXPECT_EQ (ticksOf (manyDecimals), (std::vector<double> { 1 }));

    // A narrowed visible range gives a finer step, still a fraction of the full range.
    Parameter p ("P", {}, {}, 0, {}, 0, 100, 0, 0);
    p.setVisibleRange (0, 0, 10, 0);
    EXPECT_NEAR (p.getNiceStep (true), 0.01f, 1e-9); // a step of 1 over the full 100
}

TEST (Ruler, DefaultRulers)
{
    auto threshold = makeThreshold();
    threshold.buildDefaultRuler();
    expectTicksNear (threshold, evenSteps (-48, 0, 2), 1e-9);

    Parameter percent ("P", {}, "%", 0, {}, 0, 100, 0, 0);
    percent.buildDefaultRuler();
    expectTicksNear (percent, evenSteps (0, 100, 10), 1e-9);

    DecibelParameter gain ("G", {}, "dB", 1, {}, -12, 12, 0, 0);
    gain.buildDefaultRuler();
    expectTicksNear (gain, evenSteps (-12, 12, 2), 1e-9);
}

TEST (Ruler, CommaLists)
{
    Parameter freq ("SideHP", {}, "Hz", 0, {}, 40, 260, 120, 0);
    freq.parseRulerSpec ("40.0,45.0,50.0,55.0,60.0,65.0,70.0,75.0,80.0,90.0,100.0,110.0,120.0,150.0,160.0,180.0,200.0,220.0,240.0");
    auto expected = std::vector<double> { 40, 45, 50, 55, 60, 65, 70, 75, 80, 90, 100, 110, 120, 150, 160, 180, 200, 220, 240, 260 };
    EXPECT_EQ (ticksOf (freq), expected);

    RatioParameter ratio ("Ratio", {}, ":1", 1, {}, 1.1, 10.9, 4, 0);
    ratio.parseRulerSpec ("1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0");
    expected = { 1.1, 1.2, 1.3, 1.4, 1.5, 1.7, 2.0, 2.5, 3.0, 4.0, 5.0, 7.0, 8.0, 9.0, 10.0, 10.9 };
    EXPECT_EQ (ticksOf (ratio), expected);

    LogTimeParameter release ("Release", {}, {}, 5, 2000, 100);
    release.parseRulerSpec ("5.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,"
                            "200.0,250.0,300.0,400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0");
    EXPECT_EQ (ticksOf (release).size(), 27u);
    EXPECT_EQ (ticksOf (release).front(), 5.0);
    EXPECT_EQ (ticksOf (release).back(), 2000.0);

    struct Case { const char* spec; std::vector<double> ticks; };
    const Case cases[] = {
        { "20,50", { 0, 20, 50, 100 } },         // the minimum in front, the maximum at the end
        { "x,20,100", { 20, 100 } },             // unreadable first piece: no minimum
        { "0,50,100", { 0, 50, 100 } },          // the maximum only once
        { "", { 100 } },
        { "\"1,5\",3", { 0, 1.5, 3, 100 } },     // quotes group
        { "nan,inf,30", { 30, 100 } },
    };
    for (const auto& c : cases)
    {
        Parameter p ("P", {}, {}, 1, {}, 0, 100, 0, 0);
        p.parseRulerSpec (c.spec);
        EXPECT_EQ (ticksOf (p), c.ticks) << c.spec;
    }

    Parameter zeroTop ("P", {}, {}, 1, {}, -10, 0, 0, 0);
    zeroTop.parseRulerSpec ("");
    EXPECT_TRUE (ticksOf (zeroTop).empty());

    DiscreteParameter range ("MeterRange", {}, {}, 0, 8, 3, "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB|32 dB", 0);
    range.parseRulerSpec ("3 dB,6 dB,6");
    EXPECT_EQ (ticksOf (range), (std::vector<double> { 0, 1, 3, 6, 8 }));
}

TEST (Ruler, RangeSpecifications)
{
    auto threshold = makeThreshold();
    threshold.parseRulerSpec (":-48:0:6");
    EXPECT_EQ (ticksOf (threshold), evenSteps (-48, 0, 6));
    threshold.parseRulerSpec (":-48:0:6L");
    EXPECT_EQ (ticksOf (threshold), evenSteps (-48, 0, 6));

    Parameter linear ("P", {}, {}, 0, {}, 0, 8, 0, 0);
    linear.parseRulerSpec (":0:8:4S");
    EXPECT_EQ (ticksOf (linear), (std::vector<double> { 0, 2, 4, 6, 8 }));
    linear.parseRulerSpec (":");
    EXPECT_EQ (ticksOf (linear), evenSteps (0, 8, 1));
    linear.parseRulerSpec (":2:4:0L");
    EXPECT_EQ (ticksOf (linear), (std::vector<double> { 2, 3, 4 }));
    linear.parseRulerSpec (":2:4:abc");
    EXPECT_EQ (ticksOf (linear), (std::vector<double> { 2, 3, 4 }));
    // Ten even steps; the single-precision walk overshoots 1 before the last.
    linear.parseRulerSpec (":0:8:0S");
    expectTicksNear (linear, evenSteps (0, 7.2, 0.8), 1e-5);
    linear.parseRulerSpec (":x:y:2");
    EXPECT_EQ (ticksOf (linear), (std::vector<double> { 0, 2, 4, 6, 8 }));
    linear.parseRulerSpec (":6:2");
    EXPECT_TRUE (ticksOf (linear).empty()); // high below low

    // On a decibel knob the default step is equal knob travel starting at low.
    threshold.parseRulerSpec (":");
    EXPECT_EQ (ticksOf (threshold).front(), -48.0);
    EXPECT_NEAR (ticksOf (threshold)[1], -47.0, 1e-5);

    // The ratio knob: steps of equal travel, the first spanning 1.1 to 2.1.
    RatioParameter ratio ("Ratio", {}, ":1", 1, {}, 1.1, 10.9, 4, 0);
    ratio.parseRulerSpec (":1.1:10.9:1");
    ASSERT_GE (ticksOf (ratio).size(), 2u);
    EXPECT_EQ (ticksOf (ratio)[0], 1.1);
    EXPECT_EQ (ticksOf (ratio)[1], 2.1);
}

// Specifications come from the user's settings file: every one finishes with a
// bounded ruler, and one that would not advance or would grow past the bound
// counts as empty (only the maximum, when it is not 0).
TEST (Ruler, HostileSpecificationsFinishAsEmpty)
{
    struct Case { const char* spec; bool decibel; };
    const Case cases[] = {
        { ":0:0:5", true },            // the step's travel is nothing at the top
        { ":-48:0:1e-12", true },      // too small to move a float
        { ":-48:0:-1", true },
        { ":0:8:-1L", false },         // runs away downwards
        { ":0:8:1e-300L", false },
        { ":0:8:1e-3L", false },       // 8001 ticks: past the bound
        { ":0:8:100000000S", false },
        { ":0:8:-5S", false },
        { ":3:3:0S", false },          // no travel to divide
    };
    for (const auto& c : cases)
    {
        if (c.decibel)
        {
            auto p = makeThreshold();
            p.parseRulerSpec (":-48:0:6");
            p.parseRulerSpec (c.spec);
            EXPECT_TRUE (ticksOf (p).empty()) << c.spec;
        }
        else
        {
            Parameter p ("P", {}, {}, 0, {}, 0, 8, 0, 0);
            p.parseRulerSpec (c.spec);
            EXPECT_EQ (ticksOf (p), (std::vector<double> { 8 })) << c.spec;
        }
    }

    Parameter p ("P", {}, {}, 0, {}, 0, 1.0e9, 0, 0);
    juce::String longList;
    for (int i = 0; i <= Parameter::maxRulerTicks; ++i)
        longList << i << ",";
    p.parseRulerSpec (longList);
    EXPECT_EQ (ticksOf (p), (std::vector<double> { 1.0e9 }));
}
