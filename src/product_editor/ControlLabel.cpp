/*
 * Captions one control: the constructor copies the control's name once, and followControl later
 * copies name, alpha and visibility, so the label changes only when that call runs.
 */
#include "product_editor/ControlLabel.h"

ControlLabel::ControlLabel (juce::Component& captionedControl) : control (&captionedControl)
{
    setText (control->getName(), juce::dontSendNotification);
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
    setJustificationType (juce::Justification::centred);
    // The whole width for the text: the longest Russian captions need it at 100 %.
    setBorderSize ({ 1, 0, 1, 0 });
    setColour (juce::Label::textColourId, juce::Colours::white.withMultipliedBrightness (0.9f));
}

void ControlLabel::followControl()
{
    // Alpha and visibility are compared first so only changed values are written; the text is
    // rewritten on every call.
    if (getAlpha() != control->getAlpha())
        setAlpha (control->getAlpha());
    if (isVisible() != control->isVisible())
        setVisible (control->isVisible());
    setText (control->getName(), juce::dontSendNotification);
}
