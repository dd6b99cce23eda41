#pragma once

#include <juce_core/juce_core.h>

// The product editor's captions in its two languages, and the language a
// stored "language" / "lang" setting selects. Pure: the Russian texts come in
// as the embedded resource's text. Any thread.
namespace ProductCaptions
{
enum Language
{
    english = 0,
    russian = 1
};

// Everything a language changes: slider names (shown by their caption labels),
// button texts and the three texts of the VU scale.
struct Texts
{
    juce::String threshold, makeup, knee, ratio, attack, release, dryMix, output;
    juce::String bypass, delta, scHP;
    juce::String unit, relativeTitle, absoluteTitle;
};

Texts englishTexts();

// Line k of the resource text goes to one place; a line the text lacks is
// empty, and a "|" in the bypass line becomes a line break.
Texts russianTextsFrom (const juce::String& resourceText);

// The embedded Russian captions, read as UTF-8.
juce::String russianResourceText();

// Russian for 1, English for every other value.
Texts forLanguage (int language);

// Only the exact stored text "ru" selects Russian; anything else, or nothing
// stored, is English.
inline int languageFromSetting (bool found, const juce::String& stored)
{
    return found && stored == "ru" ? russian : english;
}

inline const char* settingText (int language) { return language == russian ? "ru" : "en"; }
} // namespace ProductCaptions
