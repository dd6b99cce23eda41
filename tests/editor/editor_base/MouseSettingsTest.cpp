/*
 * Tests how an editor drives a BetterSlider bound to the threshold parameter. The fixture makes a
 * processor and editor, binds the slider, makes it a child of the editor and adds it to the
 * editor's bound controls, then undoes all three before the base teardown destroys the editors.
 * Frames run only when a test calls them, so stored mouse settings and a changed default reach the
 * slider only through frames, and scale only through setScale. GestureLog records each host
 * gesture begin and end, noting whether any undo gesture of the preset store was open at that
 * moment.
 */
#include "EditorTestSupport.h"

#include "editor/widgets/BetterSlider.h"
#include "model/params/ProductParameterTable.h"

using namespace vqx::editortest;

namespace
{
// Host gestures as the host sees them, with the undo gesture's state at that moment.
struct GestureLog : juce::AudioProcessorListener
{
    // Holds the store by reference, so the log must not outlive the processor; each test keeps it
    // on the stack and removes it from the processor before returning.
    explicit GestureLog (PresetStateManager& s) : store (s) {}
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        // The tests compare these exact texts; the "inside undo" form appears only when an undo
        // gesture is already open at host begin.
        events.add (undoOpen() ? "host begin inside undo" : "host begin");
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
    {
        events.add (undoOpen() ? "host end inside undo" : "host end");
    }
    // True when any entry of gestureActive is set; an empty collection reads as no open undo
    // gesture.
    bool undoOpen() const
    {
        for (const bool g : store.gestureActive)
            if (g)
                return true;
        return false;
    }
    PresetStateManager& store;
    juce::StringArray events;
};

class MouseSettingsTest : public EditorTest
{
protected:
    // The slider needs the processor's parameter before the editor listens to it. Adding it to
    // boundControls is what lets the editor's frame and setScale reach it.
    void SetUp() override
    {
        EditorTest::SetUp();
        p = &makeProcessor();
        e = &openEditor (*p);
        slider.setParameter (&p->getParameterAt (index), index);
        slider.addListener (e);
        e->addAndMakeVisible (slider);
        slider.setBounds (40, 60, 80, 80);
        e->boundControls.add (&slider);
    }

    // The slider is a fixture member and outlives the editor destroyed in EditorTest::TearDown, so
    // its listener, parent and bound-control links must be cut first.
    void TearDown() override
    {
        e->boundControls.removeAllInstancesOf (&slider);
        e->removeChildComponent (&slider);
        slider.removeListener (e);
        EditorTest::TearDown();
    }

    // Takes a plain value and maps it through valueToNormalized, since setNormalized expects the
    // normalized form; changedValue marks it for the next frame.
    void setGlobal (int which, double value)
    {
        auto& g = p->globalParams[which];
        g.setNormalized (true, Parameter::changedValue, g.valueToNormalized (value));
    }

    const int index = ProductParameterTable::threshold;
    Processor* p = nullptr;
    Editor* e = nullptr;
    BetterSlider slider { "threshold" };
};

TEST_F (MouseSettingsTest, FrameAppliesTheStoredMouseSettingsToBoundControls)
{
    // Each row gives the stored slider mode, sensitivity and increment, then the expected result.
    // Velocity mode applies only for slider mode 0 with increment "0" or empty, and stepping only
    // for increment "1". Extent falls and velocity sensitivity rises with sensitivity: 1 gives 946
    // and 0.6075, 100 gives 550 and 1.35, and 200 gives 150 and 2.1.
    struct Case { int sliderMode, sensitivity; const char* increment; bool velocity, stepped; int extent; double velocitySensitivity; };
    for (const auto& c : { Case { 0, 100, "0", true, false, 550, 1.35 }, Case { 0, 100, "1", false, true, 550, 1.35 },
                           Case { 1, 1, "0", false, false, 946, 0.6075 }, Case { 1, 200, "1", false, true, 150, 2.1 },
                           Case { 0, 200, "", true, false, 150, 2.1 } })
    {
        p->presetStateManager.setSetting ("sliderIncrement", "mode", c.increment);
        setGlobal (GlobalParamList::sliderMode, c.sliderMode);
        setGlobal (GlobalParamList::mouseSensitivity, c.sensitivity);
        // Only this frame applies the three stored settings to the slider.
        frames (*e);
        EXPECT_EQ (slider.getVelocityBasedMode(), c.velocity) << c.sliderMode << c.increment;
        EXPECT_EQ (slider.stepped, c.stepped) << c.increment;
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.extent) << c.sensitivity;
        EXPECT_NEAR (slider.getVelocitySensitivity(), c.velocitySensitivity, 1.0e-6) << c.sensitivity;
        // Threshold, offset and non-swappable mode are the same in every row.
        EXPECT_EQ (slider.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.02);
        EXPECT_FALSE (slider.getVelocityModeIsSwappable());
    }
}

TEST_F (MouseSettingsTest, ScaleReachesBoundControlsAndTheirRulers)
{
    e->setScale (1.25f);
    EXPECT_EQ (slider.scale, 1.25f);
    EXPECT_EQ (slider.ruler.scale, 1.25f);
}

TEST_F (MouseSettingsTest, ChangedDefaultRebindsTheControlOnce)
{
    auto& parameter = p->getParameterAt (index);
    frames (*e);
    const double middle = 0.5 * (parameter.getVisibleMinimum() + parameter.getVisibleMaximum());
    // A new control default, reported as the store's reconfiguration reports it.
    parameter.setVisibleRange (parameter.getDecimals(), parameter.getVisibleMinimum(), parameter.getVisibleMaximum(), middle);
    parameter.markChanged (Parameter::changedDefault);
    frames (*e);
    // The frame clears the changedDefault mark after rebinding, so later frames do not bind again.
    EXPECT_FALSE (parameter.isChanged (Parameter::changedDefault));
    // The product's own knob of the parameter comes first in the bound controls and is bound again.
    EXPECT_EQ (e->thresholdSlider.parameter, &parameter);
    // The expected return value is the new visible default, the middle of the visible range, in
    // normalized form.
    EXPECT_NEAR (e->thresholdSlider.getDoubleClickReturnValue(), parameter.valueToNormalized (parameter.getVisibleDefault()), 1.0e-6);
}

TEST_F (MouseSettingsTest, DragNestsTheUndoGestureInsideTheHostGesture)
{
    GestureLog log (p->presetStateManager);
    p->addListener (&log);
    const int before = p->presetStateManager.undoHistory.numUndoable();

    e->sliderDragStarted (&slider);
    EXPECT_TRUE (e->dragging);
    slider.setValue (0.2, juce::sendNotificationSync);
    slider.setValue (0.3, juce::sendNotificationSync);
    e->sliderDragEnded (&slider);
    EXPECT_FALSE (e->dragging);

    // Neither entry says "inside undo": the undo gesture opens after host begin and closes before
    // host end, so it nests inside the host gesture. Both value changes add a single undo entry.
    EXPECT_EQ (log.events, juce::StringArray ({ "host begin", "host end" }));
    EXPECT_FLOAT_EQ (p->getParameterAt (index).getNormalized(), 0.3f);
    EXPECT_EQ (p->presetStateManager.undoHistory.numUndoable(), before + 1);

    // An unbound slider reaches nobody.
    BetterSlider unbound ("free");
    // A slider with no parameter: start, change and end must add nothing to the two events from
    // the drag.
    e->sliderDragStarted (&unbound);
    e->sliderValueChanged (&unbound);
    e->sliderDragEnded (&unbound);
    EXPECT_EQ (log.events.size(), 2);
    p->removeListener (&log);
}

TEST_F (MouseSettingsTest, OneWheelEventIsOneHostGestureAndOneUndoEntry)
{
    GestureLog log (p->presetStateManager);
    p->addListener (&log);
    const int before = p->presetStateManager.undoHistory.numUndoable();
    const float start = p->getParameterAt (index).getNormalized();

    juce::MouseWheelDetails wheel {};
    // A deltaY of 1 is one wheel step, which the slider must wrap in a single host begin and end
    // and record as one undo entry.
    wheel.deltaY = 1.0f;
    slider.mouseWheelMove (mouseAt (slider, { 40.0f, 40.0f }), wheel);

    EXPECT_EQ (log.events, juce::StringArray ({ "host begin", "host end" }));
    EXPECT_EQ (p->presetStateManager.undoHistory.numUndoable(), before + 1);
    EXPECT_NE (p->getParameterAt (index).getNormalized(), start);
    p->removeListener (&log);
}
} // namespace
