#pragma once

#include "lookandfeel/LookAndFeelBigLabel.h"
#include "lookandfeel/LookAndFeelOverlay.h"
#include "lookandfeel/LookAndFeelOverlayButton.h"
#include "lookandfeel/LookAndFeelOverlaySymbol.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every panel the editor puts over its surface: the help overlay, the
// info banner and the content of every dialog. It talks to the editor only by
// two asynchronous broadcasts: an action string names a decision, a change
// message asks the editor to close it. It owns the look-and-feels its children
// use and keeps its own UI scale. Message thread only.
class AbstractOverlay : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeBroadcaster,
                        public juce::ActionBroadcaster
{
public:
    AbstractOverlay();
    ~AbstractOverlay() override;

    void buttonClicked (juce::Button*) override {}

    // An equal scale does nothing; any other value (NaN too) lays out and repaints.
    virtual void setScale (float newScale);

    // One line with a light emboss; fontHeight is used as given (design x scale).
    virtual void drawText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                           float fontHeight, bool semiBold, juce::Justification justification,
                           bool useColour, juce::Colour colour);
    // Wrapped text in the Regular face at 14 x scale, embossed the same way.
    virtual void drawTextWithShadow (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                     int maximumLineWidth, juce::Colour colour);

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}

    float getScale() const noexcept { return scale; }

    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelOverlayButton buttonLookAndFeel;
    LookAndFeelBigLabel bigLabelLookAndFeel;
    LookAndFeelOverlaySymbol symbolLookAndFeel;

protected:
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AbstractOverlay)
};
