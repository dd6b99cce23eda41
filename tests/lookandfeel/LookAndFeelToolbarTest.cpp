/*
 * Tests the toolbar look and feel by painting its button bodies, toggles, text, labels,
 * separators, combo box and tooltips into images and checking chosen pixels, ink amounts and ink
 * bounds. The ToolbarLook fixture owns one LookAndFeelToolbar that every test in it draws with, at
 * a 60 by 24 px default size. Scale is state of that look and feel, so tests that vary it call
 * setScale before each case. paintTextAndShadow hands a component back enabled and without its
 * text colour override, so a test can go on using it.
 */
#include "lookandfeel/LookAndFeelToolbar.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

namespace
{
class ToolbarLook : public probes::GuiTest
{
protected:
    LookAndFeelToolbar lf;

    static constexpr int w = 60, h = 24;

    juce::Image body (bool down, bool enabled)
    {
        return probes::render (w, h, [&] (juce::Graphics& g) {
            // The fixed grey base is the colour that the brightness ratios in the body test are
            // measured against.
            lf.drawToolbarButtonBackground (g, down, enabled, juce::Colour (0xff666666), (float) w, (float) h);
        });
    }

    juce::Image toggle (juce::ToggleButton& button, bool down)
    {
        // The button is resized before every render, so the button and the canvas always agree on
        // w by h.
        button.setSize (w, h);
        return probes::render (w, h, [&] (juce::Graphics& g) { lf.drawToggleButton (g, button, false, down); });
    }
};

// A pixel of the face, of the rim on the right edge and of the highlight on the top edge.
const juce::Point<int> face { 30, 12 }, rightRim { 58, 8 }, topHighlight { 30, 1 };

float brightness (juce::Colour c) { return c.getBrightness(); }

// A white text with its black shadow, painted enabled and disabled, and the
// shadow alone (the text colour made transparent). The shadow adds no white,
// so the white ink is the text's alone.
struct TextAndShadow
{
    juce::Image text, disabledText, shadow, disabledShadow;
};

// Renders four images in a fixed order: enabled and disabled with the real text colour, then
// enabled and disabled with that colour made transparent. Afterwards the component is enabled and
// the override removed, which restores it only if it started enabled with no override of that
// colour id.
TextAndShadow paintTextAndShadow (juce::Component& c, int textColourId,
                                  const std::function<void (juce::Graphics&)>& paint)
{
    const auto image = [&] (bool enabled) {
        c.setEnabled (enabled);
        return probes::render (c.getWidth(), c.getHeight(), paint);
    };
    TextAndShadow result;
    result.text = image (true);
    result.disabledText = image (false);
    // Only the text colour changes between the pairs, so whatever ink the last two renders hold
    // comes from the shadow.
    c.setColour (textColourId, juce::Colours::transparentWhite);
    result.shadow = image (true);
    result.disabledShadow = image (false);
    c.setEnabled (true);
    c.removeColour (textColourId);
    return result;
}

void expectHalfTheInkWhenDisabled (const TextAndShadow& t)
{
    // A peak above 150 shows the text is really drawn near-white; the disabled peak must then land
    // within 2 of half, e.g. a full peak of 230 allows 113 to 117.
    const int fullInk = probes::maxWhiteInk (t.text, t.text.getBounds());
    EXPECT_GT (fullInk, 150);
    EXPECT_NEAR (probes::maxWhiteInk (t.disabledText, t.disabledText.getBounds()), fullInk / 2, 2);
}
} // namespace

TEST_F (ToolbarLook, BodyDarkensWhenPressedAndFadesItsRimWhenDisabled)
{
    const auto released = body (false, true);
    const auto pressed = body (true, true);
    const auto disabled = body (false, false);
    const auto disabledPressed = body (true, false);

    // Pressing scales brightness by 0.7 at each sampled point of face, rim and highlight, while
    // the released body stays fully opaque there.
    for (const auto p : { face, rightRim, topHighlight })
    {
        EXPECT_EQ (released.getPixelAt (p.x, p.y).getAlpha(), 255);
        EXPECT_NEAR (brightness (pressed.getPixelAt (p.x, p.y)), 0.7f * brightness (released.getPixelAt (p.x, p.y)),
                     0.01f);
    }
    // The face sits between the highlight (lighter, above) and the rim (darker, right).
    EXPECT_GT (brightness (released.getPixelAt (topHighlight.x, topHighlight.y)),
               brightness (released.getPixelAt (face.x, 2)));
    // Column 58 lies on the rim and column 56 just inside it on the face, so the rim must be the
    // darker of the two.
    EXPECT_LT (brightness (released.getPixelAt (rightRim.x, rightRim.y)),
               brightness (released.getPixelAt (56, rightRim.y)));

    // Disabled: the face at half brightness, the rim's upper colour at half alpha.
    EXPECT_EQ (disabled.getPixelAt (face.x, face.y).getAlpha(), 255);
    EXPECT_NEAR (brightness (disabled.getPixelAt (face.x, face.y)), 0.5f * brightness (released.getPixelAt (face.x, face.y)),
                 0.01f);
    // The rim's gradient runs from half alpha at the top to full alpha at the bottom.
    EXPECT_NEAR (disabled.getPixelAt (rightRim.x, 4).getFloatAlpha(), 0.57f, 0.04f);
    // With the row-4 check, this fits a linear ramp from 0.5 at row 0 to 1.0 at row 24, which
    // gives about 0.58 at row 4 and 0.92 at row 20, both inside the 0.04 tolerance.
    EXPECT_NEAR (disabled.getPixelAt (rightRim.x, 20).getFloatAlpha(), 0.93f, 0.04f);
    // Disabled and pressed multiply: 0.5 times 0.7 gives the expected 0.35 of the released face's
    // brightness.
    EXPECT_NEAR (brightness (disabledPressed.getPixelAt (face.x, face.y)),
                 0.35f * brightness (released.getPixelAt (face.x, face.y)), 0.01f);
}

TEST_F (ToolbarLook, DisabledTextButtonHalvesItsTextButKeepsItsShadow)
{
    juce::TextButton button ("MMM");
    button.setSize (w, h);
    const auto t = paintTextAndShadow (button, juce::TextButton::textColourOffId,
                                       [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
    expectHalfTheInkWhenDisabled (t);

    // The shadow is 0x55 either way, 1 px right of and below the text.
    EXPECT_EQ (probes::maxAlpha (t.shadow), probes::maxAlpha (t.disabledShadow));
    // 0x55 is 85; antialiasing may leave the peak up to 15 lower, so 70 to 85 passes, and the
    // disabled shadow must reach exactly the same peak.
    EXPECT_LE (probes::maxAlpha (t.shadow), 0x55);
    EXPECT_GE (probes::maxAlpha (t.shadow), 0x55 - 15);
    EXPECT_EQ (vqx::lftest::inkBounds (t.shadow), probes::whiteInkBounds (t.text).translated (1, 1));
}

TEST_F (ToolbarLook, TextIndentIsThreeBelowTwelvePixelsAndFourFromThere)
{
    struct Case
    {
        int height, indent;
    };
    // The table expects 2 at height 8, 3 at heights 10 and 11, and 4 from 12 upward, with 42
    // standing for tall buttons.
    for (const auto& c : { Case { 8, 2 }, Case { 10, 3 }, Case { 11, 3 }, Case { 12, 4 }, Case { 13, 4 }, Case { 42, 4 } })
        EXPECT_EQ (LookAndFeelToolbar::textIndent (c.height), c.indent) << c.height;
}

TEST_F (ToolbarLook, AToggleThatIsOnIsDrawnPressedAndADisabledOneAtHalfOpacity)
{
    juce::ToggleButton button ("A > B");
    const auto off = toggle (button, false);
    const auto held = toggle (button, true);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = toggle (button, false);

    // An on toggle that is not held must match a held one pixel for pixel at the face, and be
    // darker than off.
    EXPECT_EQ (on.getPixelAt (face.x, face.y), held.getPixelAt (face.x, face.y));
    EXPECT_LT (brightness (on.getPixelAt (face.x, face.y)), brightness (off.getPixelAt (face.x, face.y)));

    button.setToggleState (false, juce::dontSendNotification);
    // The toggle state is cleared first, so the disabled render is compared with the off render,
    // not the on one.
    button.setEnabled (false);
    const auto disabled = toggle (button, false);
    EXPECT_NEAR (disabled.getPixelAt (face.x, face.y).getAlpha(), 128, 2);
    // The text at half alpha under half opacity. The body is drawn too, so
    // white ink counts only in the text's middle band.
    const juce::Rectangle<int> text (6, 6, w - 12, h - 12);
    // The pixel at column 3, mid-height, is sampled on the body outside the 6 px text band margin,
    // and its white ink is subtracted as the body's share of the band's peak.
    const int fullInk = probes::maxWhiteInk (off, text) - probes::whiteInk (off.getPixelAt (3, h / 2));
    const int fadedInk = probes::maxWhiteInk (disabled, text) - probes::whiteInk (disabled.getPixelAt (3, h / 2));
    EXPECT_GT (fullInk, 100);
    // Half alpha on the text under half opacity on the whole button leaves a quarter: a full ink
    // of 200 should fade to about 50.
    EXPECT_NEAR ((double) fadedInk / fullInk, 0.25, 0.05);
}

TEST_F (ToolbarLook, SeparatorInsetGrowsWithTheScale)
{
    struct Case
    {
        float scale;
        int inset;
    };
    // The inset grows with the scale: at 1.25 ink spans columns 19 to 80, at 1.5 columns 23 to 76,
    // mirrored about the 100 px width.
    for (const auto& c : { Case { 1.0f, 15 }, Case { 1.25f, 19 }, Case { 1.5f, 23 } })
    {
        lf.setScale (c.scale);
        const auto image = probes::render (100, 10, [&] (juce::Graphics& g) {
            // The first two flags mark the item as a separator and as active; the rest leave it
            // unhighlighted, unticked and without submenu, text or icon.
            lf.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });
        EXPECT_EQ (probes::inkedColumns (image, 4), std::make_pair (c.inset, 99 - c.inset)) << c.scale;
        // Row 4 carries a dark line and row 5 a light one right beneath it, and no other row of
        // column 50 has ink.
        EXPECT_EQ (image.getPixelAt (50, 4), juce::Colour (0x33000000));
        EXPECT_EQ (image.getPixelAt (50, 5), juce::Colour (0x22ffffff));
        EXPECT_EQ (probes::inkedRows (image, 50).size(), 2);
    }
}

TEST_F (ToolbarLook, TooltipSitsBelowRightOfTheMouseEvenAtTheScreenEdge)
{
    struct Case
    {
        float scale;
        int offset, extraWidth, extraHeight;
    };
    const juce::String tip = "Undo the last change";
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    // Per scale, the tip opens 10, 13 or 15 px right of and below the mouse, and padding adds 16
    // by 8 px times the scale to the text layout's size.
    for (const auto& c : { Case { 1.0f, 10, 16, 8 }, Case { 1.25f, 13, 20, 10 }, Case { 1.5f, 15, 24, 12 } })
        for (const auto mouse : { juce::Point<int> (200, 100), juce::Point<int> (1275, 795) })
        {
            lf.setScale (c.scale);
            const auto layout = lf.makeTooltipLayout (tip, juce::Colours::black);
            // The second mouse position is 5 px from the screen's bottom right corner, yet the tip
            // must still open at the same offset, past the screen edge.
            const auto bounds = lf.getTooltipBounds (tip, mouse, screen);
            EXPECT_EQ (bounds.getPosition(), mouse + juce::Point<int> (c.offset, c.offset)) << c.scale;
            EXPECT_EQ (bounds.getWidth(), (int) layout.getWidth() + c.extraWidth) << c.scale;
            EXPECT_EQ (bounds.getHeight(), (int) layout.getHeight() + c.extraHeight) << c.scale;
        }

    // Long tips wrap at 360 px times the scale.
    const auto longTip = juce::String::repeatedString ("Loads the next preset of the list. ", 6);
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        lf.setScale (scale);
        const auto layout = lf.makeTooltipLayout (longTip, juce::Colours::black);
        // Six repeats make the tip far wider than the limit, so the layout must both cap its width
        // and break into more than one line.
        EXPECT_LE (layout.getWidth(), 360.0f * scale);
        EXPECT_GT (layout.getNumLines(), 1);
    }
}

TEST_F (ToolbarLook, ComboBoxIsAnUnpressedToolbarButtonWhoseMenuTakesItsColour)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> label;
    };
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    // The label is inset 8 px times the scale on each side of the 120 px box, e.g. 120 minus 2
    // times 10 gives 100 px at 1.25, and keeps 1 px above and below.
    for (const auto& c : { Case { 1.0f, { 8, 1, 104, 28 } }, Case { 1.25f, { 10, 1, 100, 28 } },
                           Case { 1.5f, { 12, 1, 96, 28 } } })
    {
        lf.setScale (c.scale);
        box.setSize (120, 30);
        // Every pass sets the same 120 by 30 size, which does not relayout by itself, so resized
        // is called to apply the new scale to the label.
        box.resized();
        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.label) << c.scale;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f * c.scale);
    }

    const auto paint = [&] (bool down) {
        return probes::render (120, 30, [&] (juce::Graphics& g) { lf.drawComboBox (g, 120, 30, down, 0, 0, 0, 0, box); });
    };
    const auto up = paint (false);
    const auto down = paint (true);
    // The down flag changes nothing: centre, right end and top edge match between pressed and
    // unpressed renders.
    for (const auto p : { juce::Point<int> (60, 15), juce::Point<int> (110, 15), juce::Point<int> (60, 1) })
        EXPECT_EQ (up.getPixelAt (p.x, p.y), down.getPixelAt (p.x, p.y));

    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff323232));
    box.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff103050));
    // Painting the box is what carries its popup background colour into the look and feel, as the
    // next check shows.
    paint (false);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff103050));
    box.setLookAndFeel (nullptr);
}

TEST_F (ToolbarLook, ADisabledLabelFadesBothItsTextAndItsUnshiftedShadow)
{
    // Same probe as the text button, but drawn through drawLabel with the label's own text colour
    // id made transparent.
    juce::Label label ({}, "MMM");
    label.setSize (60, 20);
    const auto t = paintTextAndShadow (label, juce::Label::textColourId,
                                       [&] (juce::Graphics& g) { lf.drawLabel (g, label); });
    expectHalfTheInkWhenDisabled (t);

    // The shadow: alpha 0x55, or 42 when disabled, right under the text.
    EXPECT_NEAR ((double) probes::maxAlpha (t.disabledShadow) / probes::maxAlpha (t.shadow), 42.0 / 85.0, 0.02);
    // Unlike the text button's, the label's shadow box equals the text's white ink box with no
    // shift.
    EXPECT_EQ (vqx::lftest::inkBounds (t.shadow), probes::whiteInkBounds (t.text));
}
