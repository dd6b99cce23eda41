/*
 * Base behaviour for every overlay: it buffers its painting to an image, lays out and repaints on
 * a scale change, and draws embossed text. The emboss is a light copy one pixel lower with the
 * text drawn over it.
 */
#include "editor/overlays/AbstractOverlay.h"

#include "lookandfeel/EmbeddedFonts.h"

AbstractOverlay::AbstractOverlay()
{
    setName ({});
    // The painting is cached in an image and is only redrawn after a repaint request.
    setBufferedToImage (true);
}

AbstractOverlay::~AbstractOverlay()
{
    // Children of subclasses are gone; our own look-and-feels must not be in use.
    setLookAndFeel (nullptr);
}

void AbstractOverlay::setScale (float newScale)
{
    // NaN never equals itself, so it always counts as a change.
    if (newScale == scale)
        return;
    // The scale is stored before resized() so the layout uses the new value, and the repaint then
    // shows it.
    scale = newScale;
    resized();
    repaint();
}

void AbstractOverlay::drawText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                float fontHeight, bool semiBold, juce::Justification justification,
                                bool useColour, juce::Colour colour)
{
    g.setFont (semiBold ? EmbeddedFonts::getSemiBoldFont (fontHeight) : EmbeddedFonts::getRegularFont (fontHeight));
    // A half-transparent white copy one pixel lower gives the emboss. Without useColour the text
    // itself is translucent black.
    g.setColour (juce::Colour (0x7fffffffu));
    g.drawText (text, x, y + 1, width, height, justification, true);
    g.setColour (useColour ? colour : juce::Colour (0x55000000u));
    g.drawText (text, x, y, width, height, justification, true);
}

void AbstractOverlay::drawTextWithShadow (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                          int maximumLineWidth, juce::Colour colour)
{
    // Unlike drawText, the font height is scaled here, so callers pass no size.
    g.setFont (EmbeddedFonts::getRegularFont (14.0f * scale));
    g.setColour (juce::Colour (0x99ffffffu));
    g.drawMultiLineText (text, x, baselineY + 1, maximumLineWidth, juce::Justification::left, 0.0f);
    g.setColour (colour);
    g.drawMultiLineText (text, x, baselineY, maximumLineWidth, juce::Justification::left, 0.0f);
}
