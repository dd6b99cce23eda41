/*
 * Builds the caption set for a language: fixed English strings, or Russian taken line by line from
 * the embedded UTF-8 resource.
 */
#include "product_editor/ProductCaptions.h"

#include <BinaryData.h>

namespace ProductCaptions
{
Texts englishTexts()
{
    return { "THRESHOLD", "MAKEUP", "KNEE", "RATIO", "ATTACK", "RELEASE", "DRY MIX", "OUT GAIN",
             "BYPASS", "DELTA", "SC HP",
             "dB", "GAIN REDUCTION", "TOTAL GAIN" };
}

Texts russianTextsFrom (const juce::String& resourceText)
{
    const auto lines = juce::StringArray::fromLines (resourceText);
    // An index past the last line gives an empty string, so a short resource leaves the trailing
    // captions blank instead of failing.
    const auto line = [&lines] (int k) { return k < lines.size() ? lines[k] : juce::String(); };

    Texts t;
    t.threshold = line (0);
    t.makeup = line (1);
    t.knee = line (2);
    t.ratio = line (3);
    t.attack = line (4);
    t.release = line (5);
    t.dryMix = line (6);
    // The bypass caption may span two lines, marked by "|" in the resource.
    t.bypass = line (7).replace ("|", "\n");
    t.delta = line (8);
    t.scHP = line (9);
    t.unit = line (10);
    t.relativeTitle = line (11);
    t.absoluteTitle = line (12);
    t.output = line (13);
    return t;
}

juce::String russianResourceText()
{
    return juce::String::fromUTF8 (BinaryData::russianCaptions_txt, BinaryData::russianCaptions_txtSize);
}

Texts forLanguage (int language)
{
    // The Russian resource is decoded again on every call.
    return language == russian ? russianTextsFrom (russianResourceText()) : englishTexts();
}
} // namespace ProductCaptions
