#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The arithmetic of the editor base as plain functions: stored settings to
// numbers, scale choice, toolbar geometry, mouse settings, frame pacing and the
// latency banner. No component, no settings file, no clock inside; the
// editor feeds them and applies the results. Any thread.
namespace EditorRules
{
// Scaled pixel sizes: S(k) of the toolbar row.
inline int roundedPx (int px, float scale) noexcept
{
    return (int) std::floor ((float) px * scale + 0.5f);
}

// "ui_scale"/"scale" text: "," read as ".", then limited to [minimum, maximum];
// text that is no number reads as 0 and so gives the minimum.
float parseStoredScale (const juce::String& text, float minimum, float maximum);

// "refreshRate"/"fps" text: the leading integer taken as unsigned, so a negative
// value is huge: above 99 gives 100, below 6 gives 5.
int parseFrameRate (const juce::String& text);

inline int frameIntervalMs (int fps) noexcept { return 1000 / (fps > 0 ? fps : 1); }

// Only exactly 1.25 and 1.5 are kept; anything else, NaN included, is 1.0.
struct ScaleChoice
{
    float scale;
    int toolbarHeight;   // px, floor (28 * scale + 0.5)
    juce::String text;   // as stored: "1.00", "1.25", "1.50"
};
ScaleChoice chooseScale (float requested);

// The toolbar row of an editor width x height at the scale. maxComboWidth -1
// means the base's cap of 214 px at scale 1.
struct ToolbarLayout
{
    juce::Rectangle<int> undo, redo, presetCombo, previousPreset, nextPreset, stateAB, copyAB, help, settings, edition;
};
ToolbarLayout layoutToolbar (int width, float scale, int maxComboWidth);

// What the maker-wide mouse settings put into every bound slider.
struct MouseSettings
{
    int dragExtentPx;
    double velocitySensitivity;
    bool velocityMode;
    bool stepped;
};
MouseSettings computeMouseSettings (int sliderMode, int mouseSensitivity, int incrementMode);

// Two editors' frames never start in the millisecond in which another editor's
// frame ended, or in the next one: then the pacer waits this much longer.
inline int extraFrameWaitMs (std::uint32_t nowMs, std::uint32_t lastFrameEndMs) noexcept
{
    return (nowMs == lastFrameEndMs || nowMs == lastFrameEndMs + 1u) ? 2 : 0;
}

// Latency banner by wrapper: VST and VST3 take the new latency at once.
struct LatencyBanner
{
    juce::String text;
    int timeoutMs;
    bool waitsForPrepare;   // closed by the next prepare-to-play
};
LatencyBanner latencyBannerFor (bool wrapperTakesLatencyAtOnce, int latencySamples);

// The banner of a settings file: kept aside under asideName, or a write to
// fileName refused because its text would be too large to read again.
juce::String keptAsideBannerText (const juce::String& asideName);
juce::String writeRefusedBannerText (const juce::String& fileName);
} // namespace EditorRules
