#pragma once

#include "lookandfeel/LookAndFeelToolbar.h"

// The State A button of the toolbar: the letters A and B side by side on a
// toolbar body, A bright and B dim, whatever the button's text or toggle state.
// Owned by the editor with its other toolbar look-and-feels; message thread only.
class LookAndFeelToolbarAB : public LookAndFeelToolbar
{
public:
    LookAndFeelToolbarAB() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelToolbarAB)
};
