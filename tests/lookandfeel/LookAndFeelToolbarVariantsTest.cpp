/*
 * Tests three toolbar look-and-feel variants: the symbol variant's icon heights and its drawing of
 * an on icon toggle, and the AB and BA variants' pair of state letters. Toggles are painted
 * through the fixture's paintToggle, which takes the image size from the button and passes an
 * optional background colour to probes::render, so white letters can be measured on black.
 */
#include "lookandfeel/LookAndFeelToolbarAB.h"
#include "lookandfeel/LookAndFeelToolbarBA.h"
#include "lookandfeel/LookAndFeelToolbarSymbol.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

namespace
{
class ToolbarVariantsLook : public probes::GuiTest
{
protected:

    static juce::Image paintToggle (juce::LookAndFeel& lf, juce::ToggleButton& button, bool down,
                                    juce::Colour background = juce::Colours::transparentBlack)
    {
        return probes::render (
            button.getWidth(), button.getHeight(),
            [&] (juce::Graphics& g) { lf.drawToggleButton (g, button, false, down); }, background);
    }
};

juce::String iconText (juce::juce_wchar codepoint) { return juce::String::charToString (codepoint); }
} // namespace

TEST_F (ToolbarVariantsLook, IconSizeDependsOnWhichIconTheTextIs)
{
    struct Case
    {
        juce::String text;
        float height; // at scale 1
    };
    // Seven codepoints get 10 px and one gets 13 px; any other text, including a 10 px codepoint
    // followed by a letter, a plain letter and the empty string, gets 12.4 px, all times the
    // scale.
    const Case cases[] = {
        { iconText (0xf060), 10.0f }, { iconText (0xf061), 10.0f }, { iconText (0xf062), 10.0f },
        { iconText (0xf063), 10.0f }, { iconText (0xf0d8), 10.0f }, { iconText (0xf0d7), 10.0f },
        { iconText (0xf004), 10.0f }, { iconText (0xf27e), 13.0f }, { iconText (0xf128), 12.4f },
        { iconText (0xf013), 12.4f }, { iconText (0xf060) + "x", 12.4f }, { "A", 12.4f }, { {}, 12.4f },
    };
    // At 1.5, for example, 12.4 becomes 18.6 and 13 becomes 19.5.
    for (const float scale : { 1.0f, 1.25f, 1.5f })
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (LookAndFeelToolbarSymbol::iconHeight (c.text, scale), c.height * scale)
                << juce::String::toHexString ((int) c.text[0]) << " at " << scale;
}

TEST_F (ToolbarVariantsLook, AnIconButtonThatIsOnButNotHeldIsDrawnUnpressedInItsOnColour)
{
    LookAndFeelToolbarSymbol lf;
    juce::ToggleButton button (iconText (0xf128));
    button.setSize (30, 24);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff3030));

    const auto off = paintToggle (lf, button, false);
    const auto held = paintToggle (lf, button, true);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintToggle (lf, button, false);

    // Being on without being held leaves the face as it is when off; only holding changes it, and
    // the red on colour shows up only in the on render.
    const juce::Point<int> corner (4, 20); // face, clear of the icon
    EXPECT_EQ (on.getPixelAt (corner.x, corner.y), off.getPixelAt (corner.x, corner.y));
    EXPECT_NE (held.getPixelAt (corner.x, corner.y), off.getPixelAt (corner.x, corner.y));
    EXPECT_TRUE (probes::hasReddishInk (on));
    EXPECT_FALSE (probes::hasReddishInk (off));
}

TEST_F (ToolbarVariantsLook, StateLettersStandOffsetFromTheCentreWithFixedEmphasis)
{
    struct Case
    {
        float scale;
        int offset; // px left and right of the centre
    };
    struct Emphasis
    {
        bool enabled;
        int bright, dim;
    };

    // AB is painted off and BA on; in both, the brightened letter is the one the check below
    // expects. Enabled letters peak near 255 and 127 white ink, disabled ones near 64 and 32.
    LookAndFeelToolbarAB ab;
    LookAndFeelToolbarBA ba;
    for (const auto& c : { Case { 1.0f, 5 }, Case { 1.25f, 6 }, Case { 1.5f, 8 } })
        for (const auto& e : { Emphasis { true, 255, 127 }, Emphasis { false, 64, 32 } }) // disabled: halved again
            for (auto* lf : { static_cast<LookAndFeelToolbar*> (&ab), static_cast<LookAndFeelToolbar*> (&ba) })
            {
                lf->setScale (c.scale);
                EXPECT_EQ (LookAndFeelToolbar::stateLetterOffset (c.scale), c.offset);

                // A transparent body on black leaves only the white letters to see.
                juce::ToggleButton button ("ignored text");
                // The button grows with the scale: 40 by 24 at 1, 50 by 30 at 1.25 and 60 by 36 at
                // 1.5.
                button.setSize ((int) (40 * c.scale), (int) (24 * c.scale));
                button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
                button.setEnabled (e.enabled);
                button.setToggleState (lf == &ba, juce::dontSendNotification);
                const auto image = paintToggle (*lf, button, false, juce::Colours::black);

                // With width 40 the halves meet at column 20; with offset 5 the letters' ink
                // centres are expected near 14.5 and 24.5, each within 1.5 px.
                const int centre = button.getWidth() / 2;
                const juce::Rectangle<int> left (0, 0, centre, button.getHeight());
                const juce::Rectangle<int> right (centre, 0, button.getWidth() - centre, button.getHeight());
                const bool aBright = lf == &ab;
                const auto where = juce::String (aBright ? "AB " : "BA ") + juce::String (c.scale) + (e.enabled ? "" : " disabled");

                EXPECT_NEAR (probes::maxWhiteInk (image, left), aBright ? e.bright : e.dim, 3) << where;
                EXPECT_NEAR (probes::maxWhiteInk (image, right), aBright ? e.dim : e.bright, 3) << where;

                // Each letter is centred on its offset; the glyphs themselves may lean by a pixel.
                EXPECT_NEAR (probes::inkCentreX (image, left, 10), (float) (centre - c.offset) - 0.5f, 1.5f) << where;
                EXPECT_NEAR (probes::inkCentreX (image, right, 10), (float) (centre + c.offset) - 0.5f, 1.5f) << where;
            }
}
