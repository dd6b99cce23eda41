// Context help on the virtual display: the toolbar's help button switches it
// on, and resting the pointer over the undo buttons shows the bubble in a
// window of its own, as a user sees it.
#include "EditorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

// The toolbar's pixel sizes at a scale.
int roundedPx (float px, double scale) { return (int) std::floor (px * (float) scale + 0.5f); }

// The editor's toolbar row: 28 px at scale 1.
int toolbarHeight (double scale) { return scale == 1.5 ? 42 : (scale == 1.25 ? 35 : 28); }

// The user's help file, beside the product's settings file in this test's HOME.
std::filesystem::path userHelpFile()
{
    return std::filesystem::path (host::settings::filePath()).parent_path() / "VQX Gravik_help.json";
}

bool writeUserHelpFile (const std::string& json)
{
    std::error_code ec;
    std::filesystem::create_directories (userHelpFile().parent_path(), ec);
    std::ofstream out (userHelpFile(), std::ios::binary | std::ios::trunc);
    out << json;
    return out.good();
}

bool isKnown (const std::vector<screen::WindowInfo>& before, const screen::WindowInfo& w)
{
    return std::any_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == w.id; });
}

bool isNearWhite (std::uint32_t c)
{
    return ((c >> 16) & 0xff) >= 0xf0 && ((c >> 8) & 0xff) >= 0xf0 && (c & 0xff) >= 0xf0;
}

std::string describe (const screen::Rect& r)
{
    return std::to_string (r.x) + " " + std::to_string (r.y) + " " + std::to_string (r.width) + " x "
         + std::to_string (r.height);
}

std::string helpShot (double scale)
{
    return std::string (VQX_SCREENSHOT_DIR) + "/HelpOverlay/" + screenshotName ("VST3", scale) + ".png";
}

// The share of near-white pixels in the capture.
double whiteShare (const screen::Pixels& pixels)
{
    const auto white = std::count_if (pixels.argb.begin(), pixels.argb.end(), isNearWhite);
    return pixels.argb.empty() ? 0.0 : (double) white / (double) pixels.argb.size();
}

class HelpOverlayOnScreen : public EditorTest
{
};
} // namespace

TEST_F (HelpOverlayOnScreen, HelpButtonThenRestingOverUndoShowsTheBubbleAsItsOwnWindow)
{
    for (const double scale : editorScales)
    {
        SCOPED_TRACE (scale);
        auto plugin = openEditor (pluginBundles[0], scale);
        ASSERT_NE (plugin, nullptr);
        const auto editor = plugin->getEditorScreenBounds();
        // Found by what shows the editor's centre, which the bubble may cover later.
        const auto pluginWindow = plugin->getEditorPluginWindow();
        ASSERT_NE (pluginWindow, 0u);
        const auto S = [scale] (int px) { return roundedPx ((float) px, scale); };

        // The help button sits left of the settings and edition buttons at the
        // toolbar's right end; undo is the first button at the left.
        const int buttonY = S (3) + S (22) / 2;
        const int helpX = editor.width - S (1) - S (3) - 3 * S (24) - 2 * S (1) + S (24) / 2;
        const screen::Rect undo { editor.x + S (3), editor.y + S (3), S (24), S (22) };

        const auto before = screen::findTopLevelWindows();
        auto input = plugin->editorInput();
        input.click (helpX, buttonY);
        // The bubbles show only while the editor's window has the keyboard focus.
        ASSERT_TRUE (plugin->focusEditor());
        input.move (undo.x + undo.width / 2 - editor.x, undo.y + undo.height / 2 - editor.y);

        // The bubble below the undo buttons: a window that was not there before,
        // reaching over the button's centre and starting at most its margin
        // below the button.
        screen::WindowInfo bubble;
        const bool shown = host::Session::pumpUntil (
            [&] {
                for (const auto& w : screen::findTopLevelWindows())
                {
                    const bool known = std::any_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == w.id; });
                    const int centreX = undo.x + undo.width / 2;
                    if (! known && w.bounds.x <= centreX && centreX < w.bounds.x + w.bounds.width
                        && w.bounds.y >= undo.y && w.bounds.y <= undo.y + undo.height + S (15))
                    {
                        bubble = w;
                        return true;
                    }
                }
                return false;
            });
        ASSERT_TRUE (shown) << "no bubble window below the undo button";

        // Drawn by the plug-in beside its editor, not inside the host's window.
        EXPECT_TRUE (screen::isSameClient (bubble.id, pluginWindow));
        EXPECT_FALSE (screen::isAncestorOf (plugin->getEditorHostWindow(), bubble.id));
        EXPECT_TRUE (host::waitUntilStill ([&] { return bubble.bounds; }, [&] { return plugin->getEditorFrame(); }));

        // The body within the window's margin is white but for the text.
        const int margin = (int) (14.5 * scale);
        const auto body = screen::capture ({ bubble.bounds.x + margin, bubble.bounds.y + margin,
                                             bubble.bounds.width - 2 * margin, bubble.bounds.height - 2 * margin });
        EXPECT_GT (whiteShare (body), 0.75);

        const auto x0 = std::min (editor.x, bubble.bounds.x), y0 = std::min (editor.y, bubble.bounds.y);
        const auto x1 = std::max (editor.x + editor.width, bubble.bounds.x + bubble.bounds.width);
        const auto y1 = std::max (editor.y + editor.height, bubble.bounds.y + bubble.bounds.height);
        EXPECT_TRUE (screen::savePng (screen::capture (screen::Rect { x0, y0, x1 - x0, y1 - y0 }.expanded (20)),
                                      helpShot (scale)));

        plugin->closeEditor();
        host::Session::pumpMessages (50);
    }
}

TEST_F (HelpOverlayOnScreen, AtTheScreensLeftEdgeTheThresholdBubbleOpensRightOfItsKnobAndPointsAtIt)
{
    // The threshold knob sits at the editor's left edge and wants its bubble on the
    // left, where the screen ends: the bubble goes to the knob's right instead.
    for (const auto& bundle : pluginBundles)
        for (const double scale : { 1.0, 1.5 })
        {
            SCOPED_TRACE (std::string (bundle.label) + " " + std::to_string (scale));
            auto plugin = openEditor (bundle, scale, 0, host::defaultEditorY);
            ASSERT_NE (plugin, nullptr);
            const auto editor = plugin->getEditorScreenBounds();
            ASSERT_LT (editor.x, 10) << "the editor is not at the screen's left edge";
            const auto S = [scale] (float px) { return roundedPx (px, scale); };
            const auto D = [&] (float halfPx) { return 2 * S (halfPx); };

            // The knob, and its help area reaching up over its caption (editor coordinates).
            const int t = toolbarHeight (scale);
            const screen::Rect knob { S (19), t + S (168), D (54), D (54) + D (7) };
            const screen::Rect area { knob.x, knob.y - S (12) + S (-16), knob.width, knob.height + 2 * S (12) };
            const int areaRight = editor.x + area.x + area.width;
            const int areaCentreY = editor.y + area.y + area.height / 2;

            const int buttonY = S (3) + S (22) / 2;
            const int helpX = editor.width - S (1) - S (3) - 3 * S (24) - 2 * S (1) + S (24) / 2;
            const auto before = screen::findTopLevelWindows();
            auto input = plugin->editorInput();
            input.click (helpX, buttonY);
            ASSERT_TRUE (plugin->focusEditor());
            input.move (knob.x + knob.width / 2, knob.y + knob.height / 2);

            // A bubble level with the knob, right of its centre, until it lies
            // with its window's left edge (the arrow's tip) on the area's right edge.
            screen::WindowInfo bubble;
            const bool placed = host::Session::pumpUntil (
                [&] {
                    for (const auto& w : screen::findTopLevelWindows())
                        if (! isKnown (before, w) && w.bounds.y <= areaCentreY && areaCentreY < w.bounds.y + w.bounds.height
                            && w.bounds.x > editor.x + knob.x + knob.width / 2)
                        {
                            bubble = w;
                            return std::abs (w.bounds.x - areaRight) <= 1;
                        }
                    return false;
                },
                host::hangLimitMs);
            ASSERT_TRUE (placed) << "bubble at " << describe (bubble.bounds) << ", wanted its left edge at " << areaRight;

            // Once painted: a white body, and the arrow, white, from the body to the
            // area's edge on the area's centre line.
            const int margin = (int) (14.5 * scale);
            const auto arrowShown = [&] {
                const auto arrow = screen::capture ({ bubble.bounds.x + 8, areaCentreY - 1, 4, 3 });
                return std::all_of (arrow.argb.begin(), arrow.argb.end(), isNearWhite);
            };
            const auto bodyShown = [&] {
                return whiteShare (screen::capture ({ bubble.bounds.x + margin, bubble.bounds.y + margin,
                                                      bubble.bounds.width - 2 * margin,
                                                      bubble.bounds.height - 2 * margin }))
                     > 0.75;
            };
            EXPECT_TRUE (host::Session::pumpUntil ([&] { return bodyShown() && arrowShown(); }))
                << "body painted: " << bodyShown() << ", arrow at the knob: " << arrowShown();

            const auto right = std::max (editor.x + editor.width, bubble.bounds.x + bubble.bounds.width) + 20;
            const auto top = std::max (0, std::min (editor.y, bubble.bounds.y) - 20);
            const auto bottom = std::max (editor.y + editor.height, bubble.bounds.y + bubble.bounds.height) + 20;
            EXPECT_TRUE (screenshotScreen (screenshotName (bundle.label, scale), { 0, top, right, bottom - top }));

            plugin->closeEditor();
            host::Session::pumpMessages (50);
        }
}

TEST_F (HelpOverlayOnScreen, ASilencedHelpTextShowsNoBubbleWhileTheOthersStillDo)
{
    ASSERT_TRUE (writeUserHelpFile (
        R"({ "help": { "undoRedo": { "title": "*BLIND*", "description": "Nobody reads this." } } })"));

    const double scale = 1.0;
    auto plugin = openEditor (pluginBundles[0], scale);
    ASSERT_NE (plugin, nullptr);
    const auto editor = plugin->getEditorScreenBounds();
    const auto S = [scale] (float px) { return roundedPx (px, scale); };
    const int buttonY = S (3) + S (22) / 2;
    const int helpX = editor.width - S (1) - S (3) - 3 * S (24) - 2 * S (1) + S (24) / 2;
    const int undoX = S (3) + S (24) / 2;
    const int presetX = S (3) + 2 * S (24) + S (1) + S (14) + S (40); // inside the preset box

    const auto before = screen::findTopLevelWindows();
    const auto shownBubble = [&] {
        for (const auto& w : screen::findTopLevelWindows())
            if (! isKnown (before, w))
                return w;
        return screen::WindowInfo {};
    };

    // Resting on the help button shows its bubble: the overlay runs.
    auto input = plugin->editorInput();
    input.click (helpX, buttonY);
    ASSERT_TRUE (plugin->focusEditor());
    ASSERT_TRUE (host::Session::pumpUntil ([&] { return shownBubble().id != 0; })) << "no bubble for help";

    // Straight onto the silenced undo buttons: the bubble window goes and stays away.
    input.move (undoX, buttonY);
    ASSERT_TRUE (host::Session::pumpUntil ([&] { return shownBubble().id == 0; }))
        << "a bubble window over the silenced region at " << describe (shownBubble().bounds);

    // Straight on into the preset box: its bubble shows, below the box.
    input.move (presetX, buttonY);
    screen::WindowInfo presets;
    ASSERT_TRUE (host::Session::pumpUntil ([&] { return (presets = shownBubble()).id != 0; }))
        << "no bubble for the presets";
    EXPECT_GE (presets.bounds.y, editor.y + S (3) + S (22));
    EXPECT_TRUE (host::waitUntilStill ([&] { return presets.bounds; }, [&] { return plugin->getEditorFrame(); }));
    EXPECT_TRUE (screenshotAround (*plugin, "VST3_1.00"));

    plugin->closeEditor();
    host::Session::pumpMessages (50);
    std::filesystem::remove (userHelpFile());
}
