/*
 * Paints the State B toggle: the shared toolbar frame, with the B letter bright and A dim.
 */
#include "lookandfeel/LookAndFeelToolbarBA.h"

void LookAndFeelToolbarBA::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool,
                                             bool shouldDrawButtonAsDown)
{
    const ToggleFrame frame (*this, g, button, shouldDrawButtonAsDown);
    drawStateLetters (g, button, frame.yIndent, StateLetter::b);
}
