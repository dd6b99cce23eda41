/*
 * The flat-button look-and-feel of the overlays. Its constructor lays the overlay family's colours
 * down first and this file's table over them. Push buttons get no body at all, and their text is
 * drawn twice: a white copy one pixel lower, then the dark copy on top, so only a white rim shows
 * below the glyphs. Toggle buttons use the same two-pass text without a tick box. Labels fill
 * their background, skip the text while being edited, and otherwise go through
 * drawEmbossedLabelText. Every size is multiplied by the base class's `scale` at paint time, so a
 * change to it shows on the next repaint.
 */
#include "lookandfeel/LookAndFeelOverlayButton.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelOverlay.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
// Only the entries whose values differ from the overlay family's.
const LookAndFeelOverlay::ColourEntry buttonColours[] = {
    { juce::TextButton::buttonColourId, 0xffffffff },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xffffffff },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::TextEditor::backgroundColourId, 0xffffffff },
    { juce::TextEditor::textColourId, 0xff000000 },
    { juce::TextEditor::highlightColourId, 0xff000000 },
    { juce::TextEditor::highlightedTextColourId, 0xffffffff },
    { juce::TextEditor::focusedOutlineColourId, 0xffffffff },
    { juce::TextEditor::shadowColourId, 0x38000000 },
    { juce::ScrollBar::thumbColourId, 0xffffffff },
    { juce::ComboBox::outlineColourId, 0x99808080 },
    { juce::TextPropertyComponent::outlineColourId, 0x99808080 },
    { juce::ListBox::outlineColourId, 0x99808080 },
    { juce::Slider::thumbColourId, 0xffffffff },
    { juce::Slider::trackColourId, 0x7fffffff },
    { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
    { juce::Slider::textBoxHighlightColourId, 0xff000000 },
    { juce::Slider::textBoxOutlineColourId, 0x99808080 },
    { juce::AlertWindow::textColourId, 0xff000000 },
    { juce::AlertWindow::outlineColourId, 0xff666666 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff000000 },
    { juce::CodeEditorComponent::highlightColourId, 0xff000000 },
};

// Push-button text colour, used whatever the button's state, enabled flag or colour ids.
const juce::Colour text { 0xff111111 };
// Toggle text colour when the button is on or hovered.
const juce::Colour toggleOn { 0xff000000 };
// Toggle text colour when the button is neither on nor hovered.
const juce::Colour toggleOff { 0xff999999 };
// Kept as a plain int so each draw call builds its Justification from it.
constexpr int leftAndVerticallyCentred = juce::Justification::centredLeft;
} // namespace

LookAndFeelOverlayButton::LookAndFeelOverlayButton()
{
    // Order matters: the button table must come second, because a later entry for an id replaces
    // the earlier one.
    LookAndFeelOverlay::applyOverlayColours (*this);
    LookAndFeelOverlay::applyColours (*this, buttonColours);
}

// Left empty so no body is drawn in any state; the text alone makes the button.
void LookAndFeelOverlayButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

// SemiBold at 14 x scale; virtual, so a subclass can change the push-button font without redrawing
// the text itself.
juce::Font LookAndFeelOverlayButton::getButtonFont() { return EmbeddedFonts::getSemiBoldFont (14.0f * scale); }

void LookAndFeelOverlayButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Neither state, enabled flag nor the button's colours change the text.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // Example: a 100 x 30 button gives proportionOfHeight (0.3f) = 9, so yIndent = min (4, 9) = 4,
    // w = 98 and h = 22.
    const auto w = button.getWidth() - 2, h = button.getHeight() - 2 * yIndent;

    g.setFont (getButtonFont());
    g.setColour (juce::Colours::white);
    // White pass one pixel lower first, then the dark pass over it, so only the lower edge of the
    // white shows; up to two lines each.
    g.drawFittedText (button.getButtonText(), 1, yIndent + 1, w, h, juce::Justification::centred, 2);
    g.setColour (text);
    g.drawFittedText (button.getButtonText(), 1, yIndent, w, h, juce::Justification::centred, 2);
}

void LookAndFeelOverlayButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    // No tick box is drawn, so the text starts at x 0 and may use the full width.
    g.setFont (EmbeddedFonts::getSemiBoldFont (16.0f * scale));
    g.setColour (juce::Colours::white);
    // Up to ten lines, left aligned and vertically centred.
    g.drawFittedText (button.getButtonText(), 0, 1, w, h, juce::Justification (leftAndVerticallyCentred), 10);
    // The || binds before ?:, so being on or merely hovered both give the black colour.
    g.setColour (button.getToggleState() || highlighted ? toggleOn : toggleOff);
    g.drawFittedText (button.getButtonText(), 0, 0, w, h, juce::Justification (leftAndVerticallyCentred), 10);
}

void LookAndFeelOverlayButton::drawEmbossedLabelText (juce::Graphics& g, juce::Label& label, const juce::Font& font,
                                                      juce::Colour colour)
{
    // The area keeps the label's full size, so with a right border it reaches past the label's edge.
    const auto border = label.getBorderSize();
    // The area's origin is the border's left and top insets; the right and bottom insets are not
    // subtracted.
    const juce::Rectangle<int> area (border.getLeft(), border.getTop(), label.getWidth(), label.getHeight());

    g.setFont (font);
    g.setColour (juce::Colours::white);
    // One line, minimum horizontal scale 1.0: the text is never compressed to fit.
    g.drawFittedText (label.getText(), area.translated (0, 1), label.getJustificationType(), 1, 1.0f);
    g.setColour (colour);
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, 1.0f);
}

void LookAndFeelOverlayButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The background is filled even while editing, so the editor sits on the label's own colour.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // While being edited, the label's editor shows the text; drawing it here as well would double
    // it.
    if (label.isBeingEdited())
        return;

    // Only the text colour is dimmed when disabled; the white emboss pass in drawEmbossedLabelText
    // keeps full alpha.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    drawEmbossedLabelText (g, label, EmbeddedFonts::getSemiBoldFont (16.0f * scale),
                           label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
}
