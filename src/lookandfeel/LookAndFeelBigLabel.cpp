/*
 * Draws big overlay titles: the label's background, then SemiBold text at 24 x scale in a fixed
 * dark colour with an emboss.
 */
#include "lookandfeel/LookAndFeelBigLabel.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelOverlayButton.h"

void LookAndFeelBigLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    LookAndFeelOverlayButton::drawEmbossedLabelText (g, label, EmbeddedFonts::getSemiBoldFont (24.0f * scale),
                                                     juce::Colour (0xff111111));
}
