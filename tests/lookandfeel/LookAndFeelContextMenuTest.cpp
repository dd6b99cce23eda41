/*
 * Checks LookAndFeelContextMenu drawing and metrics at scales 1, 1.25 and 1.5, using the probes
 * helpers to read pixels. It covers separator rows, combo font heights and tooltip placement. It
 * also checks where a menu item's tick and text columns start. Finally, button, combo and label
 * bodies must draw nothing while button text does. The fixture's single look-and-feel is reused
 * across loop iterations, and each case calls setScale first because the scale persists from one
 * case to the next.
 */
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

namespace
{
class ContextMenuLook : public probes::GuiTest
{
protected:
    // Shared by every case in a test, so its scale is whatever the last setScale left.
    LookAndFeelContextMenu lf;
};
} // namespace

TEST_F (ContextMenuLook, SeparatorLinesFallInTheMiddleRows)
{
    struct Case
    {
        int height, darkRow;
    };
    // A separator is two one-pixel rows, dark then light. Height 10 puts the dark row at 4, height
    // 15 at 6, and height 2 at 0, with the same answer at every scale.
    for (const float scale : { 1.0f, 1.25f, 1.5f })
        for (const auto& c : { Case { 10, 4 }, Case { 15, 6 }, Case { 2, 0 } })
        {
            lf.setScale (scale);
            const auto image = probes::render (60, c.height, [&] (juce::Graphics& g) {
                // The first flag marks the item as a separator and the second as active. The text,
                // shortcut and icon are left empty.
                lf.drawPopupMenuItem (g, { 0, 0, 60, c.height }, true, true, false, false, false, {}, {}, nullptr,
                                      nullptr);
            });
            // Rows inked in column 30, the middle of the 60 px wide image.
            const auto rows = probes::inkedRows (image, 30);
            ASSERT_EQ (rows.size(), 2) << c.height;
            EXPECT_EQ (rows[0], c.darkRow) << c.height;
            EXPECT_EQ (image.getPixelAt (30, c.darkRow), juce::Colour (0x20000000));
            EXPECT_EQ (image.getPixelAt (30, c.darkRow + 1), juce::Colour (0x10ffffff));
            // 4 px in from either side at every scale
            EXPECT_EQ (probes::inkedColumns (image, c.darkRow), std::make_pair (4, 55)) << scale;
        }
}

TEST_F (ContextMenuLook, ComboFontFollowsTheBoxNotTheScale)
{
    struct Case
    {
        int boxHeight;
        float fontHeight;
    };
    juce::ComboBox box;
    for (const float scale : { 1.0f, 1.25f, 1.5f })
        for (const auto& c : { Case { 30, 15.0f }, Case { 16, 13.6f }, Case { 10, 8.5f } })
        {
            lf.setScale (scale);
            box.setSize (100, c.boxHeight);
            EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), c.fontHeight) << scale;
        }
}

TEST_F (ContextMenuLook, TooltipBoundsStartAtTheOriginWhereverTheMouseIs)
{
    const juce::String tip = "Copies the current settings as text, to paste them into another instance";
    // The layout alone shows that this long tip wraps to several lines within a width of 200.
    const auto layout = lf.makeTooltipLayout (tip, juce::Colours::black);
    EXPECT_LE (layout.getWidth(), 200.0f);
    EXPECT_GT (layout.getNumLines(), 1);

    for (const float scale : { 1.0f, 1.25f, 1.5f })
        for (const auto mouse : { juce::Point<int> (0, 0), juce::Point<int> (1900, 1000), juce::Point<int> (-50, 7) })
        {
            lf.setScale (scale);
            // Mouse positions at the origin, far beyond the area and left of it all give bounds
            // pinned at (0, 0), sized to the layout plus 6 px in each dimension.
            const auto bounds = lf.getTooltipBounds (tip, mouse, { 0, 0, 800, 600 });
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (0, 0));
            EXPECT_EQ (bounds.getWidth(), (int) (layout.getWidth() + 6.0f));
            EXPECT_EQ (bounds.getHeight(), (int) (layout.getHeight() + 6.0f));
        }
}

TEST_F (ContextMenuLook, TickAndTextStartWhereTheIconColumnSays)
{
    // 21 px item at scale 1: tick in a 15 x 11 area 5 px from the left, text 24 px in.
    const auto image = probes::render (
        120, 21,
        [&] (juce::Graphics& g) {
            // The flags read: not a separator, active, not highlighted, ticked, no submenu, with
            // the text "III".
            lf.drawPopupMenuItem (g, { 0, 0, 120, 21 }, false, true, false, true, false, "III", {}, nullptr, nullptr);
        },
        juce::Colours::white);

    const auto inkedIn = [&] (juce::Rectangle<int> area) { return probes::minGrey (image, area) < 128; };
    EXPECT_TRUE (inkedIn ({ 5, 5, 15, 11 }));   // the tick
    EXPECT_FALSE (inkedIn ({ 0, 0, 5, 21 }));   // nothing left of it
    EXPECT_FALSE (inkedIn ({ 20, 0, 4, 21 }));  // a gap before the text
    EXPECT_TRUE (inkedIn ({ 24, 0, 20, 21 }));  // the text
}

TEST_F (ContextMenuLook, ButtonsAndLabelsDrawOnlyTheirText)
{
    juce::TextButton button ("Copy");
    juce::ComboBox box;
    juce::Label label ({}, "Label");
    button.setSize (80, 24);
    label.setSize (80, 24);
    const auto bodies = probes::render (80, 24, [&] (juce::Graphics& g) {
        lf.drawButtonBackground (g, button, juce::Colours::red, true, true);
        lf.drawComboBox (g, 80, 24, true, 0, 0, 80, 24, box);
        lf.drawLabel (g, label);
    });
    // The sum is zero only if both probes read zero, meaning the three bodies leave no dark or
    // white ink anywhere.
    EXPECT_EQ (probes::maxBlackAlpha (bodies) + probes::maxWhiteInk (bodies, bodies.getBounds()), 0);

    const auto text = probes::render (80, 24, [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
    // The text draws white ink together with a dark companion whose black alpha must lie between
    // 0x46 and 0x55.
    EXPECT_GT (probes::maxWhiteInk (text, text.getBounds()), 150);
    EXPECT_LE (probes::maxBlackAlpha (text), 0x55);
    EXPECT_GE (probes::maxBlackAlpha (text), 0x55 - 15);
}
