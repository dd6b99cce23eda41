#include "lookandfeel/LookAndFeelToolbarSymbol.h"

namespace
{
// The icon font arrives with the icon painter; until then the default face stands in.
juce::Font iconFont (float height)
{
    juce::Font font (14.0f);
    font.setHeight (height);
    return font;
}
} // namespace

float LookAndFeelToolbarSymbol::iconHeight (const juce::String& buttonText, float scale)
{
    if (buttonText.length() == 1)
    {
        switch (buttonText[0])
        {
            case 0xf060: // arrow left
            case 0xf061: // arrow right
            case 0xf062: // arrow up
            case 0xf063: // arrow down
            case 0xf0d8: // caret up
            case 0xf0d7: // caret down, the same size as its pair
            case 0xf004: // heart
                return 10.0f * scale;
            case 0xf27e:
                return 13.0f * scale;
            default:
                break;
        }
    }
    return 12.4f * scale;
}

void LookAndFeelToolbarSymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool,
                                                 bool shouldDrawButtonAsDown)
{
    const ToggleFrame frame (*this, g, button, shouldDrawButtonAsDown);
    const auto text = button.getButtonText();
    g.setFont (iconFont (iconHeight (text, scale)));
    // Icons take a darker shadow than text.
    drawShadowedText (g, button, text, frame.yIndent, juce::Colour (0x99000000));
}
