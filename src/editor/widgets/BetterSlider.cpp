/*
 * Binds a library slider to a parameter. setParameter takes the normalized range, interval, value
 * and wheel step from the parameter. The mouse handlers record the press state and modifiers that
 * snapValue reads to snap to ruler ticks, and mouseWheelMove turns each wheel event into one
 * announced gesture aimed at the value wheelTarget computes.
 */
#include "editor/widgets/BetterSlider.h"

#include "model/params/Parameter.h"

namespace
{
struct RulerPick
{
    float value;
    int tick; // first ruler tick at that position; -1 when the range end 0 or 1 won
};

// Nearest of 0, every ruler tick in ruler order, then 1. A later candidate wins
// only when strictly nearer, so of two equally near the earlier one stays.
RulerPick nearestOnRuler (const Parameter& p, float v)
{
    const auto& ticks = p.getRulerTicks();
    float best = 0.0f;
    float bestDistance = std::abs (v);
    auto consider = [&] (float candidate) {
        const float distance = std::abs (v - candidate);
        if (distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    };
    for (const double tick : ticks)
        consider (p.valueToNormalized (tick));
    consider (1.0f);

    // Example, ticks at normalized 0.25 and 0.5 and v 0.375: both ticks are 0.125 away, 0.25 came
    // first and stays, so the result is {0.25, 0}. A best of 0 or 1 still gets a tick index when a
    // tick maps there exactly.
    for (int i = 0; i < ticks.size(); ++i)
        if (p.valueToNormalized (ticks.getReference (i)) == best)
            return { best, i };
    return { best, -1 };
}

double signOf (float x) { return x > 0.0f ? 1.0 : -1.0; }
} // namespace

BetterSlider::BetterSlider (const juce::String& name)
    : juce::Slider (name)
{
    setRepaintsOnMouseActivity (false);
    setOpaque (false);
    setBufferedToImage (true);
}

bool BetterSlider::hasRuler() const { return parameter != nullptr && ! parameter->getRulerTicks().isEmpty(); }

bool BetterSlider::isInvertedAndStepped() const
{
    return stepped && parameter != nullptr && (parameter->getFlags() & Parameter::inverted) != 0;
}

void BetterSlider::setParameter (Parameter* newParameter, int index)
{
    parameter = newParameter;
    parameterIndex = index;
    if (parameter == nullptr)
        return;

    float a = parameter->valueToNormalized (parameter->getVisibleMinimum());
    float b = parameter->valueToNormalized (parameter->getVisibleMaximum());
    if ((parameter->getFlags() & Parameter::inverted) != 0)
        std::swap (a, b);

    if (a != ruler.rangeStart || b != ruler.rangeEnd)
    {
        ruler.rangeStart = a;
        ruler.rangeEnd = b;
        ruler.repaint();
    }

    const int steps = parameter->getNumSteps();
    // The interval is one step in normalized units: 5 steps give 0.25, while 0 or 1 steps leave
    // the slider continuous.
    setRange (a, b, steps < 2 ? 0.0 : 1.0 / (steps - 1));
    setValue (snapValue (parameter->getNormalized(), notDragging), juce::dontSendNotification);
    wheelStep = parameter->getNiceStep (true);

    // A double click, or a click with alt alone, returns to the visible default.
    setDoubleClickReturnValue (true, parameter->valueToNormalized (parameter->getVisibleDefault()),
                               juce::ModifierKeys::altModifier);

    if (steps == 0)
        setTextBoxIsEditable (true);
}

void BetterSlider::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    // Stored before the base handler runs, because snapValue reads them and the base handlers may
    // call it.
    lastModifiers = e.mods.getRawFlags();
    juce::Slider::mouseDown (e);
}

void BetterSlider::mouseDrag (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    lastModifiers = e.mods.getRawFlags();
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void BetterSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    // Cleared after the base handler, so any snapping it does still sees the button down.
    mouseIsDown = false;
}

double BetterSlider::snapValue (double value, DragMode)
{
    if (! hasRuler() || ! mouseIsDown)
        return value;

    // On Linux control is also the command key; the popup button is the right one.
    const juce::ModifierKeys mods (lastModifiers);
    // Snapping happens when exactly one of these holds: stepped mode, or a control or right-button
    // press.
    if ((mods.isCtrlDown() || mods.isRightButtonDown()) == stepped)
        return value;

    return nearestOnRuler (*parameter, (float) value).value;
}

double BetterSlider::wheelTarget (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const double value = getValue();
    // A smooth wheel has no direction, so on the ruler path it lands on the nearest tick and goes
    // no further.
    double direction = wheel.isSmooth ? 0.0 : signOf (wheel.deltaY);
    if (isInvertedAndStepped())
        direction = -direction;
    if (wheel.isReversed)
        direction = -direction;

    if (e.mods.isCtrlDown() != stepped && hasRuler())
    {
        const auto& ticks = parameter->getRulerTicks();
        const auto pick = nearestOnRuler (*parameter, (float) value);
        // When 0 or 1 won, k starts at the first tick for values below 0.5 and at the last tick
        // otherwise.
        int k = pick.tick >= 0 ? pick.tick : (value < 0.5 ? 0 : ticks.size() - 1);

        // A value off the ruler moves onto tick k first.
        const auto tickAt = [this, &ticks] (int i) { return (double) parameter->valueToNormalized (ticks[i]); };
        // Example, ticks at 0, 0.5 and 1: value 0.5 moving up picks tick 1, is on it and goes to
        // 1.0; value 0.6 moving down picks tick 1 at 0.5, which lies below it, so it lands on 0.5.
        if (direction > 0.0 && value >= tickAt (k))
            ++k;
        else if (direction < 0.0 && tickAt (k) >= value)
            --k;
        return tickAt (juce::jlimit (0, ticks.size() - 1, k));
    }

    const double interval = getInterval();
    double step = 0.0;
    if (interval == 0.0)
    {
        // A smooth event counts deltaY x 25.6 notches: deltaY 0.05 gives 1.28 notches, which with
        // wheelStep 0.05 makes a step of 0.064.
        const double notches = wheel.isSmooth ? (double) wheel.deltaY * 25.6 : signOf (wheel.deltaY);
        step = notches * wheelStep;
        if (e.mods.isShiftDown() && ! e.mods.isCommandDown())
            step *= 0.1;
    }
    else if (! wheel.isSmooth)
    {
        // On a stepped slider only a notched wheel moves, one interval per event; a smooth wheel
        // leaves the value unchanged.
        step = signOf (wheel.deltaY) * interval;
    }

    if (isInvertedAndStepped())
        step = -step;
    if (wheel.isReversed)
        step = -step;
    return value + step;
}

void BetterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    const double target = juce::jlimit (getMinimum(), getMaximum(), wheelTarget (e, wheel));

    // The library's press handler would run a drag (and with alt the reset), so
    // the gesture is announced directly: drag start, one value, drag end.
    const ScopedDragNotification gesture (*this);
    // Unless a button is held, snapValue returns the target unchanged; the synchronous
    // notification reaches listeners inside the gesture.
    setValue (snapValue (target, notDragging), juce::sendNotificationSync);
}

double BetterSlider::getValueFromText (const juce::String& text)
{
    float n = 0.0f;
    if (parameter != nullptr && parameter->inputTextToNormalized (text, n))
        return n;
    return getValue();
}

juce::String BetterSlider::getTextFromValue (double value)
{
    if (parameter != nullptr)
        return parameter->normalizedToTextWithUnit ((float) value);
    return juce::String (value, 2);
}

// The slider body is drawn over its children, the ruler included, because paint itself draws
// nothing.
void BetterSlider::paintOverChildren (juce::Graphics& g) { juce::Slider::paint (g); }

void BetterSlider::resized()
{
    juce::Slider::resized();
    // The ruler covers the area above the text box; jmax keeps its height from going negative.
    ruler.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - getTextBoxHeight()));
}
