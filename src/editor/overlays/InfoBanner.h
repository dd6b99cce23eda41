#pragma once

#include "editor/overlays/AbstractOverlay.h"

#include <functional>

// The editor's notification strip over the toolbar row: one line of text on a
// light colour with a close symbol at its right end. It closes itself only by a
// change message (time-out, close button, a click on a banner without action);
// the editor then deletes it. A click on a banner with an action sends the action
// and the banner stays. Message thread only; the timer is a member and stops
// with the banner, so a replaced banner never fires.
class InfoBanner : public AbstractOverlay, public juce::Timer
{
public:
    InfoBanner();
    ~InfoBanner() override;

    void timerCallback() override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* b) override;
    void setScale (float newScale) override;

    // What the editor gives a new banner before it shows it.
    void setMessage (juce::Colour newColour, const juce::String& newText, const juce::String& newAction);

    // Called once, when the banner is first painted on a window on screen or
    // closed by the user: a host may create editors it never shows, and what
    // such a banner says must wait for one that is seen.
    std::function<void()> onSeen;
    void markSeen();

    LookAndFeelOverlaySymbol closeButtonLookAndFeel;
    juce::ToggleButton closeButton;
    juce::Colour colour;
    juce::String action;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBanner)
};
