/*
 * Checks how GRMeterBackground turns presses, wheel turns and pointer moves into index steps, mode
 * toggles, menu requests and hint flags, and how it tells its listeners. The fixture gives it four
 * items and 200 x 100 bounds and registers a spy that records selectedIndex at each index
 * notification. The case tables show stepMode 0 as fixed, 1 as cyclic and 2 as bounded. A left
 * press in the caption band's inner rectangle toggles modeSelector, a right press there asks for
 * the menu, and presses below the band or outside the component step the index.
 */
#include "editor/meters/GRMeterBackground.h"
#include "editor/widgets/WidgetTestSupport.h"

using namespace widgettest;

namespace
{
struct BackgroundSpy : MeterBackground::Listener
{
    std::vector<int> indices; // selectedIndex at every index notification
    int modes = 0, menus = 0;
    // When set, the index callback destroys the background through its owner while it is still
    // notifying.
    std::unique_ptr<GRMeterBackground>* deleteOnCall = nullptr;

    void meterBackgroundIndexChanged (MeterBackground* b) override
    {
        indices.push_back (b->selectedIndex);
        if (deleteOnCall != nullptr)
            deleteOnCall->reset();
    }
    void meterBackgroundModeChanged (MeterBackground*) override { ++modes; }
    void meterBackgroundMenuRequested (MeterBackground*, const juce::MouseEvent&) override { ++menus; }
};

// 200 x 100 at scale 1: caption band y < 23, its inner rectangle (20, 10, 160, 3).
struct Background : GuiTest
{
    Background()
    {
        background.items.addArray ({ "3 dB", "6 dB", "12 dB", "24 dB" });
        background.setBounds (0, 0, 200, 100);
        background.listeners.add (&spy);
    }

    void click (int x, int y, juce::ModifierKeys mods = left) { background.mouseDown (mouseAt (background, x, y, mods)); }
    // Turns the wheel at (100, 60), below the caption band, where only index stepping applies.
    void turn (float deltaY, bool smooth = false) { background.mouseWheelMove (mouseAt (background, 100, 60, none), wheel (deltaY, smooth)); }

    GRMeterBackground background;
    BackgroundSpy spy;
};
} // namespace

TEST_F (Background, ClicksStepTheIndexByMode)
{
    struct Case
    {
        const char* what;
        int stepMode, start, x, y, clicks;
        std::vector<int> notified;
    };
    // With four items the bounded top is 3, and a press there still notifies 3. Pressing outside
    // the component steps down even from 0, which notifies 0. In cyclic mode the right half steps
    // up, unlike the bounded mode: 2 becomes 3, then wraps to 0, then 1.
    const Case cases[] = {
        { "bounded: the left half climbs to m - 1 and keeps notifying", 2, 0, 50, 60, 5, { 1, 2, 3, 3, 3 } },
        { "bounded: the right half goes down to 0", 2, 3, 150, 60, 4, { 2, 1, 0, 0 } },
        { "bounded: outside the component steps down", 2, 2, -5, 60, 1, { 1 } },
        { "bounded: left of the band's inner rectangle, but outside the component", 2, 0, -5, 5, 1, { 0 } },
        { "cyclic: every press moves on and wraps", 1, 2, 150, 60, 3, { 3, 0, 1 } },
        { "fixed: nothing", 0, 2, 50, 60, 2, {} },
    };
    for (const auto& c : cases)
    {
        background.stepMode = c.stepMode;
        background.selectedIndex = c.start;
        spy.indices.clear();
        for (int i = 0; i < c.clicks; ++i)
            click (c.x, c.y);
        EXPECT_EQ (spy.indices, c.notified) << c.what;
    }

    background.stepMode = 2;
    background.maxItems = 2;
    background.selectedIndex = 0;
    spy.indices.clear();
    click (50, 60);
    click (50, 60);
    // maxItems 2 holds the index at 1 although four items exist.
    EXPECT_EQ (spy.indices, (std::vector<int> { 1, 1 })) << "maxItems bounds the index";
}

TEST_F (Background, CaptionZoneTogglesTheModeAndRightClickAsksForTheMenu)
{
    // A right press in the band asks for the menu in every step mode and never changes the index.
    for (const int stepMode : { 0, 1, 2 })
    {
        background.stepMode = stepMode;
        // Resets every count, with deleteOnCall left null.
        spy = {};
        click (100, 11, right);
        EXPECT_EQ (spy.menus, 1) << "step mode " << stepMode;
        EXPECT_TRUE (spy.indices.empty());
    }

    background.stepMode = 2;
    spy = {};
    click (100, 11);
    EXPECT_EQ (background.modeSelector, 1);
    click (100, 11);
    EXPECT_EQ (background.modeSelector, 0);
    EXPECT_EQ (spy.modes, 2);

    click (5, 5);   // in the band, left of the inner rectangle
    click (100, 5); // in the band, above it
    EXPECT_EQ (spy.modes, 2);
    EXPECT_TRUE (spy.indices.empty()) << "the band outside the inner rectangle does nothing";

    click (100, 11, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier));
    EXPECT_EQ (spy.modes, 2) << "other buttons do nothing";
}

TEST_F (Background, WheelStepsOncePerEvent)
{
    struct Case
    {
        const char* what;
        int stepMode, start;
        float deltaY;
        bool smooth;
        int expected;
        size_t notifications;
    };
    // Unlike a press, the wheel at the bounded top neither wraps nor notifies. A smooth delta as
    // small as 0.01 still moves one step.
    const Case cases[] = {
        { "upwards raises the index", 2, 1, 0.2f, false, 2, 1 },
        { "no wrap at the top, no notification", 2, 3, 0.2f, false, 3, 0 },
        { "downwards lowers it", 2, 1, -0.2f, false, 0, 1 },
        { "smooth scrolling steps once per event", 2, 0, 0.01f, true, 1, 1 },
        { "cyclic wraps at the top", 1, 3, 0.2f, false, 0, 1 },
        { "cyclic wraps at the bottom", 1, 0, -0.2f, false, 3, 1 },
        { "fixed ignores it", 0, 1, 0.2f, false, 1, 0 },
    };
    for (const auto& c : cases)
    {
        background.stepMode = c.stepMode;
        background.selectedIndex = c.start;
        spy.indices.clear();
        turn (c.deltaY, c.smooth);
        EXPECT_EQ (background.selectedIndex, c.expected) << c.what;
        EXPECT_EQ (spy.indices.size(), c.notifications) << c.what;
    }
}

// With no items and maxItems 0, cyclic stepping has nothing to wrap over: the index stays 0, yet
// each of the three inputs still notifies.
TEST_F (Background, CyclicSteppingWithoutItemsKeepsTheIndex)
{
    background.items.clear();
    background.maxItems = 0;
    background.stepMode = 1;
    background.selectedIndex = 0;
    turn (0.2f);
    turn (-0.2f);
    click (150, 60);
    EXPECT_EQ (spy.indices, (std::vector<int> { 0, 0, 0 }));
}

TEST_F (Background, HintsFollowThePointerAndTheIndex)
{
    background.selectedIndex = 0;
    // A pointer in the lower part (y 80) shows the increase hint, and in the upper part (y 30) the
    // decrease hint, each only if a step that way is possible.
    background.mouseMove (mouseAt (background, 50, 80, none));
    EXPECT_TRUE (background.showIncreaseHint);
    EXPECT_FALSE (background.showDecreaseHint);

    background.mouseMove (mouseAt (background, 50, 30, none));
    EXPECT_FALSE (background.showDecreaseHint) << "nothing below index 0";

    click (50, 30); // left half, below the band: up to 1
    EXPECT_TRUE (background.showDecreaseHint);

    background.selectedIndex = 3;
    background.mouseMove (mouseAt (background, 50, 80, none));
    EXPECT_FALSE (background.showIncreaseHint) << "nothing above the last item";

    background.mouseMove (mouseAt (background, 50, 30, none));
    // Leaving the component clears the hint even though the last move was over the decrease zone.
    background.mouseExit (mouseAt (background, 250, 30, none));
    EXPECT_FALSE (background.showDecreaseHint);

    // At scale 1.5 both hints are 15 x 15 at x 12. The decrease hint sits at y 15, and the
    // increase hint at y 120, 30 above the height of 150 that is passed in.
    EXPECT_EQ (GRMeterBackground::decreaseHintArea (1.5f), juce::Rectangle<int> (12, 15, 15, 15));
    EXPECT_EQ (GRMeterBackground::increaseHintArea (1.5f, 150), juce::Rectangle<int> (12, 120, 15, 15));
}

TEST_F (Background, ListenerMayDeleteTheBackground)
{
    auto owned = std::make_unique<GRMeterBackground>();
    owned->items.addArray ({ "a", "b" });
    owned->setBounds (0, 0, 200, 100);
    BackgroundSpy first, deleter;
    deleter.deleteOnCall = &owned;
    owned->listeners.add (&first);
    owned->listeners.add (&deleter);

    // The deleter, registered last, is told first, so the first listener never sees the index
    // change.
    owned->mouseDown (mouseAt (*owned, 50, 60, left));
    EXPECT_EQ (owned, nullptr);
    EXPECT_TRUE (first.indices.empty());
}
