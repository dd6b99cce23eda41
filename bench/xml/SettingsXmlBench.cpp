// Throughput and peak heap of the reader of outside XML (SettingsXml::parseText,
// the path of every settings file, state and pasted code): a settings file of
// presets as the product writes them, texts of '&', "&#" and "<!--" inside an
// element, and the shapes that cost the most time or memory per byte, at sizes
// up to the 16 MiB file cap. "peak_MiB" is the most heap the reader held at once
// beyond the text it was given.
#include "model/params/SettingsXml.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>

// Every allocation of the process (the library, expat, the C++ runtime) passes
// through these, which count the bytes in use and their peak.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
std::atomic<long long> heapInUse { 0 }, heapPeak { 0 };

void* counted (void* p)
{
    if (p != nullptr)
    {
        const auto now = heapInUse += static_cast<long long> (malloc_usable_size (p));
        for (auto peak = heapPeak.load(); now > peak && ! heapPeak.compare_exchange_weak (peak, now);)
        {
        }
    }
    return p;
}

void uncount (void* p)
{
    if (p != nullptr)
        heapInUse -= static_cast<long long> (malloc_usable_size (p));
}
} // namespace

extern "C"
{
void* malloc (size_t n) { return counted (__libc_malloc (n)); }
void* calloc (size_t n, size_t size) { return counted (__libc_calloc (n, size)); }
void free (void* p)
{
    uncount (p);
    __libc_free (p);
}
void* realloc (void* p, size_t n)
{
    uncount (p);
    auto* q = __libc_realloc (p, n);
    // A failed realloc keeps the old block.
    return counted (q != nullptr || n == 0 ? q : p);
}
void* memalign (size_t alignment, size_t n) { return counted (__libc_memalign (alignment, n)); }
void* aligned_alloc (size_t alignment, size_t n) { return counted (__libc_memalign (alignment, n)); }
int posix_memalign (void** p, size_t alignment, size_t n)
{
    *p = counted (__libc_memalign (alignment, n));
    return *p != nullptr ? 0 : ENOMEM;
}
}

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
    const int bodyLength = static_cast<int> (std::strlen (body));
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

// `body` repeated in one attribute value, the whole `bytes` long.
juce::String repeatedAttribute (const char* body, int bytes)
{
    const juce::String open ("<r a=\""), close ("\"/>");
    const int bodyLength = static_cast<int> (std::strlen (body));
    return open + juce::String::repeatedString (body, (bytes - 10) / bodyLength) + close;
}

void readText (benchmark::State& state, const juce::String& text)
{
    // The peak of one more read, outside the timed ones.
    text.toRawUTF8();
    const auto before = heapInUse.load();
    heapPeak = before;
    benchmark::DoNotOptimize (SettingsXml::parseText (text));
    const auto peak = heapPeak.load() - before;

    for (auto _ : state)
        benchmark::DoNotOptimize (SettingsXml::parseText (text));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * text.getNumBytesAsUTF8());
    state.counters["peak_MiB"] = static_cast<double> (peak) / mib;
    state.counters["reads"] = SettingsXml::parseText (text) != nullptr ? 1 : 0;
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

// The shapes below, each against the plain text of the same size.
void plainText (benchmark::State& state) { readText (state, repeatedText ("x", static_cast<int> (state.range (0)))); }
// References to characters XML has no place for, read through stand-ins.
void controlReferencesInText (benchmark::State& state) { readText (state, repeatedText ("&#1;", static_cast<int> (state.range (0)))); }
void controlReferencesInAttribute (benchmark::State& state) { readText (state, repeatedAttribute ("&#1;", static_cast<int> (state.range (0)))); }
// Characters the reader escapes (its own escape), each twice its length then.
void escapedCharactersInText (benchmark::State& state) { readText (state, repeatedText ("\xf4\x8f\xbf\xbd", static_cast<int> (state.range (0)))); }
void escapedCharactersInAttribute (benchmark::State& state) { readText (state, repeatedAttribute ("\xf4\x8f\xbf\xbd", static_cast<int> (state.range (0)))); }
// The most nodes per byte: empty elements, text between elements, attributes,
// CDATA sections and instructions that each end a text.
void tinyElements (benchmark::State& state) { readText (state, repeatedText ("<a/>", static_cast<int> (state.range (0)))); }
void textBesideElements (benchmark::State& state) { readText (state, repeatedText ("x<a/>", static_cast<int> (state.range (0)))); }
void manyAttributes (benchmark::State& state)
{
    juce::String element ("<e");
    for (int i = 0; i < 256; ++i)
        element << " a" << i << "=\"1\"";
    element << "/>";
    readText (state, "<r>" + juce::String::repeatedString (element, (static_cast<int> (state.range (0)) - 7) / element.length()) + "</r>");
}
// One start tag of as many distinct short names as fit (a, b, ..., _, aa, ab,
// ...; letters and '_' first, then digits, '-' and '.' too): the parser
// tokenizes a whole tag and interns each name before any handler sees it.
void widestStartTag (benchmark::State& state)
{
    const std::string first ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"), rest = first + "0123456789-.";
    const auto bytes = static_cast<size_t> (state.range (0));
    std::string text ("<r><e");
    for (size_t n = 0; text.size() + 20 < bytes; ++n)
    {
        // The n-th name: all names of one length before the longer ones.
        auto index = n;
        size_t length = 1;
        for (size_t ofLength = first.size(); index >= ofLength; ofLength *= rest.size(), ++length)
            index -= ofLength;
        std::string name (length, ' ');
        for (auto i = length; --i > 0; index /= rest.size())
            name[i] = rest[index % rest.size()];
        name[0] = first[index];
        text += ' ' + name + "=\"\"";
    }
    text += "/></r>";
    readText (state, juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}
void cdataSections (benchmark::State& state) { readText (state, repeatedText ("<![CDATA[x]]>", static_cast<int> (state.range (0)))); }
void instructions (benchmark::State& state) { readText (state, repeatedText ("x<?p?>", static_cast<int> (state.range (0)))); }
// The most memory found for one text: as many nodes as the reader takes
// (text beside elements) after an attribute of escaped characters that fills
// the rest of the cap.
void nodesBesideEscapedAttribute (benchmark::State& state)
{
    const auto nodes = juce::String::repeatedString ("x<a/>", static_cast<int> ((SettingsXml::maxMarkupNodes - 2) / 2));
    const auto bytes = static_cast<int> (state.range (0)) - static_cast<int> (nodes.getNumBytesAsUTF8()) - 14;
    const auto escaped = juce::String::repeatedString ("\xf4\x8f\xbf\xbd", bytes / 4);
    readText (state, "<r a=\"" + escaped + "\">" + nodes + "</r>");
}
} // namespace

// A settings file of 16 MiB would hold some 1,000,000 nodes, past the reader's
// bound; one of 4 MiB, some 270,000.
BENCHMARK (settingsFile)->Arg (40 * 1024)->Arg (4 * mib)->Unit (benchmark::kMillisecond);
BENCHMARK (widestElements)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (ampersands)->Arg (40 * 1024)->Arg (80 * 1024)->Arg (160 * 1024)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (characterReferenceStarts)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (commentStarts)->Arg (320 * 1024)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (plainText)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (controlReferencesInText)->Arg (mib)->Arg (4 * mib)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (controlReferencesInAttribute)->Arg (mib)->Arg (4 * mib)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (escapedCharactersInText)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (escapedCharactersInAttribute)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (tinyElements)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (textBesideElements)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (manyAttributes)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (widestStartTag)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (cdataSections)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (instructions)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK (nodesBesideEscapedAttribute)->Arg (16 * mib - 1024)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
