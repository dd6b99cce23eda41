#pragma once

#include "editor/meters/ScalableComp.h"

// The legend of the compression-style knob, "α - β - σ", with a glow that
// follows the knob: letters near the glow are bright, the others dim. The
// editor's frame update passes the knob's normalized value through
// setHighlightPosition. Message thread only.
class AlphaBetaSigma : public ScalableComp
{
public:
    AlphaBetaSigma() = default;

    void paint (juce::Graphics&) override;

    // Stores a changed position (0 ... 1) and repaints.
    void setHighlightPosition (double position);

    static juce::String legendText();

    // Centre of the glow: 0.1 W from the left at 0, 0.1 W from the right at 1.
    static juce::Point<float> glowCentre (float width, float height, double position)
    {
        return { (float) (0.1 * (double) width + 0.8 * (double) width * position), height * 0.5f };
    }

    double highlightPosition = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlphaBetaSigma)
};
