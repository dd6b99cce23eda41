#pragma once

#include "editor/meters/ScalableComp.h"

// The clickable back of a meter: left clicks and wheel steps change the
// selected item (the meter range), a click in the caption zone toggles the
// display mode, a right click asks for the menu. It only reports; the owner
// listens, changes its parameters and writes selectedIndex and modeSelector
// back. Message thread only; listeners run inside the mouse handlers, last
// registered first, and may delete the background.
class MeterBackground : public ScalableComp, public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // After every left click below the caption zone, moved or not, and
        // after a wheel step that moved the index.
        virtual void meterBackgroundIndexChanged (MeterBackground* background) = 0;
        // After a caption-zone click toggled modeSelector.
        virtual void meterBackgroundModeChanged (MeterBackground* background) = 0;
        // On every right-button press, whatever stepMode is.
        virtual void meterBackgroundMenuRequested (MeterBackground* background, const juce::MouseEvent& e) = 0;
    };

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

    int selectedIndex = 0;
    int stepMode = 2;  // 0 fixed, 1 cyclic, 2 bounded
    int maxItems = -1; // the index stays below it; 0 or less: the number of items
    int modeSelector = 0;
    juce::ListenerList<Listener> listeners;
    juce::StringArray items;

private:
    int itemLimit() const;
    // Sets the index, limited to 0 ... number of items, and tells the listeners.
    void changeIndex (int newIndex);
    template <typename Callback>
    void notify (Callback&& callback);
};
