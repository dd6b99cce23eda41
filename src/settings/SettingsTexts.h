#pragma once

#include <juce_core/juce_core.h>

// The texts the settings dialog composes itself and the addresses it opens. Pure
// functions of their arguments; the build's own values (version, build date, link
// addresses, embedded texts) come from the build. Any thread.
namespace SettingsTexts
{
extern const juce::String productDisplayName;   // "VQX Gravik"

// "Plugin Latency: 64 samples (1.451 ms)\n\nI/O Sample-Rate: 44100 Hz". A latency
// of 0 or less counts as 0 ms.
juce::String processingText (int latencySamples, double sampleRate);

// The word after "Format:" for a juce::AudioProcessor::WrapperType, compared by name:
// " VST2", " VST3", " AU", " AAX"; every other wrapper (LV2, Standalone, ...) none.
juce::String formatWord (int wrapperType);
bool isAaxWrapper (int wrapperType);

// "Mar 28 2023, 20:57:18": the compiler's date and time of this build.
juce::String buildDate();

// The embedded "authors_txt" when the resource table has one; otherwise the
// libraries and fonts the plug-in is built with, and their licences.
juce::String creditsText();

// Version, build date, format line, the credits and the rights notice.
juce::String aboutText (int wrapperType, const juce::String& version, const juce::String& date);

// Percent-encodes a URL parameter value: letters, digits and "_-.~()" stay, every
// other byte of the UTF-8 form becomes %XX (upper-case hex).
juce::String escapeParameterValue (const juce::String& value);

// "mailto:" + address + "?subject=Technical%20support%20for%20" + the escaped name.
juce::String supportMessageAddress (const juce::String& mailAddress, const juce::String& displayName);

// The build's link addresses; the video tutorial's is empty.
namespace Links
{
juce::String manual();
juce::String productPage();
juce::String bugReport();
juce::String facebook();
juce::String twitter();
juce::String videoTutorial();
juce::String supportMail();
} // namespace Links
} // namespace SettingsTexts
