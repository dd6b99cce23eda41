#pragma once

#include "editor/meters/ScalableComp.h"

// A scalable component with a refresh hook and the layout and dB-range fields
// that meters and meter scales share. Message thread only; the owner writes the
// fields and calls updateView() after the data changed.
class ScalableView : public ScalableComp
{
public:
    struct Margins
    {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    void resized() override;

    // Refresh after the data changed; the default repaints the whole component.
    virtual void updateView();

    Margins margins; // px; the owner calls resized() after changing them
    float minDb = -40.0f;
    float maxDb = 0.0f;
    float rangeDb = 6.0f; // dB span that the meter and its scale show; the kit reads only this
    juce::Rectangle<float> innerArea; // bounds less the margins
};
