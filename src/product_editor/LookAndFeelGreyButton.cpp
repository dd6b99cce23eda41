/*
 * Draws the grey toggle through the shared face-toggle painter, three-sliced, ignoring hover.
 */
#include "product_editor/LookAndFeelGreyButton.h"


void LookAndFeelGreyButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    drawFaceToggle (g, button, shouldDrawButtonAsDown, productlook::greyButtonOn(), productlook::greyButtonOff(), Slicing::three);
}
