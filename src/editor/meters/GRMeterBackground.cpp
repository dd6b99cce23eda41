/*
 * Draws "-" and "+" hints over the upper and lower half of a meter background, each shown only
 * while the selected index can still move that way. Pointer moves, clicks and wheel steps all
 * recompute both flags through updateHints, which repaints only the hint square whose flag
 * changed. paint draws nothing while both flags are off.
 */
#include "editor/meters/GRMeterBackground.h"

#include "editor/meters/MeterDrawing.h"
#include "lookandfeel/EmbeddedFonts.h"

juce::Rectangle<int> GRMeterBackground::decreaseHintArea (float s)
{
    const int side = MeterDrawing::roundedPx (10.0f, s);
    return { MeterDrawing::roundedPx (8.0f, s), MeterDrawing::roundedPx (10.0f, s), side, side };
}

juce::Rectangle<int> GRMeterBackground::increaseHintArea (float s, int height)
{
    // The same square as the decrease hint, moved to 20 design px above the bottom edge.
    return decreaseHintArea (s).withY (height - MeterDrawing::roundedPx (20.0f, s));
}

void GRMeterBackground::updateHints (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    bool decrease = false, increase = false;
    if (getLocalBounds().contains (pos))
    {
        // The upper half asks whether the index can fall, the lower half whether it can rise; at
        // index 0 of a single item neither hint shows.
        if (pos.y < getHeight() / 2)
            decrease = selectedIndex > 0;
        else
            increase = selectedIndex < items.size() - 1;
    }

    if (decrease != showDecreaseHint)
    {
        showDecreaseHint = decrease;
        repaint (decreaseHintArea (scale));
    }
    if (increase != showIncreaseHint)
    {
        showIncreaseHint = increase;
        repaint (increaseHintArea (scale, getHeight()));
    }
}

void GRMeterBackground::mouseMove (const juce::MouseEvent& e) { updateHints (e); }

void GRMeterBackground::mouseExit (const juce::MouseEvent&)
{
    // The hint squares can reach past a small component, so their repaints are cut to its bounds;
    // the flags are cleared afterwards for the next paint.
    if (showDecreaseHint)
        repaint (decreaseHintArea (scale).getIntersection (getLocalBounds()));
    if (showIncreaseHint)
        repaint (increaseHintArea (scale, getHeight()).getIntersection (getLocalBounds()));
    showDecreaseHint = showIncreaseHint = false;
}

// A listener may delete the background; the hints are then left alone.
void GRMeterBackground::mouseDown (const juce::MouseEvent& e)
{
    const juce::Component::BailOutChecker checker (this);
    MeterBackground::mouseDown (e);
    if (! checker.shouldBailOut())
        updateHints (e);
}

void GRMeterBackground::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const juce::Component::BailOutChecker checker (this);
    MeterBackground::mouseWheelMove (e, wheel);
    if (! checker.shouldBailOut())
        updateHints (e);
}

void GRMeterBackground::paint (juce::Graphics& g)
{
    if (! showDecreaseHint && ! showIncreaseHint)
        return;

    const float s = scale;
    // The glyphs use 30% of the hint colour's brightness with its alpha kept, so with the default
    // transparent colour they stay invisible.
    g.setColour (hintColour.withMultipliedBrightness (0.3f));
    g.setFont (EmbeddedFonts::getSemiBoldFont ((float) MeterDrawing::roundedPx (20.0f, s)));
    const int right = MeterDrawing::roundedPx (17.0f, s);
    if (showDecreaseHint)
        g.drawSingleLineText ("-", right, MeterDrawing::roundedPx (19.0f, s), juce::Justification::right);
    if (showIncreaseHint)
        g.drawSingleLineText ("+", right, getHeight() - MeterDrawing::roundedPx (11.0f, s), juce::Justification::right);
}
