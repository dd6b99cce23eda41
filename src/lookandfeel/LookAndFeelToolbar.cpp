/*
 * The toolbar look-and-feel draws dark raised buttons, dark popup menus, tooltips and labels. The
 * constructor applies the common colours and then this family's table over them. Text buttons,
 * toggle buttons and combo boxes all share drawToolbarButtonBackground's three rounded gradient
 * layers. Button text goes through drawShadowedText or drawStateLetters, and both end in
 * drawTextPass. A toggle button is drawn through a ToggleFrame, which opens a half-transparent
 * layer for a disabled button, paints the body, and closes the layer when it goes out of scope.
 * drawComboBox writes the box's menu colour into this object, so popup menus drawn later use the
 * colour of the box painted last.
 */
#include "lookandfeel/LookAndFeelToolbar.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/SchemeColours.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
// Where this family parts from the common colours.
const SchemeColours::Entry colourTable[] = {
    { juce::TextButton::buttonColourId, 0xff666666 },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xffffffff },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::ToggleButton::textColourId, 0xffffffff },
    { juce::TextEditor::backgroundColourId, 0xffffffff },
    { juce::TextEditor::textColourId, 0xff000000 },
    { juce::TextEditor::highlightColourId, 0xff000000 },
    { juce::TextEditor::highlightedTextColourId, 0xffffffff },
    { juce::TextEditor::focusedOutlineColourId, 0xff666666 },
    { juce::TextEditor::shadowColourId, 0x38000000 },
    { juce::Label::textColourId, 0xffffffff },
    { juce::ScrollBar::thumbColourId, 0xffffffff },
    { juce::PopupMenu::backgroundColourId, 0xff323232 },
    { juce::PopupMenu::textColourId, 0xffffffff },
    { juce::PopupMenu::headerTextColourId, 0x66ffffff },
    { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
    { juce::ComboBox::outlineColourId, 0x99808080 },
    { juce::TextPropertyComponent::outlineColourId, 0x99808080 },
    { juce::ListBox::outlineColourId, 0x99808080 },
    { juce::Slider::thumbColourId, 0xff666666 },
    { juce::Slider::trackColourId, 0x7fffffff },
    { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
    { juce::Slider::textBoxHighlightColourId, 0xff000000 },
    { juce::Slider::textBoxOutlineColourId, 0x99808080 },
    { juce::AlertWindow::textColourId, 0xff000000 },
    { juce::AlertWindow::outlineColourId, 0xff666666 },
    { juce::Toolbar::separatorColourId, 0x20000000 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff000000 },
    { juce::CodeEditorComponent::highlightColourId, 0xff000000 },
};

// Shadow under button text and under the A/B state letters.
const juce::Colour buttonTextShadow { 0x55000000 };

juce::Font regularFont (float height)
{
    EmbeddedFonts::getInstance();
    return EmbeddedFonts::getRegularFont (height);
}

// A vertical gradient runs from fromY to toY at x 0; the area is filled as a rounded rectangle
// with it.
void fillGradientLayer (juce::Graphics& g, juce::Rectangle<float> area, float fromY, float toY, juce::Colour top,
                        juce::Colour bottom, float cornerSize)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, fromY, bottom, 0.0f, toY, false));
    g.fillRoundedRectangle (area, cornerSize);
}
} // namespace

LookAndFeelToolbar::LookAndFeelToolbar()
{
    // The table must come second so its entries replace the common ones for the same ids.
    SchemeColours::applyCommon (*this);
    SchemeColours::apply (*this, colourTable);
}

juce::Typeface::Ptr LookAndFeelToolbar::getTypefaceForFont (const juce::Font& font)
{
    // Should the font data fail to load, the holder has no face; the library's
    // choice is better than none.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

int LookAndFeelToolbar::textIndent (int buttonHeight)
{
    // Example: height 10 gives round (3.0) = 3; height 30 gives 9, capped to 4.
    return juce::jmin (4, juce::roundToInt ((float) buttonHeight * 0.3f));
}

// Truncated: scale 1 gives 5, scale 1.5 gives 8 (8.25).
int LookAndFeelToolbar::stateLetterOffset (float scale) { return (int) (5.5f * scale); }

void LookAndFeelToolbar::drawStateLetters (juce::Graphics& g, juce::Button& button, int yIndent, StateLetter bright)
{
    // Only the height is set here; the face comes from getTypefaceForFont.
    g.setFont (14.0f * scale);

    const bool enabled = button.isEnabled();
    // Disabled halves both whites: the bright one goes from 255 to 128 alpha, the dim one from
    // 0x7f to 0x40.
    const auto brightWhite = juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 255 : 128));
    const auto dimWhite = juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0x7f : 0x40));
    const bool aBright = bright == StateLetter::a;

    // Both letters are centred in the same-sized area; off pushes A left and B right of the
    // centre.
    const int off = stateLetterOffset (scale);
    const int width = button.getWidth() - 2;
    const int height = button.getHeight() - 2 * yIndent;
    const auto letter = [&] (const char* text, juce::Colour colour, int x, int y) {
        g.setColour (colour);
        // Each call sets its own colour first, so the four passes below can go in any order that
        // keeps each shadow before its letter.
        drawTextPass (g, text, { x, y, width, height });
    };

    // The B-bright button keeps A's shadow straight below the letter.
    letter ("A", buttonTextShadow, aBright ? 2 - off : 1 - off, yIndent + 1);
    letter ("A", aBright ? brightWhite : dimWhite, 1 - off, yIndent);
    // B's shadow always sits one pixel right of and below B.
    letter ("B", buttonTextShadow, off + 2, yIndent + 1);
    letter ("B", aBright ? dimWhite : brightWhite, off + 1, yIndent);
}

void LookAndFeelToolbar::drawToolbarButtonBackground (juce::Graphics& g, bool isDown, bool isEnabled,
                                                      juce::Colour baseColour, float width, float height)
{
    // Multiplies the base colour's brightness by k; every layer below is derived from baseColour
    // this way.
    const auto b = [baseColour] (float k) { return baseColour.withMultipliedBrightness (k); };
    // Start and end colours of the rim, the highlight and the face.
    juce::Colour layer[6] = { b (0.52f), b (0.34f), baseColour, b (0.7f), b (0.64f), b (0.36f) };

    // Pressed darkens all six colours by a further 0.7.
    if (isDown)
        for (auto& c : layer)
            c = c.withMultipliedBrightness (0.7f);

    if (! isEnabled)
    {
        // Alpha on the rim's upper colour, brightness on the rest.
        layer[0] = layer[0].withMultipliedAlpha (0.5f);
        for (int i = 1; i < 6; ++i)
            layer[i] = layer[i].withMultipliedBrightness (0.5f);
    }

    // The corner radius scales; the layer insets below stay whole pixels at every scale.
    const float corner = 3.0f * scale;
    // Painted outermost first. For a 40 x 20 button: rim x 1-39, y 1-20; highlight x 1-37, y 1-19;
    // face x 2-38, y 2-19. So the highlight shows on the left column and top row, and the rim on
    // the right column and bottom row.
    fillGradientLayer (g, { 1.0f, 1.0f, width - 2.0f, height - 1.0f }, 1.0f, height - 1.0f, layer[0], layer[1],
                       corner);
    fillGradientLayer (g, { 1.0f, 1.0f, width - 4.0f, height - 2.0f }, 1.0f, height - 3.0f, layer[2], layer[3],
                       corner);
    fillGradientLayer (g, { 2.0f, 2.0f, width - 4.0f, height - 3.0f }, 2.0f, height - 3.0f, layer[4], layer[5],
                       corner);
}

void LookAndFeelToolbar::drawTextPass (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // Every toolbar text pass is centred in its area, in at most two lines.
    g.drawFittedText (text, area, juce::Justification::centred, 2);
}

void LookAndFeelToolbar::drawShadowedText (juce::Graphics& g, juce::Button& button, const juce::String& text,
                                           int yIndent, juce::Colour shadow)
{
    const int width = button.getWidth() - 2;
    const int height = button.getHeight() - 2 * yIndent;

    // The shadow pass sits at x 2, y + 1: one pixel right of and below the text at x 1.
    g.setColour (shadow);
    drawTextPass (g, text, { 2, yIndent + 1, width, height });

    // The on or off text colour follows the toggle state; a disabled button's text then has its
    // alpha halved.
    const auto textId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (textId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    drawTextPass (g, text, { 1, yIndent, width, height });
}

// layered is fixed at construction, so the destructor ends exactly the layer the constructor
// began.
LookAndFeelToolbar::ToggleFrame::ToggleFrame (LookAndFeelToolbar& lf, juce::Graphics& graphics,
                                              juce::ToggleButton& button, bool isDown)
    : yIndent (textIndent (button.getHeight())), g (graphics), layered (! button.isEnabled())
{
    // Graphics::setOpacity would last only until the next colour; a layer fades
    // body and text together.
    if (layered)
        g.beginTransparencyLayer (0.5f);

    // Drawn inside the layer, so a disabled body gets both the halved layer and the disabled
    // colours of drawToolbarButtonBackground.
    lf.drawToolbarButtonBackground (g, isDown, button.isEnabled(), button.findColour (juce::TextButton::buttonColourId),
                                    (float) button.getWidth(), (float) button.getHeight());
}

// The frame must outlive the text drawing; drawToggleButton keeps it as a local, so the layer
// closes after the text.
LookAndFeelToolbar::ToggleFrame::~ToggleFrame()
{
    if (layered)
        g.endTransparencyLayer();
}

void LookAndFeelToolbar::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                               bool shouldDrawButtonAsDown)
{
    // The toggle state does not change a text button's body, only its text colour.
    drawToolbarButtonBackground (g, shouldDrawButtonAsDown, button.isEnabled(),
                                 button.findColour (juce::TextButton::buttonColourId), (float) button.getWidth(),
                                 (float) button.getHeight());
}

void LookAndFeelToolbar::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // getButtonFont gives an unscaled 14; the height is reset to 14 x scale here.
    auto font = getButtonFont();
    font.setHeight (14.0f * scale);
    g.setFont (font);
    drawShadowedText (g, button, button.getButtonText(), textIndent (button.getHeight()), buttonTextShadow);
}

void LookAndFeelToolbar::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool,
                                           bool shouldDrawButtonAsDown)
{
    // A toggle that is on is drawn pressed.
    const ToggleFrame frame (*this, g, button, shouldDrawButtonAsDown || button.getToggleState());
    // The frame already exists, so the text falls inside a disabled button's transparency layer.
    g.setFont (14.0f * scale);
    drawShadowedText (g, button, button.getButtonText(), frame.yIndent, buttonTextShadow);
}

void LookAndFeelToolbar::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const int height = button.getHeight();
    // Example: height 20 gives a font of min (12, 13) = 12, and width = text width + min (24, 20)
    // + 8 = text + 28.
    const juce::Font font (juce::jmin (0.6f * (float) height, 13.0f));
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
    button.setSize (textWidth + juce::jmin (24, height) + 8, height);
}

// Left empty: toolbar toggles show no tick box.
void LookAndFeelToolbar::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool,
                                      bool)
{
}

void LookAndFeelToolbar::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // Fixed 2-pixel corner radius, not scaled.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void LookAndFeelToolbar::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The outline is the V2 look-and-feel's.
    LookAndFeel_V2::drawTextEditorOutline (g, width, height, editor);
}

void LookAndFeelToolbar::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (0x33000000));
    // A faint dark frame all round; the light lines drawn next cover its top and left edges.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    g.setColour (juce::Colour (0x33ffffff));
    g.drawLine (0.0f, 0.0f, w, 0.0f, 1.0f);
    g.drawLine (0.0f, 1.0f, 0.0f, h - 1.0f, 1.0f);
}

void LookAndFeelToolbar::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // Example: scale 1 gives an inset of 15 on each side.
        const int inset = (int) (15.5f * scale);
        juce::Rectangle<int> r (area.getX() + inset, area.getY(), juce::jmax (0, area.getWidth() - 2 * inset),
                                juce::jmax (0, area.getHeight()));
        // Puts the dark row near the middle: a 10-pixel item removes 4, so dark is at row 4 and
        // light at row 5.
        r.removeFromTop (juce::jmax (0, r.getHeight() / 2 - 1));
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x22ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto r = area.reduced (1);

    // An inactive item keeps its band; only what is drawn on it fades.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }

    // setOpacity changes the colour already set, so it must follow the setColour above; the
    // highlight band was filled before it at full strength.
    if (! isActive)
        g.setOpacity (0.3f);

    g.setFont (regularFont (14.0f * scale));

    // The icon column is 5/4 of the row height, capped to the row: a 20-pixel row gives 25.
    const int iconWidth = juce::jmin (r.getWidth(), (5 * r.getHeight()) / 4);
    const int inset = (int) (4.5f * scale);
    // At scale 1 the inset is 4, so a 25 x 20 column leaves a 17 x 12 icon area; both sides are
    // clamped at 0.
    const juce::Rectangle<float> iconArea ((float) (r.getX() + inset), (float) (r.getY() + inset),
                                           (float) juce::jmax (0, iconWidth - 2 * inset),
                                           (float) juce::jmax (0, r.getHeight() - 2 * inset));

    LookAndFeelContextMenu::drawItemIcon (g, iconArea, icon, isTicked, getTickShape (1.0f));

    int remaining = r.getWidth() - iconWidth;
    if (hasSubMenu)
        remaining -= LookAndFeelContextMenu::drawSubMenuArrow (g, r, 0.6f * getPopupMenuFont().getAscent(), remaining);

    // Leaves a 3-pixel right margin at scale 1, never below zero.
    remaining = juce::jmax (0, remaining - (int) (3.5f * scale));
    const juce::Rectangle<int> textArea (r.getX() + iconWidth, r.getY(), remaining, r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (regularFont (11.0f * scale));
        // The shortcut is drawn right-aligned in the same area as the item text, in a smaller
        // font.
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeelToolbar::getPopupMenuFont() { return regularFont (14.0f * scale); }

void LookAndFeelToolbar::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    LookAndFeelContextMenu::drawScrollBand (g, width, height, isScrollUpArrow,
                                            findColour (juce::PopupMenu::backgroundColourId),
                                            findColour (juce::PopupMenu::textColourId));
}

void LookAndFeelToolbar::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
        return LookAndFeelContextMenu::getSeparatorSize (standardMenuItemHeight, idealWidth, idealHeight);

    const auto font = regularFont (14.0f * scale);
    // Example at scale 1: height round (14 x 1.5) = 21, width = text width + 42.
    idealHeight = juce::roundToInt (font.getHeight() * 1.5f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void LookAndFeelToolbar::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox& box)
{
    // Never pressed and without an arrow: the box looks like a toolbar button.
    drawToolbarButtonBackground (g, false, box.isEnabled(), box.findColour (juce::TextButton::buttonColourId),
                                 (float) width, (float) height);

    // Menus painted by this object afterwards follow the box last painted.
    setColour (juce::PopupMenu::backgroundColourId, box.findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelToolbar::getComboBoxFont (juce::ComboBox&) { return regularFont (14.0f * scale); }

// A plain label with no settings; the combo box takes ownership of it.
juce::Label* LookAndFeelToolbar::createComboBoxTextBox (juce::ComboBox&) { return new juce::Label(); }

void LookAndFeelToolbar::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // At scale 1 the label starts at x 8 and is 16 narrower than the box, one pixel in from top
    // and bottom.
    label.setBounds ((int) (8.5f * scale), 1, box.getWidth() - (int) (16.5f * scale), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelToolbar::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    const float alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);
    const auto area = label.getLocalBounds();
    // As many lines as whole font heights fit, at least one: a 40-pixel label with a 14-pixel font
    // gets 2.
    const int lines = juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight()));

    // Shadow and text share the rectangle: unlike a button's, this shadow has no offset.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (85.0f * alpha))));
    g.setFont (font);
    g.drawFittedText (label.getText(), area, label.getJustificationType(), lines,
                      label.getMinimumHorizontalScale());

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), lines,
                      label.getMinimumHorizontalScale());
}

juce::Font LookAndFeelToolbar::getLabelFont (juce::Label&) { return regularFont (14.0f * scale); }

juce::Rectangle<int> LookAndFeelToolbar::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int>)
{
    const auto layout = makeTooltipLayout (tipText, juce::Colours::black);
    // The tip opens 10 pixels right of and below the pointer at scale 1, with 16 of width and 8 of
    // height padding; parentArea is not consulted.
    const int offset = (int) (10.5f * scale);
    return { screenPos.x + offset, screenPos.y + offset, (int) layout.getWidth() + (int) (16.5f * scale),
             (int) layout.getHeight() + (int) (8.5f * scale) };
}

void LookAndFeelToolbar::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    // The layout is centred, so it draws in the middle of the padded tooltip area.
    makeTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

// Unscaled; drawButtonText resets the height to 14 x scale.
juce::Font LookAndFeelToolbar::getButtonFont() { return regularFont (14.0f); }

juce::TextLayout LookAndFeelToolbar::makeTooltipLayout (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, regularFont (13.0f * scale), colour);

    juce::TextLayout layout;
    // The width is truncated: scale 1 gives 360, scale 1.5 gives 540.
    layout.createLayoutWithBalancedLineLengths (string, (float) (int) (360.5f * scale));
    return layout;
}
