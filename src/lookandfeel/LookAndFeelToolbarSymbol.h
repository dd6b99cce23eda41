#pragma once

#include "lookandfeel/LookAndFeelToolbar.h"

// Toolbar icon buttons (undo, redo, preset stepping, help, settings, edition):
// toggle buttons whose text is one icon character, drawn in the icon font on a
// toolbar body. The toggle state shows only in the icon's colour; the body is
// pressed only while the button is held. Everything else is the toolbar's.
// Owned by the editor with its other toolbar look-and-feels; message thread only.
class LookAndFeelToolbarSymbol : public LookAndFeelToolbar
{
public:
    LookAndFeelToolbarSymbol() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // Icon height in px for a button text: the arrows, the carets and the heart
    // are smaller than the rest, so that all icons look alike in weight.
    static float iconHeight (const juce::String& buttonText, float scale);

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelToolbarSymbol)
};
