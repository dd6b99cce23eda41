/*
 * Paints the logo path twice from one fitted shape: first a nearly opaque black copy moved down by
 * shadowOffset, then a vertical grey gradient face moved down by the smaller faceOffset, so the
 * shadow shows below the face.
 */
#include "product_editor/TesmarLogo.h"

#include <BinaryData.h>

void TesmarLogo::paint (juce::Graphics& g)
{
    juce::Path logo;
    logo.loadPathFromData (BinaryData::tesmarLogoPathData, (size_t) BinaryData::tesmarLogoPathDataSize);
    // If the path data yields an empty path, nothing is painted rather than scaling an empty
    // shape.
    if (logo.isEmpty())
        return;
    logo.scaleToFit (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), true);

    g.setColour (juce::Colour (0xee000000));
    g.fillPath (logo, juce::AffineTransform::translation (0.0f, (float) shadowOffset (scale)));

    const juce::Colour grey (0xff686868);
    g.setGradientFill (juce::ColourGradient::vertical (grey.withMultipliedBrightness (1.3f), 0.0f,
                                                       grey.withMultipliedBrightness (0.8f), (float) getHeight()));
    g.fillPath (logo, juce::AffineTransform::translation (0.0f, (float) faceOffset (scale)));
}
