#include "EditorTestSupport.h"

#include "settings/LoopbackHttpServer.h"
#include "settings/UpdateCheck.h"

using namespace vqx::editortest;

namespace
{
class EditorTeardownTest : public EditorTest
{
};

// Everything an open editor may have going when the host closes it: a dialog, a
// banner with a running timer, an open preset menu, the fetcher's worker waiting
// for the message thread, and a frame message still queued. The other editor of
// the process keeps its frames and the shared look of its message boxes.
TEST_F (EditorTeardownTest, ClosingWithEverythingOpenLeavesTheOtherEditorWorking)
{
    juce::WaitableEvent answered;
    vqx::test::LoopbackHttpServer server ([&] (const vqx::test::LoopbackHttpServer::Connection& c, const std::string&) {
        c.send ("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.0.9");
        answered.signal();
    });
    VarneskLabsEditor::versionServerAddress() = server.baseAddress();

    auto& other = openEditor();
    auto& e = openEditor();
    frames (e, 5);

    e.buttonClicked (&e.settingsButton);
    ASSERT_NE (e.dialog, nullptr);
    e.showInfoBanner (juce::Colours::yellowgreen, "closing", {}, 2000, true);
    e.presetComboBox.hasUserSlots = true;
    e.presetComboBox.mouseDown (
        mouseAt (e.presetComboBox, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    e.startUpdateCheck();
    ASSERT_TRUE (answered.wait (20000));
    ASSERT_TRUE (e.versionFetcher.isThreadRunning()) << "the worker waits for the message thread";

    VarneskLabsEditor* gone = &e;
    closeEditor (e);
    VarneskLabsEditor::runFrameMessage (gone);

    EXPECT_EQ (setting (SettingsKeys::lastUpdateCheckSection, SettingsKeys::timeKey), "<missing>")
        << "a stopped fetch delivers nothing";
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &other.overlayLookAndFeel);
    frames (other, 4);
    EXPECT_EQ (other.frameCounter, 4);
    EXPECT_EQ (VarneskLabsEditor::getNumLiveEditors(), 1);
    VarneskLabsEditor::versionServerAddress() = UpdateCheck::versionEndpoint();
}

// Twenty open-close cycles of two editors with running frame threads.
TEST_F (EditorTeardownTest, RepeatedOpenAndCloseWithRunningFrameThreads)
{
    VarneskLabsEditor::framePacing = true;
    auto& p = makeProcessor();
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto& a = openEditor (p);
        auto& b = openEditor();
        EXPECT_TRUE (a.frameThread->isThreadRunning());
        frames (a, 2);
        closeEditor (a);
        closeEditor (b);
    }
    EXPECT_EQ (VarneskLabsEditor::getNumLiveEditors(), 0);
}
} // namespace
