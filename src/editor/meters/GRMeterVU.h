#pragma once

#include "editor/meters/GRMeter.h"

// The VU needle and peak arc of the gain-reduction display, on top of the
// scale and the background; it takes no clicks. The owner writes the geometry,
// colours and range, feeds setValue() and the peak hold every frame and calls
// updateView(), which repaints only the old and the new needle (in bands along
// it) and, when they moved, the old and the new arcs.
// Message thread only; paint() only reads the paths that updateView() built.
class GRMeterVU : public GRMeter
{
public:
    GRMeterVU();

    void paint (juce::Graphics& g) override;
    void updateView() override;

    // Needle angle in degrees (0 at 12 o'clock, clockwise) for a value in dB.
    static float needleAngle (float valueDb, float sweep, float rangeDb, bool mirrored, bool inverted);

    struct ArcAngles
    {
        double from, to; // degrees
    };
    static ArcAngles peakArcAngles (float peakDb, float sweep, float rangeDb);

    bool mirrored = false; // the needle rests on the right and swings left
    bool inverted = false; // angle measured from the other end of the sweep
    juce::OwnedArray<juce::Path> needlePaths;
    juce::OwnedArray<juce::Path> needleHighlightPaths;
    juce::OwnedArray<juce::Path> peakArcPaths;
    juce::Rectangle<float> faceArea; // centre: needle pivot; top edge: tip line
    float sweepDegrees = 100.0f;
    bool wideCentreFade = true; // the needle stays transparent to 0.32 (else 0.21) of the radius
    int displayMode = 0;        // 0 relative, 1 absolute; kept for the owner, the needle draws alike in both
    // What the last refresh repainted: needles and arcs, and the needles alone.
    juce::RectangleList<int> lastRepaintRegion, lastNeedleRegion;

private:
    static constexpr int numChannels = 4;

    bool drawsChannel (int i) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterVU)
};
