// The banner that tells the user of a settings file kept aside, as the built
// VST3 and Standalone show it: a host that makes and deletes an editor it never
// shows (as hosts built on the plug-in library do) takes nothing away from the
// editor the user then opens.
#include "EditorTestSupport.h"

#include <filesystem>
#include <fstream>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;
namespace fs = std::filesystem;

struct EditorSize
{
    double scale;
    int width, height;
};
constexpr EditorSize editorSizes[] = { { 1.0, 669, 395 }, { 1.25, 837, 495 }, { 1.5, 1004, 593 } };

class SettingsNoticeHostTest : public EditorTest
{
protected:
    // "global.conf" nested deeper than any reader follows, in the local data
    // folder under that home (empty: this process's HOME); earlier copies go.
    static fs::path writeTooDeepGlobalFile (const std::string& homeFolder = {})
    {
        const auto folder = fs::path (host::settings::filePath (homeFolder)).parent_path();
        fs::create_directories (folder);
        for (const auto& entry : fs::directory_iterator (folder))
            if (entry.path().filename().string().find (".unreadable") != std::string::npos)
                fs::remove (entry.path());
        std::ofstream (folder / "global.conf", std::ios::binary) << "<VarneskLabs>" + nestedElements (300) + "</VarneskLabs>";
        return folder;
    }
};

// The VST3 reads the file when it is made; the hidden editor runs its frames
// and goes; the editor then shown tells of the file, and only that one.
TEST_F (SettingsNoticeHostTest, AnEditorNeverShownLeavesTheBannerForTheNextVst3)
{
    const auto& vst3 = pluginBundles[0];
    for (const auto& size : editorSizes)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << size.scale);
        const auto folder = writeTooDeepGlobalFile();
        ASSERT_TRUE (host::settings::writeUiScale (size.scale));
        auto plugin = load (vst3);
        ASSERT_NE (plugin, nullptr);
        EXPECT_TRUE (fs::exists (folder / "global.conf.unreadable"));

        ASSERT_TRUE (plugin->runHiddenEditor (10)) << "the hidden editor ran no frames";
        ASSERT_TRUE (plugin->openEditor());
        ASSERT_TRUE (plugin->waitUntilEditorIsStill());
        EXPECT_TRUE (showsSettingsBanner (plugin->captureEditor()));
        EXPECT_TRUE (screenshot (*plugin, screenshotName (vst3.label, size.scale)));

        // Seen once, it does not come back.
        plugin->closeEditor();
        ASSERT_TRUE (plugin->openEditor());
        ASSERT_TRUE (plugin->waitUntilEditorIsStill());
        EXPECT_FALSE (showsSettingsBanner (plugin->captureEditor()));
        plugin->closeEditor();
    }
}

TEST_F (SettingsNoticeHostTest, TheStandaloneShowsTheBanner)
{
    for (const auto& size : editorSizes)
    {
        SCOPED_TRACE (::testing::Message() << "scale " << size.scale);
        const auto homeName = "notice-" + host::settings::formatScale (size.scale);
        const auto folder = writeTooDeepGlobalFile (home() + "/" + homeName);
        auto app = startStandalone (size.scale, homeName);
        ASSERT_NE (app, nullptr);
        EXPECT_TRUE (fs::exists (folder / "global.conf.unreadable"));
        EXPECT_TRUE (showsSettingsBanner (screen::capture (app->getEditorBounds (size.width, size.height))));
        EXPECT_TRUE (screenshot (*app, size.scale));
        EXPECT_EQ (app->stop(), 0) << app->getLog();
    }
}
} // namespace
