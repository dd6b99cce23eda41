#pragma once

#include "editor/overlays/WindowOverlay.h"

class PresetStateManager;
class VarneskLabsEditor;

// The settings dialog in its least form: one page with the controls the editor
// reads when it handles the dialog's "changeSettings_" actions, the update
// status and its two buttons. A control change sends its action string without
// a change message, so the dialog stays open. Message thread only.
class SettingsOverlay : public WindowOverlay, public juce::Slider::Listener
{
public:
    SettingsOverlay (const juce::String& title, int wrapperType, PresetStateManager* store, VarneskLabsEditor* editor);
    ~SettingsOverlay() override;

    void refreshSettingsOverlay (int sliderMode, int mouseSensitivity, int incrementMode, bool checkForUpdate,
                                 bool showUpdateNotifications, float scale, double sampleRate, int latencySamples,
                                 bool highestQuality);
    // 1.25 or 1.5 when that button is on, else 1.0.
    float getSelectedUiScale() const;
    // The update status from the stored last check, the editor's update flag and
    // an error text (empty: no error).
    void composeUpdateStatusText (const juce::String& errorText);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void setScale (float newScale) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    VarneskLabsEditor* editor;
    juce::ToggleButton linearButton { "Linear" }, velocityButton { "Velocity" };
    juce::Slider sensitivitySlider;
    juce::ToggleButton mouseToggleButton { "Continuous" };
    juce::ToggleButton scale100Button { "100%" }, scale125Button { "125%" }, scale150Button { "150%" };
    juce::Slider framerateSlider;
    juce::TextEditor updateStatusText;
    juce::TextButton checkUpdatesButton { "Check for updates" }, downloadLatestButton { "Download latest version" };
    juce::ToggleButton dailyUpdateCheckToggle { "Check for updates (once per day)" };
    juce::ToggleButton highestQualityToggle { "Always use highest quality" };
    int latencySamples = 0;
    double sampleRate = 0.0;
    int wrapperType;
    PresetStateManager* store;

    static constexpr float designWidth = 420.5f;
    static constexpr float designHeight = 330.5f;

private:
    juce::Array<juce::Component*> controls();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
