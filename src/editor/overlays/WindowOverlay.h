#pragma once

#include "editor/overlays/AbstractOverlay.h"

// The content of a dialog window: its title, the layout metrics its subclasses
// place their children with, and the dialog panel it paints. Subclasses set
// their size from their design size x scale, lay out in resized() after this
// class's, paint after paintWindow() and report by action string, then change
// message (a cancel button sends only the change message). Message thread only.
class WindowOverlay : public AbstractOverlay
{
public:
    explicit WindowOverlay (const juce::String& title);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    // As the base, and the button and symbol look-and-feels take the scale even
    // when it did not change.
    void setScale (float newScale) override;
    void buttonClicked (juce::Button*) override {}

    virtual void paintWindow (juce::Graphics& g);

    int panelInsetX = 0, panelInsetY = 0;
    int margin = 14;
    int contentWidth = 392;
    int contentX = 14, contentY = 0;
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowOverlay)
};
