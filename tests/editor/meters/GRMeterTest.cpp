/*
 * Covers GRMeter's stored value and over-range notifications, a listener deleting the meter,
 * ScalableView's layout on scale changes, and GRMeterVU's inner area and peak hold. The meter is
 * expected to store the negated gain in values[0] and to ignore non-finite input and changes under
 * 0.01 dB. It notifies every listener once a gain falls below -6 dB, then on every 26th call while
 * it stays there. The spy counts these calls and can reset the meter's owner from inside the
 * callback.
 */
#include "editor/meters/GRMeter.h"
#include "editor/meters/GRMeterVU.h"
#include "editor/widgets/WidgetTestSupport.h"

#include <limits>

using namespace widgettest;

namespace
{
struct OverRangeSpy : GRMeter::Listener
{
    int calls = 0;
    // When set, the callback destroys the meter through its owner while the meter is still
    // notifying.
    std::unique_ptr<GRMeter>* deleteOnCall = nullptr;
    void grMeterOverRange (GRMeter*) override
    {
        ++calls;
        if (deleteOnCall != nullptr)
            deleteOnCall->reset();
    }
};

using MeterValue = GuiTest;
} // namespace

TEST_F (MeterValue, StoresOnlyRealChangesAboveOneHundredthOfADecibel)
{
    GRMeter meter;
    struct Case
    {
        float gainDb;
        float stored;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Traced in order: -3.005 is within 0.01 of the stored 3.0 and is dropped, -3.02 differs by
    // 0.02 and is kept, NaN and both infinities leave 3.02, and a positive gain is stored negated.
    const Case cases[] = {
        { -3.0f, 3.0f },   { -3.005f, 3.0f }, { -3.02f, 3.02f },  { std::nanf (""), 3.02f },
        { inf, 3.02f },    { -inf, 3.02f },   { 1.0f, -1.0f },    { -1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        meter.setValue (c.gainDb);
        ASSERT_EQ (meter.values.size(), 1);
        EXPECT_FLOAT_EQ (meter.values[0], c.stored) << "after " << c.gainDb;
    }
}

TEST_F (MeterValue, TellsOfAnOverRangeAtOnceThenEveryTwentySixthCall)
{
    GRMeter meter;
    OverRangeSpy first, second;
    meter.listeners.add (&first);
    meter.listeners.add (&second);

    std::vector<int> notifiedAt;
    for (int call = 1; call <= 60; ++call)
    {
        const int before = first.calls;
        meter.setValue (-7.0f);
        if (first.calls != before)
            notifiedAt.push_back (call);
    }
    // Calls 1, 27 and 53 are 26 apart, and both listeners get every notification.
    EXPECT_EQ (notifiedAt, (std::vector<int> { 1, 27, 53 }));
    EXPECT_EQ (second.calls, first.calls);

    // Exactly the range is not over it, and one such call re-arms.
    meter.setValue (-6.0f);
    const int before = first.calls;
    meter.setValue (-6.5f);
    EXPECT_EQ (first.calls, before + 1);

    // NaN and infinities keep the stored value, which stays over the range.
    meter.setValue (-6.0f);
    meter.setValue (-7.0f);
    for (int i = 0; i < 25; ++i)
        meter.setValue (std::numeric_limits<float>::quiet_NaN());
    meter.setValue (std::numeric_limits<float>::infinity());
    EXPECT_EQ (first.calls, before + 3);
}

TEST_F (MeterValue, ListenerMayDeleteTheMeter)
{
    auto meter = std::make_unique<GRMeter>();
    OverRangeSpy first, deleter;
    deleter.deleteOnCall = &meter;
    meter->listeners.add (&first);
    meter->listeners.add (&deleter); // called first: last registered, first told

    meter->setValue (-10.0f);
    EXPECT_EQ (meter, nullptr);
    EXPECT_EQ (deleter.calls, 1);
    // No call reaches the first listener, so the meter stops notifying once it has been destroyed.
    EXPECT_EQ (first.calls, 0);
}

TEST_F (MeterValue, SetScaleLaysOutOnlyOnAChangeUnlessForced)
{
    struct CountingView : ScalableView
    {
        int layouts = 0;
        void resized() override { ++layouts; }
    } view;

    // No layout, because 1.0 changes nothing here. setScaleForced with false behaves like
    // setScale, and only true lays out again at an unchanged scale.
    view.setScale (1.0f);
    EXPECT_EQ (view.layouts, 0);
    view.setScale (1.25f);
    EXPECT_EQ (view.layouts, 1);
    view.setScaleForced (false, 1.25f);
    EXPECT_EQ (view.layouts, 1);
    view.setScaleForced (true, 1.25f);
    EXPECT_EQ (view.layouts, 2);
}

TEST_F (MeterValue, MeterBaseLaysOutTheInnerAreaAndHoldsPeaks)
{
    GRMeterVU meter;
    meter.margins = { 2, 3, 4, 5 };
    meter.setBounds (0, 0, 100, 50);
    // The margins are taken as left, top, right, bottom: x 2, y 3, width 100 - 2 - 4 = 94, height
    // 50 - 3 - 5 = 42.
    EXPECT_EQ (meter.innerArea, juce::Rectangle<float> (2, 3, 94, 42));

    meter.peakHoldFrames = 2;
    meter.values.set (0, 3.0f);
    // Returns true because the held peak changed, rising from nothing to the new value of 3.
    EXPECT_TRUE (meter.stepPeakHold());
    EXPECT_EQ (meter.peakAt (0), 3.0f);

    meter.values.set (0, 1.0f);
    std::vector<float> peaks;
    for (int frame = 0; frame < 5; ++frame)
    {
        meter.stepPeakHold();
        peaks.push_back (meter.peakAt (0));
    }
    EXPECT_EQ (peaks[0], 3.0f);
    EXPECT_EQ (peaks[1], 3.0f);
    // After two held frames the peak falls by a constant 0.075 per frame: 2.925, then 2.85, then
    // 2.775 on the fifth frame.
    EXPECT_FLOAT_EQ (peaks[2], 2.925f) << "falls after the hold";
    EXPECT_FLOAT_EQ (peaks[4], 2.775f);
    // Channel 3 has never had a value, so its peak reads 0.
    EXPECT_EQ (meter.peakAt (3), 0.0f);
    EXPECT_EQ (meter.valueAt (9), 0.0f) << "missing entries read as 0";
}
