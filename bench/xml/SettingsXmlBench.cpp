// Throughput of the reader of outside XML (SettingsXml::parseText, the path of
// every settings file, state and pasted code): a settings file of presets as the
// product writes them, and texts of '&', "&#" and "<!--" inside an element, at
// sizes up to the 16 MiB file cap.
#include "model/params/SettingsXml.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int mib = 1024 * 1024;

// A settings file in the product's own text format, grown by presets of twenty
// parameters up to `bytes`.
juce::String settingsText (int bytes)
{
    juce::XmlElement root ("VarneskLabs");
    auto* presets = root.createNewChildElement ("presets");
    const auto preset = [] (int number) {
        auto e = std::make_unique<juce::XmlElement> ("preset");
        e->setAttribute ("_No_", number);
        e->setAttribute ("name", "USER" + juce::String (number).paddedLeft ('0', 3));
        for (int i = 0; i < 20; ++i)
            e->setAttribute ("Param" + juce::String (i), juce::String (-0.125 * (number % 97) + i, 3));
        return e;
    };
    // A preset's length in the file, line ends and indentation included, from
    // the files of one and of a hundred and one; the numbers grow longer, so 5 %
    // is left over.
    const auto sizeWith = [&] (int count) {
        presets->deleteAllChildElements();
        for (int n = count; n > 0; --n)
            presets->prependChildElement (preset (n).release());
        return static_cast<double> (SettingsXml::toText (root).getNumBytesAsUTF8());
    };
    const double base = sizeWith (1), perPreset = (sizeWith (101) - base) / 100.0;
    const int count = juce::jmax (1, static_cast<int> ((0.95 * bytes - base) / perPreset));
    presets->deleteAllChildElements();
    for (int n = count; n > 0; --n)
        presets->prependChildElement (preset (n).release());
    return SettingsXml::toText (root);
}

// `body` repeated inside one element, the whole `bytes` long.
juce::String repeatedText (const char* body, int bytes)
{
    const juce::String open ("<r>"), close ("</r>");
    const int bodyLength = juce::String (body).length();
    return open + juce::String::repeatedString (body, (bytes - 7) / bodyLength) + close;
}

// Elements with as many attributes as the reader accepts, up to `bytes`: the
// library sets each attribute after a walk over the element's earlier ones.
juce::String widestElementsText (int bytes)
{
    juce::String element ("<e");
    for (int i = 0; i < 256; ++i)
        element << " a" << i << "=\"\"";
    element << "/>";
    return "<r>" + juce::String::repeatedString (element, (bytes - 7) / element.length()) + "</r>";
}

void readText (benchmark::State& state, const juce::String& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (SettingsXml::parseText (text));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * text.getNumBytesAsUTF8());
}

void settingsFile (benchmark::State& state)
{
    const auto text = settingsText (static_cast<int> (state.range (0)));
    if (SettingsXml::parseText (text) == nullptr)
        state.SkipWithError (("the settings file does not read: " + juce::String (text.getNumBytesAsUTF8()) + " bytes").toRawUTF8());
    readText (state, text);
}
void widestElements (benchmark::State& state) { readText (state, widestElementsText (static_cast<int> (state.range (0)))); }
void ampersands (benchmark::State& state) { readText (state, repeatedText ("&", static_cast<int> (state.range (0)))); }
void characterReferenceStarts (benchmark::State& state) { readText (state, repeatedText ("&#", static_cast<int> (state.range (0)))); }
void commentStarts (benchmark::State& state) { readText (state, repeatedText ("<!--", static_cast<int> (state.range (0)))); }
} // namespace

BENCHMARK (settingsFile)->Arg (40 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (widestElements)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (ampersands)->Arg (40 * 1024)->Arg (80 * 1024)->Arg (160 * 1024)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (characterReferenceStarts)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (commentStarts)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
