/*
 * Tests the editor's info banner: its scaled geometry and colour, which clicks send its action or
 * close it, timeouts and replacement, the banner raised on a latency change, and the update notice
 * fed by the version check. The editor keeps at most one banner in infoBanner and removes it when
 * the banner broadcasts a change. Actions arrive through the action broadcaster's message queue,
 * so tests pump messages before checking. Update checks go to a loopback HTTP server whose address
 * is written into the editor's static versionServerAddress, and each such test puts the endpoint
 * back at its end.
 */
#include "editor/editor_base/EditorTestSupport.h"
#include "settings/LoopbackHttpServer.h"
#include "settings/MessagePump.h"
#include "settings/SettingsOverlay.h"
#include "settings/UpdateCheck.h"

using namespace vqx::editortest;
using namespace SettingsKeys;

namespace
{
class InfoBannerTest : public EditorTest
{
protected:
    // A mouse release on the banner whose press began at x.
    static void releaseAt (InfoBanner& banner, float x)
    {
        // y 10 lies inside the banner at every tested scale, since its height is at least 28.
        banner.mouseUp (mouseAt (banner, { x, 10.0f }));
    }

    struct Actions : juce::ActionListener
    {
        // Records each action string in arrival order so a test can count and compare them.
        void actionListenerCallback (const juce::String& m) override { received.add (m); }
        juce::StringArray received;
    };
};

TEST_F (InfoBannerTest, SizesFollowTheEditorScale)
{
    struct Case { float scale; int height; juce::Rectangle<int> close; };
    for (const auto& c : { Case { 1.0f, 28, { 646, 3, 20, 22 } }, Case { 1.25f, 35, { 808, 4, 25, 27 } },
                           Case { 1.5f, 42, { 969, 5, 30, 33 } } })
    {
        auto& e = openEditor();
        frames (e, 4);
        e.setScale (c.scale);
        e.showInfoBanner (juce::Colours::yellowgreen, "text", {}, 0, false);
        ASSERT_NE (e.infoBanner, nullptr);
        EXPECT_EQ (e.infoBanner->getBounds(), juce::Rectangle<int> (0, 0, e.getWidth(), c.height)) << c.scale;
        EXPECT_EQ (e.infoBanner->closeButton.getBounds(), c.close) << c.scale;
        // Being the last child puts the banner above every other child of the editor.
        EXPECT_EQ (e.getIndexOfChildComponent (e.infoBanner.get()), e.getNumChildComponents() - 1) << "top-most";

        // A later scale change reaches the banner.
        e.setScale (1.0f);
        EXPECT_EQ (e.infoBanner->getHeight(), 28) << c.scale;
        closeEditor (e);
    }
}

TEST_F (InfoBannerTest, BackgroundIsTwoThirdsTowardsWhite)
{
    auto& e = openEditor();
    e.showInfoBanner (juce::Colour (0xff9acd32u), {}, {}, 0, false);
    const auto image = e.infoBanner->createComponentSnapshot (e.infoBanner->getLocalBounds());
    // Each channel moves two thirds of the way to 255 and is cut to an integer: red 0x9a is 154,
    // and 154 plus two thirds of 101 is 221.3, giving 0xdd. Blue 0x32 is 50, and 50 plus two
    // thirds of 205 is 186.7, giving 0xba, so the fraction is dropped rather than rounded.
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xffddeebau));
    EXPECT_EQ (image.getPixelAt (200, 25), juce::Colour (0xffddeebau));
}

TEST_F (InfoBannerTest, ClicksSendTheActionOrCloseButNeverInTheCloseStrip)
{
    auto& e = openEditor();
    Actions actions;

    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        e.setScale (s);
        e.showInfoBanner (juce::Colours::yellowgreen, "update", "updateNotificationBanner_download", 0, false);
        auto* banner = e.infoBanner.get();
        banner->addActionListener (&actions);
        const int w = banner->getWidth();

        // w - 34 and w - 1 fall in the close strip at every scale, and 40 and 41 fall in the text,
        // so exactly two actions must arrive, one from each of the last two releases.
        releaseAt (*banner, (float) (w - 34));
        releaseAt (*banner, (float) (w - 1));
        releaseAt (*banner, 40.0f);
        releaseAt (*banner, 41.0f);
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return actions.received.size() == 2; }));
        EXPECT_EQ (actions.received[0], "updateNotificationBanner_download");
        EXPECT_EQ (e.infoBanner.get(), banner) << "a banner with an action stays";
        actions.received.clear();
    }

    // Without an action a click closes the banner through the editor.
    e.showInfoBanner (juce::Colours::yellowgreen, "note", {}, 0, false);
    // A release in the close strip is ignored here too, so the banner survives it.
    releaseAt (*e.infoBanner, (float) (e.infoBanner->getWidth() - 34));
    e.infoBanner->dispatchPendingMessages();
    ASSERT_NE (e.infoBanner, nullptr) << "the close strip does nothing";
    releaseAt (*e.infoBanner, 10.0f);
    e.infoBanner->dispatchPendingMessages();
    EXPECT_EQ (e.infoBanner, nullptr);
}

TEST_F (InfoBannerTest, TimeoutAndReplacement)
{
    auto& e = openEditor();
    e.showInfoBanner (juce::Colours::yellowgreen, "stays", {}, 0, false);
    // A timeout of 0 starts no timer, so the banner stays until it is closed.
    EXPECT_FALSE (e.infoBanner->isTimerRunning());

    e.showInfoBanner (juce::Colours::yellowgreen, "first", {}, 2000, false);
    juce::Component::SafePointer<InfoBanner> first (e.infoBanner.get());
    EXPECT_EQ (first->getTimerInterval(), 2000);

    // The last argument marks the banner as a latency banner, which the editor records in
    // bannerIsLatency.
    e.showInfoBanner (juce::Colours::yellowgreen, "second", {}, 6000, true);
    EXPECT_EQ (first, nullptr) << "replaced at once, so its timer can never fire";
    EXPECT_EQ (e.infoBanner->text, "second");
    EXPECT_TRUE (e.bannerIsLatency);

    // The close button closes it.
    e.infoBanner->buttonClicked (&e.infoBanner->closeButton);
    // The close button stops the timer at once, but the banner itself goes only when its change
    // message is delivered.
    EXPECT_FALSE (e.infoBanner->isTimerRunning());
    e.infoBanner->dispatchPendingMessages();
    EXPECT_EQ (e.infoBanner, nullptr);
}

TEST_F (InfoBannerTest, LatencyBannerByWrapperType)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        bool reportedAtOnce;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_VST3, true },
                           Case { juce::AudioProcessor::wrapperType_LV2, false },
                           Case { juce::AudioProcessor::wrapperType_Standalone, false } })
    {
        // Only the VST3 case expects the new latency to reach the host and getLatencySamples at
        // once. The other two keep the reported value and show a longer banner that asks for a
        // restart.
        auto& p = makeProcessor (c.type);
        auto& e = openEditor (p);
        HostCalls host;
        p.addListener (&host);
        frames (e);
        const int reported = p.getLatencySamples();

        // Setting the snapshot and the pending flag by hand posts a change of 128 samples for the
        // editor to pick up on its next frames.
        p.latencySnapshot = reported + 128;
        p.latencyChangePending = true;
        frames (e);
        ASSERT_NE (e.infoBanner, nullptr);
        EXPECT_TRUE (e.infoBanner->text.startsWith ("The plugin latency has been changed to "
                                                    + juce::String (reported + 128) + " samples."));
        EXPECT_EQ (e.infoBanner->text.contains ("restart playback"), ! c.reportedAtOnce);
        EXPECT_EQ (e.infoBanner->getTimerInterval(), c.reportedAtOnce ? 2000 : 6000);
        EXPECT_EQ (e.infoBanner->colour, juce::Colour (0xffcdff80u));
        EXPECT_EQ (host.latencyUpdates, c.reportedAtOnce ? 1 : 0);
        EXPECT_EQ (p.getLatencySamples(), c.reportedAtOnce ? reported + 128 : reported);
        EXPECT_FALSE (p.latencyChangePending.load()) << "taken once";

        frames (e);
        EXPECT_EQ (host.latencyUpdates, c.reportedAtOnce ? 1 : 0) << "reported once";

        if (! c.reportedAtOnce)
        {
            // The next prepare with the editor open closes it.
            p.preparedWithEditorOpen = true;
            frames (e);
            EXPECT_EQ (e.infoBanner, nullptr);
        }

        // Back to the reported latency: any banner goes.
        e.showInfoBanner (juce::Colours::yellowgreen, "x", {}, 0, false);
        p.latencySnapshot = p.getLatencySamples();
        p.latencyChangePending = true;
        frames (e);
        EXPECT_EQ (e.infoBanner, nullptr);

        p.removeListener (&host);
        closeEditor (e);
    }
}

TEST_F (InfoBannerTest, UpdateBannerAtPhase100OncePerDayAcrossEditors)
{
    auto& a = openEditor();
    auto& b = openEditor();
    for (auto* e : { &a, &b })
    {
        // Both editors get notifications switched on and an update pending, so only the shared
        // once-a-day record decides which one shows it.
        auto& show = e->processorBase.globalParams[GlobalParamList::showUpdateNotifications];
        show.setNormalized (true, Parameter::changedValue, show.valueToNormalized (1.0));
        e->updateAvailable = true;
        e->latestVersion = "1.0.6";
    }

    // 99 frames leave the cycle short of phase 100. The 100th frame raises a banner with no
    // timeout and clears updateAvailable, so the notice is shown once.
    frames (a, 99);
    EXPECT_EQ (a.infoBanner, nullptr);
    frames (a, 1);
    ASSERT_NE (a.infoBanner, nullptr);
    EXPECT_EQ (a.infoBanner->text, "Version 1.0.6 now available! Click here to open the product page.");
    EXPECT_EQ (a.infoBanner->action, "updateNotificationBanner_download");
    EXPECT_FALSE (a.infoBanner->isTimerRunning());
    EXPECT_FALSE (a.updateAvailable);
    // The popup time written to the settings is what editor b reads below.
    EXPECT_NE (setting (lastUpdateCheckSection, lastPopupTimeKey), "<missing>");

    // 100 frames bring b to phase 100 too, but the stored popup time is within the day, so b keeps
    // its pending update unshown.
    frames (b, 100);
    EXPECT_EQ (b.infoBanner, nullptr) << "the day has not passed for any instance";
    EXPECT_TRUE (b.updateAvailable);

    // The banner's action opens the product page through the launcher.
    a.actionListenerCallback ("updateNotificationBanner_download");
    ASSERT_EQ (launcher.requested.size(), 1);
    EXPECT_EQ (launcher.requested[0], VarneskLabsEditor::productPageAddress());
}

// The whole road: frame 30 asks the server, the answer is stored, and the banner
// shows at the next phase 100 of the 200-frame cycle.
TEST_F (InfoBannerTest, AnsweredCheckRaisesTheBannerAtTheNextPhase)
{
    // Every request gets the same 200 answer, whose 5-byte body is the version 1.0.8.
    vqx::test::LoopbackHttpServer server ([] (const vqx::test::LoopbackHttpServer::Connection& c, const std::string&) {
        c.send ("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.0.8");
    });
    VarneskLabsEditor::versionServerAddress() = server.baseAddress();

    auto& p = makeProcessor();
    // Both the check switch and the notification switch must be on for the frame-30 fetch and for
    // the banner.
    for (const int which : { GlobalParamList::checkForUpdate, GlobalParamList::showUpdateNotifications })
    {
        auto& g = p.globalParams[which];
        g.setNormalized (true, Parameter::changedValue, g.valueToNormalized (1.0));
    }
    auto& e = openEditor (p);

    frames (e, 30);
    // The answer arrives through the message loop, so messages are pumped until the editor marks
    // the update.
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return e.updateAvailable; }));
    EXPECT_EQ (e.latestVersion, "1.0.8");
    EXPECT_EQ (setting (SettingsKeys::lastUpdateCheckSection, SettingsKeys::versionKey), "1.0.8");

    // 30 plus 69 frames is 99, so one more frame reaches phase 100 of the cycle.
    frames (e, 69);
    EXPECT_EQ (e.infoBanner, nullptr);
    frames (e, 1);
    ASSERT_NE (e.infoBanner, nullptr) << "phase 100";
    EXPECT_EQ (e.infoBanner->text, "Version 1.0.8 now available! Click here to open the product page.");
    // The static address is put back so later tests use the regular endpoint.
    VarneskLabsEditor::versionServerAddress() = UpdateCheck::versionEndpoint();
}

TEST_F (InfoBannerTest, UnknownAnswerStoresNothing)
{
    auto& e = openEditor();
    e.updateAvailable = true;
    // The answer is fed straight into the fetcher callback. Text that is not a version clears the
    // pending update and writes neither the time nor the version.
    e.asyncUrlTextReceived (&e.versionFetcher, "Unknown product");
    EXPECT_FALSE (e.updateAvailable);
    EXPECT_EQ (setting (lastUpdateCheckSection, timeKey), "<missing>");
    EXPECT_EQ (setting (lastUpdateCheckSection, versionKey), "1.0.5");

    e.asyncUrlTextReceived (&e.versionFetcher, "1.0.7");
    EXPECT_TRUE (e.updateAvailable);
    EXPECT_EQ (e.latestVersion, "1.0.7");
    EXPECT_NE (setting (lastUpdateCheckSection, timeKey), "<missing>");
}

TEST_F (InfoBannerTest, FailedCheckShowsItsStatusInTheOpenSettingsDialogAndStoresNothing)
{
    struct Case
    {
        const char* name;
        std::string response;
        const char* status;
    };
    // A version answer one byte longer than the cap: its cut text is no version.
    const std::string longVersion = "1.0.8" + std::string (UpdateCheck::answerLimitBytes - 4, '9');
    const Case cases[] = {
        { "not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", "404" },
        { "longer than the cap", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (longVersion.size())
                                     + "\r\nConnection: close\r\n\r\n" + longVersion, "200" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto response = c.response;
        vqx::test::LoopbackHttpServer server ([response] (const vqx::test::LoopbackHttpServer::Connection& conn, const std::string&) {
            conn.send (response);
        });
        VarneskLabsEditor::versionServerAddress() = server.baseAddress();

        auto& e = openEditor();
        // Clicking the settings button opens the settings overlay as the editor's dialog, where
        // the check reports its status.
        e.buttonClicked (&e.settingsButton);
        auto* settings = dynamic_cast<SettingsOverlay*> (e.dialogOverlay);
        ASSERT_NE (settings, nullptr);

        e.startUpdateCheck();
        // A 200 answer that is too long is still reported as an http error, with status 200.
        const juce::String expected = juce::String ("Can't check update, http error status: ") + c.status + "\n";
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return settings->updateStatusText.getText() == expected; }));
        // The check button is enabled again once the failure is reported.
        EXPECT_TRUE (settings->checkUpdatesButton.isEnabled());
        EXPECT_FALSE (e.updateAvailable);
        EXPECT_EQ (setting (lastUpdateCheckSection, versionKey), "1.0.5");
        EXPECT_EQ (setting (lastUpdateCheckSection, timeKey), "<missing>");
        closeEditor (e);
    }
    VarneskLabsEditor::versionServerAddress() = UpdateCheck::versionEndpoint();
}
} // namespace
