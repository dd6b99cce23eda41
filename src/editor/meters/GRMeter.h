#pragma once

#include "editor/meters/MeterBase.h"

// Meter base that takes the gain reduction once per frame through setValue()
// and tells its listeners when the value stays above the shown range: at once,
// then every 26th call while it stays there. The drawing is the concrete
// meter's. Message thread only; listeners run inside setValue() and may delete
// the meter.
class GRMeter : public MeterBase, public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void grMeterOverRange (GRMeter* meter) = 0;
    };

    // gainDb: negative is reduction (-6 is stored as 6). Changes of 0.01 dB or
    // less, NaN and infinities are dropped; the stored value stays.
    void setValue (float gainDb);

    void updateView() override;

    juce::Colour needleColour { 0xff080809 };
    int overRangeInterval = 25;
    int overRangeCount = 25; // starts at the interval: an over-range at the first call notifies
    juce::ListenerList<Listener> listeners;
};
