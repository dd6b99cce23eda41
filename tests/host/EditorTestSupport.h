#pragma once

// What editor tests in the host program share: the built bundles, the stored
// UI scale, an editor opened on the virtual display, input at editor
// positions, screenshots written into the build tree and parameter values as
// the host sees them. Every test process runs on a display of its own.
//
//     class MyEditorTest : public vqx::test::EditorFormatTest {};
//     TEST_P (MyEditorTest, BypassClickReachesTheHost)
//     {
//         auto plugin = openEditor (1.25);              // scale stored, editor shown and painted
//         ASSERT_NE (plugin, nullptr);
//         auto input = plugin->editorInput();           // positions relative to the editor
//         input.click (120, 40);                        // also drag, wheel, doubleClick, key, type
//         EXPECT_TRUE (waitForParameter (*plugin, "Bypass", [] (float v) { return v > 0.5f; }));
//         EXPECT_TRUE (screenshot (*plugin, 1.25));     // screenshots/BypassClickReachesTheHost/VST3_1.25.png
//     }
//     INSTANTIATE_TEST_SUITE_P (Formats, MyEditorTest, ::testing::ValuesIn (vqx::test::pluginBundles),
//                               vqx::test::bundleName);
//
// Menus, dialogs and bubbles are windows of their own: take
// screen::findTopLevelWindows() before, waitForNewWindow (before, framesOf (*plugin))
// after, then
// screen::capture (found.bounds) or screenshotAround (plugin, "menu"), and
// screenInput() to click in them. Meters: play (plugin, tone (1000, 0.5f), ms).
// Keys need the focus: plugin->focusEditor(). Clipboard: Session::readClipboard
// and screen::ClipboardOffer. The Standalone: startStandalone (scale, "home").

#include "PluginHost.h"
#include "ProductSettings.h"
#include "StandaloneProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vqx::test
{
struct PluginBundle
{
    host::Format format;
    const char* path;
    const char* label;
};

inline const PluginBundle pluginBundles[] = { { host::Format::vst3, VQX_VST3_BUNDLE, "VST3" },
                                              { host::Format::lv2, VQX_LV2_BUNDLE, "LV2" } };

inline std::string bundleName (const ::testing::TestParamInfo<PluginBundle>& info) { return info.param.label; }
inline void PrintTo (const PluginBundle& b, std::ostream* os) { *os << b.label; }

inline constexpr double editorScales[] = { 1.0, 1.25, 1.5 };
inline constexpr const char* standaloneTitle = "VQX Gravik";

// The running test's name without the parameter suffix ("Test/VST3" gives "Test").
inline std::string currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? info->name() : "unknown";
    return name.substr (0, name.find ('/'));
}

// <build>/screenshots/<test>/<file>.png
inline std::string screenshotPath (const std::string& file)
{
    return std::string (VQX_SCREENSHOT_DIR) + "/" + currentTestName() + "/" + file + ".png";
}

// "VST3_1.25"
inline std::string screenshotName (const std::string& label, double scale)
{
    return label + "_" + host::settings::formatScale (scale);
}

// The banner that tells of a settings file kept aside, over the editor's
// top row: its orange lifted towards white, as the editor paints it.
inline constexpr std::uint32_t settingsBannerColour = 0xffe1aau;

inline bool showsSettingsBanner (const host::screen::Pixels& editor)
{
    return ! editor.isEmpty() && (editor.at (2, 2) & 0xffffffu) == settingsBannerColour;
}

// "<a>" nested `levels` deep and closed, as a settings file too deep to read holds it.
inline std::string nestedElements (int levels)
{
    std::string text;
    text.reserve (7 * (size_t) levels);
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

class EditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (session == nullptr)
            session = std::make_unique<host::Session>();
    }
    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override
    {
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "editor tests need a display: run under scripts/with-display";
        ASSERT_TRUE (host::screen::isAvailable()) << "the display offers no XTest";
    }

    static std::string home() { return std::getenv ("HOME"); }

    // Loaded, stereo without side chain and prepared, so that blocks can run.
    static std::unique_ptr<host::HostedPlugin> load (const PluginBundle& bundle)
    {
        std::string error;
        auto plugin = host::HostedPlugin::load (bundle.format, bundle.path, sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << bundle.label << ": " << error;
        if (plugin != nullptr)
        {
            plugin->setLayout (2, false);
            plugin->prepare (sampleRate, blockSize);
        }
        return plugin;
    }

    // Stores the scale in this test's HOME, loads and opens the editor with
    // its top-left at the screen position, and waits for its first picture.
    static std::unique_ptr<host::HostedPlugin> openEditor (const PluginBundle& bundle, double scale,
                                                           int x = host::defaultEditorX, int y = host::defaultEditorY)
    {
        EXPECT_TRUE (host::settings::writeUiScale (scale));
        auto plugin = load (bundle);
        if (plugin == nullptr)
            return nullptr;
        if (! plugin->openEditor (x, y))
        {
            ADD_FAILURE() << bundle.label << ": the editor did not open";
            return nullptr;
        }
        EXPECT_TRUE (plugin->waitUntilEditorIsStill()) << bundle.label << ": the editor kept changing";
        return plugin;
    }

    // The editor as the screen shows it, to screenshots/<test>/<name>.png.
    static bool screenshot (host::HostedPlugin& plugin, const std::string& name)
    {
        return plugin.saveEditorSnapshot (screenshotPath (name));
    }

    // A screen area (default: the whole screen), with every separate window
    // in it (menus, dialogs, bubbles).
    static bool screenshotScreen (const std::string& name, host::screen::Rect area = host::screen::getScreenBounds())
    {
        return host::screen::savePng (host::screen::capture (area), screenshotPath (name));
    }

    // The editor and what it opens around it (menus, bubbles), as the screen shows it.
    static bool screenshotAround (host::HostedPlugin& plugin, const std::string& name, int margin = 200)
    {
        return screenshotScreen (name, plugin.getEditorScreenBounds().expanded (margin));
    }

    // Input in screen coordinates (menus and dialogs in windows of their own).
    static host::UserInput screenInput() { return host::UserInput (host::screen::getScreenBounds()); }

    // A top-level window shown that was not in `before` (from
    // findTopLevelWindows), named `name` unless that is empty, with the place
    // it has kept over a few of the editor's frames (`frame`): a window
    // manager may place a new window late. Id 0 when none appeared, or its
    // place did not rest, within the limit (which bounds each of the two).
    static host::screen::WindowInfo waitForNewWindow (const std::vector<host::screen::WindowInfo>& before,
                                                      const std::function<host::screen::EditorFrame()>& frame,
                                                      const std::string& name = {}, int limitMilliseconds = host::hangLimitMs)
    {
        host::screen::WindowInfo found;
        host::Session::pumpUntil (
            [&] {
                for (const auto& w : host::screen::findTopLevelWindows())
                {
                    const bool known = std::any_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == w.id; });
                    if (! known && ! w.bounds.isEmpty() && (name.empty() || w.name == name))
                    {
                        found = w;
                        return true;
                    }
                }
                return false;
            },
            limitMilliseconds);
        if (found.id == 0)
            return found;
        found.bounds = host::waitForSettledPlace (found.id, frame, host::heldFrames, limitMilliseconds);
        return found.bounds.isEmpty() ? host::screen::WindowInfo {} : found;
    }

    // The editor's frames, the clock of the waits above.
    static std::function<host::screen::EditorFrame()> framesOf (const host::HostedPlugin& plugin)
    {
        return [&plugin] { return plugin.getEditorFrame(); };
    }

    // Plays a signal through the plug-in at the pace of a sound card while
    // the message loop runs, so the editor's frames see it as they would in
    // a host: `signal (frame)` gives each channel's sample.
    static void play (host::HostedPlugin& plugin, const std::function<float (long)>& signal, int milliseconds)
    {
        std::vector<std::vector<float>> audio ((size_t) plugin.getTotalInputChannels(),
                                               std::vector<float> ((size_t) blockSize, 0.0f));
        const long blocks = (long) (milliseconds * sampleRate / 1000.0 / blockSize) + 1;
        for (long b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = signal (playedFrames + i);
                for (auto& channel : audio)
                    channel[(size_t) i] = x;
            }
            plugin.process (audio, 0, blockSize);
            playedFrames += blockSize;
            host::Session::pumpMessages ((int) (1000.0 * blockSize / sampleRate));
        }
    }

    // Plays the signal until the editor has run `frames` frame updates
    // meanwhile (its meters move per frame), in slices of a tenth of a second;
    // false when the editor stopped reporting frames.
    static bool playFrames (host::HostedPlugin& plugin, const std::function<float (long)>& signal, int frames)
    {
        const auto start = plugin.getEditorFrame().number;
        for (unsigned long now = start; now < start + (unsigned long) frames; now = plugin.getEditorFrame().number)
        {
            const auto before = now;
            play (plugin, signal, 100);
            if (plugin.getEditorFrame().number == before && ! plugin.waitForEditorFrames (1))
                return false;
        }
        return true;
    }

    static std::function<float (long)> tone (double hz, float amplitude)
    {
        return [hz, amplitude] (long frame) {
            return amplitude * (float) std::sin (2.0 * 3.141592653589793 * hz * (double) frame / sampleRate);
        };
    }

    // One block of silence: LV2 exchanges parameter values inside blocks.
    static void runBlock (host::HostedPlugin& plugin)
    {
        std::vector<std::vector<float>> audio ((size_t) plugin.getTotalInputChannels(),
                                               std::vector<float> ((size_t) blockSize, 0.0f));
        plugin.process (audio, 0, blockSize);
    }

    // The plug-in's own parameter of that name: the last one, because an LV2
    // host lists its "enabled" port first, as a second "Bypass".
    static int ownParameter (host::HostedPlugin& plugin, const std::string& name)
    {
        for (int i = plugin.getNumParameters(); --i >= 0;)
            if (plugin.getParameterName (i) == name)
                return i;
        return -1;
    }

    // The parameter's value as the host sees it; NaN for an unknown name.
    static float parameter (host::HostedPlugin& plugin, const std::string& name)
    {
        const int index = ownParameter (plugin, name);
        if (index < 0)
            return std::numeric_limits<float>::quiet_NaN();
        runBlock (plugin);
        return plugin.getParameter (index);
    }

    // Runs blocks and the message loop until the host sees the parameter
    // satisfy `holds` (the editor's change travels through the plug-in's own
    // message thread for LV2).
    static bool waitForParameter (host::HostedPlugin& plugin, const std::string& name,
                                  const std::function<bool (float)>& holds, int limitMilliseconds = host::hangLimitMs)
    {
        return host::Session::pumpUntil ([&] { return holds (parameter (plugin, name)); }, limitMilliseconds);
    }

    // The Standalone with the scale stored in a home folder of its own (under
    // this test's HOME), its window found and painted.
    static std::unique_ptr<host::StandaloneProcess> startStandalone (double scale, const std::string& homeName,
                                                                     const std::vector<std::string>& arguments = {})
    {
        const auto standaloneHome = home() + "/" + homeName;
        EXPECT_TRUE (host::settings::writeUiScale (scale, standaloneHome));
        std::string error;
        auto app = host::StandaloneProcess::start (VQX_STANDALONE, standaloneHome, error, {}, arguments);
        if (app == nullptr)
        {
            ADD_FAILURE() << error;
            return nullptr;
        }
        if (! app->waitForWindow (standaloneTitle))
        {
            ADD_FAILURE() << "no Standalone window; its output:\n" << app->getLog();
            return nullptr;
        }
        EXPECT_TRUE (app->waitUntilStill()) << "the Standalone kept changing";
        return app;
    }

    static bool screenshot (const host::StandaloneProcess& app, double scale)
    {
        return host::screen::savePng (app.captureWindow(), screenshotPath (screenshotName ("Standalone", scale)));
    }

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;
    static inline long playedFrames = 0;
    static inline std::unique_ptr<host::Session> session;
};

// The same tests for the VST3 and the LV2.
class EditorFormatTest : public EditorTest, public ::testing::WithParamInterface<PluginBundle>
{
protected:
    const PluginBundle& bundle() const { return GetParam(); }
    std::unique_ptr<host::HostedPlugin> openEditor (double scale, int x = host::defaultEditorX,
                                                    int y = host::defaultEditorY) const
    {
        return EditorTest::openEditor (bundle(), scale, x, y);
    }
    bool screenshot (host::HostedPlugin& plugin, double scale) const
    {
        return EditorTest::screenshot (plugin, screenshotName (bundle().label, scale));
    }
};
} // namespace vqx::test
