#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"
#include "lookandfeel/SchemeColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The light look of overlays, dialogs and message boxes: raised light-grey
// buttons with a soft shadow, round tick boxes, texts with a one-pixel white
// emboss, rounded message boxes with a gradient title strip, and dialog title
// bars with a dark left-aligned title and a single close cross.
//
// Owned as a plain member by every overlay, by the dialog window and by the
// editor, which makes its member the process-wide default: every library
// component without a look-and-feel of its own (message boxes, dialog title
// bars) is drawn here, and every font without a typeface is set in Open Sans
// Regular. Message thread only; the owner writes `scale` and repaints.
class LookAndFeelOverlay : public juce::ScalableLookAndFeel
{
public:
    // One entry of a colour table: a library colour id and its ARGB value.
    using ColourEntry = SchemeColours::Entry;

    LookAndFeelOverlay();

    // The overlay family's colours, applied to any look-and-feel (the flat
    // button look-and-feel starts from them too).
    static void applyOverlayColours (juce::LookAndFeel& lookAndFeel);

    // Applies entries in order; a later entry for an id replaces an earlier one.
    template <size_t N>
    static void applyColours (juce::LookAndFeel& lookAndFeel, const ColourEntry (&table)[N])
    {
        SchemeColours::apply (lookAndFeel, table);
    }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool enabled, bool highlighted, bool down) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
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

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    // The font of drawButtonText.
    virtual juce::Font getButtonFont();

    // The raised button body in (x, y, width, height): a pressed body is one
    // pixel taller, since a raised one stands a pixel above its shadow. A
    // disabled body is drawn at half opacity.
    virtual void drawButtonShape (juce::Graphics& g, bool highlighted, bool down, bool enabled, float x, float y,
                                  float width, float height);

    // Tooltip text in Regular 14 x scale, lines balanced up to 300 x scale wide.
    juce::TextLayout makeTooltipLayout (const juce::String& text, juce::Colour colour) const;

protected:
    // Scaled design values: exact, or truncated toward zero where pixels are whole.
    float scaled (float designValue) const noexcept { return designValue * scale; }
    int truncated (float designValue) const noexcept { return (int) (designValue * scale); }

    // The opacity that a disabled control's drawing carries: every colour drawn
    // after it has its alpha multiplied by this.
    static float opacityFor (bool enabled) noexcept { return enabled ? 1.0f : 0.5f; }

    // The label text over its background, then a one-pixel frame: opaque black
    // unless the label is being edited. The label's border is not used.
    void drawFramedLabel (juce::Graphics&, juce::Label&, float minimumHorizontalScale);

    // The text colour of a push button: on or off colour, alpha halved when disabled.
    static juce::Colour buttonTextColour (juce::Button&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOverlay)
};
