/*
 * Paints text buttons as bare top-right text, and labels as SemiBold captions drawn twice: a black
 * copy at half alpha in the shadow area, then the label's text colour in the text area.
 */
#include "product_editor/LookAndFeelNakedButton.h"

#include "lookandfeel/EmbeddedFonts.h"

// Left empty so that no face is drawn under the text in any button state.
void LookAndFeelNakedButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void LookAndFeelNakedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (EmbeddedFonts::getRegularFont (14.0f));
    g.setColour (button.findColour (juce::TextButton::textColourOnId));
    // The indent keeps the text that far from the top and bottom, while the left and right margins
    // stay one pixel.
    const auto indent = productlook::nakedTextIndent (button.getHeight());
    g.drawFittedText (button.getButtonText(), 1, indent, button.getWidth() - 2, button.getHeight() - 2 * indent,
                      juce::Justification::topRight, 2, 0.0f);
}

void LookAndFeelNakedButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Captions are never squeezed: an over-long one ends in an ellipsis.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto border = label.getBorderSize();
    const auto w = label.getWidth(), h = label.getHeight();
    g.setFont (EmbeddedFonts::getSemiBoldFont (14.0f * scale));
    // A disabled label halves both passes, so the shadow drops to alpha 0.25.
    g.setColour (juce::Colours::black.withMultipliedAlpha (0.5f * alpha));
    g.drawFittedText (label.getText(), productlook::captionShadowArea (w, h, border), label.getJustificationType(), 1, 1.0f);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.drawFittedText (label.getText(), productlook::captionTextArea (w, h, border), label.getJustificationType(), 1, 1.0f);
}
