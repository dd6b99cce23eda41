#pragma once

#include "editor/meters/ScalableComp.h"

// The panel bitmap under the controls, drawn at its own pixel size from the
// component's origin; the bitmap follows the scale (1.0 for any scale other
// than 1.25 and 1.5). Message thread only; no state besides the scale.
class Background : public ScalableComp
{
public:
    Background() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};
