#include "host/EditorTestSupport.h"

#include <cmath>
#include <cstdio>

namespace
{
using namespace vqx;
using namespace vqx::test;

// Pixels of design values as the dialog and the toolbar compute them.
int truncatedPx (float designPx, double scale) { return (int) (designPx * (float) scale); }
int roundedPx (int px, double scale) { return (int) std::floor ((float) px * (float) scale + 0.5f); }

struct ColumnPage
{
    const char* name;
    int row;  // place in the page column (the AAX page has none)
};
const ColumnPage columnPages[] = { { "Sliders", 0 }, { "Graphics", 1 }, { "Processing", 2 }, { "LocalData", 3 },
                                   { "Updates", 4 },  { "Help", 5 },     { "About", 6 } };

std::string settingsShot (const std::string& page, double scale)
{
    return std::string (VQX_SCREENSHOT_DIR) + "/settings/" + page + "_" + host::settings::formatScale (scale) + ".png";
}

class SettingsDialogOnScreen : public EditorTest
{
};
} // namespace

// The toolbar's settings button opens the dialog in a window of its own; each page
// of its column is shown in turn and captured for review, with a newer version
// known so that the update marker and the update text show.
TEST_F (SettingsDialogOnScreen, SettingsButtonOpensTheDialogAndEveryPageIsCaptured)
{
    // A first editor records the running version; a stored newer one then stays.
    openEditor (pluginBundles[0], 1.0).reset();
    ASSERT_TRUE (host::settings::read ("current_version", "version").has_value());

    for (const double scale : editorScales)
    {
        SCOPED_TRACE (scale);
        ASSERT_TRUE (host::settings::write ("last_update_check", "version", "99.0.0"));
        ASSERT_TRUE (host::settings::write ("last_update_check", "time", "0"));
        auto plugin = openEditor (pluginBundles[0], scale);
        ASSERT_NE (plugin, nullptr);
        const auto editor = plugin->getEditorScreenBounds();

        // The settings button sits left of the edition button at the toolbar's right end.
        const int settingsX = editor.width - roundedPx (1, scale) - roundedPx (3, scale) - 2 * roundedPx (24, scale)
                              - roundedPx (1, scale);
        const auto before = host::screen::findTopLevelWindows();
        plugin->editorInput().click (settingsX + roundedPx (24, scale) / 2, roundedPx (3, scale) + roundedPx (22, scale) / 2);
        ASSERT_NE (waitForNewWindow (before, "SETTINGS").id, 0u) << "no settings window";

        const auto found = host::screen::findWindows ("SETTINGS");
        ASSERT_EQ (found.size(), 1u);
        // The window's one-pixel frame around the title bar and the dialog.
        const auto window = found.front().bounds;
        const int frame = 1;
        const int titleBar = truncatedPx (30.5f, scale);
        EXPECT_EQ (window.width, truncatedPx (460.5f, scale) + 2 * frame);
        EXPECT_EQ (window.height, truncatedPx (360.5f, scale) + titleBar + 2 * frame);

        auto input = screenInput();
        for (const auto& page : columnPages)
        {
            const int x = window.x + frame + truncatedPx (15.5f, scale) + truncatedPx (100.5f, scale) / 2;
            const int y = window.y + frame + titleBar + truncatedPx (15.5f, scale) + page.row * truncatedPx (23.5f, scale)
                          + truncatedPx (22.5f, scale) / 2;
            input.click (x, y);
            input.move (window.x + window.width - 2, window.y + window.height - 2);  // no hover on the shot
            EXPECT_TRUE (host::waitUntilStill ([&] { return window; }, [&] { return plugin->getEditorFrame(); })) << page.name;
            EXPECT_TRUE (host::screen::savePng (host::screen::capture (window), settingsShot (page.name, scale)))
                << page.name;
        }
        plugin->closeEditor();
        host::Session::pumpMessages (50);
    }
}
