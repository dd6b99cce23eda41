/*
 * Notification strip. The editor fills it through setMessage. The timer, the close button or a
 * click without an action all end in timerCallback, whose change message asks the editor to delete
 * it. The first paint into a window on a display fires onSeen once through markSeen; closing by
 * the user may also call markSeen from outside.
 */
#include "editor/overlays/InfoBanner.h"

#include "editor/overlays/OverlayMetrics.h"

#include <utility>

InfoBanner::InfoBanner() : closeButton (juce::String::charToString ((juce::juce_wchar) 0xf00d))
{
    closeButton.setLookAndFeel (&closeButtonLookAndFeel);
}

InfoBanner::~InfoBanner()
{
    stopTimer();
    // Detaches the button from the symbol look-and-feel before the members are torn down.
    closeButton.setLookAndFeel (nullptr);
}

void InfoBanner::setMessage (juce::Colour newColour, const juce::String& newText, const juce::String& newAction)
{
    text = newText;
    action = newAction;
    colour = newColour;
    addAndMakeVisible (closeButton);
    closeButton.addListener (this);
    setOpaque (true);
}

void InfoBanner::markSeen()
{
    // std::exchange empties onSeen before the call, so a second markSeen or a repaint during the
    // callback calls nothing.
    if (auto seen = std::exchange (onSeen, nullptr))
        seen();
}

namespace
{
// Painted into a window that shows on some screen, not into an image or a
// window placed or kept out of sight.
bool paintsOnScreen (const juce::Component& c)
{
    // Without a peer the banner is drawn into an image, not a window; an unshown one counts as
    // unseen too.
    if (c.getPeer() == nullptr || ! c.isShowing())
        return false;
    const auto area = c.getScreenBounds();
    // A window whose screen bounds meet no display's total area counts as out of sight.
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.totalArea.intersects (area))
            return true;
    return false;
}
} // namespace

void InfoBanner::timerCallback()
{
    // Stopping first keeps a close by click from being followed by a late time-out message.
    stopTimer();
    sendChangeMessage();
}

void InfoBanner::buttonClicked (juce::Button* b)
{
    // Clicks on the close button are ignored while any desktop animation runs.
    if (juce::Desktop::getInstance().getAnimator().isAnimating())
        return;
    if (b == &closeButton)
        timerCallback();
}

void InfoBanner::mouseUp (const juce::MouseEvent& e)
{
    // Decided by where the press started: a press in the rightmost 34 px does nothing, whatever
    // the scale.
    if (e.getMouseDownPosition().x >= getWidth() - OverlayMetrics::bannerCloseStripPx)
        return;
    if (action.isNotEmpty())
        sendActionMessage (action);
    else
        timerCallback();
}

void InfoBanner::paint (juce::Graphics& g)
{
    g.setColour (OverlayMetrics::bannerBackground (colour));
    g.fillRect (0, 0, getWidth(), getHeight());
    // The text stops short of the close symbol; at scale 1 it is width minus 40 px wide and height
    // minus 6 px tall.
    drawText (g, text, 6, 3, getWidth() - OverlayMetrics::truncatedPx (40.5f, scale),
              getHeight() - OverlayMetrics::truncatedPx (6.5f, scale), 15.5f * scale, false,
              juce::Justification::centredLeft, true, juce::Colours::black);
    if (onSeen != nullptr && paintsOnScreen (*this))
        markSeen();
}

void InfoBanner::resized()
{
    // Before setMessage the button is not a child, so it is not placed.
    if (closeButton.getParentComponent() == this)
        closeButton.setBounds (OverlayMetrics::bannerCloseButton (getWidth(), getHeight(), scale));
}

void InfoBanner::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    closeButtonLookAndFeel.setScale (newScale);
    repaint();
}
