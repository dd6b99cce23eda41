#pragma once

#include "editor/meters/ScalableView.h"

// Per-channel values and peak-hold data of a meter, in dB of gain reduction
// (positive is more reduction). The concrete meter sizes the arrays at
// construction; a missing entry reads as 0. Message thread only: the owner's
// frame update writes, paint reads.
class MeterBase : public ScalableView
{
public:
    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateView() override;

    // Entry i of values or peakValues; 0 when missing.
    float valueAt (int channel) const;
    float peakAt (int channel) const;

    // The owner's once-per-frame peak hold: a value above the peak raises it, an
    // equal one restarts the hold; below a peak above 0 the hold counts up and,
    // after peakHoldFrames frames, the peak falls towards the value by at most
    // 0.075 a frame. True when a peak moved (the owner then calls updateView()).
    bool stepPeakHold();

    juce::Rectangle<int> lastRepaintArea; // what the last refresh repainted
    int peakHoldFrames = 80;
    juce::Array<float> values;
    juce::Array<bool> channelActive;
    juce::Array<float> peakValues;
    juce::Array<int> peakHoldCounters;
};
