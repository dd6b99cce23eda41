/*
 * Icon buttons of the overlays draw one icon character in the icon typeface. A text button draws
 * it twice, a white copy below the coloured one, and moves both down a pixel when pressed; the
 * raised body comes from the overlay family. A toggle button draws the icon once, with no tick
 * box. In both, the colour comes from buttonTextColour and is faded again by opacityFor when the
 * button is disabled.
 */
#include "lookandfeel/LookAndFeelOverlaySymbol.h"

#include "lookandfeel/IconGlyph.h"

float LookAndFeelOverlaySymbol::toggleIconHeight (const juce::String& text) noexcept
{
    // Only a single-character text can match; for example the arrowLeft icon gives 10, while an
    // empty or two-character text gives 11.
    if (text.length() == 1)
        for (auto icon : { Icons::arrowLeft, Icons::arrowRight, Icons::arrowUp, Icons::arrowDown, Icons::caretUp })
            if (text[0] == icon)
                return 10.0f;
    return 11.0f;
}

void LookAndFeelOverlaySymbol::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const auto opacity = opacityFor (button.isEnabled());
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // A pressed body is one pixel taller, so both passes move down one pixel to stay on it.
    const auto d = down ? 1 : 0;
    const auto w = button.getWidth() - 2, h = button.getHeight() - 2 * yIndent;

    g.setFont (getIconFont (scaled (11.0f)));
    g.setColour (juce::Colours::white.withMultipliedAlpha (opacity));
    g.drawFittedText (button.getButtonText(), 1, yIndent + d, w, h, juce::Justification::centred, 2);
    // buttonTextColour already halves alpha when disabled, and opacityFor halves it again, so a
    // disabled icon ends at a quarter.
    g.setColour (buttonTextColour (button).withMultipliedAlpha (opacity));
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 1, w, h, juce::Justification::centred, 2);
}

void LookAndFeelOverlaySymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // No tick box and no emboss: the icon alone, dimmed twice when disabled.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // Scaled height: at scale 1.5 an arrow is 15 and any other icon 16.5.
    g.setFont (getIconFont (scaled (toggleIconHeight (button.getButtonText()))));
    g.setColour (buttonTextColour (button).withMultipliedAlpha (opacityFor (button.isEnabled())));
    g.drawFittedText (button.getButtonText(), 1, yIndent, button.getWidth() - 2, button.getHeight() - 2 * yIndent,
                      juce::Justification::centred, 2);
}
