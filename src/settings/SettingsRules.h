#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What the settings dialog shows for the values it is handed, as plain functions.
// Any thread.
namespace SettingsRules
{
// The drag-mode pair for a stored slider mode: {velocity on, linear on}; nothing
// for a mode other than 0 or 1, which leaves both buttons as they are.
struct DragModeButtons
{
    bool velocity, linear;
};
std::optional<DragModeButtons> dragModeButtons (int sliderMode);

// The scale buttons for the editor's scale: exact comparisons, so 1.1 lights none.
struct ScaleButtons
{
    bool scale100, scale125, scale150;
};
ScaleButtons scaleButtons (float editorScale);

// 1.25 when the 125 % button is on, else 1.5 when the 150 % one is, else 1.0.
float selectedUiScale (bool scale125On, bool scale150On);

// The frame-rate slider's value for a stored "refreshRate" / "fps" text: the
// leading integer limited to 1 ... 100 (no number reads as 0 and shows 1); nothing
// when no value is stored, which leaves the slider at its minimum.
std::optional<int> initialFrameRate (const std::optional<juce::String>& stored);

// The AAX load flags are on only for a stored "1".
inline bool flagIsOn (const std::optional<juce::String>& stored) { return stored.has_value() && *stored == "1"; }

// The text written for a flag toggle and the box that confirms it.
inline juce::String flagValue (bool on) { return on ? "1" : "0"; }
juce::String oldStepModeMessage (bool active);
juce::String legacyPluginIdMessage (bool active);
} // namespace SettingsRules
