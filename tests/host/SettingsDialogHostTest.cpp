#include "host/EditorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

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

// A point a few pixels in from one of the area's corners that none of the
// covering areas hides; none when they hide all four.
std::optional<std::pair<int, int>> uncoveredCorner (const host::screen::Rect& area,
                                                    std::initializer_list<host::screen::Rect> covers)
{
    constexpr int inset = 4;
    const std::pair<int, int> corners[] = { { area.x + inset, area.y + inset },
                                            { area.x + area.width - inset, area.y + inset },
                                            { area.x + inset, area.y + area.height - inset },
                                            { area.x + area.width - inset, area.y + area.height - inset } };
    for (const auto& [x, y] : corners)
        if (std::none_of (covers.begin(), covers.end(), [x = x, y = y] (const auto& c) { return c.contains (x, y); }))
            return std::pair { x, y };
    return std::nullopt;
}

// The shown top-level windows from the bottom up: what a failed stacking check saw.
std::string describeStacking()
{
    std::string text;
    for (const auto& w : host::screen::findTopLevelWindows())
        text += "\n  " + std::to_string (w.id) + " \"" + w.name + "\" at " + std::to_string (w.bounds.x) + ","
                + std::to_string (w.bounds.y) + " " + std::to_string (w.bounds.width) + "x" + std::to_string (w.bounds.height);
    return text;
}

std::string settingsShot (const std::string& page, double scale)
{
    return std::string (VQX_SCREENSHOT_DIR) + "/settings/" + page + "_" + host::settings::formatScale (scale) + ".png";
}

class SettingsDialogOnScreen : public EditorTest
{
protected:
    // One pixel of frame around the title bar and the dialog.
    static constexpr int frame = 1;
    static int titleBar (double scale) { return truncatedPx (30.5f, scale); }

    // Clicks the toolbar's settings button: the dialog's window, or id 0.
    static host::screen::WindowInfo openSettings (host::HostedPlugin& plugin, double scale)
    {
        const auto editor = plugin.getEditorScreenBounds();
        // The settings button sits left of the edition button at the toolbar's right end.
        const int settingsX = editor.width - roundedPx (1, scale) - roundedPx (3, scale) - 2 * roundedPx (24, scale)
                              - roundedPx (1, scale);
        const auto before = host::screen::findTopLevelWindows();
        plugin.editorInput().click (settingsX + roundedPx (24, scale) / 2, roundedPx (3, scale) + roundedPx (22, scale) / 2);
        return waitForNewWindow (before, framesOf (plugin), "SETTINGS");
    }

    // The centre of a page's button in the column, on the screen.
    static std::pair<int, int> pageButton (const host::screen::Rect& window, int row, double scale)
    {
        return { window.x + frame + truncatedPx (15.5f, scale) + truncatedPx (100.5f, scale) / 2,
                 window.y + frame + titleBar (scale) + truncatedPx (15.5f, scale) + row * truncatedPx (23.5f, scale)
                     + truncatedPx (22.5f, scale) / 2 };
    }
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
        ASSERT_NE (openSettings (*plugin, scale).id, 0u) << "no settings window";

        const auto found = host::screen::findWindows ("SETTINGS");
        ASSERT_EQ (found.size(), 1u);
        const auto window = found.front().bounds;
        EXPECT_EQ (window.width, truncatedPx (460.5f, scale) + 2 * frame);
        EXPECT_EQ (window.height, truncatedPx (360.5f, scale) + titleBar (scale) + 2 * frame);

        auto input = screenInput();
        for (const auto& page : columnPages)
        {
            const auto [x, y] = pageButton (window, page.row, scale);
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

// Export and Import open the library's own file browser (neither zenity nor
// kdialog is installed here) on the desktop, which it lists at once. A file
// there whose name is not UTF-8 crashed the host as it was listed. The browser
// shows at every scale, the file left out, stays in front of the windows it
// blocks when they are clicked, and Cancel closes it with the host and its
// editor still running.
TEST_F (SettingsDialogOnScreen, ExportAndImportBrowseADesktopHoldingANameThatIsNotText)
{
    const auto desktop = home() + "/Desktop";
    std::filesystem::create_directories (desktop);
    std::ofstream (desktop + "/\x80" + std::string (200, 'A') + ".zip", std::ios::binary) << "x";
    std::ofstream (desktop + "/D\xE9j\xE0 vu - sauvegarde.zip", std::ios::binary) << "x";
    std::ofstream (desktop + "/Local data.zip", std::ios::binary) << "x";

    for (const double scale : editorScales)
    {
        SCOPED_TRACE (scale);
        auto plugin = openEditor (pluginBundles[0], scale);
        ASSERT_NE (plugin, nullptr);
        const auto settings = openSettings (*plugin, scale);
        ASSERT_NE (settings.id, 0u) << "no settings window";
        const auto window = settings.bounds;
        auto input = screenInput();
        const auto [pageX, pageY] = pageButton (window, 3, scale);
        input.click (pageX, pageY);

        // The page's buttons as the dialog lays them out: a row pitch, a
        // stacked-button pitch and the gaps between the page's blocks.
        const auto t = [scale] (float designPx) { return truncatedPx (designPx, scale); };
        const int exportTop = t (34.5f) + t (98.5f) + t (24.5f) + t (35.5f);
        const int importTop = exportTop + t (34.5f) + t (24.5f) + t (35.5f);
        const int pageLeft = window.x + frame + t (120.5f), pageTop = window.y + frame + titleBar (scale) + t (15.5f);
        const int pageWidth = t (460.5f) - t (135.5f);
        const std::pair<const char*, int> buttons[] = { { "Export", exportTop }, { "Import", importTop } };
        for (const auto& [name, top] : buttons)
        {
            SCOPED_TRACE (name);
            const auto before = host::screen::findTopLevelWindows();
            input.click (pageLeft + pageWidth / 4, pageTop + top + t (22.5f) / 2);
            const auto chooser = waitForNewWindow (before, framesOf (*plugin));
            ASSERT_NE (chooser.id, 0u) << "no file browser";
            input.move (window.x + window.width - 2, window.y + window.height - 2);
            // Mapped and drawn: the file list's white field fills much of the window.
            EXPECT_TRUE (host::Session::pumpUntil ([&] {
                const auto shown = host::screen::capture (host::screen::getWindowBounds (chooser.id));
                const auto white = std::count (shown.argb.begin(), shown.argb.end(), 0xffffffffu);
                return white > (long) shown.argb.size() / 3;
            })) << "the browser is drawn";

            // A click on a window the browser blocks brings the modal windows
            // forward, the browser in front: the settings dialog and the editor,
            // where they show beside it.
            const auto shown = host::screen::getWindowBounds (chooser.id);
            const std::pair<const char*, std::optional<std::pair<int, int>>> blocked[] = {
                { "settings", uncoveredCorner (window, { shown }) },
                { "editor", uncoveredCorner (plugin->getEditorScreenBounds(), { shown, window }) }
            };
            for (const auto& [what, point] : blocked)
            {
                if (! point)
                    continue;
                SCOPED_TRACE (what);
                input.click (point->first, point->second);
                // The click may restack the windows more than once before they rest.
                EXPECT_TRUE (host::waitForLastingState (
                    [&] {
                        return host::screen::isAncestorOf (
                            chooser.id, host::screen::windowAt (shown.x + shown.width / 2, shown.y + shown.height / 2));
                    },
                    framesOf (*plugin)))
                    << "the browser stays in front; the browser is " << chooser.id << ", the window at its centre "
                    << host::screen::windowAt (shown.x + shown.width / 2, shown.y + shown.height / 2)
                    << ", from the bottom up:" << describeStacking();
            }
            input.move (window.x + window.width - 2, window.y + window.height - 2);
            EXPECT_TRUE (host::waitUntilStill ([&] { return host::screen::getWindowBounds (chooser.id); },
                                               [&] { return plugin->getEditorFrame(); }));
            EXPECT_TRUE (screenshotScreen (screenshotName (name, scale), host::screen::getWindowBounds (chooser.id)));

            // Escape is the Cancel button's key; the file name box takes it when it has the focus.
            const auto browser = host::screen::getWindowBounds (chooser.id);
            input.click (browser.x + browser.width / 2, browser.y + browser.height / 2);
            ASSERT_TRUE (input.key ("Escape"));
            EXPECT_TRUE (host::Session::pumpUntil ([&] { return ! host::screen::windowExists (chooser.id)
                                                                || host::screen::getWindowBounds (chooser.id).isEmpty(); }))
                << "Cancel closes the browser";
        }
        const auto frameBefore = plugin->getEditorFrame();
        EXPECT_TRUE (host::Session::pumpUntil ([&] { return plugin->getEditorFrame().number > frameBefore.number; }))
            << "the editor runs on";
        plugin->closeEditor();
        host::Session::pumpMessages (50);
    }
}

namespace
{
class DialogPlace : public SettingsDialogOnScreen
{
protected:
    // Where the window centres itself over the editor: kept 12 pixels inside
    // the monitor.
    static host::screen::Rect centredOver (const host::screen::Rect& editor, int width, int height)
    {
        const auto monitor = host::screen::getScreenBounds();
        const int x = editor.x + editor.width / 2 - width / 2, y = editor.y + editor.height / 2 - height / 2;
        return { std::clamp (x, monitor.x + 12, monitor.x + monitor.width - 12 - width),
                 std::clamp (y, monitor.y + 12, monitor.y + monitor.height - 12 - height), width, height };
    }

    // The last item of the editor's context menu, "Share State...": its dialog's window, or id 0.
    static host::screen::WindowInfo openShare (host::HostedPlugin& plugin)
    {
        auto input = plugin.editorInput();
        auto before = host::screen::findTopLevelWindows();
        input.click (12, input.area.height - 12, host::screen::Button::right);
        if (waitForNewWindow (before, framesOf (plugin)).id == 0)
            return {};
        before = host::screen::findTopLevelWindows();
        if (! screenInput().key ("Up") || ! screenInput().key ("Return"))
            return {};
        return waitForNewWindow (before, framesOf (plugin), "SHARE PRESET");
    }

    // The close button at the title bar's right end; true once the window is gone.
    static bool closeByTitleBar (const host::screen::WindowInfo& dialog, double scale)
    {
        const int barHeight = titleBar (scale);
        const int buttonWidth = barHeight - barHeight / 8, buttonHeight = (int) (barHeight / 2.6);
        const auto& b = dialog.bounds;
        screenInput().click (b.x + b.width - frame - truncatedPx (3.5f, scale) - buttonWidth / 4 - buttonWidth / 2,
                             b.y + frame + buttonHeight - 1 + buttonHeight / 2);
        return host::Session::pumpUntil ([&] { return ! host::screen::windowExists (dialog.id)
                                                      || host::screen::getWindowBounds (dialog.id).isEmpty(); });
    }
};
} // namespace

// A dialog opens centred over the editor, wherever the editor is, and the
// window manager keeps it there: the settings dialog from the toolbar and the
// share dialog from the context menu, each opened and closed a few times at
// every scale.
TEST_F (DialogPlace, DialogsOpenCentredOverTheEditor)
{
    constexpr int opensEach = 3;
    for (const double scale : editorScales)
    {
        SCOPED_TRACE (scale);
        auto plugin = openEditor (pluginBundles[0], scale, 260, 140);
        ASSERT_NE (plugin, nullptr);
        const auto editor = plugin->getEditorScreenBounds();
        using Open = host::screen::WindowInfo (*) (host::HostedPlugin&, double);
        const std::pair<const char*, Open> dialogs[] = {
            { "settings", [] (host::HostedPlugin& p, double s) { return openSettings (p, s); } },
            { "share", [] (host::HostedPlugin& p, double) { return openShare (p); } }
        };
        for (const auto& [name, open] : dialogs)
            for (int i = 0; i < opensEach; ++i)
            {
                SCOPED_TRACE (::testing::Message() << name << " #" << i);
                const auto dialog = open (*plugin, scale);
                ASSERT_NE (dialog.id, 0u) << "no dialog";
                const auto wanted = centredOver (editor, dialog.bounds.width, dialog.bounds.height);
                EXPECT_NEAR (dialog.bounds.x, wanted.x, 1);
                EXPECT_NEAR (dialog.bounds.y, wanted.y, 1);
                if (i == 0)
                {
                    EXPECT_TRUE (host::waitUntilStill ([&] { return dialog.bounds; }, framesOf (*plugin)));
                    EXPECT_TRUE (screenshotScreen (screenshotName (name, scale), editor.expanded (20)));
                }
                ASSERT_TRUE (closeByTitleBar (dialog, scale)) << "the close button leaves the dialog open";
            }
        plugin->closeEditor();
        host::Session::pumpMessages (50);
    }
}
