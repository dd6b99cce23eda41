/*
 * Implements the common look the product's other looks derive from. The constructor installs the
 * colour table. Each draw routine picks a PNG face from productlook at the current scale, draws it
 * sliced through KnobPainters, then sets text in the embedded fonts at sizes proportional to
 * scale. Toggles in the derived looks reach drawFaceToggle with their own images and slicing, and
 * rotary sliders go to drawRotaryKnob. The scale member, read at draw time, sets every font size,
 * cap width and image choice, so a new scale shows on the next paint.
 */
#include "product_editor/LookAndFeelCustom.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "product_editor/KnobPainters.h"

using namespace productlook;

namespace
{
void drawThreeSlice (juce::Graphics& g, Png png, int width, int height, int cap)
{
    // The same cap is used at both ends; drawImageThreeSlice does not read the height.
    drawImageThreeSlice (g, png.data, png.size, width, height, cap, cap);
}
} // namespace

LookAndFeelCustom::LookAndFeelCustom()
{
    shadow.setShadowProperties (juce::DropShadow());
    // Run in the constructor, so the colours are in place before any component looks one up.
    applyColourTable();
}

void LookAndFeelCustom::applyColourTable()
{
    // A later entry with the same id overwrites an earlier one.
    for (const auto& pair : colourTable)
        setColour (pair.id, juce::Colour (pair.argb));
}

juce::Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const juce::Font& font)
{
    // Every font is set in the embedded Regular face, whatever it asks for.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    // The library's own lookup is the fallback when the font instance or its Regular face is
    // missing.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

// An empty pointer: no component using this look gets a drop shadower.
std::unique_ptr<juce::DropShadower> LookAndFeelCustom::createDropShadowerForComponent (juce::Component&) { return {}; }

void LookAndFeelCustom::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Text buttons always show the raised face.
    if (! button.isEnabled())
        g.setOpacity (0.3f);
    drawThreeSlice (g, buttonOff().forScale (scale), button.getWidth(), button.getHeight(), faceCap (scale));
}

void LookAndFeelCustom::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    if (! button.isEnabled())
        g.setOpacity (0.3f);
    g.setFont (EmbeddedFonts::getSemiBoldFont (12.5f * scale));
    // The toggle-button id, also for text buttons; the colour replaces the fill,
    // so the caption keeps its own alpha whatever the opacity.
    const auto colour = button.findColour (juce::ToggleButton::textColourId);
    // 0x99 is 153 of 255, about 60 % alpha for a caption that is not pressed.
    g.setColour (shouldDrawButtonAsDown ? colour : colour.withAlpha ((juce::uint8) 0x99));
    g.drawFittedText (button.getButtonText(), buttonTextArea (button.getWidth(), button.getHeight(), scale),
                      juce::Justification::centred, 3, 0.0f);
}

void LookAndFeelCustom::drawFaceToggle (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsDown,
                                        PngFamily on, PngFamily off, Slicing slicing) const
{
    const auto w = button.getWidth(), h = button.getHeight();
    if (! button.isEnabled())
        g.setOpacity (0.3f);

    // Pressing or the on state picks the on face; e.g. a held button that is still off shows the
    // on face.
    const auto face = (shouldDrawButtonAsDown || button.getToggleState() ? on : off).forScale (scale);
    const auto cap = faceCap (scale);
    if (slicing == Slicing::nine)
        drawImageNineSlice (g, face.data, face.size, w, h, { cap, cap, cap, cap });
    else
        drawThreeSlice (g, face, w, h, cap);

    g.setFont (EmbeddedFonts::getSemiBoldFont (12.5f * scale));
    // Only the toggle state dims the caption: a pressed button that is not yet
    // on shows the "on" face with the dimmed caption.
    const auto colour = button.findColour (juce::ToggleButton::textColourId);
    g.setColour (button.getToggleState() ? colour : colour.withAlpha ((juce::uint8) 0x99));
    g.drawFittedText (button.getButtonText(), toggleTextArea (w, h, scale), juce::Justification::centred, 3, 0.0f);
}

void LookAndFeelCustom::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    // Plain toggles use the general button images, three-sliced.
    drawFaceToggle (g, button, shouldDrawButtonAsDown, buttonOn(), buttonOff(), Slicing::three);
}

// Tick boxes draw nothing.
void LookAndFeelCustom::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}

// Text editors get no outline.
void LookAndFeelCustom::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LookAndFeelCustom::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (area);
    g.setColour (juce::Colour (0x33000000));
    // A one-pixel dark outline, 0x33 of alpha, around the whole menu.
    g.drawRect (area, 1.0f);
    // A faint highlight along the top and left edges.
    g.setColour (juce::Colour (0x19ffffff));
    g.drawLine (0.0f, 0.0f, (float) width, 0.0f, 1.0f);
    // The left line starts at y 1, so the corner pixel is not covered twice by the translucent
    // colour.
    g.drawLine (0.0f, 1.0f, 0.0f, (float) height - 1.0f, 1.0f);
}

juce::Font LookAndFeelCustom::getPopupMenuFont() { return EmbeddedFonts::getRegularFont (12.5f * scale); }

void LookAndFeelCustom::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators get a fixed 50 px width, not scaled.
        idealWidth = 50;
        idealHeight = separatorHeight (standardMenuItemHeight);
        return;
    }
    // Items measure in a larger font than they are drawn in.
    const auto font = EmbeddedFonts::getRegularFont (14.0f * scale);
    idealHeight = popupItemHeight (scale);
    // The width is the text width rounded up plus two item heights of margin; e.g. text 80.3 px
    // and height 22 give 81 + 44 = 125.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void LookAndFeelCustom::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent& menuBar)
{
    // The bar takes the popup menu's background colour, as found from the bar.
    g.fillAll (menuBar.findColour (juce::PopupMenu::backgroundColourId));
}

void LookAndFeelCustom::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    // The arrow and button geometry arguments are unused; only the background image is drawn.
    drawThreeSlice (g, comboBackground().forScale (scale), width, height, displayCap (scale));
}

juce::Font LookAndFeelCustom::getComboBoxFont (juce::ComboBox&) { return EmbeddedFonts::getRegularFont (12.5f * scale); }

void LookAndFeelCustom::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // One pixel shorter than the box.
    label.setBounds (0, 0, box.getWidth(), box.getHeight() - 1);
    label.setFont (EmbeddedFonts::getRegularFont (12.5f * scale));
}

void LookAndFeelCustom::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();
    // Disabled labels are drawn at half alpha, multiplied into both the shadow and the text
    // colour.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto text = label.getText();
    const auto justification = label.getJustificationType();
    const auto colour = label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha);

    if (label.isEditable())
    {
        // A value box: the display image, stretched to the box's height only at 1.25.
        const auto display = comboBackground().forScale (scale);
        // An exact float compare; the 13 and 5 px borders are fixed pixels, not multiplied by
        // scale.
        if (scale == 1.25f)
            drawImageNineSlice (g, display.data, display.size, w, h, { 13, 5, 13, 5 });
        else
            drawThreeSlice (g, display, w, h, displayCap (scale));

        g.setColour (colour);
        g.setFont (EmbeddedFonts::getRegularFont (14.0f * scale));
        // One line and a horizontal scale of 1, so the text is never squeezed narrower.
        g.drawFittedText (text, editableTextArea (w, h, scale), justification, 1, 1.0f);
        return;
    }

    g.setFont (EmbeddedFonts::getRegularFont (12.5f * scale));
    // A half-alpha black copy goes first in the shadow area, so the text drawn next sits above it.
    g.setColour (juce::Colours::black.withMultipliedAlpha (0.5f * alpha));
    g.drawFittedText (text, labelShadowArea (w, h, scale), justification, 1, 1.0f);
    g.setColour (colour);
    g.drawFittedText (text, labelTextArea (w, h), justification, 1, 1.0f);
}

void LookAndFeelCustom::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The background colour is filled across the whole component before the style is checked, bars
    // included.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    // Bars show their value box only.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
        return;
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    // The thumb is drawn last so it sits on the track.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void LookAndFeelCustom::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float, juce::Slider& slider)
{
    // The painter takes the angle from the slider's value and range itself.
    drawRotaryKnob (g, x, y, width, height, 0, scale, slider);
}

// A fixed 8 px, not multiplied by scale.
int LookAndFeelCustom::getSliderThumbRadius (juce::Slider&) { return 8; }

juce::Label* LookAndFeelCustom::createSliderTextBox (juce::Slider& slider)
{
    // Returned to the slider, which takes ownership of the label.
    auto* label = new juce::Label();
    label->setFont (EmbeddedFonts::getRegularFont (14.0f * scale));
    label->setJustificationType (juce::Justification::centred);

    // Only the horizontal bar gets a see-through box.
    const auto bar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto boxBackground = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Label::textColourId));
    // The bar's label is transparent while idle, and its editor's background is 70 % opaque.
    label->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : boxBackground);
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::TextEditor::backgroundColourId, boxBackground.withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, outline);

    const auto size = valueBoxSize (scale);
    // x is the width and y the height.
    label->setSize (size.x, size.y);
    return label;
}

void LookAndFeelCustom::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // The library's tab text, but always in a plain font of 0.6 x the tab depth.
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();
    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    // E.g. depth 30 gives an 18 px font.
    juce::Font font (depth * 0.6f);
    // Underlined while the button has keyboard focus.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AffineTransform t;
    switch (button.getTabbedButtonBar().getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            // Side tabs turn the text a quarter turn: left tabs read upward from the bottom-left
            // corner, right tabs downward from the top-right.
            t = t.rotated (juce::MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom());
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            t = t.rotated (juce::MathConstants<float>::pi * 0.5f).translated (area.getRight(), area.getY());
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
            t = t.translated (area.getX(), area.getY());
            break;
    }

    juce::Colour colour;
    if (button.isFrontTab()
        && (button.isColourSpecified (juce::TabbedButtonBar::frontTextColourId) || isColourSpecified (juce::TabbedButtonBar::frontTextColourId)))
        colour = findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (juce::TabbedButtonBar::tabTextColourId) || isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        colour = findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    // Disabled 0.3, hovered or pressed 1, otherwise 0.8.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (t);
    // At most depth / 12 lines and at least one; e.g. depth 30 allows 2. The text is trimmed
    // first.
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth, juce::Justification::centred,
                      std::max (1, ((int) depth) / 12));
}
