#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component that carries a UI scale and lays itself out again when it
// changes. Message thread only; the owner writes the scale.
class ScalableComp : public juce::Component
{
public:
    ScalableComp() = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // An equal scale does nothing.
    virtual void setScale (float newScale) { setScaleForced (false, newScale); }

    // As setScale, but also lays out again at an unchanged scale when forced.
    virtual void setScaleForced (bool force, float newScale)
    {
        if (! force && newScale == scale)
            return;
        scale = newScale;
        resized();
    }

    float scale = 1.0f;
};
