/*
 * Draws the olive toggle through the shared face routine with bright-button images, three-sliced
 * so only the width stretches.
 */
#include "product_editor/LookAndFeelBrightButton.h"


void LookAndFeelBrightButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    drawFaceToggle (g, button, shouldDrawButtonAsDown, productlook::brightButtonOn(), productlook::brightButtonOff(), Slicing::three);
}
