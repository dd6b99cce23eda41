/*
 * These tests check the editor's layout functions on their own, with no editor running.
 * chooseWindow snaps a requested scale to one of three fixed windows, and layoutEditor turns that
 * window into one rectangle per child. captionBounds and knobHelpArea derive a caption rectangle
 * and a help area from a control's rectangle, and ProductHelpRegions decides which help entries
 * get a knob area. The expected rectangles are written at 1.0, 1.25 and 1.5 and are looked up by
 * position in `scales`, so that table and every three-column table must keep the same order.
 */
#include "product_editor/ProductEditorLayout.h"
#include "product_editor/ProductHelpRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using R = juce::Rectangle<int>;
namespace L = ProductEditorLayout;

// One requested scale and the window chooseWindow must return for it; the row's position is the
// index that layoutAt and the per-scale expectations use.
struct ScaleCase
{
    float scale;
    L::WindowChoice window;
};

// The toolbar height is 28 times the scale (28, 35, 42), and the stored text is the scale with two
// decimals.
const ScaleCase scales[] = {
    { 1.0f, { 1.0f, 28, 669, 395, "1.00" } },
    { 1.25f, { 1.25f, 35, 837, 495, "1.25" } },
    { 1.5f, { 1.5f, 42, 1004, 593, "1.50" } },
};

TEST (ProductEditorLayout, WindowIsChosenByExactScaleAndEverythingElseIsOneHundredPercent)
{
    for (const auto& c : scales)
    {
        const auto w = L::chooseWindow (c.scale);
        EXPECT_EQ (w.scale, c.window.scale);
        EXPECT_EQ (w.toolbarHeight, c.window.toolbarHeight);
        EXPECT_EQ (w.width, c.window.width);
        EXPECT_EQ (w.height, c.window.height);
        EXPECT_EQ (w.storedText, c.window.storedText);
    }
    // Every other request falls back to the 100% window: values between the three scales, values
    // beyond them, one just below 1.25, NaN and infinity.
    for (float odd : { 1.3f, 2.0f, 0.5f, 1.2499999f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity() })
    {
        const auto w = L::chooseWindow (odd);
        EXPECT_EQ (w.scale, 1.0f) << odd;
        EXPECT_EQ (w.toolbarHeight, 28) << odd;
        // The size is compared as one rectangle, so a failure prints the width and the height
        // together.
        EXPECT_EQ (R (0, 0, w.width, w.height), R (0, 0, 669, 395)) << odd;
        EXPECT_EQ (w.storedText, "1.00") << odd;
    }
}

// A pointer to a Layout member lets one table cover every child; the three rectangles follow the
// order of `scales`.
struct ChildCase
{
    const char* name;
    R L::Layout::*member;
    R at100, at125, at150;
};

// These are fixed expectations, not always the 100% rectangle times the scale: ratio's height of
// 80 is 98 at 1.25, not 100.
const ChildCase children[] = {
    { "background", &L::Layout::background, { 0, 28, 669, 395 }, { 0, 35, 837, 495 }, { 0, 42, 1004, 593 } },
    { "logo", &L::Layout::logo, { 564, 36, 84, 115 }, { 705, 45, 105, 144 }, { 846, 54, 126, 173 } },
    { "ratio", &L::Layout::ratio, { 436, 80, 70, 80 }, { 545, 100, 88, 98 }, { 654, 120, 106, 118 } },
    { "threshold", &L::Layout::threshold, { 19, 196, 108, 122 }, { 24, 245, 136, 154 }, { 29, 294, 162, 184 } },
    { "makeup", &L::Layout::makeup, { 418, 196, 108, 122 }, { 523, 245, 136, 154 }, { 627, 294, 162, 184 } },
    { "knee", &L::Layout::knee, { 41, 356, 64, 23 }, { 51, 445, 80, 29 }, { 62, 534, 97, 35 } },
    { "dryMix", &L::Layout::dryMix, { 441, 356, 64, 23 }, { 551, 445, 80, 29 }, { 662, 534, 97, 35 } },
    { "scHP", &L::Layout::scHP, { 39, 80, 70, 80 }, { 49, 100, 88, 98 }, { 59, 120, 106, 118 } },
    { "scHPButton", &L::Layout::scHPButton, { 39, 48, 71, 29 }, { 49, 60, 89, 36 }, { 59, 72, 107, 44 } },
    { "attack", &L::Layout::attack, { 137, 278, 88, 102 }, { 171, 345, 110, 128 }, { 206, 414, 132, 154 } },
    { "release", &L::Layout::release, { 319, 278, 88, 102 }, { 399, 345, 110, 128 }, { 479, 414, 132, 154 } },
    { "alphaSigma", &L::Layout::alphaSigma, { 237, 300, 70, 80 }, { 296, 375, 88, 98 }, { 356, 450, 106, 118 } },
    { "legend", &L::Layout::legend, { 248, 271, 50, 22 }, { 310, 339, 63, 28 }, { 373, 406, 75, 33 } },
    { "output", &L::Layout::output, { 564, 356, 80, 23 }, { 705, 445, 100, 29 }, { 846, 534, 120, 35 } },
    { "bypass", &L::Layout::bypass, { 564, 239, 84, 54 }, { 705, 299, 105, 68 }, { 846, 359, 126, 81 } },
    { "delta", &L::Layout::delta, { 564, 292, 84, 29 }, { 705, 365, 105, 36 }, { 846, 438, 126, 44 } },
    { "quality", &L::Layout::quality, { 514, 3, 65, 23 }, { 643, 4, 81, 29 }, { 771, 5, 98, 35 } },
    { "sideChain", &L::Layout::sideChain, { 448, 3, 65, 23 }, { 560, 4, 81, 29 }, { 672, 5, 98, 35 } },
    { "stereoType", &L::Layout::stereoType, { 382, 3, 65, 23 }, { 477, 4, 81, 29 }, { 573, 5, 98, 35 } },
    { "vuFace", &L::Layout::vuFace, { 129, 48, 288, 198 }, { 161, 60, 360, 248 }, { 194, 72, 432, 297 } },
    { "meter", &L::Layout::meter, { 142, 59, 262, 176 }, { 178, 74, 328, 220 }, { 213, 89, 393, 264 } },
};

// Lays out the editor in exactly the window chooseWindow gives for that scale, so scaleIndex must
// be 0, 1 or 2.
L::Layout layoutAt (int scaleIndex)
{
    const auto w = scales[scaleIndex].window;
    return L::layoutEditor (w.scale, w.toolbarHeight, w.width, w.height);
}

TEST (ProductEditorLayout, EveryChildHasItsRectangleAtTheThreeScales)
{
    for (int s = 0; s < 3; ++s)
    {
        const auto layout = layoutAt (s);
        for (const auto& c : children)
        {
            const R expected[] = { c.at100, c.at125, c.at150 };
            // `.*` reads the child's field from the layout, and the message names the child and
            // the scale.
            EXPECT_EQ (layout.*c.member, expected[s]) << c.name << " at " << scales[s].scale;
        }
    }
}

TEST (ProductEditorLayout, MeterSquaresAndValueBoxesFollowTheScale)
{
    struct Case
    {
        juce::Rectangle<float> dial, needle;
        int boxWidth, boxHeight;
    };
    const Case cases[] = {
        { { -11, 38, 284, 284 }, { 11, 60, 240, 240 }, 64, 24 },
        { { -14, 48, 356, 356 }, { 14, 76, 300, 300 }, 80, 28 },
        { { -17, 57, 427, 427 }, { 16, 90, 361, 361 }, 96, 34 },
    };
    for (int s = 0; s < 3; ++s)
    {
        const auto layout = layoutAt (s);
        EXPECT_EQ (layout.dialSquare, cases[s].dial) << scales[s].scale;
        EXPECT_EQ (layout.needleSquare, cases[s].needle) << scales[s].scale;
        EXPECT_EQ (layout.textBoxWidth, cases[s].boxWidth) << scales[s].scale;
        EXPECT_EQ (layout.textBoxHeight, cases[s].boxHeight) << scales[s].scale;
    }
    EXPECT_EQ (L::presetComboMaxWidth (1.0f), 190);
    EXPECT_EQ (L::presetComboMaxWidth (1.25f), 238);
    EXPECT_EQ (L::presetComboMaxWidth (1.5f), 285);
}

TEST (ProductEditorLayout, CaptionsSitAboveTheirControlsAndTheChannelsCaptionAboveTheWindow)
{
    // At 1.0 a caption reaches 10 past each side of its control, is 20 high and ends 5 above the
    // control's top: 196 - 5 = 191 = 171 + 20.
    EXPECT_EQ (L::captionBounds ({ 19, 196, 108, 122 }, 1.0f), R (9, 171, 128, 20));
    EXPECT_EQ (L::captionBounds ({ 24, 245, 136, 154 }, 1.25f), R (11, 214, 162, 25));

    for (int s = 0; s < 3; ++s)
    {
        // The channels combo sits at y 3, 4 or 5, so its caption starts at y -22, -27 or -33 and
        // ends at or above the window's top edge.
        const auto caption = L::captionBounds (layoutAt (s).stereoType, scales[s].scale);
        const int expectedY[] = { -22, -27, -33 };
        const int expectedH[] = { 20, 25, 30 };
        EXPECT_EQ (caption.getY(), expectedY[s]);
        EXPECT_EQ (caption.getHeight(), expectedH[s]);
        EXPECT_LE (caption.getBottom(), 0) << "never seen";
    }

    // A control narrower than its margins still gets no negative size.
    EXPECT_EQ (L::captionBounds ({ 50, 50, -40, 10 }, 1.0f).getWidth(), 0);
}

// The help area keeps the knob's x and width, starts 28 times the scale above the knob (28, 35,
// 42) and ends 4 times the scale short of its bottom (4, 5, 6).
TEST (ProductEditorLayout, KnobHelpAreasReachOverTheCaption)
{
    struct Case
    {
        float scale;
        int above, shortOfBottom;
    };
    for (const auto& c : { Case { 1.0f, 28, 4 }, Case { 1.25f, 35, 5 }, Case { 1.5f, 42, 6 } })
    {
        const R knob { 100, 200, 80, 90 };
        const auto area = L::knobHelpArea (knob, c.scale);
        EXPECT_EQ (area.getX(), knob.getX());
        EXPECT_EQ (area.getWidth(), knob.getWidth());
        EXPECT_EQ (knob.getY() - area.getY(), c.above) << c.scale;
        EXPECT_EQ (knob.getBottom() - area.getBottom(), c.shortOfBottom) << c.scale;
    }

    int knobs = 0;
    // For each help entry, areaFor must return the bounds unchanged unless the entry is a knob.
    for (const auto& e : ProductHelpRegions::entries)
    {
        const R bounds { 10, 100, 50, 50 };
        const auto area = ProductHelpRegions::areaFor (e, bounds, 1.0f);
        knobs += e.knob ? 1 : 0;
        EXPECT_EQ (area == bounds, ! e.knob) << e.key;
    }
    // Exactly nine entries are knobs.
    EXPECT_EQ (knobs, 9);
}
} // namespace
