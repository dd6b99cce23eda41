/*
 * Paints the Greek legend twice with radial gradients centred on the glow: first a translucent
 * dark shadow one unit lower at scale 1 (baseline 17 versus 16), then the light face over it. Each
 * gradient keeps full colour until halfway to the edge point, then fades. setHighlightPosition
 * repaints only when the position actually changes.
 */
#include "product_editor/AlphaBetaSigma.h"

#include "lookandfeel/EmbeddedFonts.h"

juce::String AlphaBetaSigma::legendText()
{
    return juce::String::fromUTF8 ("\xce\xb1") + " - " + juce::String::fromUTF8 ("\xce\xb2") + " - "
           + juce::String::fromUTF8 ("\xcf\x83");
}

void AlphaBetaSigma::setHighlightPosition (double position)
{
    if (position == highlightPosition)
        return;
    highlightPosition = position;
    repaint();
}

void AlphaBetaSigma::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // For example, at width 300 and position 0.5 the centre's x is 30 + 120 = 150, and the edge
    // lies at x = 174.
    const auto centre = glowCentre (w, h, highlightPosition);
    // Both gradients reach from the centre to the top edge 0.08 W to the right.
    const auto edge = juce::Point<float> (centre.x + 0.08f * w, 0.0f);
    const auto text = legendText();
    const auto middle = (int) (w / 2.0f);
    g.setFont (EmbeddedFonts::getSemiBoldFont (18.0f * scale));

    juce::ColourGradient shadow (juce::Colour (0x80000000), centre, juce::Colour (0x1a000000), edge, true);
    shadow.addColour (0.5, juce::Colour (0x80000000));
    g.setGradientFill (shadow);
    g.drawSingleLineText (text, middle, (int) (17.0f * scale), juce::Justification::horizontallyCentred);

    juce::ColourGradient face (juce::Colour (0xffe6e6e6), centre, juce::Colour (0x33e6e6e6), edge, true);
    face.addColour (0.5, juce::Colour (0xffe6e6e6));
    g.setGradientFill (face);
    g.drawSingleLineText (text, middle, (int) (16.0f * scale), juce::Justification::horizontallyCentred);
}
