#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box that also works like a knob: a vertical drag steps one item per
// 50 pixels, a wheel event relayed by the box's label steps one item, an
// alt-press selects the first item and a plain click opens the list on release.
// It knows nothing of parameters; the owner listens through
// juce::ComboBox::Listener. Every selection made here is notified
// asynchronously, so comboBoxChanged runs after the mouse handler returned.
// Message thread only.
class ComboSlider : public juce::ComboBox
{
public:
    ComboSlider();

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::Point<int> dragAnchor;        // where the press started or last stepped
    juce::Point<int> lastMousePosition; // latest press or drag position
    bool mouseIsDown = false;
    bool dragChangedItem = false;  // this press stepped by dragging
    bool listOpenedByClick = false; // the last release opened the list
    bool altClicked = false;

private:
    // Selects item k among the items with an id (none when there is no item k).
    void selectItem (int k);
    void stepBy (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboSlider)
};
