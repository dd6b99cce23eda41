#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The caption above one named control. It shows the control's component name
// and follows the control's alpha and visibility; it takes no clicks, so a
// click on it reaches the control or the panel beneath. Buffered to an image.
//
// Message thread only. Created and owned by the product editor, which deletes
// its labels before their controls.
class ControlLabel : public juce::Label
{
public:
    explicit ControlLabel (juce::Component& captionedControl);

    // Copies the control's alpha, visibility and name; writes only what differs.
    void followControl();

    float scale = 1.0f; // UI scale of the last layout
    juce::Component* control;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlLabel)
};
