#include "editor/widgets/RotaryVUSlider.h"

RotaryVUSlider::RotaryVUSlider()
    : BetterSlider (juce::String())
{
    // The arc changes every frame; a cached image would be rebuilt each time.
    setBufferedToImage (false);
}

float RotaryVUSlider::arcAngle (float normalized)
{
    return (normalized * 264.0f - 132.0f) * juce::MathConstants<float>::pi / 180.0f;
}

juce::Rectangle<int> RotaryVUSlider::wedgeArea (juce::Rectangle<float> square, float innerProportion, float fromRadians,
                                                float toRadians)
{
    juce::Path wedge;
    wedge.addPieSegment (square, fromRadians, toRadians, innerProportion);
    return wedge.getBounds().getSmallestIntegerContainer();
}

void RotaryVUSlider::updateArcs()
{
    // The arc square sits where the ruler's circle does.
    const auto square = RotaryRuler::circleBoundsFor ((float) getWidth(), (float) (getHeight() - getTextBoxHeight()), scale, arcInset);
    const float inner = 1.0f - 0.12f * arcThickness;

    arcPath.clear();
    arcPath.addPieSegment (square, arcAngle (arcStart), arcAngle (arcEnd), inner);

    // Only the wedges that the two ends swept over are drawn again.
    auto repaintMovedEnd = [&] (float now, float& last) {
        if (arcAngle (now) == arcAngle (last))
            return;
        repaint (wedgeArea (square, inner, arcAngle (last), arcAngle (now)));
        last = now;
    };
    repaintMovedEnd (arcStart, lastArcStart);
    repaintMovedEnd (arcEnd, lastArcEnd);
}

void RotaryVUSlider::resized()
{
    BetterSlider::resized();
    updateArcs();
    repaint();
}

void RotaryVUSlider::paintOverChildren (juce::Graphics& g)
{
    if (! knobOverArcs)
        juce::Slider::paint (g);

    if (arcStart != arcEnd)
    {
        g.setColour (arcColour);
        g.fillPath (arcPath);
    }
    g.setOpacity (1.0f);

    if (knobOverArcs)
        juce::Slider::paint (g);
}
