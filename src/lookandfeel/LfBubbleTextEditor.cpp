/*
 * Gives the help bubble dialog colours with black text, a white field with no outline, and labels
 * drawn in black with the embedded Regular font whatever colours they carry.
 */
#include "lookandfeel/LfBubbleTextEditor.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LfTextEditor.h"

namespace
{
// The dialog-field colours, except that editor text and labels stay black.
const LookAndFeelOverlay::ColourEntry bubbleColours[] = {
    { juce::TextEditor::textColourId, 0xff000000 },
    { juce::Label::textColourId, 0xff000000 },
};
} // namespace

LfBubbleTextEditor::LfBubbleTextEditor()
{
    LfTextEditor::applyDialogColours (*this);
    // Applied after the dialog colours so these two black entries are the ones left for editor and
    // label text.
    applyColours (*this, bubbleColours);
}

void LfBubbleTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, width, height);
}

void LfBubbleTextEditor::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LfBubbleTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isBeingEdited())
    {
        // The font is taken directly, so a subclass's label font does not change the bubble.
        const auto font = EmbeddedFonts::getRegularFont (scaled (15.0f));
        g.setColour (juce::Colours::black);
        g.setFont (font);
        // Allows as many lines as whole font heights fit, at least one: a 40 px label with a 15 px
        // font gets 2.
        g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), label.getJustificationType(),
                          juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    // The 1 px frame is drawn in every state: in black after the text, or in the outline colour
    // while an enabled label is being edited.
    g.drawRect (label.getLocalBounds(), 1);
}

juce::Font LfBubbleTextEditor::getLabelFont (juce::Label&) { return EmbeddedFonts::getRegularFont (scaled (15.0f)); }
