/*
 * Checks the editor's layout and parsing rules and the dialog and banner metrics. It feeds fixed
 * inputs to free functions and compares the results with worked numbers at the three scales 1.0,
 * 1.25 and 1.5. Each test loops over a table of cases and streams the input into each failure
 * message, so a broken row names itself.
 */
#include "editor/editor_base/EditorRules.h"
#include "editor/overlays/OverlayMetrics.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace EditorRules;

// parseStoredScale takes the text, a lower bound and an upper bound. A comma counts as the decimal
// point, and leading spaces and trailing letters are tolerated. Out-of-range values clamp ("2"
// gives 1.5, "0.5" gives 1.0), while text with no number, empty text and "nan" give 1.0, the lower
// bound here.
TEST (EditorRules, StoredScaleReadsCommaAndIsClampedToTheEditorRange)
{
    struct Case { const char* text; float expected; };
    for (const auto& c : { Case { "1,25", 1.25f }, Case { "1.25", 1.25f }, Case { "2", 1.5f }, Case { "0.5", 1.0f },
                           Case { "abc", 1.0f }, Case { "", 1.0f }, Case { "nan", 1.0f }, Case { " 1.5x", 1.5f } })
        EXPECT_EQ (parseStoredScale (c.text, 1.0f, 1.5f), c.expected) << c.text;

    // The frame update allows up to 2.0 before the scale choice drops it to 1.0.
    EXPECT_EQ (parseStoredScale ("1.75", 1.0f, 2.0f), 1.75f);
}

// Rates clamp to 5..100 fps, and the interval is 1000 divided by the rate, truncated: "6" gives
// 166 ms and "99" gives 10 ms. "-5" and the 23-digit number both land on 100 because the leading
// integer is read as unsigned. "abc" has no digits and lands on 5.
TEST (EditorRules, FrameRateTakesTheLeadingIntegerAsUnsigned)
{
    struct Case { const char* text; int fps; int intervalMs; };
    for (const auto& c : { Case { "120", 100, 10 }, Case { "3", 5, 200 }, Case { "abc", 5, 200 }, Case { "-5", 100, 10 },
                           Case { "25", 25, 40 }, Case { "6", 6, 166 }, Case { "5", 5, 200 }, Case { "99", 99, 10 },
                           Case { "100", 100, 10 }, Case { " 30fps", 30, 33 }, Case { "99999999999999999999999", 100, 10 } })
    {
        EXPECT_EQ (parseFrameRate (c.text), c.fps) << c.text;
        EXPECT_EQ (frameIntervalMs (parseFrameRate (c.text)), c.intervalMs) << c.text;
    }
}

// A request is kept only when it is exactly 1.0, 1.25 or 1.5; 1.2, 2.0 and NaN all drop to 1.0.
// The toolbar height is 28 scaled (28, 35, 42), and the text has two decimals.
TEST (EditorRules, OnlyExactScalesAreKept)
{
    struct Case { float requested; float scale; int toolbarHeight; const char* text; };
    for (const auto& c : { Case { 1.25f, 1.25f, 35, "1.25" }, Case { 1.5f, 1.5f, 42, "1.50" }, Case { 1.0f, 1.0f, 28, "1.00" },
                           Case { 1.2f, 1.0f, 28, "1.00" }, Case { 1.1f, 1.0f, 28, "1.00" }, Case { 2.0f, 1.0f, 28, "1.00" },
                           Case { std::numeric_limits<float>::quiet_NaN(), 1.0f, 28, "1.00" } })
    {
        const auto choice = chooseScale (c.requested);
        EXPECT_EQ (choice.scale, c.scale) << c.requested;
        EXPECT_EQ (choice.toolbarHeight, c.toolbarHeight) << c.requested;
        EXPECT_EQ (choice.text, juce::String (c.text)) << c.requested;
    }
}

// The two preset buttons stack in one column, each half the row (11 + 11 = 22 at 1.0). The last
// check puts the edition button roundedPx(1) + roundedPx(3) from the right edge: 4 px at 1.0, 1 +
// 4 = 5 at 1.25 and 2 + 5 = 7 at 1.5.
TEST (EditorRules, ToolbarRowAtTheThreeScales)
{
    struct Case { float scale; int width; juce::Rectangle<int> undo, redo, combo, previous, next, ab, copy, help, settings, edition; };
    const Case cases[] = {
        { 1.0f, 400, { 3, 3, 24, 22 }, { 28, 3, 24, 22 }, { 66, 3, 129, 22 }, { 196, 3, 24, 11 }, { 196, 14, 24, 11 },
          { 234, 3, 36, 22 }, { 271, 3, 36, 22 }, { 322, 3, 24, 22 }, { 347, 3, 24, 22 }, { 372, 3, 24, 22 } },
        // S(1) is 1 at 1.25 but 2 at 1.5 (1.5 + 0.5 rounds up).
        { 1.25f, 500, { 4, 4, 30, 28 }, { 35, 4, 30, 28 }, { 83, 4, 159, 28 }, { 243, 4, 30, 14 }, { 243, 18, 30, 14 },
          { 291, 4, 45, 28 }, { 337, 4, 45, 28 }, { 403, 4, 30, 28 }, { 434, 4, 30, 28 }, { 465, 4, 30, 28 } },
        { 1.5f, 600, { 5, 5, 36, 33 }, { 43, 5, 36, 33 }, { 100, 5, 191, 33 }, { 293, 5, 36, 17 }, { 293, 22, 36, 17 },
          { 350, 5, 54, 33 }, { 406, 5, 54, 33 }, { 481, 5, 36, 33 }, { 519, 5, 36, 33 }, { 557, 5, 36, 33 } },
    };
    for (const auto& c : cases)
    {
        // With -1 as the third argument only the default preset-box cap applies.
        const auto r = layoutToolbar (c.width, c.scale, -1);
        EXPECT_EQ (r.undo, c.undo) << c.scale;
        EXPECT_EQ (r.redo, c.redo) << c.scale;
        EXPECT_EQ (r.presetCombo, c.combo) << c.scale;
        EXPECT_EQ (r.previousPreset, c.previous) << c.scale;
        EXPECT_EQ (r.nextPreset, c.next) << c.scale;
        EXPECT_EQ (r.stateAB, c.ab) << c.scale;
        EXPECT_EQ (r.copyAB, c.copy) << c.scale;
        EXPECT_EQ (r.help, c.help) << c.scale;
        EXPECT_EQ (r.settings, c.settings) << c.scale;
        EXPECT_EQ (r.edition, c.edition) << c.scale;
        EXPECT_EQ (c.width - r.edition.getRight(), roundedPx (1, c.scale) + roundedPx (3, c.scale)) << c.scale;
    }
}

TEST (EditorRules, PresetBoxIsCappedAndShrinksWithTheRoom)
{
    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        // The caps are 214, 268 and 321 for the default, and 190, 238 and 285 for the product cap
        // (267.5 and 237.5 round up).
        const int cap = roundedPx (214, s), productCap = roundedPx (190, s);
        int previous = -1;
        for (int width = 100; width <= 1200; width += 7)
        {
            const int w = layoutToolbar (width, s, -1).presetCombo.getWidth();
            EXPECT_LE (w, cap);
            EXPECT_LE (layoutToolbar (width, s, productCap).presetCombo.getWidth(), productCap);
            // Widths step upward by 7 px, so this checks that the box never shrinks as the editor
            // grows.
            EXPECT_GE (w, juce::jmax (0, previous)) << "never grows when the editor narrows";
            EXPECT_GE (w, 0) << "a narrow editor gives the box no width, not a negative one";
            previous = w;
        }
        EXPECT_EQ (layoutToolbar (1200, s, -1).presetCombo.getWidth(), cap);
        EXPECT_EQ (layoutToolbar (1200, s, productCap).presetCombo.getWidth(), productCap);
    }
}

// The three cases lie on straight lines in the sensitivity s: the drag extent is 950 - 4s (946,
// 550, 150) and the velocity is 0.6 + 0.0075s.
TEST (EditorRules, MouseSettingsBySensitivityAndMode)
{
    struct Case { int sensitivity; int extent; double velocity; };
    for (const auto& c : { Case { 1, 946, 0.6075 }, Case { 100, 550, 1.35 }, Case { 200, 150, 2.1 } })
    {
        const auto m = computeMouseSettings (0, c.sensitivity, 0);
        EXPECT_EQ (m.dragExtentPx, c.extent) << c.sensitivity;
        EXPECT_NEAR (m.velocitySensitivity, c.velocity, 1.0e-6) << c.sensitivity;
    }

    // Velocity mode needs slider mode 0 with increment mode 0. Increment mode 1 makes dragging
    // stepped in either slider mode, and an unknown increment mode such as 7 acts like 0.
    struct Mode { int sliderMode, incrementMode; bool velocity, stepped; };
    for (const auto& c : { Mode { 0, 0, true, false }, Mode { 0, 1, false, true }, Mode { 1, 0, false, false },
                           Mode { 1, 1, false, true }, Mode { 0, 7, true, false } })
    {
        const auto m = computeMouseSettings (c.sliderMode, 100, c.incrementMode);
        EXPECT_EQ (m.velocityMode, c.velocity) << c.sliderMode << "/" << c.incrementMode;
        EXPECT_EQ (m.stepped, c.stepped) << c.sliderMode << "/" << c.incrementMode;
    }
}

// When the first time equals the second or is 1 ms after it, 2 ms more are needed. At 2 ms after,
// or at 1 ms before, no wait is needed.
TEST (EditorRules, FramesOfTwoEditorsKeepTwoMillisecondsApart)
{
    EXPECT_EQ (extraFrameWaitMs (1000, 1000), 2);
    EXPECT_EQ (extraFrameWaitMs (1001, 1000), 2);
    EXPECT_EQ (extraFrameWaitMs (1002, 1000), 0);
    EXPECT_EQ (extraFrameWaitMs (999, 1000), 0);
    // The 32-bit counter wraps.
    EXPECT_EQ (extraFrameWaitMs (0, 0xffffffffu), 2);
}

// true gives the short notice for 2 s without waiting for prepare. false adds the playback-restart
// request, lasts 6 s and waits for prepare.
TEST (EditorRules, LatencyBannerByWrapper)
{
    const auto vst3 = latencyBannerFor (true, 256);
    EXPECT_EQ (vst3.text, juce::String ("The plugin latency has been changed to 256 samples."));
    EXPECT_EQ (vst3.timeoutMs, 2000);
    EXPECT_FALSE (vst3.waitsForPrepare);

    const auto other = latencyBannerFor (false, 256);
    EXPECT_EQ (other.text, juce::String ("The plugin latency has been changed to 256 samples. "
                                         "Please restart playback to refresh DAW latency compensation."));
    EXPECT_EQ (other.timeoutMs, 6000);
    EXPECT_TRUE (other.waitsForPrepare);
}

// Halves round up here too: a margin of 14 becomes 17.5 → 18 at 1.25, and a title bar of 30
// becomes 37.5 → 38.
TEST (OverlayMetrics, DialogMetricsAtTheThreeScales)
{
    struct Case { float scale; int margin, contentWidth, titleBar; };
    for (const auto& c : { Case { 1.0f, 14, 392, 30 }, Case { 1.25f, 18, 489, 38 }, Case { 1.5f, 21, 588, 45 } })
    {
        EXPECT_EQ (OverlayMetrics::windowMargin (c.scale), c.margin) << c.scale;
        EXPECT_EQ (OverlayMetrics::windowContentWidth (c.scale), c.contentWidth) << c.scale;
        EXPECT_EQ (OverlayMetrics::dialogTitleBarHeight (c.scale), c.titleBar) << c.scale;
    }
}

TEST (OverlayMetrics, BannerCloseButtonAndBackground)
{
    struct Case { float scale; int height; juce::Rectangle<int> close; };
    for (const auto& c : { Case { 1.0f, 28, { 377, 3, 20, 22 } }, Case { 1.25f, 35, { 471, 4, 25, 27 } },
                           Case { 1.5f, 42, { 565, 5, 30, 33 } } })
    {
        const int width = roundedPx (400, c.scale);
        // At each scale the close button's right edge sits roundedPx(3) inside the banner: 397 =
        // 400 - 3, 496 = 500 - 4 and 595 = 600 - 5.
        EXPECT_EQ (OverlayMetrics::bannerCloseButton (width, c.height, c.scale), c.close) << c.scale;
    }
    // In both cases each colour channel moves about two thirds of the way to white and alpha is
    // kept, so 0x00 becomes 0xaa.
    EXPECT_EQ (OverlayMetrics::bannerBackground (juce::Colour (0xff9acd32u)), juce::Colour (0xffddeebau));
    EXPECT_EQ (OverlayMetrics::bannerBackground (juce::Colour (0x80000000u)), juce::Colour (0x80aaaaaau));
}
} // namespace
