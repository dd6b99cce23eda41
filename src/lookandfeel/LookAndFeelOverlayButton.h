#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"

// Flat text buttons of the overlays: embossed SemiBold text and no body, the
// same in every state; toggle buttons are texts that turn from grey to black
// when on or hovered. Owned by every overlay. Message thread only.
class LookAndFeelOverlayButton : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlayButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // The font of drawButtonText.
    virtual juce::Font getButtonFont();

    // A label's text with the one-pixel white emboss below it, on one line,
    // never squeezed, in the area the label's border leaves at the left and top.
    static void drawEmbossedLabelText (juce::Graphics&, juce::Label&, const juce::Font&, juce::Colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlayButton)
};
