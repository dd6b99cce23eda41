// Scale, mouse settings, control callbacks, toolbar buttons and the update
// check of VarneskLabsEditor.
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/help/HelpToggle.h"
#include "editor/platform/Launcher.h"
#include "editor/widgets/BetterSlider.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"
#include "settings/SettingsOverlay.h"
#include "settings/UpdateCheck.h"

namespace
{
// Returns the slider only when it is a BetterSlider bound to a parameter (index 0 or above). Plain
// juce sliders and unbound ones give null, so every slider callback below ignores them.
BetterSlider* boundSlider (juce::Slider* slider)
{
    auto* bound = dynamic_cast<BetterSlider*> (slider);
    return bound != nullptr && bound->parameterIndex >= 0 ? bound : nullptr;
}

juce::String websiteAddress (const char* path)
{
    return juce::String (VQX_COMPANY_WEBSITE) + path;
}
} // namespace

//==============================================================================
void VarneskLabsEditor::setScale (float requested)
{
    // chooseScale turns the requested value into the scale actually used, the toolbar height for
    // that scale and the text to store in settings.
    const auto choice = EditorRules::chooseScale (requested);
    scale = choice.scale;
    toolbarHeight = choice.toolbarHeight;

    applyScale();

    // Only the base area is scaled and rounded. The toolbar height comes from chooseScale already
    // in pixels, so it is added unscaled.
    setSize (EditorRules::roundedPx (baseWidth, scale), EditorRules::roundedPx (baseHeight, scale) + toolbarHeight);

    // Written only when it differs, so the other editors follow once and stop.
    presetStore->setSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, choice.text);

    // The help overlay, info banner and dialog are null-checked because each exists only while
    // shown. The dialog's overlay is touched only while the dialog itself exists.
    if (helpOverlay != nullptr)
        helpOverlay->setScale (scale);
    if (infoBanner != nullptr)
        infoBanner->setScale (scale);
    if (dialog != nullptr)
    {
        dialog->setScale (scale);
        if (dialogOverlay != nullptr)
            dialogOverlay->setScale (scale);
    }
    repaint();
}

void VarneskLabsEditor::applyScale()
{
    // The six look-and-feels are cast to their common ScalableLookAndFeel base so that one loop
    // can set the scale on all of them.
    for (juce::ScalableLookAndFeel* look : { (juce::ScalableLookAndFeel*) &toolbarLookAndFeel,
                                             (juce::ScalableLookAndFeel*) &toolbarABLookAndFeel,
                                             (juce::ScalableLookAndFeel*) &toolbarBALookAndFeel,
                                             (juce::ScalableLookAndFeel*) &toolbarSymbolLookAndFeel,
                                             (juce::ScalableLookAndFeel*) &overlayLookAndFeel,
                                             (juce::ScalableLookAndFeel*) &contextMenuLookAndFeel })
        look->setScale (scale);

    for (auto* control : boundControls)
    {
        // Controls already at this scale are skipped, so repeated calls with the same value cause
        // no new layout. The ruler is laid out again only when its own scale differs.
        if (control == nullptr || control->scale == scale)
            continue;
        control->scale = scale;
        if (control->ruler.scale != scale)
        {
            control->ruler.scale = scale;
            control->ruler.resized();
        }
        control->resized();
    }
}

void VarneskLabsEditor::applyMouseSettings (int sliderMode, int mouseSensitivity, int incrementMode)
{
    // computeMouseSettings maps the three stored settings to velocity mode, drag extent, velocity
    // sensitivity and stepping. Every bound control then receives the same values.
    const auto m = EditorRules::computeMouseSettings (sliderMode, mouseSensitivity, incrementMode);
    for (auto* control : boundControls)
    {
        if (control == nullptr)
            continue;
        control->setVelocityBasedMode (m.velocityMode);
        control->setMouseDragSensitivity (m.dragExtentPx);
        // The remaining velocity arguments are fixed: threshold 1, offset 0.02, and no modifier
        // key can swap the drag mode.
        control->setVelocityModeParameters (m.velocitySensitivity, 1, 0.02, false,
                                            juce::ModifierKeys::ctrlAltCommandModifiers);
        control->stepped = m.stepped;
    }
}

void VarneskLabsEditor::sliderValueChanged (juce::Slider* slider)
{
    if (auto* bound = boundSlider (slider))
        processorBase.setParameterFromEditor (bound->parameterIndex, (float) bound->getValue());
}

void VarneskLabsEditor::sliderDragStarted (juce::Slider* slider)
{
    // The dragging flag is set for every slider, bound or not. Only bound sliders open host and
    // undo gestures.
    dragging = true;
    if (auto* bound = boundSlider (slider))
    {
        processorBase.beginParameterGesture (bound->parameterIndex);
        presetStore->beginGesture (bound->parameterIndex);
    }
}

void VarneskLabsEditor::sliderDragEnded (juce::Slider* slider)
{
    dragging = false;
    if (auto* bound = boundSlider (slider))
    {
        // Host gesture outside, undo gesture inside.
        presetStore->endGesture (bound->parameterIndex);
        processorBase.endParameterGesture (bound->parameterIndex);
    }
}

//==============================================================================
void VarneskLabsEditor::buttonClicked (juce::Button* button)
{
    auto& store = *presetStore;
    // A false return from a store step means nothing changed, and both host calls are skipped. A
    // true return syncs all parameters with the host first, then updates the host display.
    const auto afterStep = [this] (bool changed) {
        if (! changed)
            return;
        processorBase.syncAllParametersWithHost();
        processorBase.applyChangesAndUpdateHostDisplay();
    };

    if (button == &undoButton)
        afterStep (store.undo());
    else if (button == &redoButton)
        afterStep (store.redo());
    else if (button == &previousPresetButton)
        afterStep (store.selectPreviousPreset());
    else if (button == &nextPresetButton)
        afterStep (store.selectNextPreset());
    else if (button == &stateAButton || button == &stateBButton || button == &copyAToBButton
             || button == &copyBToAButton)
    {
        // The visible A/B button shows the active state, so clicking A switches to B and clicking
        // B switches to A. The copy buttons copy from the active state to the other one.
        if (button == &stateAButton)
            store.switchToB();
        else if (button == &stateBButton)
            store.switchToA();
        else if (button == &copyAToBButton)
            store.copyAToB();
        else
            store.copyBToA();
        // A/B switches and copies sync the parameters with the host but, unlike the undo and
        // preset steps, do not call applyChangesAndUpdateHostDisplay.
        processorBase.syncAllParametersWithHost();
    }
    else if (button == &settingsButton)
    {
        juce::String increment;
        store.getSetting (SettingsKeys::sliderIncrementSection, SettingsKeys::modeKey, {}, increment);
        // While a latency change is pending, the overlay shows the snapshot that frameLatency will
        // report, not the value the host currently has.
        const int latency = processorBase.latencyChangePending.load() ? processorBase.latencySnapshot.load()
                                                                      : processorBase.getLatencySamples();
        auto* overlay = new SettingsOverlay ("SETTINGS", (int) processorBase.wrapperType, presetStore, this);
        const auto& global = processorBase.globalParams;
        overlay->refreshSettingsOverlay (global[GlobalParamList::sliderMode].getIntValue(),
                                         global[GlobalParamList::mouseSensitivity].getIntValue(),
                                         (int) UpdateCheck::leadingInteger (increment),
                                         global[GlobalParamList::checkForUpdate].getBoolValue(),
                                         global[GlobalParamList::showUpdateNotifications].getBoolValue(), scale,
                                         processorBase.sampleRate, latency, processorBase.alwaysHighestQuality);
        showDialog (overlay);
    }
    else if (button == &editionButton)
    {
        openInBrowser (editionPageAddress());
    }
    else if (button == &helpButton)
    {
        // The toggle state at the moment of the click decides whether the help overlay is shown or
        // removed.
        if (helpButton.getToggleState())
            showHelpOverlay (*this);
        else
            removeHelpOverlay();
    }
}

void VarneskLabsEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Item ids are slot + 1, so id 3 selects slot 2. Id 0 means nothing is selected, and it is
    // ignored.
    if (box != &presetComboBox || presetComboBox.getSelectedId() == 0)
        return;
    presetStore->selectPreset (presetComboBox.getSelectedId() - 1);
    processorBase.syncAllParametersWithHost();
    processorBase.applyChangesAndUpdateHostDisplay();
}

//==============================================================================
juce::String& VarneskLabsEditor::versionServerAddress()
{
    // As a function-local static, the address is computed once on first use and shared by every
    // editor. It is returned as a non-const reference.
    static juce::String address = UpdateCheck::versionEndpoint();
    return address;
}

juce::String VarneskLabsEditor::editionPageAddress() { return websiteAddress ("/vqx-tesmar-zu/"); }
juce::String VarneskLabsEditor::productPageAddress() { return UpdateCheck::productPage(); }

void VarneskLabsEditor::openInBrowser (const juce::String& address)
{
    // An empty address or a missing launcher makes this do nothing.
    if (address.isNotEmpty() && launcher != nullptr)
        launcher->open (address);
}

void VarneskLabsEditor::startUpdateCheck()
{
    // Answers come back through asyncUrlTextReceived or asyncUrlFailed, which both report on
    // versionFetcher.
    UpdateCheck::startVersionFetch (versionFetcher, versionServerAddress());
}

void VarneskLabsEditor::checkForNewerVersion()
{
    // The result is taken from what recordAnswer stored in the preset store, not from the fetched
    // text directly.
    const auto check = UpdateCheck::checkForNewerVersion (*presetStore);
    updateAvailable = check.updateAvailable;
    latestVersion = check.latestVersion;
}

bool VarneskLabsEditor::isSettingsDialogOpen() const
{
    // True only when a dialog exists and its overlay is a SettingsOverlay. The static_casts to
    // SettingsOverlay below rely on this check.
    return dialog != nullptr && dynamic_cast<SettingsOverlay*> (dialogOverlay) != nullptr;
}

void VarneskLabsEditor::asyncUrlTextReceived (AsyncUrl*, const juce::String& text)
{
    // An answer that recordAnswer rejects clears updateAvailable and leaves the settings dialog's
    // status text unchanged.
    if (! UpdateCheck::recordAnswer (*presetStore, text, juce::Time::currentTimeMillis()))
    {
        updateAvailable = false;
        return;
    }
    checkForNewerVersion();
    if (isSettingsDialogOpen())
        static_cast<SettingsOverlay*> (dialogOverlay)->composeUpdateStatusText ({});
}

void VarneskLabsEditor::asyncUrlFailed (AsyncUrl*, const juce::String&)
{
    if (isSettingsDialogOpen())
        static_cast<SettingsOverlay*> (dialogOverlay)
            ->composeUpdateStatusText ("http error status: " + juce::String (versionFetcher.getStatusCode()));
}

//==============================================================================
void VarneskLabsEditor::actionListenerCallback (const juce::String& message)
{
    // Preset dialog messages are tried first, then the update check and download messages. Any
    // other message must start with "changeSettings_" and is acted on only while the settings
    // dialog is open; otherwise it is dropped.
    if (handlePresetAction (message))
        return;
    if (message == "infoOverlay_checkForUpdate")
    {
        startUpdateCheck();
        return;
    }
    if (message == "updateNotificationBanner_download")
    {
        openInBrowser (productPageAddress());
        return;
    }
    if (! message.startsWith ("changeSettings_") || ! isSettingsDialogOpen())
        return;

    auto& settings = *static_cast<SettingsOverlay*> (dialogOverlay);
    auto& global = processorBase.globalParams;
    // setGlobal converts a plain value to normalized form and marks the parameter changedValue.
    // Each use is followed by global.save() so that the value is written out.
    const auto setGlobal = [&global] (int index, double value) {
        auto& p = global[index];
        p.setNormalized (true, Parameter::changedValue, p.valueToNormalized (value));
    };

    if (message == "changeSettings_scale")
    {
        setScale (settings.getSelectedUiScale());
    }
    else if (message == "changeSettings_framerate")
    {
        // The rate is clamped to 5..100, so a slider value of 150 gives 100. The thread is then
        // restarted so that it picks up the new interval.
        fps = juce::jlimit (5, 100, (int) settings.framerateSlider.getValue());
        restartFrameThread();
    }
    else if (message == "changeSettings_sliderMode")
    {
        setGlobal (GlobalParamList::sliderMode, settings.linearButton.getToggleState() ? 1.0 : 0.0);
        global.save();
    }
    else if (message == "changeSettings_sliderIncrementMode")
    {
        presetStore->setSetting (SettingsKeys::sliderIncrementSection, SettingsKeys::modeKey,
                                 settings.mouseToggleButton.getToggleState() ? "0" : "1");
        mouseSettingsDirty = true;
    }
    else if (message == "changeSettings_mouseSensitivity")
    {
        setGlobal (GlobalParamList::mouseSensitivity, (double) (int) settings.sensitivitySlider.getValue());
        global.save();
    }
    else if (message == "changeSettings_checkForUpdate")
    {
        const double on = settings.dailyUpdateCheckToggle.getToggleState() ? 1.0 : 0.0;
        setGlobal (GlobalParamList::checkForUpdate, on);
        // The one daily-check toggle sets both checking and update notifications to the same
        // value.
        setGlobal (GlobalParamList::showUpdateNotifications, on);
        global.save();
    }
    else if (message == "changeSettings_useHighestQualityRendering")
    {
        processorBase.alwaysHighestQuality = settings.highestQualityToggle.getToggleState();
        // The flag is stored as "yes" or "no" text under the rendering section.
        presetStore->setSetting (SettingsKeys::renderingSection, SettingsKeys::alwaysHighestQualityKey,
                                 processorBase.alwaysHighestQuality ? "yes" : "no");
    }
}
