/*
 * Turns stored setting values into the states of the settings dialog's buttons and frame-rate
 * slider, and builds the texts that confirm the two flag toggles. Each function depends only on
 * its arguments.
 */
#include "settings/SettingsRules.h"

#include "settings/UpdateCheck.h"

namespace SettingsRules
{
std::optional<DragModeButtons> dragModeButtons (int sliderMode)
{
    if (sliderMode == 0)
        return DragModeButtons { true, false };
    if (sliderMode == 1)
        return DragModeButtons { false, true };
    return std::nullopt;
}

ScaleButtons scaleButtons (float editorScale)
{
    return { editorScale == 1.0f, editorScale == 1.25f, editorScale == 1.5f };
}

// The 125 % button wins when both are on, so (true, true) gives 1.25.
float selectedUiScale (bool scale125On, bool scale150On)
{
    if (scale125On)
        return 1.25f;
    return scale150On ? 1.5f : 1.0f;
}

std::optional<int> initialFrameRate (const std::optional<juce::String>& stored)
{
    if (! stored.has_value())
        return std::nullopt;
    // The limit is applied to the 64-bit value before it is narrowed to int, so "250fps" gives 100
    // and "-5" gives 1 without overflow.
    return (int) juce::jlimit<juce::int64> (1, 100, UpdateCheck::leadingInteger (*stored));
}

juce::String oldStepModeMessage (bool active)
{
    return juce::String ("Old step mode is now ") + (active ? "active" : "inactive")
           + ". Please reload the affected session.";
}

juce::String legacyPluginIdMessage (bool active)
{
    return juce::String ("Legacy Plugin ID support is now ") + (active ? "active" : "inactive")
           + ". Please restart Pro Tools and reload the affected session.";
}
} // namespace SettingsRules
