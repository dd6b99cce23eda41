// Editors of the built bundles and the Standalone on the virtual display,
// driven through the X server as a user drives them.
#include "EditorTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

std::string readText (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int countOpenFiles()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
        ++count;
    return count;
}

// The settings file as the plug-in reads it: the scale with two decimals,
// everything else the file held kept, a damaged file left alone.
TEST (ProductSettingsFile, StoresTheScaleBesideWhatTheFileHeld)
{
    const std::string home = std::string (std::getenv ("HOME")) + "/settings-case";
    ASSERT_TRUE (host::settings::write ("language", "lang", "ru", home));
    for (const auto& [scale, text] : { std::pair { 1.0, "1.00" }, { 1.25, "1.25" }, { 1.5, "1.50" }, { 1.3, "1.30" } })
    {
        ASSERT_TRUE (host::settings::writeUiScale (scale, home));
        EXPECT_EQ (host::settings::read ("ui_scale", "scale", home), text);
    }
    EXPECT_EQ (host::settings::read ("language", "lang", home), "ru");

    const auto path = host::settings::filePath (home);
    EXPECT_EQ (path, home + "/.config/Varnesk Labs/VQX Gravik.conf");
    const auto written = readText (path);
    EXPECT_EQ (written.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << written;
    EXPECT_NE (written.find ("<ui_scale scale=\"1.30\"/>"), std::string::npos) << written;

    std::ofstream (path, std::ios::binary | std::ios::trunc) << "<VarneskLabs><ui_scale";
    EXPECT_FALSE (host::settings::writeUiScale (1.5, home));
    EXPECT_EQ (readText (path), "<VarneskLabs><ui_scale");
}

// The whole way from an XTest event to a component's mouse and key calls,
// in a window of this process that records what it receives.
class UserInputTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        probe = std::make_unique<host::ProbeWindow> (screen::Rect { 300, 200, 240, 160 });
        ASSERT_EQ (probe->getScreenBounds(), (screen::Rect { 300, 200, 240, 160 }));
        input = std::make_unique<host::UserInput> (probe->getScreenBounds());
        input->move (120, 80);
        probe->clearEvents();
    }

    // The events of `kind`, in order.
    std::vector<host::InputEvent> events (const std::string& kind) const
    {
        std::vector<host::InputEvent> found;
        for (const auto& e : probe->getEvents())
            if (e.kind == kind)
                found.push_back (e);
        return found;
    }

    std::unique_ptr<host::ProbeWindow> probe;
    std::unique_ptr<host::UserInput> input;
};

TEST_F (UserInputTest, ClicksArriveAtTheirPositionWithTheirButton)
{
    input->click (30, 20);
    input->click (200, 140, screen::Button::right);
    const auto downs = events ("down");
    const auto ups = events ("up");
    ASSERT_EQ (downs.size(), 2u);
    ASSERT_EQ (ups.size(), 2u);
    EXPECT_EQ (std::pair (downs[0].x, downs[0].y), std::pair (30, 20));
    EXPECT_TRUE (downs[0].left);
    EXPECT_FALSE (downs[0].right);
    EXPECT_EQ (std::pair (downs[1].x, downs[1].y), std::pair (200, 140));
    EXPECT_TRUE (downs[1].right);

    input->doubleClick (50, 50);
    EXPECT_EQ (events ("down").back().clicks, 2);
}

TEST_F (UserInputTest, DragMovesInStepsWithTheButtonHeld)
{
    input->drag (20, 100, 120, 40, 5);
    const auto drags = events ("drag");
    ASSERT_GE (drags.size(), 4u); // the library may fold two moves into one
    EXPECT_TRUE (std::all_of (drags.begin(), drags.end(), [] (const auto& e) { return e.left; }));
    EXPECT_EQ (std::pair (drags.back().x, drags.back().y), std::pair (120, 40));
    for (size_t i = 1; i < drags.size(); ++i)
        EXPECT_GT (drags[i].x, drags[i - 1].x);
    ASSERT_EQ (events ("up").size(), 1u);
    EXPECT_EQ (events ("up")[0].x, 120);
}

TEST_F (UserInputTest, WheelNotchesArriveOneEventEachInTheirDirection)
{
    input->wheel (60, 60, 1);
    input->wheel (60, 60, -2);
    const auto wheels = events ("wheel");
    ASSERT_EQ (wheels.size(), 3u);
    EXPECT_GT (wheels[0].wheelY, 0.0f);
    EXPECT_LT (wheels[1].wheelY, 0.0f);
    EXPECT_LT (wheels[2].wheelY, 0.0f);
    EXPECT_EQ (std::pair (wheels[0].x, wheels[0].y), std::pair (60, 60));
}

TEST_F (UserInputTest, KeysWithModifiersReachTheFocusedWindow)
{
    ASSERT_TRUE (screen::focusWindow (probe->getWindow()));
    ASSERT_TRUE (host::Session::pumpUntil ([this] { return probe->hasKeyboardFocus(); }));

    EXPECT_TRUE (input->key ("c", screen::control));
    EXPECT_TRUE (input->key ("v", screen::control));
    EXPECT_TRUE (input->type ("1.5"));
    EXPECT_TRUE (input->key ("Return"));
    EXPECT_FALSE (input->key ("NoSuchKey"));

    const auto keys = events ("key");
    ASSERT_EQ (keys.size(), 6u);
    EXPECT_EQ (keys[0].key, "c");
    EXPECT_EQ (keys[0].modifiers, (unsigned) screen::control);
    EXPECT_EQ (keys[1].key, "v");
    EXPECT_EQ (keys[1].modifiers, (unsigned) screen::control);
    EXPECT_EQ (keys[2].key + keys[3].key + keys[4].key, "1.5");
    EXPECT_EQ (keys[2].modifiers, (unsigned) screen::noModifiers);
    EXPECT_EQ (keys[5].key, "13");
}

// Copy and paste between a window of the library and another program on the
// display, both ways.
TEST_F (UserInputTest, ClipboardCarriesTextBothWays)
{
    ASSERT_TRUE (screen::focusWindow (probe->getWindow()));
    ASSERT_TRUE (host::Session::pumpUntil ([this] { return probe->hasKeyboardFocus(); }));

    input->key ("c", screen::control);
    std::string text;
    ASSERT_TRUE (host::Session::readClipboard (text));
    EXPECT_EQ (text, "probe");

    {
        screen::ClipboardOffer offer ("<preset name=\"Ä\"/>");
        ASSERT_TRUE (offer.isOwner());
        input->key ("v", screen::control);
        const auto keys = events ("key");
        ASSERT_FALSE (keys.empty());
        EXPECT_EQ (keys.back().pasted, "<preset name=\"Ä\"/>");
        EXPECT_GE (offer.getRequestCount(), 1);
        ASSERT_TRUE (host::Session::readClipboard (text));
        EXPECT_EQ (text, "<preset name=\"Ä\"/>");
    }
    // Nobody owns the clipboard once the offer is gone: an empty answer.
    ASSERT_TRUE (host::Session::readClipboard (text));
    EXPECT_EQ (text, "");
}

// Pop-ups and dialogs are windows of their own: a window that appears is
// found among the screen's top-level windows at the place it keeps, also when
// it moves once after it shows, as a window manager that places it late
// moves it.
TEST_F (UserInputTest, ANewWindowIsFoundAtThePlaceItKeeps)
{
    const auto before = screen::findTopLevelWindows();
    host::ProbeWindow second (screen::Rect { 700, 300, 120, 90 });
    // A clock whose second frame moves the window and ends once the move shows.
    unsigned long frames = 0;
    const auto clock = [&] {
        if (++frames == 2)
        {
            second.moveTo (760, 340);
            host::Session::pumpUntil ([&] { return second.getScreenBounds().x == 760; });
        }
        return screen::EditorFrame { true, frames, true };
    };
    const auto found = waitForNewWindow (before, clock);
    EXPECT_EQ (found.bounds, (screen::Rect { 760, 340, 120, 90 }));
    EXPECT_EQ (waitForNewWindow (screen::findTopLevelWindows(), clock, {}, 100).id, 0u);
}

class EditorOnScreen : public EditorFormatTest
{
};

// Both formats at the three stored scales, written for review. The editor
// keeps the stored scale and shows a picture of its own (not a uniform area).
TEST_P (EditorOnScreen, OpensAtEachStoredScaleAndIsCaptured)
{
    for (const double scale : editorScales)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << scale);
        auto plugin = openEditor (scale);
        ASSERT_NE (plugin, nullptr);
        const auto area = plugin->getEditorScreenBounds();
        EXPECT_EQ (area.x, host::defaultEditorX);
        EXPECT_EQ (area.y, host::defaultEditorY);
        EXPECT_EQ (area.width, plugin->getEditorWidth());
        EXPECT_EQ (area.height, plugin->getEditorHeight());

        const auto pixels = plugin->captureEditor();
        EXPECT_GT (pixels.countDistinctColours(), 2);
        ASSERT_TRUE (screenshot (*plugin, scale));
        EXPECT_EQ (screen::loadPng (screenshotPath (screenshotName (bundle().label, scale))), pixels);
        plugin->closeEditor();
        EXPECT_EQ (host::settings::read ("ui_scale", "scale"), host::settings::formatScale (scale));
    }
}

// A capture of the screen holds the plug-in's own window: the pixels at the
// editor's place are the editor's, not the host window's background.
TEST_P (EditorOnScreen, ScreenCaptureHoldsThePluginsWindow)
{
    auto plugin = openEditor (1.0);
    ASSERT_NE (plugin, nullptr);
    const auto area = plugin->getEditorScreenBounds();
    const auto editor = plugin->captureEditor();
    const auto whole = screen::captureScreen();
    EXPECT_EQ (whole.crop (area), editor);
    // The host window's own background is black; the editor covers it.
    EXPECT_LT (std::count (editor.argb.begin(), editor.argb.end(), 0xff000000u), (long) editor.argb.size() / 2);
    ASSERT_TRUE (screenshotScreen (std::string (bundle().label) + "_screen"));
}

// A click sent through the server lands in the plug-in's window: the window
// under the pointer is the plug-in's (inside the host's, editor-sized), it
// takes button presses, and the press grabs the pointer until the release.
// Keys go to it once it has the focus.
TEST_P (EditorOnScreen, PointerAndKeysReachThePluginsWindow)
{
    auto plugin = openEditor (1.0);
    ASSERT_NE (plugin, nullptr);
    auto input = plugin->editorInput();
    const int cx = input.area.width / 2, cy = input.area.height / 2;
    input.move (cx, cy);

    const auto window = plugin->getEditorPluginWindow();
    ASSERT_NE (window, 0u);
    EXPECT_EQ (screen::windowAt (input.area.x + cx, input.area.y + cy), window);
    EXPECT_NE (window, plugin->getEditorHostWindow());
    EXPECT_EQ (screen::getWindowBounds (window), input.area);
    EXPECT_TRUE (screen::windowTakesButtonPresses (window));

    EXPECT_FALSE (screen::isPointerGrabbed());
    input.press();
    EXPECT_TRUE (screen::isPointerGrabbed());
    input.release();
    EXPECT_FALSE (screen::isPointerGrabbed());

    ASSERT_TRUE (plugin->focusEditor());
    EXPECT_EQ (screen::getFocusWindow(), window);
    input.drag (cx - 40, cy, cx + 40, cy - 30);
    input.wheel (cx, cy, 2);
    EXPECT_TRUE (input.key ("c", screen::control));
    EXPECT_TRUE (input.key ("v", screen::control));
    input.click (cx, cy, screen::Button::right);
    input.key ("Escape");
    EXPECT_TRUE (plugin->isEditorOpen());
    EXPECT_GT (plugin->captureEditor().countDistinctColours(), 2);
}

// A loud tone played at a sound card's pace while the editor runs changes
// its picture (the gain-reduction display), which silence does not.
TEST_P (EditorOnScreen, PictureFollowsTheSignalPlayed)
{
    auto plugin = openEditor (1.0);
    ASSERT_NE (plugin, nullptr);
    for (const auto& [name, value] : { std::pair { "Thresh.", 0.0f }, { "Ratio", 1.0f }, { "Bypass", 0.0f } })
        plugin->setParameter (plugin->findParameter (name), value);

    play (*plugin, [] (long) { return 0.0f; }, 300);
    ASSERT_TRUE (plugin->waitUntilEditorIsStill());
    const auto silent = plugin->captureEditor();
    play (*plugin, tone (1000.0, 0.9f), 600);
    // Frames that read the meter after the tone, however few ran meanwhile.
    ASSERT_TRUE (plugin->waitForEditorFrames (2));
    const auto loud = plugin->captureEditor();
    EXPECT_FALSE (loud == silent);
    EXPECT_TRUE (screen::savePng (silent, screenshotPath (std::string (bundle().label) + "_silence")));
    EXPECT_TRUE (screen::savePng (loud, screenshotPath (std::string (bundle().label) + "_tone")));
}

// Twenty open-close cycles leave no window, no open file and no object
// behind (the library's leak report at exit fails the run) and never hang.
TEST_P (EditorOnScreen, OpensAndClosesTwentyTimesWithoutLeaks)
{
    auto plugin = load (bundle());
    ASSERT_NE (plugin, nullptr);
    // The first editor sets up what the process keeps (the library's helper
    // windows, the plug-in's display connection).
    ASSERT_TRUE (plugin->openEditor());
    plugin->closeEditor();
    host::Session::pumpMessages (50);
    const int windows = screen::countAllWindows();
    const int files = countOpenFiles();

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (::testing::Message() << "cycle " << i);
        ASSERT_TRUE (plugin->openEditor());
        ASSERT_FALSE (plugin->getEditorScreenBounds().isEmpty());
        runBlock (*plugin);
        host::UserInput::settle();
        plugin->closeEditor();
    }
    EXPECT_TRUE (host::Session::pumpUntil ([&] { return screen::countAllWindows() <= windows; }))
        << screen::countAllWindows() << " windows, " << windows << " before";
    EXPECT_EQ (countOpenFiles(), files);
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorOnScreen, ::testing::ValuesIn (pluginBundles), bundleName);

// A VST3 and an LV2 editor side by side: both show their own window, and
// the one left open keeps painting when the other closes.
TEST_F (EditorTest, TwoEditorsOpenAtOnce)
{
    auto first = openEditor (pluginBundles[0], 1.0, 40, 40);
    ASSERT_NE (first, nullptr);
    const auto firstArea = first->getEditorScreenBounds();
    auto second = openEditor (pluginBundles[1], 1.0, firstArea.x + firstArea.width + 40, 40);
    ASSERT_NE (second, nullptr);
    const auto secondArea = second->getEditorScreenBounds();

    EXPECT_NE (first->getEditorPluginWindow(), second->getEditorPluginWindow());
    EXPECT_EQ (secondArea.x, firstArea.x + firstArea.width + 40);
    EXPECT_GT (first->captureEditor().countDistinctColours(), 2);
    EXPECT_GT (second->captureEditor().countDistinctColours(), 2);
    ASSERT_TRUE (screenshotScreen ("both", { 0, 0, secondArea.x + secondArea.width + 40,
                                             std::max (firstArea.height, secondArea.height) + 80 }));

    first->closeEditor();
    first.reset();
    second->editorInput().click (secondArea.width / 2, secondArea.height / 2);
    EXPECT_TRUE (second->waitUntilEditorIsStill());
    EXPECT_GT (second->captureEditor().countDistinctColours(), 2);
    EXPECT_TRUE (screen::capture (firstArea).countDistinctColours() < 3) << "the closed editor is still on screen";
}

// The Standalone started as a user starts it, at each stored scale, with a
// home of its own; it quits cleanly on an interrupt.
TEST_F (EditorTest, StandaloneShowsItsWindowAtEachStoredScale)
{
    for (const double scale : editorScales)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << scale);
        const auto homeName = "standalone-" + host::settings::formatScale (scale);
        auto app = startStandalone (scale, homeName);
        ASSERT_NE (app, nullptr);
        const auto pixels = app->captureWindow();
        EXPECT_GT (pixels.countDistinctColours(), 2);
        EXPECT_TRUE (screenshot (*app, scale));
        EXPECT_EQ (app->stop(), 0) << app->getLog();
        EXPECT_EQ (host::settings::read ("ui_scale", "scale", home() + "/" + homeName), host::settings::formatScale (scale));
    }
}
} // namespace
