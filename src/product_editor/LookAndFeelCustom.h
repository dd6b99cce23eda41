#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"
#include "product_editor/ProductLookMetrics.h"

#include <array>

// The product editor's own look: text and toggle buttons on bitmap faces with
// SemiBold captions, value boxes and combo boxes on the dark display bitmap,
// rotary knobs from the knob painter, a dark popup menu, embedded fonts scaled
// by the UI scale, no drop shadower, no tick box, no text-editor outline.
// Base of the product's seven other look-and-feels.
//
// Message thread only. The editor owns one instance per class, writes `scale`
// when its UI scale changes and repaints; nothing here is cached between calls.
class LookAndFeelCustom : public juce::ScalableLookAndFeel
{
public:
    struct ColourPair
    {
        int id;
        juce::uint32 argb;
    };
    static const std::array<ColourPair, 98> colourTable;

    LookAndFeelCustom();

    // Sets every pair of the table; applying it twice changes nothing.
    void applyColourTable();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar, juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // Never attached to a component; kept with the library's default shadow.
    juce::DropShadowEffect shadow;

protected:
    enum class Slicing
    {
        nine,
        three
    };

    // A toggle drawn as a bitmap face with its caption: the "on" face while
    // pressed or on, the caption dimmed to alpha 0x99 while off, everything at
    // opacity 0.3 while disabled; hovering changes nothing.
    void drawFaceToggle (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsDown, productlook::PngFamily on,
                         productlook::PngFamily off, Slicing slicing) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelCustom)
};
