#include "product_editor/LookAndFeelRedLabel.h"

#include "lookandfeel/EmbeddedFonts.h"

void LookAndFeelRedLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The label's own colours and enabled state are not read.
    g.setColour (textColour());
    g.setFont (EmbeddedFonts::getSemiBoldFont (16.5f * scale));
    g.drawFittedText (label.getText(), { 0, productlook::truncatedPx (-1.5f, scale), label.getWidth(), label.getHeight() },
                      label.getJustificationType(), 1, 1.0f);
}
