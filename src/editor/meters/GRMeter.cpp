#include "editor/meters/GRMeter.h"

#include <cmath>

void GRMeter::updateView() { repaint(); }

void GRMeter::setValue (float gainDb)
{
    const float v = -gainDb;
    const float old = valueAt (0);

    // An infinite gain is dropped like NaN: +inf would pin the value and the
    // owner's peak hold for good, -inf would turn the needle by an infinite angle.
    if (std::isfinite (v) && std::abs (v - old) > 0.01f)
    {
        if (values.isEmpty())
            values.add (v);
        else
            values.set (0, v);
        updateView();
    }

    if (! (valueAt (0) > rangeDb))
    {
        overRangeCount = overRangeInterval;
        return;
    }

    if (overRangeCount++ < overRangeInterval)
        return;

    overRangeCount = 0;
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.grMeterOverRange (this); });
}
