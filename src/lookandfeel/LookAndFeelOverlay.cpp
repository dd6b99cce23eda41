/*
 * A look-and-feel for the plug-in's overlay dialogs. It draws light raised buttons with gradient
 * bodies and round tick boxes. Alert windows get a grey rounded panel with a title strip; popup
 * menus are dark, labels are framed and sliders have no track. Tooltips, and document-window title
 * bars with a close cross only, are drawn here too. The constructor writes the shared colours and
 * then this family's table, and every draw method reads those IDs back through findColour, so a
 * colour change belongs in the table. Sizes pass through scaled() and truncated() and `scale`, so
 * they follow the owner's scale. Text is drawn twice: a white copy one pixel off, then the real
 * colour, for an embossed look.
 */
#include "lookandfeel/LookAndFeelOverlay.h"

#include "lookandfeel/EmbeddedFonts.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
using Entry = LookAndFeelOverlay::ColourEntry;

// clang-format off
// Where this family parts from the common colours.
const Entry overlayColours[] = {
    { juce::TextButton::buttonColourId, 0xff111111 },
    { juce::TextButton::buttonOnColourId, 0xff111111 },
    { juce::TextButton::textColourOnId, 0xff111111 },
    { juce::TextButton::textColourOffId, 0xff111111 },
    { juce::ToggleButton::textColourId, 0xff000000 },
    { juce::TextEditor::backgroundColourId, 0xfff2f2f2 },
    { juce::TextEditor::textColourId, 0xff222222 },
    { juce::TextEditor::highlightColourId, 0x20000000 },
    { juce::TextEditor::highlightedTextColourId, 0xff000000 },
    { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
    { juce::TextEditor::shadowColourId, 0x30000000 },
    { juce::Label::textColourId, 0xff000000 },
    { juce::ScrollBar::thumbColourId, 0xaa222222 },
    { juce::PopupMenu::backgroundColourId, 0xff383838 },
    { juce::PopupMenu::textColourId, 0xffffffff },
    { juce::PopupMenu::headerTextColourId, 0x66ffffff },
    { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
    { juce::ComboBox::outlineColourId, 0x00000000 },
    { juce::TextPropertyComponent::outlineColourId, 0x00000000 },
    { juce::ListBox::outlineColourId, 0x00000000 },
    { juce::Slider::thumbColourId, 0x00000000 },
    { juce::Slider::trackColourId, 0x00ffffff },
    { juce::Slider::rotarySliderOutlineColourId, 0x00000000 },
    { juce::Slider::textBoxHighlightColourId, 0x00000000 },
    { juce::Slider::textBoxOutlineColourId, 0x00000000 },
    { juce::AlertWindow::textColourId, 0xff111111 },
    { juce::AlertWindow::outlineColourId, 0xffffffff },
    { juce::Toolbar::separatorColourId, 0x4c000000 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0x20000000 },
    { juce::CodeEditorComponent::highlightColourId, 0x20000000 },
};
// clang-format on

// Fixed colours of the drawing, apart from the table.
namespace Paint
{
// Colours drawn directly, not through findColour, so changing the colour table never alters them.
const juce::Colour white { 0xffffffff };
const juce::Colour black { 0xff000000 };
const juce::Colour title { 0xff111111 };
const juce::Colour outerShadow { 0x33000000 };
const juce::Colour faintShadow { 0x22000000 };
const juce::Colour pressedTop { 0xffe7e7e7 }, pressedBottom { 0xffd9d9d9 };
const juce::Colour hoverTop { 0xfff9f9f9 }, hoverBottom { 0xffebebeb };
const juce::Colour restTop { 0xffeaeaea }, restBottom { 0xffdddddd };
const juce::Colour panel { 0xffeeeeee };
const juce::Colour stripBottom { 0xffd1d1d1 };
const juce::Colour editorField { 0xffe0e0e0 };
const juce::Colour closeCross { 0xff050505 };
} // namespace Paint

// The body's gradient runs from 2 px below the top to 4 px above the bottom of
// the height given, wherever the body itself starts.
juce::ColourGradient bodyGradient (juce::Colour top, juce::Colour bottom, float height, float opacity)
{
    // The gradient is vertical because both x values are 0, and linear because the last argument
    // is false. The opacity scales both stops, so a disabled body fades as a whole. For example,
    // height 24 runs the gradient from y 2 to y 20.
    return { top.withMultipliedAlpha (opacity), 0.0f, 2.0f, bottom.withMultipliedAlpha (opacity), 0.0f, height - 4.0f,
             false };
}

juce::Rectangle<float> atLeastEmpty (float x, float y, float w, float h)
{
    // Clamps negative sizes to zero, so insets on a tiny component never make an inverted
    // rectangle. For example, a width of 3 inset by 4 becomes 0 rather than -1.
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

// Passed through juce::Justification wherever text is left-aligned and vertically centred.
constexpr int leftAndVerticallyCentred = juce::Justification::centredLeft; // 33
} // namespace

// Colours are written once here; nothing in these methods writes them again.
LookAndFeelOverlay::LookAndFeelOverlay() { applyOverlayColours (*this); }

void LookAndFeelOverlay::applyOverlayColours (juce::LookAndFeel& lookAndFeel)
{
    // The common set comes first, so this family's table is written last for any ID both name.
    SchemeColours::applyCommon (lookAndFeel);
    applyColours (lookAndFeel, overlayColours);
}

juce::Typeface::Ptr LookAndFeelOverlay::getTypefaceForFont (const juce::Font& font)
{
    // Every font, whatever its name, style or height, is set in Open Sans Regular.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    // Used when the embedded-font singleton or its regular typeface is absent.
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

std::unique_ptr<juce::DropShadower> LookAndFeelOverlay::createDropShadowerForComponent (juce::Component&)
{
    // Every component that asks for a shadow gets the same black, centred shadow with no offset.
    return std::make_unique<juce::DropShadower> (juce::DropShadow (Paint::black, truncated (1.5f), { 0, 0 }));
}

juce::Colour LookAndFeelOverlay::buttonTextColour (juce::Button& button)
{
    // The on or off text colour follows the toggle state, and a disabled button halves its alpha.
    return button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
        .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
}

//==============================================================================
void LookAndFeelOverlay::drawButtonShape (juce::Graphics& g, bool highlighted, bool down, bool enabled, float x,
                                          float y, float w, float h)
{
    // The opacity derived from the enabled flag multiplies every layer below.
    const auto opacity = opacityFor (enabled);
    // A raised button stops one pixel short of the bottom, leaving room for the offset shadow,
    // while a pressed one fills the full height and looks sunk. For example, at w 80 and h 24
    // raised, the layers are shadow 80×23, shifted shadow 80×23 at +0.5, white rim 78×21 at 1 and
    // body 76×19 at 2.
    const auto hh = down ? h : h - 1.0f;
    const auto inner = atLeastEmpty (x + 1.0f, y + 1.0f, w - 2.0f, hh - 2.0f);

    g.setColour (Paint::outerShadow.withMultipliedAlpha (opacity));
    g.fillRoundedRectangle (atLeastEmpty (x, y, w, hh), scaled (3.0f));

    juce::Colour top = Paint::pressedTop, bottom = Paint::pressedBottom;
    if (! down)
    {
        // Still filled in the outer-shadow colour set above; this second, offset, rounder fill
        // deepens the shadow at the right and bottom.
        g.fillRoundedRectangle (atLeastEmpty (x + 0.5f, y + 0.5f, w, hh), scaled (4.0f));
        top = highlighted ? Paint::hoverTop : Paint::restTop;
        bottom = highlighted ? Paint::hoverBottom : Paint::restBottom;
    }
    g.setColour (Paint::white.withMultipliedAlpha (opacity));
    g.fillRoundedRectangle (inner, scaled (3.0f));

    // The gradient span uses the full h, not hh, so pressed and raised bodies shade over the same
    // rows.
    g.setGradientFill (bodyGradient (top, bottom, h, opacity));
    g.fillRoundedRectangle (atLeastEmpty (x + 2.0f, y + 2.0f, w - 4.0f, hh - 4.0f), scaled (3.0f));
}

void LookAndFeelOverlay::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    // The background colour passed in is ignored; the shape takes its colours from Paint and the
    // enabled flag.
    drawButtonShape (g, highlighted, down, button.isEnabled(), 0.0f, 0.0f, (float) button.getWidth(),
                     (float) button.getHeight());
}

juce::Font LookAndFeelOverlay::getButtonFont() { return EmbeddedFonts::getRegularFont (scaled (14.0f)); }

void LookAndFeelOverlay::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    // The body of a disabled button was drawn at half opacity; its text carries it too.
    const auto opacity = opacityFor (button.isEnabled());
    // The vertical indent is the smaller of 4 px and 30 % of the height. For example, height 24
    // gives min(4, 7) = 4 and a text box 16 high.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    // A pressed button moves its text down one pixel along with its sunken body.
    const auto d = down ? 1 : 0;
    const auto w = button.getWidth() - 2, h = button.getHeight() - 2 * yIndent;

    g.setFont (getButtonFont());
    g.setColour (Paint::white.withMultipliedAlpha (opacity));
    // The white copy sits one pixel below the coloured one, at most two lines, so it shows as a
    // highlight under the text.
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 1, w, h, juce::Justification::centred, 2);
    g.setColour (buttonTextColour (button).withMultipliedAlpha (opacity));
    g.drawFittedText (button.getButtonText(), 1, yIndent + d - 2, w, h, juce::Justification::centred, 2);
}

void LookAndFeelOverlay::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto opacity = opacityFor (button.isEnabled());
    const auto tickW = scaled (15.0f);
    // The highlighted flag is passed as true, so the box shows the hover gradient unless the
    // button is down.
    drawTickBox (g, button, 0.0f, 2.0f, tickW, tickW, button.getToggleState(), button.isEnabled(), true, down);

    g.setFont (EmbeddedFonts::getRegularFont (scaled (14.0f)));
    // The text starts after the box and two small gaps, derived from the scaled box width.
    const auto textX = (int) tickW + truncated (3.5f);
    const auto left = textX + truncated (4.5f);
    const auto w = button.getWidth() - textX, h = button.getHeight();

    g.setColour (Paint::white.withMultipliedAlpha (opacity));
    // The white copy goes one pixel above the coloured copy here, and up to ten lines are allowed.
    g.drawFittedText (button.getButtonText(), left, 0, w, h, juce::Justification (leftAndVerticallyCentred), 10);
    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (opacity));
    g.drawFittedText (button.getButtonText(), left, 1, w, h, juce::Justification (leftAndVerticallyCentred), 10);
}

void LookAndFeelOverlay::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const auto h = button.getHeight();
    // Width is measured with a default-typeface font no taller than 13 px or 60 % of the height.
    // The box allowance comes from the height capped at 24, plus a fixed gap.
    const juce::Font font (juce::jmin (13.0f, 0.6f * (float) h));
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
    button.setSize (textWidth + truncated ((float) juce::jmin (h, 24) + 0.5f) + truncated (8.5f), h);
}

void LookAndFeelOverlay::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                      bool ticked, bool enabled, bool highlighted, bool down)
{
    // A disabled toggle button is drawn at half opacity, its box included.
    const auto opacity = opacityFor (enabled);
    // The box grows by 2·scale in each direction and moves down by one scale step. For example, at
    // scale 1 with w = h = 15: W = H = 17, the body ellipse is 10×10 at x+3.5, and the dot is 5×5
    // at x+6.
    const auto s = scale;
    const auto Y = y + s, W = w + 2.0f * s, H = h + 2.0f * s;

    // Two stacked translucent ellipses make a soft shadow, and a white ring lies over them.
    g.setColour (Paint::faintShadow.withMultipliedAlpha (opacity));
    g.fillEllipse (atLeastEmpty (x + 1.5f, Y + 2.0f, W - 2.0f, H - 2.0f));
    g.fillEllipse (atLeastEmpty (x + 2.5f, Y + 3.0f, W - 4.0f, H - 4.0f));
    g.setColour (Paint::white.withMultipliedAlpha (opacity));
    g.fillEllipse (atLeastEmpty (x + 2.0f, Y + 2.0f, W - 4.0f, H - 4.0f));

    const auto hover = highlighted && ! down;
    // When not hovered, the box uses the pressed colours, so an idle box looks sunk and a hovered
    // one looks lighter.
    g.setGradientFill (bodyGradient (hover ? Paint::hoverTop : Paint::pressedTop,
                                     hover ? Paint::hoverBottom : Paint::pressedBottom, h, opacity));
    g.fillEllipse (atLeastEmpty (x + 3.5f, Y + 3.5f, W - 7.0f, H - 7.0f));

    if (ticked)
    {
        // The dot shrinks by 6·scale on each side, and a shadow copy offset by (1, 1) sits behind
        // it.
        const auto dot = atLeastEmpty (x + 6.0f * s, Y + 6.0f * s, W - 12.0f * s, H - 12.0f * s);
        g.setColour (Paint::faintShadow.withMultipliedAlpha (opacity));
        g.fillEllipse (dot.translated (1.0f, 1.0f));
        g.setColour (Paint::black.withMultipliedAlpha (opacity));
        g.fillEllipse (dot);
    }
}

//==============================================================================
juce::AlertWindow* LookAndFeelOverlay::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3,
                                                          juce::MessageBoxIconType iconType, int numButtons,
                                                          juce::Component* associatedComponent)
{
    // Returned as a raw pointer; the caller of createAlertWindow takes ownership.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    // The rounded panel leaves its corners transparent.
    window->setOpaque (false);

    // The library lays a transparent copy of the message over the text for screen
    // readers, as a label; our labels always draw a frame, so that one must not
    // paint at all. It stays visible to accessibility.
    for (auto* child : window->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setAlpha (0.0f);

    const juce::KeyPress escape (juce::KeyPress::escapeKey), ret (juce::KeyPress::returnKey);
    // Each button's shortcut is the lowercased first character of its name, with no modifiers.
    const auto letterOf = [] (const juce::String& name) {
        return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (name[0]), 0, 0);
    };
    const auto letter1 = letterOf (button1);
    // When both names start with the same letter, the second gets no letter key, so one key never
    // maps to two buttons. For example, "Save" and "Skip" give 's' to Save only.
    const auto letter2 = letterOf (button2) == letter1 ? juce::KeyPress() : letterOf (button2);

    // One button returns 0 on both Escape and Return. Two buttons return 1 on Return or its
    // letter, and 0 on Escape or its letter. With three, Escape maps to the third (result 0), and
    // no button gets Return. Any other count adds no buttons.
    if (numButtons == 1)
    {
        window->addButton (button1, 0, escape, ret);
    }
    else if (numButtons == 2)
    {
        window->addButton (button1, 1, ret, letter1);
        window->addButton (button2, 0, escape, letter2);
    }
    else if (numButtons == 3)
    {
        window->addButton (button1, 1, letter1);
        window->addButton (button2, 2, letter2);
        window->addButton (button3, 0, escape);
    }
    return window;
}

void LookAndFeelOverlay::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // Three nested rounded layers (faint shadow, white rim, grey panel) have radii shrinking 6, 5,
    // 4, each inset further.
    const auto W = (float) alert.getWidth(), H = (float) alert.getHeight();

    g.setColour (Paint::faintShadow);
    g.fillRoundedRectangle (atLeastEmpty (1.0f, 2.0f, W - 2.0f, H - 2.0f), scaled (6.0f));
    g.setColour (Paint::white);
    g.fillRoundedRectangle (atLeastEmpty (2.0f, 2.0f, W - 4.0f, H - 4.0f), scaled (5.0f));
    g.setColour (Paint::panel);
    g.fillRoundedRectangle (atLeastEmpty (3.0f, 3.0f, W - 6.0f, H - 6.0f), scaled (4.0f));

    // Title strip, squared off at its lower edge.
    g.setGradientFill ({ Paint::panel, 0.0f, (float) (truncated (6.5f) + 2), Paint::stripBottom, 0.0f,
                         (float) (truncated (32.5f) + 2), false });
    // The gradient strip is drawn rounded at the top. The flat panel rectangle below, starting at
    // scaled 33 + 2, hides its lower rounded corners.
    g.fillRoundedRectangle (atLeastEmpty (3.0f, 3.0f, W - 6.0f, (float) truncated (40.5f)), scaled (4.0f));
    g.setColour (Paint::panel);
    g.fillRect (atLeastEmpty (3.5f, scaled (33.0f) + 2.0f, W - 6.0f, scaled (40.0f)));

    // Shadow under the strip: four fading rows at 1.0, five at the larger scales.
    const auto y0 = scaled (32.0f) + 2.5f;
    static const juce::uint32 shadowAtOne[] = { 0x99000000, 0x55000000, 0x22000000, 0x11000000 };
    static const juce::uint32 shadowScaled[] = { 0x99000000, 0x55000000, 0x22000000, 0x15000000, 0x10000000 };
    // Exact float comparison: only a scale of precisely 1.0 uses the four-row table.
    const auto* rows = scale == 1.0f ? shadowAtOne : shadowScaled;
    const auto numRows = scale == 1.0f ? 4 : 5;
    for (int i = 0; i < numRows; ++i)
    {
        g.setColour (juce::Colour (rows[i]));
        g.drawLine (3.0f, y0 + (float) i, W - 3.5f, y0 + (float) i);
    }
    g.setColour (Paint::white);
    // A white line, slightly wider than the shadow rows, is drawn over the first shadow row to
    // sharpen the strip edge.
    g.drawLine (2.5f, y0, W - 2.5f, y0);

    // No icon, whatever the icon type.
    textLayout.draw (g, textArea.toFloat().translated (0.0f, (float) truncated (0.5f)));
}

// Zero asks for no peer style flags, so the alert gets no native title bar, taskbar entry or
// native shadow.
int LookAndFeelOverlay::getAlertBoxWindowFlags() { return 0; }

// Alert buttons have a fixed height derived from the scale, whatever their text.
int LookAndFeelOverlay::getAlertWindowButtonHeight() { return truncated (22.5f); }

juce::Font LookAndFeelOverlay::getAlertWindowMessageFont() { return EmbeddedFonts::getRegularFont (scaled (14.0f)); }

juce::Font LookAndFeelOverlay::getAlertWindowFont() { return EmbeddedFonts::getRegularFont (scaled (14.0f)); }

//==============================================================================
void LookAndFeelOverlay::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // Paints the fixed field colour, not TextEditor::backgroundColourId from the table.
    g.setColour (Paint::editorField);
    g.fillRect (0, 0, width, height);
}

void LookAndFeelOverlay::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets neither outline nor bevel.
    if (! editor.isEnabled())
        return;

    // Counts as focused only if focus is in the editor or a child and the editor is editable. The
    // table makes the focused outline transparent, so a focused editor shows only the bevel.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (focused ? editor.findColour (juce::TextEditor::focusedOutlineColourId)
                         : editor.findColour (juce::TextEditor::outlineColourId).withMultipliedAlpha (0.75f));
    g.drawRect (0, 0, width, height, 1);

    // Restores full opacity of the current fill before the bevel.
    g.setOpacity (1.0f);
    const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
    // The bevel is one pixel taller than the editor, so its bottom edge falls outside the
    // component.
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 1, 2, shadow, shadow, true, true);
}

//==============================================================================
void LookAndFeelOverlay::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // Fills with the table's dark menu background; the size arguments are unused because fillAll
    // covers the clip.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelOverlay::getPopupMenuFont() { return EmbeddedFonts::getRegularFont (scaled (14.0f)); }

void LookAndFeelOverlay::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const auto w = (float) width, h = (float) height;
    // The band is solid from mid-height and fades out toward the menu items: down for the up
    // arrow, up for the down arrow.
    g.setGradientFill ({ background, 0.0f, 0.5f * h, background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f,
                         false });
    g.fillRect (1, 1, width - 2, height - 2);

    // The triangle is 0.6·h wide, centred, with its tip toward the scroll direction. For example,
    // height 20 gives a base at y 12 and a tip at y 6 for the up arrow.
    const auto hw = 0.5f * w, aw = 0.3f * h;
    const auto y1 = (isScrollUpArrow ? 0.6f : 0.3f) * h, y2 = (isScrollUpArrow ? 0.3f : 0.6f) * h;
    juce::Path arrow;
    arrow.addTriangle (hw - aw, y1, hw + aw, y1, hw, y2);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x7f));
    g.fillPath (arrow);
}

void LookAndFeelOverlay::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = truncated (50.5f);
        // Separators get half the standard item height, or 10 px when no standard height is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    // The font is shrunk so that 1.3 times its height fits the standard item height. For example,
    // standard 20 allows 15.38 px, so a 14 px font is kept.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // Without a standard height, a 14 px font gives round(18.2) = 18. The width is the text plus
    // two item heights of padding.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

//==============================================================================
void LookAndFeelOverlay::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int,
                                       int, juce::ComboBox& box)
{
    // The whole box is the raised button; the arrow area alone would be a sliver at the right edge.
    drawButtonShape (g, false, isButtonDown, box.isEnabled(), 0.0f, 0.0f, (float) width, (float) height);
}

juce::Font LookAndFeelOverlay::getComboBoxFont (juce::ComboBox& box)
{
    // Follows the box height only, not the scale.
    return EmbeddedFonts::getRegularFont (juce::jmin (15.0f, 0.85f * (float) box.getHeight()));
}

// An empty label whose ownership passes to the combo box.
juce::Label* LookAndFeelOverlay::createComboBoxTextBox (juce::ComboBox&) { return new juce::Label ({}, {}); }

void LookAndFeelOverlay::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto inset = truncated (2.5f);
    // Inset one pixel at the top-left and by the truncated amount at the right and bottom, so the
    // label stays inside the button's rim.
    label.setBounds (1, 1, box.getWidth() - inset, box.getHeight() - inset);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void LookAndFeelOverlay::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawFramedLabel (g, label, 1.0f); // never squeezed
}

void LookAndFeelOverlay::drawFramedLabel (juce::Graphics& g, juce::Label& label, float minimumHorizontalScale)
{
    // The label's own background is filled first and the frame drawn last, in every state.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
        g.setFont (font);
        // Lines allowed are the height divided by the font height, at least one. For example,
        // height 40 with a 14 px font allows 2 lines.
        g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), label.getJustificationType(),
                          juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight())), minimumHorizontalScale);
        // A shown label is framed in black; one being edited is framed in its outline colour if
        // enabled.
        g.setColour (Paint::black);
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    g.drawRect (label.getLocalBounds(), 1);
}

juce::Font LookAndFeelOverlay::getLabelFont (juce::Label&) { return EmbeddedFonts::getRegularFont (scaled (14.0f)); }

//==============================================================================
void LookAndFeelOverlay::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    // No track and no thumb: the value shows in the text box only.
    g.setColour (slider.findColour (juce::TextEditor::focusedOutlineColourId));
    // The table makes the focused-outline colour transparent, so by default only the bevel shows.
    g.drawRect (0, 0, width, height, 2);
    g.setOpacity (1.0f);
    const auto shadow = slider.findColour (juce::TextEditor::shadowColourId).withMultipliedAlpha (0.75f);
    // The bevel runs two pixels past the bottom, so its lower edge is off the component.
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 2, 4, shadow, shadow, true, true);
}

juce::Label* LookAndFeelOverlay::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new juce::Label ({}, {});
    label->setFont (EmbeddedFonts::getRegularFont (14.0f)); // not scaled
    label->setJustificationType (juce::Justification::centred);

    // A LinearBar gets a transparent label and a 70 % editor background, so the bar shows through.
    const auto isBar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto boxBackground = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Label::textColourId));
    label->setColour (juce::Label::backgroundColourId, isBar ? juce::Colour (0x00000000) : boxBackground);
    // Outlines are transparent in both the label and its editor, so drawFramedLabel's explicit
    // frame is left to show.
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::TextEditor::backgroundColourId, boxBackground.withAlpha (isBar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    label->setSize (50, 20); // not scaled
    return label;
}

//==============================================================================
juce::TextLayout LookAndFeelOverlay::makeTooltipLayout (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString attributed;
    attributed.append (text, EmbeddedFonts::getRegularFont (scaled (14.0f)), colour);
    juce::TextLayout layout;
    // Lines are balanced within a fixed maximum width, so a long tip wraps into lines of even
    // length.
    layout.createLayoutWithBalancedLineLengths (attributed, (float) truncated (300.5f));
    return layout;
}

juce::Rectangle<int> LookAndFeelOverlay::getTooltipBounds (const juce::String& tipText, juce::Point<int>,
                                                           juce::Rectangle<int>)
{
    // Measured in black; the colour does not change the size, so bounds and drawing agree.
    const auto layout = makeTooltipLayout (tipText, Paint::black);
    return { 0, 0, (int) layout.getWidth(), (int) layout.getHeight() };
}

void LookAndFeelOverlay::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    // The drawn layout is rebuilt at the window's width and height with the same font and wrap as
    // the measured one.
    makeTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { 0.0f, 0.0f, (float) width, (float) height });
}

//==============================================================================
void LookAndFeelOverlay::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                     int titleSpaceX, int titleSpaceW, const juce::Image*,
                                                     bool drawTitleTextOnLeft)
{
    g.setGradientFill ({ Paint::white, 0.0f, (float) truncated (6.5f), Paint::stripBottom, 0.0f,
                         (float) truncated (32.5f), false });
    // The gradient fill covers twice the bar height. The panel fill below then covers everything
    // from scaled 33 down, leaving the gradient only at the top.
    g.fillRect (0, 0, w, 2 * h);
    g.setColour (Paint::panel);
    g.fillRect (atLeastEmpty (0.5f, scaled (33.0f) + 0.5f, (float) w - 2.0f, 2.0f * (float) h));

    g.setFont (EmbeddedFonts::getSemiBoldFont (scaled (16.0f)));

    // Our dialogs ask for the title on the left. A window that asks for it
    // centred (the Standalone's, whose Options button sits at the left of the
    // bar) gets it centred in its title space, so nothing covers it.
    auto x = titleSpaceX + truncated (10.5f);
    // On the left, the text starts a little after the title space but may run the full bar width.
    auto width = w;
    auto justification = juce::Justification (leftAndVerticallyCentred);
    if (! drawTitleTextOnLeft)
    {
        x = titleSpaceX;
        width = titleSpaceW;
        justification = juce::Justification::centred;
    }
    g.setColour (Paint::white);
    // The white copy one pixel lower gives the title an embossed edge.
    g.drawText (window.getName(), x, 1, width, h, justification, true);
    g.setColour (Paint::title);
    g.drawText (window.getName(), x, 0, width, h, justification, true);
}

juce::Button* LookAndFeelOverlay::createDocumentWindowButton (int buttonType)
{
    // Dialogs have a close cross only.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // Returned as a raw pointer for the window to own. Normal, over and down colours are all the
    // same, so the cross never changes on hover.
    auto* button = new juce::ShapeButton ("close", Paint::closeCross, Paint::closeCross, Paint::closeCross);
    juce::Path cross;
    // The cross is two diagonals in a unit square with stroke 0.1. setShape resizes the button and
    // keeps its proportions, with no drop shadow.
    cross.addLineSegment ({ 0.25f, 0.25f, 0.75f, 0.75f }, 0.1f);
    cross.addLineSegment ({ 0.75f, 0.25f, 0.25f, 0.75f }, 0.1f);
    button->setShape (cross, true, true, false);
    return button;
}

void LookAndFeelOverlay::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                        int titleBarW, int titleBarH, juce::Button*, juce::Button*,
                                                        juce::Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;

    // The button is 7/8 of the bar height wide and 1/2.6 of it high, set near the right edge. For
    // example, bar height 26 gives bw 23 and bh 10, placed 9 px below the bar's top.
    const auto bw = titleBarH - titleBarH / 8;
    const auto bh = (int) ((double) titleBarH / 2.6);
    closeButton->setBounds (titleBarX + titleBarW - bw - bw / 4 - truncated (3.5f), titleBarY + bh - 1, bw, bh);
}
