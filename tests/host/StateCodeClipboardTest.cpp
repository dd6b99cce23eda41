// The state code through the display's real clipboard: copied with Ctrl+C in one
// VST3 instance's editor, pasted with Ctrl+V into another's, and read out of a
// text that another program offers. Also the context menu and the share dialog
// as the screen shows them, for review.
#include "EditorTestSupport.h"

#include <string>

using namespace vqx::test;
namespace screen = vqx::host::screen;

namespace
{
const PluginBundle& vst3() { return pluginBundles[0]; }

class StateCodeClipboardTest : public EditorTest
{
protected:
    static bool press (vqx::host::HostedPlugin& plugin, const char* key)
    {
        if (! plugin.focusEditor())
            return false;
        return plugin.editorInput().key (key, screen::control);
    }
};
} // namespace

TEST_F (StateCodeClipboardTest, CtrlCInOneInstanceAndCtrlVInAnotherCarryTheState)
{
    auto source = openEditor (vst3(), 1.0);
    auto target = openEditor (vst3(), 1.0, 620, 40);
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const int threshold = source->findParameter ("Thresh.");
    const int ratio = source->findParameter ("Ratio");
    ASSERT_GE (threshold, 0);
    ASSERT_TRUE (source->setParameterFromText (threshold, "-23.5"));
    ASSERT_TRUE (source->setParameterFromText (ratio, "6.0"));
    runBlock (*source);
    ASSERT_NE (parameter (*target, "Thresh."), source->getParameter (threshold));

    ASSERT_TRUE (press (*source, "c"));
    std::string text;
    ASSERT_TRUE (vqx::host::Session::readClipboard (text));
    EXPECT_EQ (text.rfind ("<VQXGravik ", 0), 0u) << text;
    EXPECT_NE (text.find ("Threshold=\"-23.5\""), std::string::npos) << text;
    EXPECT_EQ (text.find ('\n'), std::string::npos) << "one line";

    ASSERT_TRUE (press (*target, "v"));
    const float wanted = source->getParameter (threshold);
    EXPECT_TRUE (waitForParameter (*target, "Thresh.", [wanted] (float v) { return v == wanted; }));
    EXPECT_EQ (parameter (*target, "Ratio"), source->getParameter (ratio));
}

TEST_F (StateCodeClipboardTest, CodeOfferedByAnotherProgramInsideAnEmailIsPasted)
{
    auto plugin = openEditor (vst3(), 1.25);
    ASSERT_NE (plugin, nullptr);

    {
        screen::ClipboardOffer offer ("Hi,\n\nhere it is:\n\n-------- copy code below this line --------\n\n"
                                      "<VQXGravik Threshold=\"-31.0\" _Partial_=\"1\"/>\n\n"
                                      "-------- copy code above this line --------\n");
        ASSERT_TRUE (offer.isOwner());
        ASSERT_TRUE (press (*plugin, "v"));
        const int threshold = plugin->findParameter ("Thresh.");
        EXPECT_TRUE (vqx::host::Session::pumpUntil ([&] {
            runBlock (*plugin);
            return plugin->getParameterText (threshold).rfind ("-31", 0) == 0;
        })) << plugin->getParameterText (threshold);
        EXPECT_GE (offer.getRequestCount(), 1);
    }

    // Text that holds no code changes nothing.
    {
        screen::ClipboardOffer offer ("no code here");
        const float before = parameter (*plugin, "Thresh.");
        ASSERT_TRUE (press (*plugin, "v"));
        vqx::host::Session::runPostedCalls();
        EXPECT_EQ (parameter (*plugin, "Thresh."), before);
    }
}

// A right click on the editor's surface opens the context menu where the mouse
// went down; its last item opens the share dialog. Both are captured at the
// three scales into <build>/screenshots/dialogs for review.
TEST_F (StateCodeClipboardTest, ContextMenuAndShareDialogOnScreenAtTheThreeScales)
{
    const auto folder = std::string (VQX_SCREENSHOT_DIR) + "/dialogs/";
    for (const double scale : editorScales)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << scale);
        auto plugin = openEditor (vst3(), scale);
        ASSERT_NE (plugin, nullptr);
        auto input = plugin->editorInput();
        // The lower left corner of the surface: room for the menu to its right.
        const int x = 12, y = input.area.height - 12;

        auto before = screen::findTopLevelWindows();
        input.click (x, y, screen::Button::right);
        const auto menu = waitForNewWindow (before, framesOf (*plugin));
        ASSERT_NE (menu.id, 0u) << "no menu opened";
        EXPECT_NEAR (menu.bounds.x, input.area.x + x, 4) << "screen " << screen::getScreenBounds().width << " wide";
        ASSERT_TRUE (vqx::host::waitUntilStill ([&] { return menu.bounds; }, [&] { return plugin->getEditorFrame(); }));
        const auto suffix = screenshotName ("VST3", scale);
        ASSERT_TRUE (screen::savePng (screen::capture (menu.bounds), folder + "host_context_menu_" + suffix + ".png"));

        // Up from no selection reaches the last item, "Share State...".
        before = screen::findTopLevelWindows();
        ASSERT_TRUE (screenInput().key ("Up"));
        ASSERT_TRUE (screenInput().key ("Return"));
        const auto dialog = waitForNewWindow (before, framesOf (*plugin), "SHARE PRESET");
        ASSERT_NE (dialog.id, 0u) << "no share dialog";
        ASSERT_TRUE (vqx::host::waitUntilStill ([&] { return dialog.bounds; }, [&] { return plugin->getEditorFrame(); }));
        ASSERT_TRUE (screen::savePng (screen::capture (dialog.bounds), folder + "host_share_preset_" + suffix + ".png"));
        plugin->closeEditor();
    }
}
