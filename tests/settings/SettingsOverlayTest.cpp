/*
 * Drives real settings dialogs built on a real processor's preset store, and checks what each
 * control shows, stores and sends. open() builds each dialog with a recording launcher and
 * scripted prompts in place of links and message boxes, attaches an action recorder and refreshes
 * the controls once. Clicks and action strings travel through the message queue, so every click is
 * followed by settle(). settle() pumps the queue until a marker posted after them has run. The
 * last page shown is a static of SettingsOverlay shared by every dialog in the process; the
 * fixture resets it so each test opens on the sliders page.
 */
#include "editor/platform/RecordingLauncher.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/preset_store/SettingsKeys.h"
#include "settings/MessagePump.h"
#include "settings/ScriptedUserPrompts.h"
#include "settings/SettingsOverlay.h"
#include "settings/SettingsTexts.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Page = SettingsLayout::Page;

// Collects every action string the dialog broadcasts, in arrival order, so a test can compare the
// whole sequence.
struct ActionRecorder : public juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    juce::StringArray received;
};

// A dialog on a real processor's store (settings files in the test's own HOME),
// without an editor: what the dialog sends is recorded, links and boxes too.
class SettingsOverlayTest : public ::testing::Test
{
protected:
    // lastSettingsPage outlives each dialog and each test, so it is set back to the first page
    // before any dialog opens.
    SettingsOverlayTest() { SettingsOverlay::lastSettingsPage = 0; }

    ~SettingsOverlayTest() override
    {
        // Dialogs hold a pointer into the processor's store, so they are destroyed before the
        // processor.
        dialogs.clear();
        processor.reset();
        // The embedded-font singleton is dropped while the GUI initialiser, a member destroyed
        // only after this body, still exists.
        EmbeddedFonts::deleteInstance();
    }

    PresetStateManager& store() { return processor->presetStateManager; }

    // Wraps the store's lookup: a key the store does not report as present yields nullopt rather
    // than the empty default, so absent and empty stay distinct.
    std::optional<juce::String> setting (const char* section, const char* key)
    {
        juce::String value;
        if (store().getSetting (section, key, {}, value))
            return value;
        return std::nullopt;
    }

    // Builds a dialog whose links and boxes go to the recording launcher and scripted prompts
    // instead of being opened. It then refreshes the dialog once with slider mode 0, sensitivity
    // 100, increment mode 0 and scale 1.0 at 44100 Hz.
    SettingsOverlay& open (int wrapperType = juce::AudioProcessor::wrapperType_VST3)
    {
        SettingsServices services;
        services.launcher = &launcher;
        services.prompts = &prompts;
        // The vector owns each dialog through a unique_ptr, so the returned reference stays valid
        // when later calls to open grow the vector.
        dialogs.push_back (std::make_unique<SettingsOverlay> ("SETTINGS", wrapperType, &store(), nullptr, services));
        auto& dialog = *dialogs.back();
        // The recorder is attached before the refresh, so any string the refresh sent would be
        // caught.
        dialog.addActionListener (&recorder);
        dialog.refreshSettingsOverlay (0, 100, 0, false, false, 1.0f, 44100.0, 0, false);
        return dialog;
    }

    // Runs every message posted so far, the dialog's action strings included.
    void settle()
    {
        // The message queue runs callbacks in posting order, so once this marker has run, every
        // message posted before it has run too.
        bool done = false;
        juce::MessageManager::callAsync ([&done] { done = true; });
        // A fatal assertion here ends settle only, not the calling test.
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&done] { return done; }));
    }

    void click (juce::Button& button)
    {
        // triggerClick delivers the click through the message queue, so the toggle change and its
        // strings appear only after settle.
        button.triggerClick();
        settle();
    }

    // The messages of the "Flag updated" boxes shown so far, without an owner window.
    juce::StringArray flagBoxes() const
    {
        juce::StringArray messages;
        // The list covers every box shown since the last prompts.reset(), in the order shown.
        for (const auto& shown : prompts.shown)
            if (shown.box.title == "Flag updated")
            {
                // Each flag box must be a plain message box with no component to centre on.
                EXPECT_EQ (shown.kind, ScriptedUserPrompts::Kind::message);
                EXPECT_EQ (shown.box.centredOn, nullptr);
                messages.add (shown.box.message);
            }
        return messages;
    }

    static bool shows (SettingsOverlay& dialog, int page)
    {
        // True only when the page is attached to the page area, is visible, and is the page area's
        // only child, so exactly one page is mounted at a time.
        return dialog.pages[page].getParentComponent() == &dialog.pageArea && dialog.pages[page].isVisible()
               && dialog.pageArea.getNumChildComponents() == 1;
    }

    // Declared first, so JUCE's GUI side is set up before the processor and dialogs are built, and
    // is torn down after them.
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<VqxTesmarZuAudioProcessor> processor = std::make_unique<VqxTesmarZuAudioProcessor>();
    RecordingLauncher launcher;
    ActionRecorder recorder;
    ScriptedUserPrompts prompts;
    // Dialogs from open() live here until the fixture is destroyed or a test clears the vector.
    std::vector<std::unique_ptr<SettingsOverlay>> dialogs;
};
} // namespace

TEST_F (SettingsOverlayTest, DialogAndControlsTakeTheirPlacesAtEachScale)
{
    auto& dialog = open();
    struct Case
    {
        float scale;
        int w, h;
    };
    for (const auto& c : { Case { 1.0f, 460, 360 }, Case { 1.25f, 575, 450 }, Case { 1.5f, 690, 540 } })
    {
        // setScale resizes the dialog to 460 by 360 times the scale and lays every control out
        // again, so the bounds below must match a fresh layoutDialog of that size.
        dialog.setScale (c.scale);
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (dialog.getWidth(), c.w);
        EXPECT_EQ (dialog.getHeight(), c.h);
        const auto l = SettingsLayout::layoutDialog (c.w, c.h, c.scale, false);
        EXPECT_EQ (dialog.pageArea.getBounds(), l.pageArea);
        EXPECT_EQ (dialog.updateMarker.getBounds(), l.updateMarker);
        EXPECT_EQ (dialog.mouseToggleButton.getBounds(), l.sliders.mouseToggleButton);
        EXPECT_EQ (dialog.importZipButton.getBounds(), l.localData.importZipButton);
        EXPECT_EQ (dialog.aboutText.getBounds(), l.about.aboutText);
        EXPECT_EQ (dialog.pages[Page::help].getBounds(), l.page);
        // Text sizes follow the scale too, through the font height and the scale held by the two
        // look-and-feel objects.
        EXPECT_FLOAT_EQ (dialog.processingInfoText.getFont().getHeight(), 14.0f * c.scale);
        EXPECT_FLOAT_EQ (dialog.lfCheckbox.scale, c.scale);
        EXPECT_FLOAT_EQ (dialog.bigLabelLookAndFeel.scale, c.scale);
    }
    // Back at scale 1.0 the mouse toggle has the 192 by 56 size at which the widget tests draw it.
    dialog.setScale (1.0f);
    EXPECT_EQ (dialog.mouseToggleButton.getBounds().getWidth(), 192);
    EXPECT_EQ (dialog.mouseToggleButton.getBounds().getHeight(), 56);

    // Outside AAX the column shows seven buttons; the AAX one has no place.
    int placed = 0;
    // Every column button with a non-empty rectangle counts as placed; the AAX button is the one
    // left out.
    for (auto& button : dialog.pageButtons)
        placed += button.getBounds().isEmpty() ? 0 : 1;
    EXPECT_EQ (placed, 7);
    EXPECT_TRUE (dialog.pageButtons[Page::aaxConfig].getBounds().isEmpty());
    EXPECT_TRUE (dialog.aaxLabel.getBounds().isEmpty());
}

TEST_F (SettingsOverlayTest, TheLastPageShownIsSharedByTheNextDialogOfTheProcess)
{
    auto& first = open();
    EXPECT_TRUE (shows (first, Page::sliders));
    EXPECT_TRUE (first.pageButtons[Page::sliders].getToggleState());

    // Clicking Help shows its page, leaves Help as the only toggled column button, and records the
    // page in the shared static.
    click (first.pageButtons[Page::help]);
    EXPECT_TRUE (shows (first, Page::help));
    for (int i = 0; i < Page::numPages; ++i)
        EXPECT_EQ (first.pageButtons[i].getToggleState(), i == Page::help) << i;

    // A click on the page already shown changes nothing.
    click (first.pageButtons[Page::help]);
    EXPECT_TRUE (shows (first, Page::help));
    EXPECT_TRUE (first.pageButtons[Page::help].getToggleState());

    // Destroying every dialog first shows that the remembered page is not held by a living dialog.
    dialogs.clear();
    // The next dialog, also one of another instance, opens on Help.
    auto other = std::make_unique<VqxTesmarZuAudioProcessor>();
    // This dialog gets prompts only: it has no launcher and no refresh, and the recorder is not
    // attached to it.
    SettingsServices quiet;
    quiet.prompts = &prompts;
    SettingsOverlay second ("SETTINGS", juce::AudioProcessor::wrapperType_VST3, &other->presetStateManager, nullptr,
                            quiet);
    // It opens straight on Help, read from the static set by the first dialog, although its store
    // belongs to another processor.
    EXPECT_TRUE (shows (second, Page::help));
    EXPECT_TRUE (second.pageButtons[Page::help].getToggleState());
    EXPECT_FALSE (second.pageButtons[Page::sliders].getToggleState());
    // The recorder listened only to the first dialog, so an empty list shows that page clicks send
    // no action strings.
    EXPECT_TRUE (recorder.received.isEmpty());
}

TEST_F (SettingsOverlayTest, RefreshSetsEveryControlAndSendsNothing)
{
    struct Case
    {
        int sliderMode;
        float scale;
        int incrementMode;
        std::optional<juce::String> storedFps;
        int sensitivity;
        // expected
        bool velocity, linear, s100, s125, s150;
        float selectedScale;
        bool mouse, invert;
        double fps;
        const char* sensitivityText;
    };
    // Nothing writes the frame rate before the first row: it starts absent.
    const Case cases[] = {
        { 1, 1.0f, 1, std::nullopt, 100, false, true, true, false, false, 1.0f, false, true, 1.0, "100%" },
        { 0, 1.0f, 0, "250", 100, true, false, true, false, false, 1.0f, true, false, 100.0, "100%" },
        { 1, 1.25f, 1, "0", 1, false, true, false, true, false, 1.25f, false, true, 1.0, "1%" },
        { 2, 1.5f, 2, "abc", 300, false, false, false, false, true, 1.5f, false, true, 1.0, "200%" },
        { 0, 1.1f, 0, "30", 57, true, false, false, false, false, 1.0f, true, false, 30.0, "57%" },
    };
    // Rows share the fixture's store, so a frame rate written by one row stays for the next.
    // Worked rows: "250" shows as 100, "0" and "abc" show as 1, sensitivity 300 shows as 200%, and
    // scale 1.1 selects no scale button while getSelectedUiScale falls back to 1.0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedFps.value_or ("(absent)"));
        // The absent row writes nothing, so the key stays missing and the slider keeps its
        // starting value of 1.
        if (c.storedFps.has_value())
            store().setSetting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey, *c.storedFps);
        SettingsServices quiet;
        quiet.prompts = &prompts;
        // Built on the stack, so each row's dialog is destroyed at the end of its iteration.
        SettingsOverlay dialog ("SETTINGS", juce::AudioProcessor::wrapperType_VST3, &store(), nullptr, quiet);
        // Attached before the refresh, so anything the refresh sends would be recorded.
        dialog.addActionListener (&recorder);
        // Slider mode 2 keeps the drag buttons as the constructor left them: both off.
        dialog.refreshSettingsOverlay (c.sliderMode, c.sensitivity, c.incrementMode, true, true, c.scale, 48000.0, 32,
                                       true);
        EXPECT_EQ (dialog.velocityButton.getToggleState(), c.velocity);
        EXPECT_EQ (dialog.linearButton.getToggleState(), c.linear);
        EXPECT_EQ (dialog.scale100Button.getToggleState(), c.s100);
        EXPECT_EQ (dialog.scale125Button.getToggleState(), c.s125);
        EXPECT_EQ (dialog.scale150Button.getToggleState(), c.s150);
        EXPECT_EQ (dialog.getSelectedUiScale(), c.selectedScale);
        // In every row the mouse and invert toggles end opposite: increment mode 0 turns the mouse
        // toggle on, and modes 1 and 2 turn invert on.
        EXPECT_EQ (dialog.mouseToggleButton.getToggleState(), c.mouse);
        EXPECT_EQ (dialog.invertButtonsToggle.getToggleState(), c.invert);
        EXPECT_EQ (dialog.framerateSlider.getValue(), c.fps);
        EXPECT_EQ (dialog.sensitivitySlider.getTextFromValue (dialog.sensitivitySlider.getValue()),
                   juce::String (c.sensitivityText));
        // The two true flags passed to the refresh leave both of these toggles on.
        EXPECT_TRUE (dialog.dailyUpdateCheckToggle.getToggleState());
        EXPECT_TRUE (dialog.highestQualityToggle.getToggleState());
        // Pumped before the check, so a string the refresh had posted asynchronously would still
        // be counted.
        settle();
        EXPECT_TRUE (recorder.received.isEmpty()) << recorder.received.joinIntoString (",");
        EXPECT_TRUE (launcher.requested.isEmpty());
    }
}

TEST_F (SettingsOverlayTest, TextsShowLatencyFormatAndTheNameThreeTimes)
{
    auto& unprepared = open (juce::AudioProcessor::wrapperType_Standalone);
    // 64 samples at 44100 Hz is 64 / 44100 * 1000 = 1.4512 ms, shown with three decimals.
    unprepared.refreshSettingsOverlay (0, 100, 0, false, false, 1.0f, processor->sampleRate, 64, false);
    EXPECT_EQ (unprepared.processingInfoText.getText(),
               "Plugin Latency: 64 samples (1.451 ms)\n\nI/O Sample-Rate: 44100 Hz");
    // The standalone wrapper gets no format name before the bitness.
    EXPECT_TRUE (unprepared.aboutText.getText().contains ("\nFormat:  64bit (Intel)\n"));
    EXPECT_TRUE (unprepared.aboutText.getText().startsWith ("Version: " VQX_VERSION_STRING "\nBuild date: "));

    auto& au = open (juce::AudioProcessor::wrapperType_AudioUnit);
    EXPECT_TRUE (au.aboutText.getText().contains ("\nFormat:  AU 64bit (Intel)\n"));

    const auto name = SettingsTexts::productDisplayName;
    // Counts Labels and TextEditors on every page whose text contains the product name, once per
    // component; other component types are not inspected.
    int count = 0;
    for (auto& page : au.pages)
        for (auto* child : page.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
                count += label->getText().contains (name) ? 1 : 0;
            if (auto* text = dynamic_cast<juce::TextEditor*> (child))
                count += text->getText().contains (name) ? 1 : 0;
        }
    // The three are the product name label, the end of the local data text and the AAX plugin ID
    // text.
    EXPECT_EQ (count, 3);
    EXPECT_EQ (au.productNameLabel.getText(), name);
    EXPECT_TRUE (au.localDataInfoText.getText().endsWith (name));
    EXPECT_TRUE (au.aaxPluginIdInfoText.getText().contains (name));
}

TEST_F (SettingsOverlayTest, EachControlSendsItsStringsAndStoresItsValues)
{
    auto& d = open();
    struct Row
    {
        const char* what;
        std::function<void()> act;
        juce::StringArray strings;
        std::function<void()> check;
    };
    const juce::String scale ("changeSettings_scale"), mode ("changeSettings_sliderMode"),
        increment ("changeSettings_sliderIncrementMode");
    // Rows run in order on one dialog, and each row starts from the state the previous row left.
    // Clicking a scale or drag button while another of its group is on sends two strings, while
    // clicking the one already on sends one. The mouse and invert toggles flip each other, and
    // either click sends a single increment string.
    const Row rows[] = {
        { "125 % while 100 % is on", [&] { click (d.scale125Button); }, { scale, scale },
          [&] { EXPECT_EQ (d.getSelectedUiScale(), 1.25f); } },
        { "125 % again", [&] { click (d.scale125Button); }, { scale }, [&] { EXPECT_EQ (d.getSelectedUiScale(), 1.25f); } },
        { "150 %", [&] { click (d.scale150Button); }, { scale, scale }, [&] { EXPECT_EQ (d.getSelectedUiScale(), 1.5f); } },
        { "linear while velocity is on", [&] { click (d.linearButton); }, { mode, mode },
          [&] { EXPECT_TRUE (d.linearButton.getToggleState()); } },
        { "linear again", [&] { click (d.linearButton); }, { mode }, [] {} },
        { "mouse toggle", [&] { click (d.mouseToggleButton); }, { increment },
          [&] {
              EXPECT_FALSE (d.mouseToggleButton.getToggleState());
              EXPECT_TRUE (d.invertButtonsToggle.getToggleState());
          } },
        { "invert toggle", [&] { click (d.invertButtonsToggle); }, { increment },
          [&] {
              EXPECT_TRUE (d.mouseToggleButton.getToggleState());
              EXPECT_FALSE (d.invertButtonsToggle.getToggleState());
          } },
        { "highest quality", [&] { click (d.highestQualityToggle); }, { "changeSettings_useHighestQualityRendering" }, [] {} },
        { "daily check", [&] { click (d.dailyUpdateCheckToggle); }, { "changeSettings_checkForUpdate" }, [] {} },
        { "sensitivity drag 100 -> 103",
          [&] {
              // Each synchronous setValue sends one string, so three steps give three.
              for (const double v : { 101.0, 102.0, 103.0 })
                  d.sensitivitySlider.setValue (v, juce::sendNotificationSync);
              settle();
          },
          { "changeSettings_mouseSensitivity", "changeSettings_mouseSensitivity", "changeSettings_mouseSensitivity" },
          [] {} },
        { "frame-rate drag to 3",
          [&] {
              for (const double v : { 5.0, 4.0, 3.0 })
              {
                  d.framerateSlider.setValue (v, juce::sendNotificationSync);
                  // Written before its string is sent.
                  EXPECT_EQ (setting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey),
                             std::optional<juce::String> (juce::String ((int) v)));
              }
              settle();
          },
          { "changeSettings_framerate", "changeSettings_framerate", "changeSettings_framerate" },
          [&] { EXPECT_EQ (setting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey), std::optional<juce::String> ("3")); } },
        { "check for updates",
          [&] {
              // Enabled by hand so the click takes effect whatever state open() left the button
              // in.
              d.checkUpdatesButton.setEnabled (true);
              d.checkUpdatesButton.triggerClick();
              settle();
          },
          { "infoOverlay_checkForUpdate" }, [&] { EXPECT_EQ (d.updateStatusText.getText(), "Searching..."); } },
        { "old step mode on", [&] { click (d.aaxOldStepToggle); }, {},
          [&] {
              EXPECT_EQ (setting (SettingsKeys::onLoadSection, SettingsKeys::aaxSteppedForceOldBehaviorKey),
                         std::optional<juce::String> ("1"));
              EXPECT_EQ (flagBoxes(), juce::StringArray ("Old step mode is now active. Please reload the affected session."));
          } },
        { "legacy id on, then off",
          [&] {
              click (d.aaxLegacyIdToggle);
              EXPECT_EQ (setting (SettingsKeys::onLoadSection, SettingsKeys::aaxUseLegacyPluginIdKey),
                         std::optional<juce::String> ("1"));
              click (d.aaxLegacyIdToggle);
          },
          {},
          [&] {
              EXPECT_EQ (setting (SettingsKeys::onLoadSection, SettingsKeys::aaxUseLegacyPluginIdKey),
                         std::optional<juce::String> ("0"));
              // prompts keeps every box shown in this test, so index 0 is the old step box and
              // indices 1 and 2 are the legacy ID on and off boxes.
              EXPECT_EQ (flagBoxes()[1], "Legacy Plugin ID support is now active. Please restart Pro Tools "
                                         "and reload the affected session.");
              EXPECT_EQ (flagBoxes()[2], "Legacy Plugin ID support is now inactive. Please restart Pro Tools "
                                         "and reload the affected session.");
          } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Cleared per row so each row sees only its own strings; the prompts and the store carry
        // over.
        recorder.received.clear();
        row.act();
        EXPECT_EQ (recorder.received, row.strings);
        row.check();
    }
    EXPECT_TRUE (launcher.requested.isEmpty());
}

TEST_F (SettingsOverlayTest, LinksAndMailGoThroughTheLauncher)
{
    auto& d = open();
    // Enabled by hand so its click reaches the launcher.
    d.downloadLatestButton.setEnabled (true);
    using namespace SettingsTexts::Links;
    struct Row
    {
        juce::Button* button;
        juce::String address;
    };
    // Each button must request exactly one address through the launcher; the website and download
    // buttons share the product page, and the support button builds a mailto address with a
    // percent-escaped subject.
    const Row rows[] = {
        { &d.manualButton, manual() },
        { &d.reportBugButton, bugReport() },
        { &d.websiteButton, productPage() },
        { &d.downloadLatestButton, productPage() },
        { &d.facebookButton, facebook() },
        { &d.twitterButton, twitter() },
        { &d.supportButton, "mailto:" + supportMail() + "?subject=Technical%20support%20for%20VQX%20Gravik" },
    };
    for (const auto& row : rows)
    {
        launcher.requested.clear();
        click (*row.button);
        EXPECT_EQ (launcher.requested, juce::StringArray (row.address)) << row.address;
        // The launcher's opened list must match the request, and it is cleared so the next row
        // starts empty.
        EXPECT_EQ (launcher.opened, launcher.requested);
        launcher.opened.clear();
    }
    launcher.requested.clear();
    // The video tutorial link is empty, so its click requests nothing.
    click (d.videoTutorialButton);
    EXPECT_TRUE (launcher.requested.isEmpty());
    EXPECT_TRUE (recorder.received.isEmpty());
}

TEST_F (SettingsOverlayTest, LocalDataButtonsStartTheLocalDataFlows)
{
    auto& d = open();
    // A prompt left open by opening the dialog would be counted by the rows below.
    ASSERT_FALSE (prompts.hasOpenPrompt()) << "the local data folder passes its write check";
    struct Row
    {
        juce::Button* button;
        ScriptedUserPrompts::Kind prompt;
    };
    const Row rows[] = { { &d.exportZipButton, ScriptedUserPrompts::Kind::saveFile },
                         { &d.importZipButton, ScriptedUserPrompts::Kind::openFile },
                         { &d.deleteLocalDataButton, ScriptedUserPrompts::Kind::okCancel } };
    for (const auto& row : rows)
    {
        // Reset per row so each click's prompt is counted alone.
        prompts.reset();
        click (*row.button);
        // Exactly one prompt per button: a save dialog for export, an open dialog for import and
        // an OK/Cancel box for delete.
        ASSERT_EQ (prompts.shown.size(), 1u) << row.button->getTooltip();
        EXPECT_EQ (prompts.shown.front().kind, row.prompt);
    }
    prompts.reset();
    click (d.viewLocalDataButton);
    // The view button opens the local data folder itself through the launcher, without any prompt.
    EXPECT_EQ (launcher.requested, juce::StringArray (LocalDataManager::localDataFolder().getFullPathName()));
    EXPECT_TRUE (recorder.received.isEmpty());
}

TEST_F (SettingsOverlayTest, UnderAaxOnlyTheHeadingAndIntroductionArePlacedAndThePageStaysOutOfReach)
{
    auto& aax = open (juce::AudioProcessor::wrapperType_AAX);
    // Laid out at 1.25 so the AAX rectangles are checked at a scale other than 1.0.
    aax.setScale (1.25f);
    const auto l = SettingsLayout::layoutDialog (aax.getWidth(), aax.getHeight(), 1.25f, true);
    EXPECT_EQ (aax.aaxLabel.getBounds(), l.aax.aaxLabel);
    EXPECT_EQ (aax.aaxInfoText.getBounds(), l.aax.aaxInfoText);
    EXPECT_FLOAT_EQ (aax.aaxInfoText.getFont().getHeight(), 14.0f * 1.25f);
    // The rest of the AAX page and its column button stay unplaced, so the page cannot be reached
    // from the column.
    for (auto* unplaced : std::initializer_list<juce::Component*> { &aax.aaxStepInfoText, &aax.aaxOldStepToggle,
                                                                   &aax.aaxPluginIdInfoText, &aax.aaxLegacyIdToggle,
                                                                   &aax.pageButtons[Page::aaxConfig] })
        EXPECT_TRUE (unplaced->getBounds().isEmpty());
    EXPECT_TRUE (aax.aboutText.getText().contains ("\nFormat:  AAX 64bit (Intel)\n"));

    // Stored flags show on their check boxes; a missing one counts as off.
    store().setSetting (SettingsKeys::onLoadSection, SettingsKeys::aaxUseLegacyPluginIdKey, "1");
    // The refresh reads the stored flags back into the check boxes.
    aax.refreshSettingsOverlay (0, 100, 0, false, false, 1.25f, 44100.0, 0, false);
    EXPECT_TRUE (aax.aaxLegacyIdToggle.getToggleState());
    // The old step flag may be absent; comparing an empty optional with "1" gives false, which
    // matches a box left off.
    EXPECT_EQ (aax.aaxOldStepToggle.getToggleState(),
               setting (SettingsKeys::onLoadSection, SettingsKeys::aaxSteppedForceOldBehaviorKey) == juce::String ("1"));
}
