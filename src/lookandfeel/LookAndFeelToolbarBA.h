#pragma once

#include "lookandfeel/LookAndFeelToolbar.h"

// The State B button of the toolbar: the letters A and B side by side on a
// toolbar body, B bright and A dim, whatever the button's text or toggle state.
// Owned by the editor with its other toolbar look-and-feels; message thread only.
class LookAndFeelToolbarBA : public LookAndFeelToolbar
{
public:
    LookAndFeelToolbarBA() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelToolbarBA)
};
