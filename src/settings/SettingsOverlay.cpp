#include "settings/SettingsOverlay.h"

#include "editor/editor_base/VarneskLabsEditor.h"
#include "editor/overlays/OverlayMetrics.h"
#include "model/preset_store/PresetStateManager.h"
#include "model/preset_store/SettingsKeys.h"
#include "settings/UpdateCheck.h"

namespace
{
constexpr int radioDragMode = 1;
constexpr int radioScale = 22;
constexpr float rowHeight = 26.0f;   // px at scale 1
constexpr float firstRowY = 14.0f;

} // namespace

SettingsOverlay::SettingsOverlay (const juce::String& newTitle, int newWrapperType, PresetStateManager* newStore,
                                  VarneskLabsEditor* newEditor)
    : WindowOverlay (newTitle), editor (newEditor), wrapperType (newWrapperType), store (newStore)
{
    linearButton.setRadioGroupId (radioDragMode);
    velocityButton.setRadioGroupId (radioDragMode);
    for (auto* b : { &scale100Button, &scale125Button, &scale150Button })
        b->setRadioGroupId (radioScale);

    sensitivitySlider.setRange (1.0, 200.0, 1.0);
    framerateSlider.setRange (1.0, 100.0, 1.0);
    for (auto* s : { &sensitivitySlider, &framerateSlider })
    {
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        s->setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
        s->addListener (this);
    }

    updateStatusText.setReadOnly (true);
    updateStatusText.setMultiLine (true);

    for (auto* c : controls())
    {
        c->setLookAndFeel (&overlayLookAndFeel);
        if (auto* b = dynamic_cast<juce::Button*> (c))
            b->addListener (this);
        addAndMakeVisible (c);
    }

    setSize (OverlayMetrics::truncatedPx (designWidth, scale), OverlayMetrics::truncatedPx (designHeight, scale));
}

SettingsOverlay::~SettingsOverlay()
{
    for (auto* c : controls())
        c->setLookAndFeel (nullptr);
}

juce::Array<juce::Component*> SettingsOverlay::controls()
{
    return { &linearButton, &velocityButton, &sensitivitySlider, &mouseToggleButton, &scale100Button,
             &scale125Button, &scale150Button, &framerateSlider, &updateStatusText, &checkUpdatesButton,
             &downloadLatestButton, &dailyUpdateCheckToggle, &highestQualityToggle };
}

void SettingsOverlay::refreshSettingsOverlay (int sliderMode, int mouseSensitivity, int incrementMode,
                                              bool checkForUpdate, bool, float uiScale, double newSampleRate,
                                              int newLatencySamples, bool highestQuality)
{
    const auto quiet = juce::dontSendNotification;
    linearButton.setToggleState (sliderMode == 1, quiet);
    velocityButton.setToggleState (sliderMode != 1, quiet);
    sensitivitySlider.setValue (mouseSensitivity, quiet);
    mouseToggleButton.setToggleState (incrementMode != 1, quiet);
    scale100Button.setToggleState (uiScale != 1.25f && uiScale != 1.5f, quiet);
    scale125Button.setToggleState (uiScale == 1.25f, quiet);
    scale150Button.setToggleState (uiScale == 1.5f, quiet);

    juce::String fpsText;
    store->getSetting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey, {}, fpsText);
    framerateSlider.setValue (EditorRules::parseFrameRate (fpsText), quiet);

    dailyUpdateCheckToggle.setToggleState (checkForUpdate, quiet);
    highestQualityToggle.setToggleState (highestQuality, quiet);
    sampleRate = newSampleRate;
    latencySamples = newLatencySamples;

    // The text reads the editor's flag before the comparison refreshes it.
    composeUpdateStatusText ({});
    if (editor != nullptr)
        editor->checkForNewerVersion();
}

float SettingsOverlay::getSelectedUiScale() const
{
    if (scale125Button.getToggleState())
        return 1.25f;
    if (scale150Button.getToggleState())
        return 1.5f;
    return 1.0f;
}

void SettingsOverlay::composeUpdateStatusText (const juce::String& errorText)
{
    const bool available = editor != nullptr && editor->updateAvailable;
    const auto status = UpdateCheck::composeUpdateStatus (*store, errorText, available, juce::Time::currentTimeMillis());
    updateStatusText.setText (status.text, false);
    if (status.checkEnabled.has_value())
        checkUpdatesButton.setEnabled (*status.checkEnabled);
    if (status.downloadEnabled.has_value())
        downloadLatestButton.setEnabled (*status.downloadEnabled);
}

void SettingsOverlay::resized()
{
    WindowOverlay::resized();
    const auto px = [this] (float v) { return OverlayMetrics::truncatedPx (v, scale); };
    const int x = contentX;
    const int w = contentWidth;
    const int h = px (22.5f);
    float row = firstRowY;
    const auto nextRow = [&] (float rows) {
        const int y = px (row);
        row += rowHeight * rows;
        return y;
    };

    int y = nextRow (1.0f);
    linearButton.setBounds (x, y, w / 2, h);
    velocityButton.setBounds (x + w / 2, y, w / 2, h);
    sensitivitySlider.setBounds (x, nextRow (1.0f), w, h);
    mouseToggleButton.setBounds (x, nextRow (1.0f), w, h);
    y = nextRow (1.0f);
    scale100Button.setBounds (x, y, w / 3, h);
    scale125Button.setBounds (x + w / 3, y, w / 3, h);
    scale150Button.setBounds (x + 2 * (w / 3), y, w / 3, h);
    framerateSlider.setBounds (x, nextRow (1.0f), w, h);
    highestQualityToggle.setBounds (x, nextRow (1.0f), w, h);
    dailyUpdateCheckToggle.setBounds (x, nextRow (1.0f), w, h);
    updateStatusText.setBounds (x, nextRow (2.0f), w, px (48.5f));
    y = nextRow (1.0f);
    checkUpdatesButton.setBounds (x, y, w / 2 - px (4.5f), h);
    downloadLatestButton.setBounds (x + w / 2, y, w / 2, h);
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
}

void SettingsOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    overlayLookAndFeel.setScale (newScale);
    setSize (OverlayMetrics::truncatedPx (designWidth, newScale), OverlayMetrics::truncatedPx (designHeight, newScale));
}

void SettingsOverlay::buttonClicked (juce::Button* button)
{
    if (button == &linearButton || button == &velocityButton)
        sendActionMessage ("changeSettings_sliderMode");
    else if (button == &mouseToggleButton)
        sendActionMessage ("changeSettings_sliderIncrementMode");
    else if (button == &scale100Button || button == &scale125Button || button == &scale150Button)
        sendActionMessage ("changeSettings_scale");
    else if (button == &dailyUpdateCheckToggle)
        sendActionMessage ("changeSettings_checkForUpdate");
    else if (button == &highestQualityToggle)
        sendActionMessage ("changeSettings_useHighestQualityRendering");
    else if (button == &checkUpdatesButton)
    {
        updateStatusText.setText ("Searching...", false);
        sendActionMessage ("infoOverlay_checkForUpdate");
    }
    else if (button == &downloadLatestButton && editor != nullptr)
        editor->openInBrowser (VarneskLabsEditor::productPageAddress());
}

void SettingsOverlay::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sensitivitySlider)
    {
        sendActionMessage ("changeSettings_mouseSensitivity");
    }
    else if (slider == &framerateSlider)
    {
        store->setSetting (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey,
                           juce::String ((int) framerateSlider.getValue()));
        sendActionMessage ("changeSettings_framerate");
    }
}
