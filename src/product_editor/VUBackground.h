#pragma once

#include "editor/meters/ScalableComp.h"

// The VU meter's face: the lit (red) face with the dark face over it at the
// opacity fadeLevel. While the plug-in is bypassed the face fades dark and the
// linked meter scale and needle dim to alpha 0.2; while it processes they glow
// up again. The editor's frame update calls setDimmed; the fade runs on this
// component's own 20-ms timer, one fadeStep per tick.
//
// Message thread only. The linked components are not owned; a link whose
// component is gone is skipped.
class VUBackground : public ScalableComp, private juce::Timer
{
public:
    VUBackground() = default;
    ~VUBackground() override;

    void paint (juce::Graphics&) override;

    // Starts (or restarts) the fade towards dark (true) or lit (false) when the
    // target changes; an unchanged target does nothing.
    void setDimmed (bool dimmed);

    // One fade step: a twelfth of the way to the target, snapping to the end
    // within 0.01; the step after the end is reached stops the timer.
    void fadeStep();

    bool isFading() const { return isTimerRunning(); }

    // Alpha of the linked components for a fade level: 1 lit, 0.2 dark.
    static float linkedAlpha (float level) { return 1.0f - 0.8f * level; }

    static constexpr int fadeIntervalMs = 20;

    juce::Component::SafePointer<juce::Component> linkedComponent1, linkedComponent2;
    bool fadeTarget = true;   // true: towards the dark face
    float fadeLevel = 1.0f;   // opacity of the dark face

private:
    void timerCallback() override { fadeStep(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUBackground)
};
