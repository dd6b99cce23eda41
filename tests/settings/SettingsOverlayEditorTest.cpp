/*
 * Tests of the settings dialog as the editor opens it. Each test clicks or sets a dialog control
 * and runs settle so the editor's queued handling has run. It then checks the stored settings, the
 * global parameters, the editor's size and frame rate, and the launcher's recorded links. The
 * dialog's last page is a static shared by every dialog, so SetUp resets it and the page test can
 * observe it through a second editor.
 */
#include "editor/editor_base/EditorTestSupport.h"
#include "model/params/GlobalParamList.h"
#include "settings/MessagePump.h"
#include "settings/SettingsOverlay.h"
#include "settings/SettingsTexts.h"

#include <functional>

using namespace vqx::editortest;

namespace
{
// The dialog as the editor's settings button opens it; the editor handles the
// dialog's strings when the message loop delivers them.
class SettingsOverlayEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Reset so a page chosen by an earlier test does not decide where this test's first dialog
        // opens.
        SettingsOverlay::lastSettingsPage = 0;
    }

    SettingsOverlay& openSettings (VarneskLabsEditor& e)
    {
        // Calls the editor's button handler directly, then returns whatever dialog the editor now
        // holds.
        e.buttonClicked (&e.settingsButton);
        auto* dialog = dynamic_cast<SettingsOverlay*> (e.dialogOverlay);
        EXPECT_NE (dialog, nullptr);
        return *dialog;
    }

    static void settle()
    {
        bool done = false;
        // The marker is queued after anything the click posted, so once it has run those earlier
        // messages have been delivered too.
        juce::MessageManager::callAsync ([&done] { done = true; });
        // The ASSERT returns only from settle; a pump that hits its guard is reported here as a
        // failure.
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&done] { return done; }));
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        settle();
    }

    // Reads through a newly made GlobalParamList, not one the editor holds, so the check does not
    // see the editor's own copy.
    static int savedGlobal (int index)
    {
        GlobalParamList fromFile;
        return fromFile[index].getIntValue();
    }
};
} // namespace

TEST_F (SettingsOverlayEditorTest, TheEditorStoresAndAppliesWhatTheDialogAnnounces)
{
    auto& p = makeProcessor();
    auto& e = openEditor (p);
    auto* d = &openSettings (e);
    const auto startWidth = e.getWidth();

    struct Row
    {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    // Rows run in order and each starts from what the earlier ones left: "invert toggle back"
    // expects "0" only because the row before set "1", and "100 %" expects the width from before
    // the first row.
    const Row rows[] = {
        { "125 %", [&] { click (d->scale125Button); },
          [&] {
              EXPECT_EQ (setting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey), "1.25");
              EXPECT_EQ (e.getWidth(), 837); // the product editor's width at 125 %
              // The dialog scales from 460: 460 × 1.25 = 575 here and 460 × 1.5 = 690 below.
              EXPECT_EQ (d->getWidth(), 575);
          } },
        { "150 %", [&] { click (d->scale150Button); },
          [&] {
              EXPECT_EQ (setting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey), "1.50");
              EXPECT_EQ (d->getWidth(), 690);
          } },
        { "100 %", [&] { click (d->scale100Button); },
          [&] {
              EXPECT_EQ (setting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey), "1.00");
              EXPECT_EQ (e.getWidth(), startWidth);
          } },
        { "sensitivity drag",
          [&] {
              // Each value is checked after its own settle, so each change is stored as it
              // happens; the last, 121, is what the next dialog must show.
              for (const double v : { 120.0, 121.0 })
              {
                  d->sensitivitySlider.setValue (v, juce::sendNotificationSync);
                  settle();
                  EXPECT_EQ (savedGlobal (GlobalParamList::mouseSensitivity), (int) v);
              }
          },
          [] {} },
        { "linear", [&] { click (d->linearButton); },
          [&] { EXPECT_EQ (savedGlobal (GlobalParamList::sliderMode), 1); } },
        { "daily update check on", [&] { click (d->dailyUpdateCheckToggle); },
          [&] {
              EXPECT_EQ (savedGlobal (GlobalParamList::checkForUpdate), 1);
              EXPECT_EQ (savedGlobal (GlobalParamList::showUpdateNotifications), 1);
          } },
        { "mouse toggle to stepped", [&] { click (d->mouseToggleButton); },
          [&] { EXPECT_EQ (setting (SettingsKeys::sliderIncrementSection, SettingsKeys::modeKey), "1"); } },
        { "invert toggle back", [&] { click (d->invertButtonsToggle); },
          [&] { EXPECT_EQ (setting (SettingsKeys::sliderIncrementSection, SettingsKeys::modeKey), "0"); } },
        { "highest quality on", [&] { click (d->highestQualityToggle); },
          [&] {
              EXPECT_TRUE (p.alwaysHighestQuality);
              EXPECT_EQ (setting (SettingsKeys::renderingSection, SettingsKeys::alwaysHighestQualityKey), "yes");
          } },
        { "highest quality off", [&] { click (d->highestQualityToggle); },
          [&] {
              EXPECT_FALSE (p.alwaysHighestQuality);
              EXPECT_EQ (setting (SettingsKeys::renderingSection, SettingsKeys::alwaysHighestQualityKey), "no");
          } },
        { "frame rate 3 runs at 5",
          [&] {
              d->framerateSlider.setValue (3.0, juce::sendNotificationSync);
              settle();
          },
          [&] {
              EXPECT_EQ (setting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey), "3");
              // The chosen 3 is stored as is, but the editor runs at 5, and its frame thread waits
              // 1000 / 5 = 200 ms.
              EXPECT_EQ (e.fps, 5);
              EXPECT_EQ (e.frameThread->intervalMs, 200);
          } },
        { "frame rate 60",
          [&] {
              d->framerateSlider.setValue (60.0, juce::sendNotificationSync);
              settle();
          },
          [&] {
              EXPECT_EQ (setting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey), "60");
              EXPECT_EQ (e.fps, 60);
              // 1000 / 60 in integer division gives 16 ms.
              EXPECT_EQ (e.frameThread->intervalMs, 16);
          } },
    };
    for (const auto& row : rows)
    {
        // Labels any failure below with the row's name.
        SCOPED_TRACE (row.what);
        row.act();
        // Fatal, so a row that closes or replaces the dialog stops the test before later rows use
        // the stale pointer d.
        ASSERT_EQ (e.dialogOverlay, d) << "the dialog stays open";
        row.check();
    }

    // The next dialog shows what was stored.
    e.buttonClicked (&e.settingsButton);
    d = dynamic_cast<SettingsOverlay*> (e.dialogOverlay);
    ASSERT_NE (d, nullptr);
    EXPECT_TRUE (d->linearButton.getToggleState());
    EXPECT_EQ (d->sensitivitySlider.getValue(), 121.0);
    EXPECT_TRUE (d->mouseToggleButton.getToggleState());
    EXPECT_TRUE (d->dailyUpdateCheckToggle.getToggleState());
    EXPECT_EQ (d->framerateSlider.getValue(), 60.0);
    EXPECT_TRUE (d->scale100Button.getToggleState());
    // No row above may have opened a link.
    EXPECT_TRUE (launcher.requested.isEmpty());
}

TEST_F (SettingsOverlayEditorTest, LinksUseTheEditorsLauncherAndTheMarkerFollowsTheStoredVersion)
{
    // With 9.0.0 stored as the last checked version the marker shows; once the current version is
    // stored there, the next dialog hides it.
    storeSetting (SettingsKeys::lastUpdateCheckSection, SettingsKeys::versionKey, "9.0.0");
    storeSetting (SettingsKeys::currentVersionSection, SettingsKeys::versionKey, VQX_VERSION_STRING);
    auto& e = openEditor();
    auto& d = openSettings (e);
    EXPECT_TRUE (d.updateMarker.isVisible());
    click (d.websiteButton);
    click (d.videoTutorialButton);
    // The expected list holds one entry, so the two clicks together must record the product page
    // once and nothing else.
    EXPECT_EQ (launcher.requested, juce::StringArray (SettingsTexts::Links::productPage()));

    storeSetting (SettingsKeys::lastUpdateCheckSection, SettingsKeys::versionKey, VQX_VERSION_STRING);
    // Opened again on the same editor without closing the first dialog.
    auto& again = openSettings (e);
    EXPECT_FALSE (again.updateMarker.isVisible());
}

TEST_F (SettingsOverlayEditorTest, AnotherEditorsDialogOpensOnThePageLastShown)
{
    auto& first = openEditor();
    auto& a = openSettings (first);
    EXPECT_EQ (a.getSelectedPage(), (int) SettingsLayout::sliders);
    click (a.pageButtons[SettingsLayout::help]);
    // Closes through the editor's close handler, which must clear its dialog before the second
    // editor opens.
    first.dialogCloseButtonPressed (first.dialog.get());
    ASSERT_EQ (first.dialog, nullptr);

    auto& second = openEditor();
    auto& b = openSettings (second);
    // The second editor's dialog opens on the help page chosen in the first, with that page's
    // button toggled on and the page placed in pageArea.
    EXPECT_EQ (b.getSelectedPage(), (int) SettingsLayout::help);
    EXPECT_TRUE (b.pageButtons[SettingsLayout::help].getToggleState());
    EXPECT_EQ (b.pages[SettingsLayout::help].getParentComponent(), &b.pageArea);
}
