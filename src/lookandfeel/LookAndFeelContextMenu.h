#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"

// The light scheme of the plug-in's popup menus: white background, black text,
// a grey band under the highlighted item, hairline separators, items in the
// Regular face at 14 px times the scale and section headers in SemiBold.
//
// Owned by the editor (its context menu) and by the preset combo box (its preset
// menu); the owner writes `scale` and attaches the object to popup menus only.
// The button, combo-box, label and tooltip overrides matter only where it is
// attached to such a component. Message thread only; no state besides the
// colour table and the scale.
class LookAndFeelContextMenu : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelContextMenu();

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

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // The tip is placed by the tooltip window itself: the rectangle always
    // starts at (0, 0), whatever the mouse position and parent area.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Font of drawButtonText; 14 px, not scaled.
    virtual juce::Font getButtonFont();

    juce::TextLayout makeTooltipLayout (const juce::String& text, juce::Colour colour);

    // Pieces both menu schemes draw alike, the toolbar's dark menu included.
    // The scroll band of a long menu: fading background, arrow at alpha 0x7f.
    static void drawScrollBand (juce::Graphics&, int width, int height, bool isScrollUpArrow, juce::Colour background,
                                juce::Colour arrow);
    // The icon, or else the tick when ticked, fitted into the item's icon column.
    static void drawItemIcon (juce::Graphics&, juce::Rectangle<float> iconArea, const juce::Drawable* icon,
                              bool isTicked, const juce::Path& tick);
    // The sub-menu triangle at the right of r; returns the width it takes from the text.
    static int drawSubMenuArrow (juce::Graphics&, juce::Rectangle<int> r, float arrowHeight, int remainingWidth);
    // 50 px wide; half the standard item height, or 10 px without one.
    static void getSeparatorSize (int standardMenuItemHeight, int& idealWidth, int& idealHeight);

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelContextMenu)
};
