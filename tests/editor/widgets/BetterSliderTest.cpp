/*
 * Tests BetterSlider bound to a Parameter: how the mouse wheel steps by ruler ticks or by a
 * continuous step, snapping to the nearest tick while a button is down, how ctrl and the right
 * button switch between these, and how each wheel event forms one gesture. They also check what
 * binding takes from the parameter: normalized range, interval, default, text editing and parsing.
 * The fixture binds a rotary slider to a ruled parameter, and a spy counts drag starts, value
 * changes and drag ends.
 */
#include "editor/widgets/BetterSlider.h"
#include "editor/widgets/WidgetTestSupport.h"

#include "model/params/BooleanParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/Parameter.h"

#include <memory>

using namespace widgettest;

namespace
{
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

// 0 to 1 with two decimals (wheel step 0.02), default 0.5, ruler 0, .25, .5, .75, 1.
std::unique_ptr<Parameter> makeTicked (std::int32_t flags = 0)
{
    auto p = std::make_unique<Parameter> ("P", "P", "", 2, "", 0.0, 1.0, 0.5, flags);
    p->parseRulerSpec ("0,0.25,0.5,0.75,1");
    return p;
}

// The same ruler squeezed into 0 ... 0.75 of the knob, so the last tick is not at 1.
struct ShortRulerParameter : Parameter
{
    ShortRulerParameter()
        : Parameter ("S", "S", "", 2, "", 0.0, 1.0, 0.5, 0)
    {
        parseRulerSpec ("0,0.25,0.5,0.75,1");
    }
    // The ruler's values map into 0 to 0.75 of the knob, so the five ticks sit at 0, .1875, .375,
    // .5625 and .75.
    float valueToNormalized (double v) const override { return (float) v * 0.75f; }
    double normalizedToValue (float n) const override { return (double) n / 0.75; }
};

struct Spy : juce::Slider::Listener
{
    // Each wheel event should add one start and one end, with a value change only if the value
    // moved.
    int starts = 0, values = 0, ends = 0;
    void sliderValueChanged (juce::Slider*) override { ++values; }
    void sliderDragStarted (juce::Slider*) override { ++starts; }
    void sliderDragEnded (juce::Slider*) override { ++ends; }
};

struct BoundSlider : GuiTest
{
    BoundSlider()
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
        slider.setBounds (0, 0, 80, 100);
        // 3 is the parameter index that the slider stores as parameterIndex.
        slider.setParameter (param.get(), 3);
        slider.addListener (&spy);
    }

    void wheelAt (double value, juce::ModifierKeys mods, const juce::MouseWheelDetails& w)
    {
        // Setting the value silently means the spy only counts what the wheel does.
        slider.setValue (value, juce::dontSendNotification);
        slider.mouseWheelMove (mouseAt (slider, 40, 40, mods), w);
    }

    std::unique_ptr<Parameter> param = makeTicked();
    BetterSlider slider { "knob" };
    Spy spy;
};
} // namespace

TEST_F (BoundSlider, WheelStepsByTicksOrContinuously)
{
    struct Case
    {
        const char* what;
        double value;
        juce::ModifierKeys mods;
        bool stepped;
        float deltaY;
        bool smooth, reversed;
        double expected;
    };
    // With ticks at quarters and a 0.02 step: a stepped notch from 0.3 goes to 0.5 or 0.25, and
    // from 0.2 up it lands on 0.25 rather than skipping it; ctrl swaps stepped and continuous;
    // shift moves 0.002; smooth scrolling moves 0.05 × 25.6 × 0.02, about 0.0256; 0.995 plus 0.02
    // is clamped to 1.
    const Case cases[] = {
        { "tick up from 0.3", 0.3, none, true, 0.2f, false, false, 0.5 },
        { "tick down from 0.3", 0.3, none, true, -0.2f, false, false, 0.25 },
        { "tick up from 0.2 lands on the tick first", 0.2, none, true, 0.2f, false, false, 0.25 },
        { "tick down from 0.2", 0.2, none, true, -0.2f, false, false, 0.0 },
        { "ctrl steps ticks when not stepped", 0.3, ctrl, false, 0.2f, false, false, 0.5 },
        { "ctrl in stepped mode is continuous", 0.3, ctrl, true, 0.2f, false, false, 0.32 },
        { "plain notch is one nice step", 0.3, none, false, 0.2f, false, false, 0.32 },
        { "notch down", 0.3, none, false, -0.2f, false, false, 0.28 },
        { "shift moves a tenth", 0.3, shift, false, 0.2f, false, false, 0.302 },
        { "shift with command moves the full step", 0.3, shift.withFlags (juce::ModifierKeys::commandModifier), true, 0.2f, false, false, 0.32 },
        { "smooth scrolling scales with its delta", 0.3, none, false, 0.05f, true, false, 0.3 + 0.05 * 25.6 * 0.02 },
        { "smooth tick stepping moves onto the nearest tick", 0.3, none, true, 0.05f, true, false, 0.25 },
        { "smooth tick stepping on a tick stays", 0.5, none, true, 0.05f, true, false, 0.5 },
        { "reversed wheel", 0.3, none, false, 0.2f, false, true, 0.28 },
        { "reversed wheel on ticks", 0.3, none, true, 0.2f, false, true, 0.25 },
        { "the range end holds", 0.995, none, false, 0.2f, false, false, 1.0 },
        { "the last tick holds", 1.0, none, true, 0.2f, false, false, 1.0 },
    };
    for (const auto& c : cases)
    {
        slider.stepped = c.stepped;
        wheelAt (c.value, c.mods, wheel (c.deltaY, c.smooth, c.reversed));
        EXPECT_NEAR (slider.getValue(), c.expected, 1e-6) << c.what;
    }
}

TEST_F (BoundSlider, InvertedParameterReversesTheWheelOnlyInSteppedMode)
{
    const auto inverted = makeTicked (Parameter::inverted);
    slider.setParameter (inverted.get(), 3);

    // In stepped mode with ctrl the step is continuous, and the inverted parameter turns the
    // upward notch into 0.28.
    slider.stepped = true; // with ctrl: continuous stepping
    wheelAt (0.3, ctrl, wheel (0.2f));
    EXPECT_NEAR (slider.getValue(), 0.28, 1e-6);

    slider.stepped = false;
    wheelAt (0.3, none, wheel (0.2f));
    // Not stepped, the same notch still goes up to 0.32.
    EXPECT_NEAR (slider.getValue(), 0.32, 1e-6);
}

TEST_F (BoundSlider, SnapsToTheNearestTickOnlyWhileAButtonIsDown)
{
    struct Case
    {
        const char* what;
        double value;
        juce::ModifierKeys mods;
        bool stepped;
        double expected;
    };
    // Ties go to the lower tick: 0.375 lies midway between .25 and .5 and snaps to .25; 0.1 is
    // nearer 0 than .25.
    const Case cases[] = {
        { "stepped snaps", 0.3, left, true, 0.25 },
        { "stepped with ctrl is continuous", 0.3, left.withFlags (juce::ModifierKeys::ctrlModifier), true, 0.3 },
        { "not stepped is continuous", 0.3, left, false, 0.3 },
        { "not stepped with ctrl snaps", 0.3, left.withFlags (juce::ModifierKeys::ctrlModifier), false, 0.25 },
        { "not stepped with the right button snaps", 0.3, right, false, 0.25 },
        { "midway between two ticks takes the earlier", 0.375, left, true, 0.25 },
        { "near 0", 0.1, left, true, 0.0 },
    };
    for (const auto& c : cases)
    {
        slider.stepped = c.stepped;
        slider.mouseIsDown = true;
        slider.lastModifiers = c.mods.getRawFlags();
        EXPECT_NEAR (slider.snapValue (c.value, juce::Slider::notDragging), c.expected, 1e-6) << c.what;
    }

    slider.mouseIsDown = false;
    slider.stepped = true;
    // With no button down snapValue returns its input unchanged, even in stepped mode.
    EXPECT_EQ (slider.snapValue (0.3, juce::Slider::notDragging), 0.3) << "no button down";

    ShortRulerParameter shortRuler; // ticks at 0, .1875, .375, .5625, .75
    slider.setParameter (&shortRuler, 3);
    slider.mouseIsDown = true;
    // 0.875 is 0.125 from both the last tick and the range end 1, and the tick wins the tie.
    EXPECT_EQ (slider.snapValue (0.875, juce::Slider::notDragging), 0.75) << "the last tick beats an equally near 1";
    EXPECT_EQ (slider.snapValue (0.9, juce::Slider::notDragging), 1.0) << "1 wins when strictly nearer";
    EXPECT_EQ (slider.snapValue (0.28125, juce::Slider::notDragging), 0.1875) << "midway takes the earlier tick";
}

TEST_F (BoundSlider, RightButtonDragSnapsAndReleases)
{
    slider.setValue (0.5, juce::dontSendNotification);
    slider.mouseDown (mouseAt (slider, { 40, 40 }, right, nullptr, { 40, 40 }));
    // 70 pixels up over a 250-pixel drag span adds 0.28 to 0.5, giving 0.78, which the right
    // button snaps to 0.75.
    slider.mouseDrag (mouseAt (slider, { 40, -30 }, right, nullptr, { 40, 40 })); // 70 of 250 px up: 0.78
    EXPECT_EQ (slider.getValue(), 0.75);
    slider.mouseUp (mouseAt (slider, { 40, -30 }, none, nullptr, { 40, 40 }));
    // The release with no buttons clears mouseIsDown, and the drag counts as one start and one
    // end.
    EXPECT_FALSE (slider.mouseIsDown);
    EXPECT_EQ (spy.starts, 1);
    EXPECT_EQ (spy.ends, 1);

    slider.mouseDown (mouseAt (slider, { 40, 40 }, left, nullptr, { 40, 40 }));
    slider.mouseDrag (mouseAt (slider, { 40, 30 }, left, nullptr, { 40, 40 })); // 10 px: 0.04 further
    // A left-button drag without stepping is continuous: 10 pixels add 0.04 to 0.75.
    EXPECT_NEAR (slider.getValue(), 0.79, 1e-9);
    slider.mouseUp (mouseAt (slider, { 40, 30 }, none, nullptr, { 40, 40 }));
}

TEST_F (BoundSlider, EveryWheelEventIsOneGestureAndAltClickResets)
{
    wheelAt (0.3, none, wheel (0.2f));
    EXPECT_EQ (spy.starts, 1);
    EXPECT_EQ (spy.values, 1);
    EXPECT_EQ (spy.ends, 1);

    // Alt belongs to clicks: with the wheel it does not reset to the default.
    wheelAt (0.3, alt, wheel (0.2f));
    EXPECT_NEAR (slider.getValue(), 0.32, 1e-6);
    EXPECT_EQ (spy.starts, 2);

    slider.setValue (0.3, juce::dontSendNotification);
    // The button flag goes on the press but not the release, matching a real alt-click.
    slider.mouseDown (mouseAt (slider, 40, 40, alt.withFlags (juce::ModifierKeys::leftButtonModifier)));
    slider.mouseUp (mouseAt (slider, 40, 40, alt));
    EXPECT_EQ (slider.getValue(), 0.5) << "the visible default";

    // A smooth event on a stepped range moves nothing, but is still one gesture.
    DiscreteParameter mode ("M", "M", "", 0, 4, 0, "", 0);
    slider.setParameter (&mode, 4);
    slider.setValue (0.5, juce::dontSendNotification);
    // Resetting the spy makes the counts below belong only to the next wheel event.
    spy = {};
    slider.mouseWheelMove (mouseAt (slider, 40, 40, none), wheel (0.05f, true));
    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (spy.starts, 1);
    EXPECT_EQ (spy.values, 0);
    EXPECT_EQ (spy.ends, 1);

    slider.mouseWheelMove (mouseAt (slider, 40, 40, none), wheel (0.2f));
    // The discrete parameter has four intervals over 0 to 1, so a notch moves 0.25 from 0.5.
    EXPECT_EQ (slider.getValue(), 0.75) << "a notch moves one interval";

    spy = {};
    // The event has a horizontal delta and zero vertical delta.
    slider.mouseWheelMove (mouseAt (slider, 40, 40, none), juce::MouseWheelDetails { 0.3f, 0.0f, false, false, false });
    EXPECT_EQ (spy.starts, 0) << "horizontal scrolling is ignored";
}

TEST_F (BoundSlider, BindingTakesRangeStepsDefaultAndTexts)
{
    struct Case
    {
        const char* what;
        std::int32_t flags;
        double minimum, maximum;
    };
    for (const auto& c : { Case { "plain", 0, 0.1, 0.4 }, Case { "inverted swaps the ends", Parameter::inverted, 0.6, 0.9 } })
    {
        Parameter p ("R", "R", "", 1, "", 0.0, 100.0, 20.0, c.flags);
        // The visible range 10 to 40 of 0 to 100 becomes normalized 0.1 to 0.4; inverted, the ends
        // swap to 0.6 to 0.9.
        p.setVisibleRange (1, 10.0, 40.0, 20.0);
        slider.setParameter (&p, 7);
        EXPECT_EQ (slider.parameterIndex, 7);
        EXPECT_NEAR (slider.getMinimum(), c.minimum, 1e-6) << c.what;
        EXPECT_NEAR (slider.getMaximum(), c.maximum, 1e-6) << c.what;
        EXPECT_NEAR (slider.ruler.rangeStart, c.minimum, 1e-6) << c.what;
        EXPECT_NEAR (slider.ruler.rangeEnd, c.maximum, 1e-6) << c.what;
        // A continuous parameter leaves the slider without an interval; the wheel step governs
        // instead.
        EXPECT_EQ (slider.getInterval(), 0.0);
    }

    // Steps: a discrete parameter moves in whole items, only a continuous one is typed into.
    slider.setTextBoxIsEditable (false);
    DiscreteParameter mode ("M", "M", "", 0, 4, 0, "", 0);
    slider.setParameter (&mode, 4);
    // Items 0 to 4 give four steps of 0.25; the boolean gives a single step of 1.
    EXPECT_EQ (slider.getInterval(), 0.25);
    BooleanParameter onOff ("B", "B", "", 0, "Off|On", 0.0, 1.0, 0.0, 0);
    slider.setParameter (&onOff, 5);
    EXPECT_EQ (slider.getInterval(), 1.0);
    EXPECT_FALSE (slider.isTextBoxEditable());
    slider.setParameter (param.get(), 3);
    // Rebinding to the continuous parameter turns text editing back on after it was switched off
    // above.
    EXPECT_TRUE (slider.isTextBoxEditable());

    // Text: unreadable input keeps the value.
    slider.setValue (0.3, juce::dontSendNotification);
    // Text that does not parse returns the current value instead of moving the slider.
    EXPECT_EQ (slider.getValueFromText ("loud"), 0.3);
    EXPECT_NEAR (slider.getValueFromText ("0.75"), 0.75, 1e-6);

    // A changed default is taken over when the editor binds again.
    param->setVisibleRange (2, 0.0, 1.0, 0.75);
    slider.setParameter (param.get(), 3);
    // The new default 0.75 becomes the double-click return value only on this second setParameter.
    EXPECT_NEAR (slider.getDoubleClickReturnValue(), 0.75, 1e-6);
}

TEST_F (BoundSlider, UnboundSliderStepsByTheInitialWheelStepAndShowsTwoDecimals)
{
    BetterSlider freeSlider ("free");
    freeSlider.setRange (0.0, 1.0);
    freeSlider.setValue (0.5, juce::dontSendNotification);
    freeSlider.stepped = true;
    // Without a parameter there are no ticks, so the stepped wheel moves by the initial step: 0.5
    // becomes 0.55.
    freeSlider.mouseWheelMove (mouseAt (freeSlider, 0, 0, none), wheel (0.2f));
    EXPECT_NEAR (freeSlider.getValue(), 0.55, 1e-9);
    EXPECT_EQ (freeSlider.getTextFromValue (0.5), "0.50");
    // The unbound slider reads "0.2" as its current value, 0.55.
    EXPECT_EQ (freeSlider.getValueFromText ("0.2"), 0.55);
    freeSlider.mouseIsDown = true;
    // With no ruler, snapping returns the value unchanged even with a button down.
    EXPECT_EQ (freeSlider.snapValue (0.3, juce::Slider::notDragging), 0.3);
}
