#pragma once

#include "model/params/NumberText.h"

#include <juce_core/juce_core.h>

// Sections and keys of the product settings file, with the defaults their writers use.
namespace SettingsKeys
{
inline constexpr const char* presetsSection = "presets";

inline constexpr const char* uiScaleSection = "ui_scale";
inline constexpr const char* scaleKey = "scale";
inline constexpr const char* defaultScale = "1.0";

inline constexpr const char* refreshRateSection = "refreshRate";
inline constexpr const char* fpsKey = "fps";
inline constexpr const char* defaultFps = "25";
inline constexpr int minimumFps = 5;
inline constexpr int maximumFps = 100;

inline constexpr const char* languageSection = "language";
inline constexpr const char* langKey = "lang";  // "en" or "ru"; missing means English

inline constexpr const char* sliderIncrementSection = "sliderIncrement";
inline constexpr const char* modeKey = "mode";  // "0" or "1"

inline constexpr const char* lastUpdateCheckSection = "last_update_check";
inline constexpr const char* versionKey = "version";
inline constexpr const char* timeKey = "time";                  // ms since 1970
inline constexpr const char* lastPopupTimeKey = "last_popup_time";  // ms since 1970

inline constexpr const char* currentVersionSection = "current_version";  // key: versionKey

inline constexpr const char* renderingSection = "rendering";
inline constexpr const char* alwaysHighestQualityKey = "always_highest_quality";  // "yes" or "no"
inline constexpr const char* defaultAlwaysHighestQuality = "no";

inline constexpr const char* onLoadSection = "on_load";
inline constexpr const char* aaxSteppedForceOldBehaviorKey = "AAX_stepped_force_old_behavior";
inline constexpr const char* aaxUseLegacyPluginIdKey = "AAX_useLegacyPluginID";
inline constexpr const char* defaultOnLoadFlag = "0";

inline constexpr const char* snapSection = "snap";  // one ruler per parameter key

// A stored frame rate, limited to what the frame loop accepts; unreadable text
// gives the default.
inline int readFrameRate (const juce::String& text)
{
    double fps = 0.0;
    if (! NumberText::parseDouble (text, fps))
        return 25;
    return NumberText::roundHalfUpToInt (juce::jlimit (static_cast<double> (minimumFps),
                                                       static_cast<double> (maximumFps), fps));
}
}
