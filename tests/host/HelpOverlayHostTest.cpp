// Context help on the virtual display: the toolbar's help button switches it
// on, and resting the pointer over the undo buttons shows the bubble in a
// window of its own, as a user sees it.
#include "EditorTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

// The toolbar's pixel sizes at a scale.
int roundedPx (int px, double scale) { return (int) std::floor ((float) px * (float) scale + 0.5f); }

std::string helpShot (double scale)
{
    return std::string (VQX_SCREENSHOT_DIR) + "/HelpOverlay/" + screenshotName ("VST3", scale) + ".png";
}

// The share of near-white pixels in the capture.
double whiteShare (const screen::Pixels& pixels)
{
    const auto white = std::count_if (pixels.argb.begin(), pixels.argb.end(), [] (std::uint32_t c) {
        return ((c >> 16) & 0xff) >= 0xf0 && ((c >> 8) & 0xff) >= 0xf0 && (c & 0xff) >= 0xf0;
    });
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
        const auto S = [scale] (int px) { return roundedPx (px, scale); };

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
