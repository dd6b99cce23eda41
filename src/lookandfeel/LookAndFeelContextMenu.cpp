/*
 * Styles context menus, tooltips, text and toggle buttons, combo boxes and labels for the overlay
 * family. Every typeface this look resolves is the embedded Regular one when it loaded, and menu
 * fonts follow the scale field. Buttons, tick boxes, combo box frames and labels draw no chrome of
 * their own, and button texts carry a one-pixel dark shadow. Menu rows are measured by
 * getIdealPopupMenuItemSize and drawn by drawPopupMenuItem under the same height cap; tooltips are
 * measured and drawn from one layout builder.
 */
#include "lookandfeel/LookAndFeelContextMenu.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/SchemeColours.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
// Where this family parts from the common colours.
const SchemeColours::Entry colourTable[] = {
    { juce::TextButton::buttonColourId, 0xffffffff },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xffffffff },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::ToggleButton::textColourId, 0xffffffff },
    { juce::TextEditor::backgroundColourId, 0xffe0e0e0 },
    { juce::TextEditor::textColourId, 0xff000000 },
    { juce::TextEditor::highlightColourId, 0xffaaaaaa },
    { juce::TextEditor::highlightedTextColourId, 0xff000000 },
    { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
    { juce::TextEditor::shadowColourId, 0x38000000 },
    { juce::Label::textColourId, 0xffffffff },
    { juce::ScrollBar::thumbColourId, 0xffffffff },
    { juce::PopupMenu::backgroundColourId, 0xffffffff },
    { juce::PopupMenu::textColourId, 0xff000000 },
    { juce::PopupMenu::headerTextColourId, 0xff000000 },
    { juce::PopupMenu::highlightedTextColourId, 0xff000000 },
    { juce::PopupMenu::highlightedBackgroundColourId, 0xffe0e0e0 },
    { juce::ComboBox::outlineColourId, 0xb2808080 },
    { juce::TextPropertyComponent::outlineColourId, 0xb2808080 },
    { juce::ListBox::outlineColourId, 0xb2808080 },
    { juce::Slider::thumbColourId, 0xffffffff },
    { juce::Slider::trackColourId, 0x7fffffff },
    { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
    { juce::Slider::textBoxHighlightColourId, 0xffaaaaaa },
    { juce::Slider::textBoxOutlineColourId, 0xb2808080 },
    { juce::AlertWindow::textColourId, 0xff000000 },
    { juce::AlertWindow::outlineColourId, 0xff666666 },
    { juce::Toolbar::separatorColourId, 0x4c000000 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xffaaaaaa },
    { juce::CodeEditorComponent::highlightColourId, 0xffaaaaaa },
};

const juce::Colour separatorDark { 0x20000000 };
const juce::Colour separatorLight { 0x10ffffff };
const juce::Colour textShadow { 0x55000000 };

// A font of the given height on the embedded Regular face, or a default font of that height when
// no face is loaded.
juce::Font regularFont (float height)
{
    EmbeddedFonts::getInstance();
    return EmbeddedFonts::getRegularFont (height);
}

// Integer rectangle that never goes below zero width or height.
juce::Rectangle<int> clampedRect (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }
} // namespace

LookAndFeelContextMenu::LookAndFeelContextMenu()
{
    // Common colours first, then this family's table, so the table's entries are the ones left
    // where both set an id.
    SchemeColours::applyCommon (*this);
    SchemeColours::apply (*this, colourTable);
}

juce::Typeface::Ptr LookAndFeelContextMenu::getTypefaceForFont (const juce::Font& font)
{
    // Should the font data fail to load, the holder has no face; the library's
    // choice is better than none.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

// Buttons under this look have no background; only their text is drawn.
void LookAndFeelContextMenu::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void LookAndFeelContextMenu::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getButtonFont();
    g.setFont (font);

    const int width = button.getWidth();
    const int height = button.getHeight();
    // E.g. a 100 x 24 button with the 14 px font: yIndent min(4, 7) = 4, cornerSize 12, fontHeight
    // 8, both indents min(8, 2 + 6) = 8, so the text gets 84 x 16 px; a connected side divides the
    // corner by 4 instead of 2.
    const int yIndent = juce::jmin (4, juce::roundToInt ((float) height * 0.3f));
    const int cornerSize = juce::jmin (height, width) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;
    const int textHeight = height - 2 * yIndent;
    const auto text = button.getButtonText();

    // The shadow copy sits one pixel right and down under the real text, which a disabled button
    // draws at half alpha.
    g.setColour (textShadow);
    g.drawFittedText (text, leftIndent + 1, yIndent + 1, textWidth, textHeight, juce::Justification::centred, 2);

    const auto textId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (textId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (text, leftIndent, yIndent, textWidth, textHeight, juce::Justification::centred, 2);
}

void LookAndFeelContextMenu::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                               bool down)
{
    // drawTickBox is empty here, so no box shows; the text still starts at x 26.
    drawTickBox (g, button, 4.0f, 4.0f, 20.0f, 20.0f, button.getToggleState(), button.isEnabled(), highlighted,
                 down);

    g.setFont (13.0f);
    const auto text = button.getButtonText();
    const int textWidth = button.getWidth() - 28;

    g.setColour (textShadow);
    g.drawFittedText (text, 27, 1, textWidth, button.getHeight(), juce::Justification::centredLeft, 10);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.drawFittedText (text, 26, 0, textWidth, button.getHeight(), juce::Justification::centredLeft, 10);
}

void LookAndFeelContextMenu::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const int height = button.getHeight();
    // E.g. a 20 px tall button measures with a 12 px font and grows to the text width plus min(20,
    // 24) + 8 = 28 px.
    const juce::Font font (juce::jmin ((float) height * 0.6f, 13.0f));
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
    button.setSize (textWidth + juce::jmin (height, 24) + 8, height);
}

void LookAndFeelContextMenu::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool,
                                          bool, bool)
{
}

void LookAndFeelContextMenu::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void LookAndFeelContextMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutKeyText,
                                                const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.withTrimmedLeft (4).withTrimmedRight (4);
        const int h = juce::jmax (0, area.getHeight());
        // Puts the two one-pixel lines at mid-height: a 10 px row skips 4 px, so they land on rows
        // 4 and 5; the clamp keeps tiny rows in range.
        r.removeFromTop (juce::jlimit (0, h, h / 2 - 1));
        g.setColour (separatorDark);
        g.fillRect (r.removeFromTop (1));
        g.setColour (separatorLight);
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A caller's textColour is used unless the item is highlighted, where the highlighted text
    // colour replaces it.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    const auto r = area.reduced (1);

    // An inactive item keeps its band; only what is drawn on it fades.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);
    // setOpacity acts on the colour just set, so it must follow setColour; inactive items draw
    // icon, text and arrow at 30 %.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // Keeps 30 % leading in the row: a 20 px row allows 15.4 px, so 14 x 1.25 = 17.5 is cut to
    // 15.4.
    const float maxFontHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    const int inset = (int) (4.5f * scale);
    // The icon column is 5/4 of the reduced row height, e.g. 22 px for 18, but never wider than
    // the row.
    const int iconWidth = juce::jmin (r.getHeight() * 5 / 4, r.getWidth());
    const auto iconArea =
        clampedRect (r.getX() + inset, r.getY() + inset, iconWidth - 2 * inset, r.getHeight() - 2 * inset).toFloat();

    drawItemIcon (g, iconArea, icon, isTicked, getTickShape (1.0f));

    // Text gets what the icon column and the sub-menu arrow leave, less 3 more px on the right.
    int remaining = r.getWidth() - iconWidth;
    // Sized from the unreduced font, so low items keep a full arrow.
    if (hasSubMenu)
        remaining -= drawSubMenuArrow (g, r, 0.6f * getPopupMenuFont().getAscent(), remaining);

    const auto textArea = clampedRect (r.getX() + iconWidth, r.getY(), remaining - 3, r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text area, right-aligned at three quarters of the item font's
        // height.
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, textArea.toFloat(), juce::Justification::centredRight, true);
    }
}

void LookAndFeelContextMenu::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         const juce::String& sectionName)
{
    EmbeddedFonts::getInstance();
    g.setFont (EmbeddedFonts::getSemiBoldFont (14.0f * scale));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // Inset 4.5 x scale on the left, 8.5 x scale narrower in all, bottom-aligned within the top 80
    // % of the area.
    g.drawFittedText (sectionName, area.getX() + (int) (4.5f * scale), area.getY(),
                      area.getWidth() - (int) (8.5f * scale), (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Font LookAndFeelContextMenu::getPopupMenuFont() { return regularFont (14.0f * scale); }

void LookAndFeelContextMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    drawScrollBand (g, width, height, isScrollUpArrow, findColour (juce::PopupMenu::backgroundColourId),
                    findColour (juce::PopupMenu::textColourId));
}

void LookAndFeelContextMenu::drawScrollBand (juce::Graphics& g, int width, int height, bool isScrollUpArrow,
                                             juce::Colour background, juce::Colour arrow)
{
    const auto h = (float) height;
    // Opaque background at mid-height fading to clear at the bottom edge for the up band and at
    // the top edge for the down band.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f, background.withAlpha (0.0f), 0.0f,
                                             isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    const float hw = (float) width * 0.5f;
    const float arrowWidth = h * 0.3f;
    // Base and point swap with direction: the up arrow has its base at 60 % and its point at 30 %
    // of the height, with half the base 0.3 x height.
    const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path triangle;
    triangle.addTriangle (hw - arrowWidth, y1, hw + arrowWidth, y1, hw, y2);
    g.setColour (arrow.withAlpha ((juce::uint8) 0x7f));
    g.fillPath (triangle);
}

void LookAndFeelContextMenu::drawItemIcon (juce::Graphics& g, juce::Rectangle<float> iconArea, const juce::Drawable* icon,
                                           bool isTicked, const juce::Path& tick)
{
    // A menu icon shrinks to fit but never grows; without one, a ticked item gets the tick scaled
    // into the area, or untransformed when the area is empty.
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    else if (isTicked)
        g.fillPath (tick, iconArea.isEmpty() ? juce::AffineTransform() : tick.getTransformToScaleToFit (iconArea, true));
}

int LookAndFeelContextMenu::drawSubMenuArrow (juce::Graphics& g, juce::Rectangle<int> r, float arrowHeight,
                                              int remainingWidth)
{
    // The arrow's width is its height, truncated and limited to what the row has left; the point
    // reaches 0.6 x height from its left edge, and the width returned is what drawPopupMenuItem
    // takes from the text.
    const int arrowWidth = juce::jmin (remainingWidth, (int) arrowHeight);
    const auto x = (float) (r.getRight() - arrowWidth);
    const auto cy = (float) (r.getY() + r.getHeight() / 2);
    juce::Path arrow;
    arrow.addTriangle (x, cy - arrowHeight * 0.5f, x, cy + arrowHeight * 0.5f, x + 0.6f * arrowHeight, cy);
    g.fillPath (arrow);
    return arrowWidth;
}

void LookAndFeelContextMenu::getSeparatorSize (int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    idealWidth = 50;
    // Half a standard row, or 10 px when the menu gives no standard height; drawPopupMenuItem puts
    // the two lines in its middle.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
}

void LookAndFeelContextMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                        int standardMenuItemHeight, int& idealWidth,
                                                        int& idealHeight)
{
    if (isSeparator)
        return getSeparatorSize (standardMenuItemHeight, idealWidth, idealHeight);

    auto font = getPopupMenuFont();
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // Rows are 1.5 font heights, more than the 1.3 drawPopupMenuItem needs, so a measured row
    // never shrinks its font: 14 px gives 21 px rows and 21 / 1.3 = 16.2. Width adds two row
    // heights to the text.
    idealHeight = juce::roundToInt (font.getHeight() * 1.5f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

// No frame or arrow; the combo box shows only its text label.
void LookAndFeelContextMenu::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font LookAndFeelContextMenu::getComboBoxFont (juce::ComboBox& box)
{
    // At most 15 px, smaller in boxes under about 17.6 px tall.
    return regularFont (juce::jmin (15.0f, (float) box.getHeight() * 0.85f));
}

juce::Label* LookAndFeelContextMenu::createComboBoxTextBox (juce::ComboBox&) { return new juce::Label(); }

void LookAndFeelContextMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // One pixel inside the box on each side, with the font from getComboBoxFont.
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// Draws nothing for labels under this look, neither background nor text.
void LookAndFeelContextMenu::drawLabel (juce::Graphics&, juce::Label&) {}

juce::Font LookAndFeelContextMenu::getLabelFont (juce::Label&) { return regularFont (14.0f); }

// Only the size is set here, 3 px of padding on each side of the laid-out text; the tip position
// and parent area are not used.
juce::Rectangle<int> LookAndFeelContextMenu::getTooltipBounds (const juce::String& tipText, juce::Point<int>,
                                                               juce::Rectangle<int>)
{
    const auto layout = makeTooltipLayout (tipText, juce::Colours::black);
    return { 0, 0, (int) (layout.getWidth() + 6.0f), (int) (layout.getHeight() + 6.0f) };
}

void LookAndFeelContextMenu::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    // The layout is built again with the real text colour and centred in the whole window.
    makeTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

juce::Font LookAndFeelContextMenu::getButtonFont() { return regularFont (14.0f); }

juce::TextLayout LookAndFeelContextMenu::makeTooltipLayout (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.setWordWrap (juce::AttributedString::byWord);
    string.append (text, regularFont (14.0f), colour);

    juce::TextLayout layout;
    // Wraps by word at 200 px with balanced lines, so a long tip becomes evenly filled lines
    // rather than full lines and a short last one.
    layout.createLayoutWithBalancedLineLengths (string, 200.0f);
    return layout;
}
