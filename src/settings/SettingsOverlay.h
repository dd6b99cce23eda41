#pragma once

#include "editor/overlays/WindowOverlay.h"
#include "lookandfeel/LfTextEditor.h"
#include "lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "lookandfeel/LookAndFeelOverlaySymbol.h"
#include "settings/MenuMarker.h"
#include "settings/MouseToggleButton.h"
#include "settings/LocalDataManager.h"
#include "settings/SettingsLayout.h"
#include "settings/UserPrompts.h"

#include <memory>

class Launcher;
class PresetStateManager;
class VarneskLabsEditor;

// What the settings dialog works through; null members take the real ones.
struct SettingsServices
{
    Launcher* launcher = nullptr;    // null: the editor's, else the default one
    UserPrompts* prompts = nullptr;  // its own boxes and the local data flows'
    LocalDataServices localData;     // prompts and launcher default to the two above
};

// The settings dialog: a column of page buttons and eight pages (Sliders, Graphics,
// Processing, AAX Config, Local Data, Updates, Help, About). The editor builds a new
// one for every click on its settings button, refreshes it from the current settings
// and shows it in a dialog window.
//
// It stores nothing of its own but the frame rate and the AAX load flags: every other
// control announces its change with a "changeSettings_" action string, and the editor
// reads the control and stores the value. It never sends a change message, so using
// it never closes it. Links and mail go through the Launcher, the Local Data page's
// buttons through the LocalDataManager; every box is asynchronous. Message thread only.
class SettingsOverlay : public WindowOverlay, public juce::Slider::Listener
{
public:
    using Services = SettingsServices;

    SettingsOverlay (const juce::String& title, int wrapperType, PresetStateManager* store, VarneskLabsEditor* editor,
                     Services services = {});
    ~SettingsOverlay() override;

    void selectSettingsPage (int page);
    // Puts the settings into the controls without notifying anyone, and rewrites the
    // Processing, About and update texts. showUpdateNotifications is not shown.
    void refreshSettingsOverlay (int sliderMode, int mouseSensitivity, int incrementMode, bool checkForUpdate,
                                 bool showUpdateNotifications, float scale, double sampleRate, int latencySamples,
                                 bool highestQuality);
    float getSelectedUiScale() const;
    // The Updates page from the stored last check and the editor's update flag; a
    // non-empty error says why the check failed.
    void composeUpdateStatusText (const juce::String& error);
    // The write test and owner repair of the local data folder, run when the dialog opens.
    void checkConfigFolderAccess();

    void setScale (float newScale) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    // Page titles in page order; the page last shown, shared by every dialog of the
    // process (the first dialog shows Sliders).
    static const juce::StringArray& settingsPageTitles();
    static int lastSettingsPage;

    int getSelectedPage() const noexcept { return lastShownPage; }

    // Look-and-feels first, so that they outlive the controls that use them.
    LfTextEditor lfTextEditor;
    LookAndFeelOverlayCheckbox lfCheckbox;
    LookAndFeelOverlaySymbol lfSymbol;

    VarneskLabsEditor* editor = nullptr;

    juce::Label continuousDragLabel;
    juce::ToggleButton linearButton, velocityButton;
    juce::Label sensitivityLabel;
    juce::Slider sensitivitySlider;
    juce::Label mouseConfigLabel;
    MouseToggleButton mouseToggleButton;
    juce::ToggleButton invertButtonsToggle;

    juce::Label uiScaleLabel;
    juce::ToggleButton scale100Button, scale125Button, scale150Button;
    juce::Label framerateLabel;
    juce::Slider framerateSlider;

    juce::Label helpLabel;
    juce::TextButton manualButton, videoTutorialButton, reportBugButton, supportButton;

    juce::Label updatesLabel;
    juce::TextEditor updateStatusText;
    juce::TextButton checkUpdatesButton, downloadLatestButton;
    juce::Label automaticLookupsLabel;
    juce::ToggleButton dailyUpdateCheckToggle;

    juce::Label localDataLabel;
    juce::TextEditor localDataInfoText;
    juce::Label importLabel;
    juce::TextEditor importInfoText;
    juce::Label exportLabel;
    juce::TextEditor exportInfoText;
    juce::TextButton importZipButton, exportZipButton;
    juce::TextButton deleteLocalDataButton, viewLocalDataButton;

    juce::Label aaxLabel;
    juce::TextEditor aaxInfoText;
    juce::TextEditor aaxStepInfoText;
    juce::ToggleButton aaxOldStepToggle;
    juce::TextEditor aaxPluginIdInfoText;
    juce::ToggleButton aaxLegacyIdToggle;

    juce::Label processingLabel;
    juce::TextEditor processingInfoText;
    juce::ToggleButton highestQualityToggle;

    juce::Label productNameLabel;
    juce::ShapeButton logoButton;
    juce::TextEditor aboutText;
    juce::TextButton websiteButton, twitterButton, facebookButton;

    int latencySamples = 0;
    double sampleRate = 0.0;
    int wrapperType = 0;
    PresetStateManager* store = nullptr;

    juce::Viewport pageArea;
    juce::Component pages[SettingsLayout::numPages];
    juce::ToggleButton pageButtons[SettingsLayout::numPages];
    MenuMarker updateMarker;

private:
    void buildSlidersPage();
    void buildGraphicsPage();
    void buildProcessingPage();
    void buildAaxPage();
    void buildHelpPage();
    void buildUpdatesPage();
    void buildLocalDataPage();
    void buildAboutPage();

    void addHeading (juce::Component& page, juce::Label& label, const juce::String& text);
    void addTextArea (juce::Component& page, juce::TextEditor& text, const juce::String& content, bool scrollBars);
    void addButton (juce::Component& page, juce::Button& button, juce::LookAndFeel& look, const juce::String& text,
                    const juce::String& tooltip = {});
    void addBarSlider (juce::Component& page, juce::Slider& slider, double minimum, double maximum,
                       double doubleClickValue, const juce::String& suffix, const juce::String& tooltip = {});

    Launcher& launcher();
    void openAddress (const juce::String& address);
    void writeAaxFlag (juce::ToggleButton& toggle);
    void showUpdateMarker();
    juce::Array<juce::TextEditor*> textAreas();

    Services services;
    std::unique_ptr<UserPrompts> ownPrompts;
    UserPrompts& prompts;
    std::unique_ptr<LocalDataManager> localData;
    int lastShownPage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
