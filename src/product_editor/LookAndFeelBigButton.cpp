/*
 * Draws the bypass toggle through the shared face routine with big-button images, nine-sliced to
 * any size.
 */
#include "product_editor/LookAndFeelBigButton.h"


void LookAndFeelBigButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    drawFaceToggle (g, button, shouldDrawButtonAsDown, productlook::bigButtonOn(), productlook::bigButtonOff(), Slicing::nine);
}
