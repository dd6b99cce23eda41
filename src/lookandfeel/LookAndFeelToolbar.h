#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"

// The look of the editor's toolbar row: dark grey bevelled buttons with white,
// shadowed text, a dark popup menu, a combo box drawn as a toolbar button and
// white tooltips with black text, all in the Regular face.
//
// Owned by the editor, which writes `scale` and sets it on its tooltip window,
// its preset combo box and its two copy buttons. The symbol and A/B variants
// replace only the toggle painter and reuse the body and text helpers below.
// Message thread only. Painting a combo box copies that box's popup colour into
// this object's own table; nothing else changes after construction.
class LookAndFeelToolbar : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelToolbar();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    // Items are 1.5 font heights high whatever the menu's standard height says.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Below and right of the mouse, also at a screen edge: the parent area is not used.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Font of drawButtonText before it is scaled; 14 px.
    virtual juce::Font getButtonFont();

    // A toolbar button body in (0, 0, width, height): three rounded layers with
    // vertical gradients from baseColour. No separate mouse-over look.
    void drawToolbarButtonBackground (juce::Graphics&, bool isDown, bool isEnabled, juce::Colour baseColour,
                                      float width, float height);

    juce::TextLayout makeTooltipLayout (const juce::String& text, juce::Colour colour);

    // Top and bottom text indent of a button: 3 below 12 px of height, else 4.
    static int textIndent (int buttonHeight);

    // How far the A/B letters stand left and right of the button's centre, px.
    static int stateLetterOffset (float scale);

protected:
    // The frame every toolbar toggle painter shares: a disabled button is
    // painted as a whole at half opacity, on a toolbar body. The layer closes
    // when the frame goes out of scope, so the painter's content belongs inside.
    class ToggleFrame
    {
    public:
        ToggleFrame (LookAndFeelToolbar&, juce::Graphics&, juce::ToggleButton&, bool isDown);
        ~ToggleFrame();

        const int yIndent;

    private:
        juce::Graphics& g;
        const bool layered;

        JUCE_DECLARE_NON_COPYABLE (ToggleFrame)
    };

    // One line pair of a toolbar button: a shadow 1 px right and below, then
    // the text in the button's on or off text colour (half alpha when disabled).
    static void drawShadowedText (juce::Graphics&, juce::Button&, const juce::String& text, int yIndent,
                                  juce::Colour shadow);

    // The A/B state buttons: both letters on the body, the given one bright.
    enum class StateLetter
    {
        a,
        b
    };
    void drawStateLetters (juce::Graphics&, juce::Button&, int yIndent, StateLetter bright);

    // One centred pass of at most 2 lines.
    static void drawTextPass (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area);

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelToolbar)
};
