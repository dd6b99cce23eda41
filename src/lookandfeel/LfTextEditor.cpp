/*
 * Styles dialog text editors and labels: a flat light grey field with no outline, dialog colours
 * laid over the overlay family's, and Regular 15 labels drawn through the shared framed-label
 * helper. applyDialogColours is static so other looks can take the same table.
 */
#include "lookandfeel/LfTextEditor.h"

#include "lookandfeel/EmbeddedFonts.h"

namespace
{
// Only the entries whose values differ from the overlay family's.
const LookAndFeelOverlay::ColourEntry dialogColours[] = {
    { juce::TextButton::buttonColourId, 0xffffffff },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextEditor::backgroundColourId, 0xffe3e3e3 },
    { juce::TextEditor::textColourId, 0xff111111 },
    { juce::TextEditor::highlightedTextColourId, 0xff111111 },
    { juce::TextEditor::shadowColourId, 0x50000000 },
    { juce::CaretComponent::caretColourId, 0xff111111 },
    { juce::Label::textColourId, 0xff111111 },
    { juce::Slider::thumbColourId, 0xffffffff },
    { juce::Slider::trackColourId, 0x7fffffff },
    { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
    { juce::Slider::textBoxHighlightColourId, 0x20000000 },
    { juce::AlertWindow::textColourId, 0xff000000 },
    { juce::AlertWindow::outlineColourId, 0xff666666 },
};
} // namespace

LfTextEditor::LfTextEditor() { applyDialogColours (*this); }

// LfBubbleTextEditor also calls this and lays its own two entries over these afterwards.
void LfTextEditor::applyDialogColours (juce::LookAndFeel& lookAndFeel) { applyColours (lookAndFeel, dialogColours); }

void LfTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // A fixed 0xffeeeeee, so the backgroundColourId entry in the table does not reach this fill.
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (0, 0, width, height);
}

void LfTextEditor::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
    // No outline and no bevel in any focus state.
}

void LfTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawFramedLabel (g, label, label.getMinimumHorizontalScale());
}

juce::Font LfTextEditor::getLabelFont (juce::Label&) { return EmbeddedFonts::getRegularFont (scaled (15.0f)); }
