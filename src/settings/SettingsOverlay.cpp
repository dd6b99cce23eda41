/*
 * Builds and runs the settings dialog: the constructor fills one child component per page, wires
 * every control to this object as listener and sizes the dialog from the current scale. A click on
 * a page button swaps which page sits in the page area, and the choice is kept in a static so the
 * next dialog opens on the same page. The editor pushes its current settings in through
 * refreshSettingsOverlay without notifications, and user changes go back out as action strings,
 * except the frame rate and the AAX flags, which are written straight to the preset store. Local
 * data buttons are handed to a LocalDataManager, and links open through the Launcher found by
 * launcher().
 */
#include "settings/SettingsOverlay.h"

#include "BinaryData.h"
#include "editor/editor_base/VarneskLabsEditor.h"
#include "editor/platform/Launcher.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/IconGlyph.h"
#include "model/preset_store/PresetStateManager.h"
#include "model/preset_store/SettingsKeys.h"
#include "settings/SettingsRules.h"
#include "settings/SettingsTexts.h"
#include "settings/UpdateCheck.h"

// Shared by every dialog in the process; selectSettingsPage writes it and the constructor reads
// it, so a new dialog reopens the page the previous one showed.
int SettingsOverlay::lastSettingsPage = 0;

namespace
{
// The two radio group ids must differ so that selecting a scale button never clears a drag mode
// button, and the reverse.
constexpr int dragModeRadioGroup = 1;
constexpr int scaleRadioGroup = 22;
constexpr juce::uint32 logoArgb = 0xff000000;
// buildAboutPage multiplies this by the scale and truncates to whole pixels, e.g. 2.5 at 1.0 gives
// 2 and at 1.5 gives 3 (3.75 truncated).
constexpr float aboutBorderPx = 2.5f;  // at the construction scale, 1.0

// Turns one icon codepoint into a one-character string, which the symbol look-and-feel draws as
// the button's glyph.
juce::String iconText (juce::juce_wchar codepoint)
{
    return juce::String::charToString (codepoint);
}

// Yields nullopt both when there is no store and when getSetting reports failure, so callers
// cannot tell a missing store from a missing key; a found value may still be an empty string.
std::optional<juce::String> readSetting (PresetStateManager* store, const char* section, const char* key)
{
    juce::String value;
    if (store != nullptr && store->getSetting (section, key, {}, value))
        return value;
    return std::nullopt;
}

// The trailing product name is joined with +, so the sentence ends with it and has no closing full
// stop.
juce::String localDataExplanation()
{
    return "Your preferences and presets are stored on this computer as configuration files. The local data "
           "manager lets you browse, export and import them.\n\n"
           "Important: these operations affect the local data of all Varnesk Labs plug-ins, not just "
           + SettingsTexts::productDisplayName;
}
} // namespace

// Button i gets title i and shows pages[i], so this order has to follow SettingsLayout's page
// indices; the function-local static is built once, on first call.
const juce::StringArray& SettingsOverlay::settingsPageTitles()
{
    static const juce::StringArray titles { "Sliders", "Graphics", "Processing", "AAX Config",
                                            "Local Data", "Updates", "Help", "About" };
    return titles;
}

// The initializer order matters: services is moved in first, ownPrompts is created only when no
// prompts were supplied, and prompts then binds to whichever exists. This works only because the
// header declares services, ownPrompts and prompts in that order.
SettingsOverlay::SettingsOverlay (const juce::String& newTitle, int newWrapperType, PresetStateManager* newStore,
                                  VarneskLabsEditor* newEditor, Services newServices)
    : WindowOverlay (newTitle),
      linearButton ("Linear"),
      velocityButton ("Velocity"),
      scale100Button ("100%"),
      scale125Button ("125%"),
      scale150Button ("150%"),
      dailyUpdateCheckToggle ("Check for updates (once per day)"),
      logoButton ({}, juce::Colour (logoArgb), juce::Colour (logoArgb), juce::Colour (logoArgb)),
      services (std::move (newServices)),
      ownPrompts (services.prompts == nullptr ? std::make_unique<JuceUserPrompts>() : nullptr),
      prompts (services.prompts != nullptr ? *services.prompts : *ownPrompts)
{
    wrapperType = newWrapperType;
    store = newStore;
    editor = newEditor;

    // Each build function attaches its controls to its own page component; none of them is in the
    // page area until selectSettingsPage puts one there.
    buildSlidersPage();
    buildGraphicsPage();
    buildProcessingPage();
    buildAaxPage();
    buildHelpPage();
    buildUpdatesPage();
    buildLocalDataPage();
    buildAboutPage();

    for (int i = 0; i < SettingsLayout::numPages; ++i)
    {
        auto& button = pageButtons[i];
        button.setLookAndFeel (&buttonLookAndFeel);
        button.setButtonText (settingsPageTitles()[i]);
        button.setRepaintsOnMouseActivity (true);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    // Preselects Sliders without a notification; selectSettingsPage below sets the real toggles
    // from lastSettingsPage.
    pageButtons[0].setToggleState (true, juce::dontSendNotification);

    // Added hidden; showUpdateMarker makes it visible only when an editor reports an update.
    addChildComponent (updateMarker);
    showUpdateMarker();

    addAndMakeVisible (pageArea);

    // Setting the size triggers resized, which lays out every page before the first page is placed
    // in the page area.
    const auto size = SettingsLayout::dialogSize (scale);
    setSize (size.x, size.y);
    // An out-of-range stored page falls back to the first page inside selectSettingsPage.
    selectSettingsPage (lastSettingsPage);

    // Works on a copy, so services.localData keeps its nulls; any null is filled from this dialog,
    // e.g. no local data prompts means the local data flows use the same prompts object as this
    // dialog's own boxes.
    auto localServices = services.localData;
    if (localServices.prompts == nullptr)
        localServices.prompts = &prompts;
    if (localServices.launcher == nullptr)
        localServices.launcher = &launcher();
    // Created last, after prompts and launcher can be resolved; buttonClicked and
    // checkConfigFolderAccess dereference it without a null check.
    localData = std::make_unique<LocalDataManager> (this, localServices);
    checkConfigFolderAccess();
}

SettingsOverlay::~SettingsOverlay()
{
    // The look-and-feels are members of this class and its bases: let go of them
    // before any of them goes.
    for (auto& page : pages)
        for (auto* child : page.getChildren())
            child->setLookAndFeel (nullptr);
    // The page buttons are not page children, so the loop above does not reach them.
    for (auto& button : pageButtons)
        button.setLookAndFeel (nullptr);
}

//==============================================================================
void SettingsOverlay::addHeading (juce::Component& page, juce::Label& label, const juce::String& text)
{
    // Headings use the button look-and-feel so they share the page buttons' scaling and font.
    label.setLookAndFeel (&buttonLookAndFeel);
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.setText (text, juce::dontSendNotification);
    page.addAndMakeVisible (label);
}

void SettingsOverlay::addTextArea (juce::Component& page, juce::TextEditor& text, const juce::String& content,
                                   bool scrollBars)
{
    text.setLookAndFeel (&lfTextEditor);
    // Read-only, caret hidden and no borders or indents, so the text area reads like a multi-line
    // label; scrollBars decides whether long text can scroll.
    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setBorder ({ 0, 0, 0, 0 });
    text.setCaretVisible (false);
    text.setIndents (0, 0);
    text.setScrollbarsShown (scrollBars);
    text.setText (content, false);
    page.addAndMakeVisible (text);
}

void SettingsOverlay::addButton (juce::Component& page, juce::Button& button, juce::LookAndFeel& look,
                                 const juce::String& text, const juce::String& tooltip)
{
    button.setLookAndFeel (&look);
    // An empty text keeps whatever text the button already has, e.g. the scale buttons keep the
    // "100%", "125%" and "150%" set in the constructor.
    if (text.isNotEmpty())
        button.setButtonText (text);
    button.setTooltip (tooltip);
    button.addListener (this);
    page.addAndMakeVisible (button);
}

void SettingsOverlay::addBarSlider (juce::Component& page, juce::Slider& slider, double minimum, double maximum,
                                    double doubleClickValue, const juce::String& suffix, const juce::String& tooltip)
{
    slider.setLookAndFeel (&overlayLookAndFeel);
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    // An interval of 1.0 keeps values whole; a double-click resets to doubleClickValue, e.g. 100%
    // for sensitivity and 25 FPS for the frame rate.
    slider.setRange (minimum, maximum, 1.0);
    slider.setDoubleClickReturnValue (true, doubleClickValue);
    slider.setTextValueSuffix (suffix);
    slider.setTooltip (tooltip);
    slider.addListener (this);
    page.addAndMakeVisible (slider);
}

void SettingsOverlay::buildSlidersPage()
{
    auto& page = pages[SettingsLayout::sliders];
    addHeading (page, mouseConfigLabel, "Mouse Configuration");
    addButton (page, invertButtonsToggle, lfCheckbox, "Invert Left/Right Buttons");
    addButton (page, mouseToggleButton, overlayLookAndFeel, {});
    addHeading (page, continuousDragLabel, "Continuous Drag");
    linearButton.setRadioGroupId (dragModeRadioGroup);
    velocityButton.setRadioGroupId (dragModeRadioGroup);
    addButton (page, linearButton, overlayLookAndFeel, {}, "Linear: Control movement proportional to mouse movement.");
    addButton (page, velocityButton, overlayLookAndFeel, {}, "Velocity: Control movement depends on mouse speed.");
    addHeading (page, sensitivityLabel, "Drag Sensitivity");
    // The range 1 to 200 with a "%" suffix puts the reset value of 100 in the middle.
    addBarSlider (page, sensitivitySlider, 1.0, 200.0, 100.0, "%", "Linear mode mouse sensivity.");
}

void SettingsOverlay::buildGraphicsPage()
{
    auto& page = pages[SettingsLayout::graphics];
    addHeading (page, uiScaleLabel, "User Interface Scale");
    for (auto* button : { &scale100Button, &scale125Button, &scale150Button })
    {
        button->setRadioGroupId (scaleRadioGroup);
        addButton (page, *button, overlayLookAndFeel, {});
    }
    addHeading (page, framerateLabel, "Framerate");
    addBarSlider (page, framerateSlider, 1.0, 100.0, 25.0, " FPS");
    // The stored frame rate goes through initialFrameRate; when that yields nothing the slider
    // keeps its default, and the value is set quietly so no frame rate message or store write
    // follows.
    if (const auto fps = SettingsRules::initialFrameRate (
            readSetting (store, SettingsKeys::refreshRateSection, SettingsKeys::fpsKey)))
        framerateSlider.setValue (*fps, juce::dontSendNotification);
}

void SettingsOverlay::buildProcessingPage()
{
    auto& page = pages[SettingsLayout::processing];
    // Starts empty; refreshSettingsOverlay fills it from the latency and sample rate.
    addTextArea (page, processingInfoText, {}, true);
    addHeading (page, processingLabel, "Processing");
    addButton (page, highestQualityToggle, lfCheckbox, "Highest quality rendering");
}

void SettingsOverlay::buildAaxPage()
{
    auto& page = pages[SettingsLayout::aaxConfig];
    addHeading (page, aaxLabel, "AAX Configuration");
    addTextArea (page, aaxInfoText,
                 "These settings are meant to troubleshoot AAX specific issues. Use only if advised to do so.", true);
    addTextArea (page, aaxStepInfoText,
                 "Enable compatibility with automations created by early AAX versions of this plugin.", true);
    addButton (page, aaxOldStepToggle, lfCheckbox, "Force old step mode");
    addTextArea (page, aaxPluginIdInfoText,
                 "Fix an AAX Plugin ID issue preventing Protools from identifying " + SettingsTexts::productDisplayName
                     + " on recall.",
                 true);
    addButton (page, aaxLegacyIdToggle, lfCheckbox, "Force legacy plugin ID compatibility");
}

void SettingsOverlay::buildHelpPage()
{
    auto& page = pages[SettingsLayout::help];
    addHeading (page, helpLabel, "Documentation and Support");
    addButton (page, manualButton, lfCheckbox, "User manual");
    addButton (page, videoTutorialButton, lfCheckbox, "Official video tutorial");
    addButton (page, reportBugButton, lfCheckbox, "Report a bug");
    addButton (page, supportButton, lfCheckbox, "Support");
}

void SettingsOverlay::buildUpdatesPage()
{
    auto& page = pages[SettingsLayout::updates];
    addHeading (page, updatesLabel, "Product Updates");
    // No scroll bars here; composeUpdateStatusText rewrites its text.
    addTextArea (page, updateStatusText, {}, false);
    addHeading (page, automaticLookupsLabel, "Automatic Lookups");
    addButton (page, downloadLatestButton, lfCheckbox, "Download latest version");
    addButton (page, checkUpdatesButton, lfCheckbox, "Check for updates");
    // Passes no text, so the toggle keeps the label given in the constructor.
    addButton (page, dailyUpdateCheckToggle, lfCheckbox, {});
}

void SettingsOverlay::buildLocalDataPage()
{
    auto& page = pages[SettingsLayout::localData];
    addHeading (page, localDataLabel, "Local Data Management");
    addTextArea (page, localDataInfoText, localDataExplanation(), false);
    addHeading (page, importLabel, "Local Data Import");
    addTextArea (page, importInfoText,
                 "Imports a zipped local data package. This operation overwrites any previously present local data.",
                 false);
    addHeading (page, exportLabel, "Local Data Export");
    addTextArea (page, exportInfoText,
                 "Creates a zip file with your local data of all Varnesk Labs plug-ins: preferences and presets.",
                 false);
    addButton (page, importZipButton, lfCheckbox, "Import Zip");
    addButton (page, exportZipButton, lfCheckbox, "Export Zip");
    // The trash and folder buttons show only a glyph, so the tooltip is where their meaning is
    // spelled out.
    addButton (page, deleteLocalDataButton, lfSymbol, iconText (Icons::trash),
               "Deletes the local data of all Varnesk Labs plug-ins, preferences and user presets included. "
               "Everything is deleted.");
    addButton (page, viewLocalDataButton, lfSymbol, iconText (Icons::folderOpen),
               "View the local data directory in Finder/Explorer.");
}

void SettingsOverlay::buildAboutPage()
{
    auto& page = pages[SettingsLayout::about];
    productNameLabel.setLookAndFeel (&bigLabelLookAndFeel);
    productNameLabel.setBorderSize ({ 0, 0, 0, 0 });
    productNameLabel.setText (SettingsTexts::productDisplayName, juce::dontSendNotification);
    page.addAndMakeVisible (productNameLabel);

    juce::Path logo;
    // The logo is a vector path from binary resources; the ShapeButton is given one colour for all
    // three states in the constructor, so hovering or pressing does not change it.
    logo.loadPathFromData (BinaryData::varneskLogoPathData, BinaryData::varneskLogoPathDataSize);
    logoButton.setShape (logo, false, true, false);
    page.addAndMakeVisible (logoButton);

    addButton (page, websiteButton, lfSymbol, iconText (Icons::globe), "Varnesk Labs website");
    addButton (page, facebookButton, lfSymbol, iconText (Icons::facebook), "Varnesk Labs Facebook page");
    addButton (page, twitterButton, lfSymbol, iconText (Icons::twitter), "Varnesk Labs @ Twitter");

    // Unlike the other text areas it keeps the library's indents and has a frame.
    aboutText.setLookAndFeel (&lfTextEditor);
    aboutText.setMultiLine (true, true);
    aboutText.setReadOnly (true);
    // Computed once, from the scale at construction.
    const auto border = (int) (aboutBorderPx * scale);
    aboutText.setBorder ({ border, border, border, border });
    aboutText.setCaretVisible (false);
    aboutText.setScrollbarsShown (true);
    page.addAndMakeVisible (aboutText);
}

//==============================================================================
void SettingsOverlay::selectSettingsPage (int page)
{
    // Any out-of-range index, e.g. -1 or numPages, falls back to page 0 so a bad stored value
    // cannot index past pages.
    if (page < 0 || page >= SettingsLayout::numPages)
        page = 0;
    for (int i = 0; i < SettingsLayout::numPages; ++i)
        pageButtons[i].setToggleState (i == page, juce::dontSendNotification);

    // The page area is a plain holder: its own content holder and scroll bars go
    // too, so a page never scrolls.
    for (int i = pageArea.getNumChildComponents(); --i >= 0;)
        pageArea.removeChildComponent (i);
    // Only the chosen page is a child of the page area; the others keep their bounds but are not
    // shown.
    pageArea.addAndMakeVisible (pages[page]);

    lastShownPage = page;
    lastSettingsPage = page;
}

void SettingsOverlay::refreshSettingsOverlay (int sliderMode, int mouseSensitivity, int incrementMode,
                                              bool checkForUpdate, bool, float editorScale, double newSampleRate,
                                              int newLatencySamples, bool highestQuality)
{
    // Every change here is quiet, so no listener fires and no "changeSettings_" message goes back
    // to the editor while it is pushing its own values in.
    const auto quiet = juce::dontSendNotification;
    // When dragModeButtons yields nothing for this sliderMode, both drag buttons keep their
    // current state.
    if (const auto drag = SettingsRules::dragModeButtons (sliderMode))
    {
        velocityButton.setToggleState (drag->velocity, quiet);
        linearButton.setToggleState (drag->linear, quiet);
    }
    const auto scales = SettingsRules::scaleButtons (editorScale);
    scale100Button.setToggleState (scales.scale100, quiet);
    scale125Button.setToggleState (scales.scale125, quiet);
    scale150Button.setToggleState (scales.scale150, quiet);

    // incrementMode 0 turns the mouse toggle on and the invert toggle off; any other value gives
    // the opposite pair, matching how buttonClicked keeps them opposite.
    mouseToggleButton.setToggleState (incrementMode == 0, quiet);
    invertButtonsToggle.setToggleState (incrementMode != 0, quiet);
    sensitivitySlider.setValue (mouseSensitivity, quiet);
    dailyUpdateCheckToggle.setToggleState (checkForUpdate, quiet);
    highestQualityToggle.setToggleState (highestQuality, quiet);

    // Stored so the Processing text below and later refreshes use the same numbers.
    latencySamples = newLatencySamples;
    sampleRate = newSampleRate;

    namespace K = SettingsKeys;
    // The AAX toggles are not passed in; they are read back from the store every refresh.
    aaxOldStepToggle.setToggleState (
        SettingsRules::flagIsOn (readSetting (store, K::onLoadSection, K::aaxSteppedForceOldBehaviorKey)), quiet);
    aaxLegacyIdToggle.setToggleState (
        SettingsRules::flagIsOn (readSetting (store, K::onLoadSection, K::aaxUseLegacyPluginIdKey)), quiet);

    // Both texts are rebuilt on each refresh, so a changed latency or sample rate shows up the
    // next time the editor refreshes the dialog.
    aboutText.setText (SettingsTexts::aboutText (wrapperType, VQX_VERSION_STRING, SettingsTexts::buildDate()), false);
    processingInfoText.setText (SettingsTexts::processingText (latencySamples, sampleRate), false);

    // An empty error means a normal status text rather than a failure message.
    composeUpdateStatusText ({});
    showUpdateMarker();
}

void SettingsOverlay::showUpdateMarker()
{
    // Without an editor the marker keeps its current visibility, which is hidden from
    // construction.
    if (editor == nullptr)
        return;
    // Asks the editor to run its version check before reading its updateAvailable flag.
    editor->checkForNewerVersion();
    updateMarker.setVisible (editor->updateAvailable);
}

float SettingsOverlay::getSelectedUiScale() const
{
    // Only the 125% and 150% states are passed; the rules turn the remaining case into the 100%
    // scale.
    return SettingsRules::selectedUiScale (scale125Button.getToggleState(), scale150Button.getToggleState());
}

void SettingsOverlay::composeUpdateStatusText (const juce::String& error)
{
    // Without a store nothing is rewritten, and the status text and both buttons keep their
    // current state.
    if (store == nullptr)
        return;
    const bool available = editor != nullptr && editor->updateAvailable;
    const auto status = UpdateCheck::composeUpdateStatus (*store, error, available, juce::Time::currentTimeMillis());
    updateStatusText.setText (status.text, false);
    // The buttons' enabled state changes only when the status carries a value, otherwise it stays
    // as it was.
    if (status.checkEnabled.has_value())
        checkUpdatesButton.setEnabled (*status.checkEnabled);
    if (status.downloadEnabled.has_value())
        downloadLatestButton.setEnabled (*status.downloadEnabled);
}

void SettingsOverlay::checkConfigFolderAccess()
{
    // Requires localData, which the constructor creates before its own call to this.
    localData->checkConfigFolderAccess();
}

//==============================================================================
juce::Array<juce::TextEditor*> SettingsOverlay::textAreas()
{
    // The AAX text areas are included only for the AAX wrapper, so only then do they receive the
    // font in resized.
    juce::Array<juce::TextEditor*> areas { &updateStatusText, &localDataInfoText, &importInfoText, &exportInfoText,
                                           &processingInfoText, &aboutText };
    if (SettingsTexts::isAaxWrapper (wrapperType))
        areas.addArray (juce::Array<juce::TextEditor*> { &aaxInfoText, &aaxStepInfoText, &aaxPluginIdInfoText });
    return areas;
}

void SettingsOverlay::resized()
{
    WindowOverlay::resized();
    // All bounds come from one pure layout call on the current size, scale and wrapper type.
    const auto l = SettingsLayout::layoutDialog (getWidth(), getHeight(), scale, SettingsTexts::isAaxWrapper (wrapperType));

    for (int i = 0; i < SettingsLayout::numPages; ++i)
        pageButtons[i].setBounds (l.pageButtons[(size_t) i]);
    updateMarker.setBounds (l.updateMarker);
    pageArea.setBounds (l.pageArea);

    // setFont only affects text added later, so applyFontToAllText is also called to restyle the
    // text already in each area.
    const auto font = EmbeddedFonts::getRegularFont (l.textFontHeight);
    for (auto* text : textAreas())
    {
        text->setFont (font);
        text->applyFontToAllText (font);
    }

    continuousDragLabel.setBounds (l.sliders.continuousDragLabel);
    velocityButton.setBounds (l.sliders.velocityButton);
    linearButton.setBounds (l.sliders.linearButton);
    sensitivityLabel.setBounds (l.sliders.sensitivityLabel);
    sensitivitySlider.setBounds (l.sliders.sensitivitySlider);
    mouseConfigLabel.setBounds (l.sliders.mouseConfigLabel);
    invertButtonsToggle.setBounds (l.sliders.invertButtonsToggle);
    mouseToggleButton.setBounds (l.sliders.mouseToggleButton);

    uiScaleLabel.setBounds (l.graphics.uiScaleLabel);
    scale100Button.setBounds (l.graphics.scale100Button);
    scale125Button.setBounds (l.graphics.scale125Button);
    scale150Button.setBounds (l.graphics.scale150Button);
    framerateLabel.setBounds (l.graphics.framerateLabel);
    framerateSlider.setBounds (l.graphics.framerateSlider);

    processingLabel.setBounds (l.processing.processingLabel);
    processingInfoText.setBounds (l.processing.processingInfoText);
    highestQualityToggle.setBounds (l.processing.highestQualityToggle);

    // The AAX heading and info text get bounds only for the AAX wrapper.
    if (SettingsTexts::isAaxWrapper (wrapperType))
    {
        aaxLabel.setBounds (l.aax.aaxLabel);
        aaxInfoText.setBounds (l.aax.aaxInfoText);
    }

    helpLabel.setBounds (l.help.helpLabel);
    manualButton.setBounds (l.help.manualButton);
    videoTutorialButton.setBounds (l.help.videoTutorialButton);
    reportBugButton.setBounds (l.help.reportBugButton);
    supportButton.setBounds (l.help.supportButton);

    updatesLabel.setBounds (l.updates.updatesLabel);
    updateStatusText.setBounds (l.updates.updateStatusText);
    checkUpdatesButton.setBounds (l.updates.checkUpdatesButton);
    downloadLatestButton.setBounds (l.updates.downloadLatestButton);
    automaticLookupsLabel.setBounds (l.updates.automaticLookupsLabel);
    dailyUpdateCheckToggle.setBounds (l.updates.dailyUpdateCheckToggle);

    localDataLabel.setBounds (l.localData.localDataLabel);
    deleteLocalDataButton.setBounds (l.localData.deleteLocalDataButton);
    viewLocalDataButton.setBounds (l.localData.viewLocalDataButton);
    localDataInfoText.setBounds (l.localData.localDataInfoText);
    exportLabel.setBounds (l.localData.exportLabel);
    exportInfoText.setBounds (l.localData.exportInfoText);
    exportZipButton.setBounds (l.localData.exportZipButton);
    importLabel.setBounds (l.localData.importLabel);
    importInfoText.setBounds (l.localData.importInfoText);
    importZipButton.setBounds (l.localData.importZipButton);

    logoButton.setBounds (l.about.logoButton);
    productNameLabel.setBounds (l.about.productNameLabel);
    websiteButton.setBounds (l.about.websiteButton);
    facebookButton.setBounds (l.about.facebookButton);
    twitterButton.setBounds (l.about.twitterButton);
    aboutText.setBounds (l.about.aboutText);

    // Keeps the overlay look-and-feel's scale in step with the layout's scale.
    overlayLookAndFeel.setScale (scale);
    aboutText.setScrollBarThickness (l.scrollBarThickness);

    // Every page gets the same bounds, so swapping pages in selectSettingsPage needs no new
    // layout.
    for (auto& page : pages)
        page.setBounds (l.page);
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
}

void SettingsOverlay::setScale (float newScale)
{
    // The base call comes first so that scale holds the new value when the look-and-feels and
    // dialogSize read it.
    WindowOverlay::setScale (newScale);
    for (auto* look : std::initializer_list<juce::ScalableLookAndFeel*> {
             &overlayLookAndFeel, &buttonLookAndFeel, &bigLabelLookAndFeel, &symbolLookAndFeel, &lfCheckbox, &lfSymbol })
        look->setScale (newScale);
    // Resizing here leads to resized, which relays out the pages at the new scale.
    const auto size = SettingsLayout::dialogSize (scale);
    setSize (size.x, size.y);
}

//==============================================================================
void SettingsOverlay::buttonClicked (juce::Button* button)
{
    // Page buttons are checked first and return early; a page switch sends no action message.
    for (int i = 0; i < SettingsLayout::numPages; ++i)
        if (button == &pageButtons[i])
            return selectSettingsPage (i);

    // Sends only the action string; the listener reads the toggle states itself to learn the new
    // setting.
    if (button == &linearButton || button == &velocityButton)
        sendActionMessage ("changeSettings_sliderMode");
    else if (button == &mouseToggleButton)
    {
        // The mouse toggle and the invert toggle are kept opposite; the quiet update stops the
        // other button from calling back here and sending a second message.
        invertButtonsToggle.setToggleState (! mouseToggleButton.getToggleState(), juce::dontSendNotification);
        sendActionMessage ("changeSettings_sliderIncrementMode");
    }
    else if (button == &invertButtonsToggle)
    {
        mouseToggleButton.setToggleState (! invertButtonsToggle.getToggleState(), juce::dontSendNotification);
        sendActionMessage ("changeSettings_sliderIncrementMode");
    }
    else if (button == &highestQualityToggle)
        sendActionMessage ("changeSettings_useHighestQualityRendering");
    else if (button == &dailyUpdateCheckToggle)
        sendActionMessage ("changeSettings_checkForUpdate");
    else if (button == &manualButton)
        openAddress (SettingsTexts::Links::manual());
    else if (button == &websiteButton || button == &downloadLatestButton)
        openAddress (SettingsTexts::Links::productPage());
    else if (button == &facebookButton)
        openAddress (SettingsTexts::Links::facebook());
    else if (button == &twitterButton)
        openAddress (SettingsTexts::Links::twitter());
    else if (button == &reportBugButton)
        openAddress (SettingsTexts::Links::bugReport());
    else if (button == &videoTutorialButton)
        openAddress (SettingsTexts::Links::videoTutorial());
    else if (button == &supportButton)
        openAddress (SettingsTexts::supportMessageAddress (SettingsTexts::Links::supportMail(),
                                                           SettingsTexts::productDisplayName));
    else if (button == &checkUpdatesButton)
    {
        // The text is set before the message goes out, so it shows until something calls
        // composeUpdateStatusText with the result.
        updateStatusText.setText ("Searching...", false);
        sendActionMessage ("infoOverlay_checkForUpdate");
    }
    else if (button == &scale100Button || button == &scale125Button || button == &scale150Button)
        sendActionMessage ("changeSettings_scale");
    else if (button == &importZipButton)
        localData->importLocalData();
    else if (button == &exportZipButton)
        localData->exportLocalData();
    else if (button == &deleteLocalDataButton)
        localData->deleteLocalData();
    else if (button == &viewLocalDataButton)
        localData->showLocalDataFolder();
    else if (button == &aaxOldStepToggle || button == &aaxLegacyIdToggle)
        writeAaxFlag (*static_cast<juce::ToggleButton*> (button));
}

void SettingsOverlay::openAddress (const juce::String& address)
{
    // The video tutorial has no address: nothing to open.
    if (address.isEmpty())
        return;
    // launcher() picks which launcher opens the address.
    launcher().open (address);
}

Launcher& SettingsOverlay::launcher()
{
    // Resolved on each call: the injected launcher first, then the editor's, then the default one.
    if (services.launcher != nullptr)
        return *services.launcher;
    if (editor != nullptr && editor->launcher != nullptr)
        return *editor->launcher;
    return Launcher::getDefault();
}

void SettingsOverlay::writeAaxFlag (juce::ToggleButton& toggle)
{
    // Read after the click, so on holds the toggle's new state.
    const bool on = toggle.getToggleState();
    const bool oldStep = &toggle == &aaxOldStepToggle;
    // Without a store nothing is saved, but the cache removal and the message box below still
    // happen.
    if (store != nullptr)
        store->setSetting (SettingsKeys::onLoadSection,
                           oldStep ? SettingsKeys::aaxSteppedForceOldBehaviorKey : SettingsKeys::aaxUseLegacyPluginIdKey,
                           SettingsRules::flagValue (on));
   #if JUCE_MAC || JUCE_WINDOWS
    // Pro Tools caches its installed AAX plug-ins; a changed plug-in ID needs a fresh list.
    if (! oldStep)
    {
        const auto cache = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                               .getChildFile ("Preferences/Avid/Pro Tools/InstalledAAXPlugIns");
        if (cache.existsAsFile())
            cache.deleteFile();
    }
   #endif

    // The message text depends on which flag changed and its new state.
    const auto message = oldStep ? SettingsRules::oldStepModeMessage (on) : SettingsRules::legacyPluginIdMessage (on);
    UserPrompts::Box box;
    box.title = "Flag updated";
    box.message = message;
    // The empty callback means nothing happens when the box closes.
    prompts.showMessage (box, {});
}

void SettingsOverlay::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sensitivitySlider)
        sendActionMessage ("changeSettings_mouseSensitivity");
    else if (slider == &framerateSlider)
    {
        // The frame rate is saved here as text before the message is sent, so a listener that
        // reads the setting back sees the new value.
        if (store != nullptr)
            store->setSetting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey,
                               juce::String (framerateSlider.getValue()));
        sendActionMessage ("changeSettings_framerate");
    }
}
