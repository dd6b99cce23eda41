#pragma once

#include "editor/meters/GRMeterScale.h"

#include <vector>

// The dB scale of the VU gain-reduction display: captions, dial arc, dots and
// numbers. In absolute mode the scale slides to absoluteOffset: the owner starts
// the 30 ms timer after changing the mode or the offset, and the callback stops
// it once the offset has settled. It takes no clicks. Message thread only;
// paint() draws what scaleMarks() lays out and changes nothing.
class GRMeterScaleVU : public GRMeterScale, public juce::Timer
{
public:
    GRMeterScaleVU();
    ~GRMeterScaleVU() override;

    // One dot or number of the scale.
    struct Mark
    {
        enum class Kind { zeroDot, dot, number };
        Kind kind;
        double position;  // dB
        float angle;      // degrees, not mirrored
        float size;       // dot diameter, px at scale 1
        float radius;     // dot distance, proportion of the face height
        float alpha;      // zero mark: alpha factor; number: alpha by angle
        juce::String text;
    };

    // The marks in drawing order for a range, display mode and current offset.
    static std::vector<Mark> scaleMarks (float rangeDb, int displayMode, double offsetPosition, float sweepDegrees);

    // Angle of a position in dB, not mirrored.
    static float positionAngle (double position, float rangeDb, float sweepDegrees, double offsetPosition);

    // Alpha factor of a number at an angle: full up to 65 degrees, none at 75.
    static float numberAlpha (float angle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateView() override;
    void timerCallback() override;

    juce::Colour scaleColour { 0xee000f00 };
    juce::String relativeCaption; // display mode 0
    juce::String absoluteCaption; // display mode 1
    juce::String unitCaption;     // always shown
    bool mirrored = false;
    double absoluteOffset = 0.0; // dB the scale moves to in display mode 1
    double offsetPosition = 0.0; // current, animated offset in dB
    int displayMode = 0;         // 0 relative, 1 absolute; others: no caption, target 0
    juce::Rectangle<float> faceArea;
    float sweepDegrees = 100.0f;

private:
    void stepOffset();
    void drawDot (juce::Graphics& g, const Mark& m) const;
    void drawNumber (juce::Graphics& g, const Mark& m) const;
    // Areas that hold every pixel a mark or caption may touch: a paint whose
    // clip misses one skips its drawing (the needle repaints only bands).
    juce::Rectangle<float> dotBounds (const Mark& m) const;
    juce::Rectangle<float> numberBounds (const Mark& m) const;
    juce::Rectangle<float> captionBounds (float baselineY, float fontHeight) const;
    float drawnAngle (float angle) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterScaleVU)
};
