#pragma once

#include "lookandfeel/LookAndFeelOverlay.h"

// Icon buttons of the overlays: the button text is one icon character, drawn
// with the icon typeface; the raised body is the overlay family's.
// Message thread only.
class LookAndFeelOverlaySymbol : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlaySymbol() = default;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    // Icon height of a toggle button's text at scale 1: the arrows and the up
    // caret are drawn smaller.
    static float toggleIconHeight (const juce::String& text) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlaySymbol)
};
