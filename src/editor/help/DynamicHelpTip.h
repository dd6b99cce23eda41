#pragma once

#include "editor/help/HelpSeams.h"
#include "editor/help/HelpTipLayout.h"
#include "lookandfeel/LfBubbleTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The speech bubble of the context help: a title over a description, with an
// arrow pointing at the region it explains. It lives in a borderless window of
// its own so that it can reach beyond the plug-in window.
//
// Message thread only. Owned by DynamicHelpOverlay, which fills the fields
// below, places the window and shows or hides it; the bubble itself never
// reacts to the mouse or the keyboard.
class DynamicHelpTip : public juce::Component
{
public:
    DynamicHelpTip();
    ~DynamicHelpTip() override;

    // Places the description inside the bubble and returns the body's bounds in
    // the owner's coordinates; also sets arrowOffset.
    juce::Rectangle<int> layoutTip();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Point<int> arrowOffset;
    LfBubbleTextEditor bubbleLookAndFeel;
    juce::TextEditor descriptionEditor;
    juce::String title;
    int side = helpSideAutomatic;
    juce::Rectangle<int> targetArea; // owner coordinates
    int maxWidth = 300;              // px at scale 1
    juce::Component* owner = nullptr;
    float scale = 1.0f;

    // Where the screens are; null means no screen is known (everything fits).
    const HelpDisplayAreas* displays = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpTip)
};
