// The product editor in the built bundles and the Standalone, driven through
// the X server as a user drives it: its size per stored scale, a knob drag and
// a bypass click reaching the host, and the VU meter following a loud tone.
#include "EditorTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

struct ScaleCase
{
    double scale;
    int width, height;
    // Editor positions: the middle of the threshold knob's dial, of the bypass and of the delta button.
    int knobX, knobY, bypassX, bypassY, deltaX, deltaY;
    screen::Rect vuArea; // the meter's face
};

// From the window layout: threshold knob (19, 196, 108, 98 + value box) at 1.0,
// bypass (564, 239, 84, 54), delta (564, 292, 84, 29); at 1.5 (29, 294, 162,
// 150 + value box), (846, 359, 126, 81) and (846, 438, 126, 44).
const ScaleCase scaleCases[] = {
    { 1.0, 669, 395, 73, 245, 606, 266, 606, 306, { 142, 59, 262, 176 } },
    { 1.25, 837, 495, 92, 308, 757, 333, 757, 383, { 178, 74, 328, 220 } },
    { 1.5, 1004, 593, 110, 369, 909, 399, 909, 460, { 213, 89, 393, 264 } },
};

class ProductEditorHost : public EditorFormatTest
{
protected:
    // Pixels with a channel more than 32 levels apart: a needle resting a
    // fraction of a pixel away from where it started differs by less.
    static int differingPixels (const screen::Pixels& a, const screen::Pixels& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i)
        {
            int largest = 0;
            for (int shift : { 0, 8, 16 })
                largest = std::max (largest, std::abs ((int) ((a.argb[i] >> shift) & 0xff) - (int) ((b.argb[i] >> shift) & 0xff)));
            n += largest > 32 ? 1 : 0;
        }
        return n;
    }

    // A drag on a knob in the default velocity mode hides the pointer, and
    // the editor puts it back on the knob once it reads the release. Until
    // then that move is still to come: on a loaded machine the editor read
    // the release after the test had moved on to the next button, took the
    // pointer back to the knob, and the click landed there. Waits for the
    // pointer to leave where the drag let go of it (editor position), then
    // for one more frame, whose report follows the editor's last move.
    static bool waitForDragEnd (host::HostedPlugin& plugin, int releaseX, int releaseY)
    {
        const auto editor = plugin.getEditorScreenBounds();
        const bool returned = host::Session::pumpUntil ([&] {
            int x = 0, y = 0;
            screen::getPointerPosition (x, y);
            return x != editor.x + releaseX || y != editor.y + releaseY;
        });
        return returned && plugin.waitForEditorFrames (1);
    }
};

TEST_P (ProductEditorHost, OpensAtItsFixedSizeForEachStoredScale)
{
    for (const auto& c : scaleCases)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << c.scale);
        auto plugin = openEditor (c.scale);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->getEditorWidth(), c.width);
        EXPECT_EQ (plugin->getEditorHeight(), c.height);
        const auto area = plugin->getEditorScreenBounds();
        EXPECT_EQ (area.width, c.width);
        EXPECT_EQ (area.height, c.height);
        EXPECT_GT (plugin->captureEditor().countDistinctColours(), 200) << "the panel artwork is drawn";
        EXPECT_TRUE (screenshot (*plugin, c.scale));
        plugin->closeEditor();
    }
}

// A drag up on the threshold knob raises the threshold and clicks on the
// delta and bypass buttons switch them on: the host reads all three, and the
// bypass stays on while blocks run (the LV2 "enabled" port changes it only when
// the host changes the port).
TEST_P (ProductEditorHost, KnobDragAndButtonClicksReachTheHost)
{
    for (const auto& c : { scaleCases[0], scaleCases[2] })
    {
        SCOPED_TRACE (::testing::Message() << "scale " << c.scale);
        auto plugin = openEditor (c.scale);
        ASSERT_NE (plugin, nullptr);
        const float threshold = parameter (*plugin, "Thresh.");
        ASSERT_LT (parameter (*plugin, "Delta"), 0.5f);
        ASSERT_LT (parameter (*plugin, "Bypass"), 0.5f);

        auto input = plugin->editorInput();
        input.drag (c.knobX, c.knobY, c.knobX, c.knobY - 80);
        ASSERT_TRUE (waitForDragEnd (*plugin, c.knobX, c.knobY - 80)) << "the pointer did not come back to the knob";
        EXPECT_TRUE (waitForParameter (*plugin, "Thresh.", [threshold] (float v) { return v > threshold + 0.02f; }))
            << "threshold stays at " << parameter (*plugin, "Thresh.");

        input.click (c.deltaX, c.deltaY);
        EXPECT_TRUE (waitForParameter (*plugin, "Delta", [] (float v) { return v > 0.5f; }));

        input.click (c.bypassX, c.bypassY);
        EXPECT_TRUE (waitForParameter (*plugin, "Bypass", [] (float v) { return v > 0.5f; }));
        EXPECT_GT (parameter (*plugin, "Bypass"), 0.5f);
        EXPECT_TRUE (plugin->waitUntilEditorIsStill());
        EXPECT_TRUE (EditorTest::screenshot (*plugin, std::string (bundle().label) + "_clicked_" + host::settings::formatScale (c.scale)));
        plugin->closeEditor();
    }
}

// A 1 kHz tone 20 dB over the threshold moves the needle; after silence the
// meter's face is as it was (the small reduction keeps the meter range).
TEST_P (ProductEditorHost, MeterFollowsALoudToneAndReturnsWithSilence)
{
    const auto& c = scaleCases[0];
    auto plugin = openEditor (c.scale);
    ASSERT_NE (plugin, nullptr);
    // Threshold -21 dB (0.5625 of -48 ... 0) under a tone peaking at -0.9 dB;
    // ratio 1.1:1 keeps the reduction within the meter's 6-dB range.
    for (const auto& [name, value] : { std::pair { "Thresh.", 0.5625f }, { "Ratio", 0.0f }, { "Bypass", 0.0f } })
        plugin->setParameter (plugin->findParameter (name), value);

    play (*plugin, [] (long) { return 0.0f; }, 400);
    ASSERT_TRUE (plugin->waitUntilEditorIsStill());
    const auto silent = plugin->captureEditor().crop (c.vuArea);

    // A second of the meter's frames.
    ASSERT_TRUE (playFrames (*plugin, tone (1000.0, 0.9f), 25));
    const auto loud = plugin->captureEditor().crop (c.vuArea);
    EXPECT_GT (differingPixels (silent, loud), 40) << "the needle moved";
    EXPECT_TRUE (screen::savePng (plugin->captureEditor(), screenshotPath (std::string (bundle().label) + "_tone")));

    // The peak mark holds for 80 frames, then falls back: allow five times that.
    int left = differingPixels (silent, loud);
    for (int i = 0; i < 40 && left > 0; ++i)
    {
        ASSERT_TRUE (playFrames (*plugin, [] (long) { return 0.0f; }, 10));
        left = differingPixels (silent, plugin->captureEditor().crop (c.vuArea));
    }
    EXPECT_EQ (left, 0) << "the meter did not come back to rest";
    EXPECT_TRUE (screen::savePng (plugin->captureEditor(), screenshotPath (std::string (bundle().label) + "_silence")));
}

// Context help on a product control: with help on, resting the pointer on the
// makeup knob shows its bubble to the knob's right, in a window of its own.
TEST_F (EditorTest, HelpBubbleOfTheMakeupKnobShowsToItsRight)
{
    auto plugin = openEditor (pluginBundles[0], 1.0);
    ASSERT_NE (plugin, nullptr);
    const auto editor = plugin->getEditorScreenBounds();
    // Help button: the third icon from the toolbar's right end (24 px icons, 1 px gaps).
    const int helpX = editor.width - 1 - 3 - 3 * 24 - 2 + 12;
    const screen::Rect makeup { editor.x + 418, editor.y + 196, 108, 122 };

    // Windows from before help is on: the bubble is one window that moves from
    // control to control, and on a slow machine it may first show the help
    // button's own text, under the toolbar, before the pointer reaches the knob.
    const auto before = screen::findTopLevelWindows();
    auto input = plugin->editorInput();
    input.click (helpX, 14);
    ASSERT_TRUE (plugin->focusEditor());
    input.move (makeup.x + makeup.width / 2 - editor.x, makeup.y + 40 - editor.y);

    // The knob's bubble: the new window level with the knob.
    screen::WindowInfo bubble;
    host::Session::pumpUntil (
        [&] {
            for (const auto& w : screen::findTopLevelWindows())
                if (std::none_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == w.id; })
                    && w.bounds.y < makeup.y + makeup.height && makeup.y < w.bounds.y + w.bounds.height)
                {
                    bubble = w;
                    return true;
                }
            return false;
        });
    ASSERT_NE (bubble.id, 0u) << "no help bubble beside the knob";
    EXPECT_GE (bubble.bounds.x + 20, makeup.x + makeup.width) << "the bubble lies right of the knob";
    EXPECT_TRUE (host::Session::pumpUntil ([&] { return screen::capture (bubble.bounds).countDistinctColours() > 20; }))
        << "the bubble shows its text";
    EXPECT_TRUE (screenshotAround (*plugin, "VST3_makeup_help"));
}

INSTANTIATE_TEST_SUITE_P (Formats, ProductEditorHost, ::testing::ValuesIn (pluginBundles), bundleName);

// The Standalone shows the same editor at each stored scale.
TEST_F (EditorTest, StandaloneShowsTheProductEditorAtEachStoredScale)
{
    for (const auto& c : scaleCases)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << c.scale);
        const auto homeName = "product-standalone-" + host::settings::formatScale (c.scale);
        auto app = startStandalone (c.scale, homeName);
        ASSERT_NE (app, nullptr);
        const auto window = app->getWindowBounds();
        EXPECT_GE (window.width, c.width);
        EXPECT_GE (window.height, c.height);
        // The editor starts under a black cover and its meter face glows up: wait for both.
        EXPECT_TRUE (host::Session::pumpUntil (
            [&] { return screen::capture (app->getEditorBounds (c.width, c.height)).countDistinctColours() > 200; }))
            << "the panel artwork is drawn";
        EXPECT_TRUE (app->waitUntilStill());
        EXPECT_TRUE (screenshot (*app, c.scale));
        EXPECT_EQ (app->stop(), 0) << app->getLog();
    }
}
} // namespace
