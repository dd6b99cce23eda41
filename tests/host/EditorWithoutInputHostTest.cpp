// An editor opened and left alone draws its whole face: no pointer move, no
// click, no key, nothing resized from outside. The library's LV2 host sizes
// the window around the plug-in's window only from what it hears of that
// window; a plug-in that sized its window before the host listened stayed
// hidden (black) until the first input.
#include "EditorTestSupport.h"

#include <algorithm>
#include <functional>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

// A spot of the finished face at 1.0, scaled with the editor; `holds` gets
// the area as the screen shows it.
struct FaceProbe
{
    const char* what;
    screen::Rect area;
    std::function<bool (const screen::Pixels&)> holds;
};

int red (std::uint32_t argb) { return (int) ((argb >> 16) & 0xff); }
int green (std::uint32_t argb) { return (int) ((argb >> 8) & 0xff); }
int blue (std::uint32_t argb) { return (int) (argb & 0xff); }

int countPixels (const screen::Pixels& p, const std::function<bool (std::uint32_t)>& test)
{
    int n = 0;
    for (auto argb : p.argb)
        n += test (argb) ? 1 : 0;
    return n;
}

// From the window layout at 1.0: the meter's face (142, 59, 262, 176), the
// threshold knob (19, 196, 108, 98) and the logo in the right-hand column.
const FaceProbe faceProbes[] = {
    { "the lit meter face", { 200, 130, 40, 20 },
      [] (const screen::Pixels& p) {
          // Glowing red behind the scale, all of it.
          return countPixels (p, [] (std::uint32_t c) { return red (c) > 150 && red (c) > green (c) + 60 && red (c) > blue (c) + 60; })
                 == (int) p.argb.size();
      } },
    { "the threshold knob", { 48, 220, 50, 50 },
      [] (const screen::Pixels& p) { return p.countDistinctColours() > 100; } },
    { "the logo", { 555, 50, 100, 85 },
      [] (const screen::Pixels& p) {
          // Grey letters, twice as light as the column behind them.
          return countPixels (p, [] (std::uint32_t c) {
                     const int low = std::min ({ red (c), green (c), blue (c) });
                     const int high = std::max ({ red (c), green (c), blue (c) });
                     return low > 85 && high - low < 30;
                 })
                 > 300;
      } },
};

screen::Rect scaled (const screen::Rect& r, double scale)
{
    return { (int) (r.x * scale), (int) (r.y * scale), (int) (r.width * scale), (int) (r.height * scale) };
}

class EditorWithoutInput : public EditorFormatTest
{
};

TEST_P (EditorWithoutInput, DrawsItsWholeFaceAtEachScale)
{
    // The pointer rests in the screen's corner, away from every editor, from
    // before the first window opens: no window is mapped under it.
    const auto screenArea = screen::getScreenBounds();
    const int cornerX = screenArea.width - 1, cornerY = screenArea.height - 1;
    screen::movePointer (cornerX, cornerY);

    for (double scale : editorScales)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << scale);
        ASSERT_TRUE (host::settings::writeUiScale (scale));
        auto plugin = load (bundle());
        ASSERT_NE (plugin, nullptr);
        const bool shown = plugin->openEditor();
        if (! shown)
            screen::savePng (plugin->captureEditor(), screenshotPath (screenshotName (bundle().label, scale) + "_not_shown"));
        ASSERT_TRUE (shown) << "the plug-in's window never showed over the editor";

        ASSERT_TRUE (plugin->waitUntilEditorIsStill()) << "the editor kept changing";
        EXPECT_GT (plugin->getEditorFrame().number, 1u) << "frames beyond the first";
        const auto face = plugin->captureEditor();
        ASSERT_FALSE (face.isEmpty());
        EXPECT_TRUE (screen::savePng (face, screenshotPath (screenshotName (bundle().label, scale))));
        for (const auto& probe : faceProbes)
            EXPECT_TRUE (probe.holds (face.crop (scaled (probe.area, scale)))) << probe.what;

        int x = 0, y = 0;
        screen::getPointerPosition (x, y);
        EXPECT_TRUE (x == cornerX && y == cornerY) << "the pointer moved to " << x << ", " << y;
        EXPECT_FALSE (plugin->getEditorScreenBounds().contains (x, y));
        plugin->closeEditor();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWithoutInput, ::testing::ValuesIn (pluginBundles), bundleName);
} // namespace
