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
// reacts to the mouse or the keyboard. Texts are laid out when they are set
// (and the title again when the size or font changes), never in paint(); what
// a bubble shows is bounded, so a huge user text costs no more than a long one.
class DynamicHelpTip : public juce::Component
{
public:
    DynamicHelpTip();
    ~DynamicHelpTip() override;

    // Sets the title and lays the description out at the width that maxWidth
    // and scale allow; both are cut to what a bubble shows (helpMaxTitleChars,
    // helpMaxDescriptionChars, helpMaxDescriptionHeight).
    void setTexts (const juce::String& newTitle, const juce::String& description);

    // Places the description inside the bubble and returns the body's bounds in
    // the owner's coordinates; also sets arrowOffset.
    juce::Rectangle<int> layoutTip();

    // Lays the title out for the current width and titleFont.
    void layOutTitle();

    void paint (juce::Graphics& g) override;
    void resized() override { layOutTitle(); }

    juce::Point<int> arrowOffset;
    LfBubbleTextEditor bubbleLookAndFeel;
    juce::TextEditor descriptionEditor;
    juce::String title;
    int side = helpSideAutomatic;
    juce::Rectangle<int> targetArea; // owner coordinates
    int maxWidth = 300;              // px at scale 1
    juce::Component* owner = nullptr;
    float scale = 1.0f;
    juce::Font titleFont;            // set with the scale

    // Where the screens are; null means no screen is known (everything fits).
    const HelpDisplayAreas* displays = nullptr;

private:
    juce::GlyphArrangement titleGlyphs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpTip)
};
