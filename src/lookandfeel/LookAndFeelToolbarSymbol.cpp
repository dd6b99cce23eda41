/*
 * Chooses an icon size for each toolbar icon button, then paints its single icon character in the
 * icon font, inside the shared toolbar toggle frame.
 */
#include "lookandfeel/LookAndFeelToolbarSymbol.h"

#include "lookandfeel/IconGlyph.h"

float LookAndFeelToolbarSymbol::iconHeight (const juce::String& buttonText, float scale)
{
    // Only a one-character text can match an icon, so any longer or empty text gets the default
    // size.
    if (buttonText.length() == 1)
    {
        switch (buttonText[0])
        {
            case Icons::arrowLeft:
            case Icons::arrowRight:
            case Icons::arrowUp:
            case Icons::arrowDown:
            case Icons::caretUp:
            case Icons::caretDown: // the same size as its pair, the previous-preset caret
            case Icons::heart:
                // At scale 1.5 these icons are 15 px high.
                return 10.0f * scale;
            case Icons::glyphF27e:
                return 13.0f * scale;
            default:
                break;
        }
    }
    // At scale 1.5 the default is 18.6 px.
    return 12.4f * scale;
}

void LookAndFeelToolbarSymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool,
                                                 bool shouldDrawButtonAsDown)
{
    const ToggleFrame frame (*this, g, button, shouldDrawButtonAsDown);
    const auto text = button.getButtonText();
    // The font must be set before drawShadowedText, which draws the text in the current font.
    g.setFont (getIconFont (iconHeight (text, scale)));
    // Icons take a darker shadow than text.
    drawShadowedText (g, button, text, frame.yIndent, juce::Colour (0x99000000));
}
