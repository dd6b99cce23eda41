#pragma once

#include "editor/meters/ScalableComp.h"

// The product logo from its vector path data: fitted into the component with
// its proportions kept, a dark shadow below a grey gradient face. Message
// thread only; the path is decoded on every paint.
class TesmarLogo : public ScalableComp
{
public:
    TesmarLogo() = default;

    void paint (juce::Graphics&) override;

    // Downward offsets of the shadow (2, 3, 3) and of the face (1, 1, 2).
    static int shadowOffset (float s) { return (int) (2.0f * s + 0.5f); }
    static int faceOffset (float s) { return (int) (s + 0.5f); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TesmarLogo)
};
