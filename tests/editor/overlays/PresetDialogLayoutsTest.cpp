/*
 * Checks the pure layout functions of PresetDialogLayouts against tables of expected rectangles at
 * scales 1.0, 1.25 and 1.5. Each case first asks a design size for its pixel size at the scale,
 * then passes that size and scale to the dialog's layout function, so both steps are checked
 * together. No component is built.
 */
#include "editor/overlays/PresetDialogLayouts.h"

#include <gtest/gtest.h>

namespace L = PresetDialogLayouts;
using R = juce::Rectangle<int>;

namespace
{
const float scales[] = { 1.0f, 1.25f, 1.5f };
}

TEST (PresetDialogLayouts, NameDialogAtTheThreeScales)
{
    struct Case
    {
        float scale;
        juce::Point<int> size;
        R field, confirm, cancel, label;
    };
    const Case cases[] = {
        { 1.0f, { 360, 140 }, { 114, 66, 230, 20 }, { 226, 102, 120, 26 }, { 144, 102, 80, 26 }, { 14, 67, 110, 21 } },
        { 1.25f, { 450, 175 }, { 142, 83, 288, 25 }, { 282, 128, 150, 33 }, { 179, 128, 100, 33 }, { 18, 84, 138, 26 } },
        { 1.5f, { 540, 210 }, { 171, 99, 345, 30 }, { 339, 152, 180, 39 }, { 216, 152, 120, 39 }, { 21, 101, 165, 32 } },
    };
    for (const auto& c : cases)
    {
        // The name dialog scales as a whole: 360 by 140 at 1.0 becomes 450 by 175 at 1.25 and 540
        // by 210 at 1.5.
        const auto size = L::nameDialogSize.at (c.scale);
        EXPECT_EQ (size, c.size) << c.scale;
        const auto l = L::nameDialog (size.x, size.y, c.scale);
        EXPECT_EQ (l.field, c.field) << c.scale;
        EXPECT_EQ (l.confirm, c.confirm) << c.scale;
        EXPECT_EQ (l.cancel, c.cancel) << c.scale;
        EXPECT_EQ (l.label, c.label) << c.scale;
    }
    const auto l = L::nameDialog (360, 140, 1.0f);
    EXPECT_EQ (l.messageBaseline, 30);
    EXPECT_EQ (l.messageWidth, 330);
}

TEST (PresetDialogLayouts, QuestionsAtTheThreeScales)
{
    struct Case
    {
        const char* dialog;
        float scale;
        juce::Point<int> size;
        R confirm, cancel;
    };
    // Sizes that land on a half pixel go up in the table: 330 times 1.25 is 412.5, expected as
    // 413, and 110 times 1.25 is 137.5, expected as 138.
    const Case cases[] = {
        { "overwrite default", 1.0f, { 330, 140 }, { 196, 102, 120, 26 }, { 114, 102, 80, 26 } },
        { "overwrite default", 1.25f, { 413, 175 }, { 245, 128, 150, 33 }, { 142, 128, 100, 33 } },
        { "overwrite default", 1.5f, { 495, 210 }, { 294, 152, 180, 39 }, { 171, 152, 120, 39 } },
        { "delete", 1.0f, { 320, 110 }, { 201, 73, 110, 26 }, { 119, 73, 80, 26 } },
        { "delete", 1.25f, { 400, 138 }, { 251, 91, 138, 33 }, { 148, 91, 100, 33 } },
        { "delete", 1.5f, { 480, 165 }, { 301, 109, 165, 39 }, { 178, 109, 120, 39 } },
        { "revert", 1.0f, { 360, 140 }, { 241, 103, 110, 26 }, { 159, 103, 80, 26 } },
        { "revert", 1.5f, { 540, 210 }, { 361, 154, 165, 39 }, { 238, 154, 120, 39 } },
        { "cannot create", 1.0f, { 320, 110 }, { 226, 74, 80, 22 }, {} },
        { "cannot create", 1.5f, { 480, 165 }, { 339, 111, 120, 33 }, {} },
    };
    for (const auto& c : cases)
    {
        const juce::String d (c.dialog);
        // The name picks the design size here and the layout function below; any other name falls
        // through to cannot create.
        const auto& design = d == "overwrite default" ? L::overwriteDefaultSize
                           : d == "delete"            ? L::deleteUserPresetSize
                           : d == "revert"            ? L::revertDefaultSize
                                                      : L::cannotCreateSize;
        const auto size = design.at (c.scale);
        EXPECT_EQ (size, c.size) << c.dialog << " " << c.scale;

        const auto q = d == "overwrite default" ? L::overwriteDefault (size.x, size.y, c.scale)
                     : d == "delete"            ? L::deleteUserPreset (size.x, size.y, c.scale)
                     : d == "revert"            ? L::revertDefault (size.x, size.y, c.scale)
                                                : L::cannotCreate (size.x, size.y, c.scale);
        EXPECT_EQ (q.confirm, c.confirm) << c.dialog << " " << c.scale;
        // Cannot create has only one button, so its expected cancel is an empty rectangle.
        EXPECT_EQ (q.cancel, c.cancel) << c.dialog << " " << c.scale;
    }
}

TEST (PresetDialogLayouts, DeleteMessageBaselineIsThirtyPixelsAtEveryScaleAndTheOthersGrow)
{
    for (const float s : scales)
    {
        // The delete baseline stays at 30 at every scale, while revert's is cut to an integer:
        // 30.5 times 1.25 is 38.125, giving 38, and 30.5 times 1.5 is 45.75, giving 45.
        EXPECT_EQ (L::deleteUserPreset (320, 110, s).messageBaseline, 30) << s;
        EXPECT_EQ (L::revertDefault (360, 140, s).messageBaseline, (int) (30.5f * s)) << s;
        // The delete and overwrite-default texts wrap at the panel's content width,
        // wider than those dialogs themselves.
        EXPECT_EQ (L::deleteUserPreset (320, 110, s).messageWidth, L::contentWidth (s)) << s;
    }
    // contentWidth grows with the scale but not in proportion to 392: at 1.25 it is 489, one short
    // of 392 times 1.25.
    EXPECT_EQ (L::contentWidth (1.0f), 392);
    EXPECT_EQ (L::contentWidth (1.25f), 489);
    EXPECT_EQ (L::contentWidth (1.5f), 588);
}

TEST (PresetDialogLayouts, ShareDialogAtTheThreeScales)
{
    struct Case
    {
        float scale;
        juce::Point<int> size;
        R presetName, copy, email, code;
    };
    const Case cases[] = {
        { 1.0f, { 440, 370 }, { 15, 75, 410, 20 }, { 15, 329, 197, 26 }, { 227, 329, 197, 26 }, { 12, 104, 416, 215 } },
        { 1.25f, { 550, 463 }, { 19, 94, 512, 25 }, { 19, 412, 247, 33 }, { 285, 412, 247, 33 }, { 15, 130, 520, 269 } },
        { 1.5f, { 660, 555 }, { 23, 113, 615, 30 }, { 23, 493, 296, 39 }, { 342, 493, 296, 39 }, { 18, 156, 624, 323 } },
    };
    for (const auto& c : cases)
    {
        const auto size = L::shareSize.at (c.scale);
        EXPECT_EQ (size, c.size) << c.scale;
        const auto l = L::share (size.x, size.y, c.scale);
        EXPECT_EQ (l.presetName, c.presetName) << c.scale;
        EXPECT_EQ (l.copy, c.copy) << c.scale;
        EXPECT_EQ (l.email, c.email) << c.scale;
        EXPECT_EQ (l.code, c.code) << c.scale;
        // The copy button's top sits a scaled 41.5 px above the bottom, cut to an integer. At
        // 1.25, 463 minus 51 (from 51.875) gives 412; at 1.5, 555 minus 62 (from 62.25) gives 493.
        EXPECT_EQ (l.copy.getY(), size.y - (int) (41.5f * c.scale)) << c.scale;
    }
}
