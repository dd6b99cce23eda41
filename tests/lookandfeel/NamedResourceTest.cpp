/*
 * Checks the resources compiled into the binary: lookups by name, the help texts in JSON and XML,
 * and the page table's plug-in codes. lookUp wraps BinaryData::getNamedResource into a data and
 * size pair, and textOf turns a hit into UTF-8 text or an empty string. expectHelpJson parses a
 * help text and compares its keys, titles and descriptions with an expected list, entry by entry
 * in order. nameHash repeats the lookup's name hash so a test can build two names with the same
 * hash. fourCharacters spells out a build code so it can be compared with the page table's
 * attributes.
 */
#include "BinaryData.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// A lookup result; the tests expect data to be null and size to be 0 on a miss.
struct Found
{
    const char* data;
    int size;
};

Found lookUp (const char* name)
{
    // Starts at -1, so a miss that left size untouched would show as -1 rather than the 0 that
    // MissesGiveNullAndZero expects to be written.
    int size = -1;
    const auto* data = BinaryData::getNamedResource (name, size);
    return { data, size };
}

juce::String textOf (const char* name)
{
    const auto found = lookUp (name);
    // A miss gives an empty string, so the parsers below get empty input instead of a null
    // pointer.
    return found.data == nullptr ? juce::String() : juce::String::fromUTF8 (found.data, found.size);
}

// Names hash as signed chars: h = h * 31 + c, wrapping at 32 bits.
std::int32_t nameHash (const char* name)
{
    // Unsigned arithmetic makes the wrap at 32 bits well defined; the cast back to int32 gives the
    // signed values the tests compare with, which can be negative, as for defaultHelp_json.
    std::uint32_t h = 0;
    for (; *name != 0; ++name)
        h = h * 31u + (std::uint32_t) (std::int32_t) (signed char) *name;
    return (std::int32_t) h;
}

// A four-character code as the build defines it, first character highest.
juce::String fourCharacters (int code)
{
    juce::String text;
    // Shifts of 24, 16, 8 and 0 take the bytes from highest to lowest; code 0x41424344 gives
    // "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8)
        text += (char) ((code >> shift) & 0xff);
    return text;
}

using Titles = std::vector<std::pair<const char*, juce::String>>;

// Keys and titles in the order the texts list them.
void expectHelpJson (const char* resource, const Titles& expected)
{
    // A missing resource parses from an empty string and leaves no help object, so the ASSERT
    // below fires; in this void helper it returns only from the helper, and the calling test goes
    // on.
    const auto parsed = juce::JSON::parse (textOf (resource));
    auto* help = parsed.getProperty ("help", {}).getDynamicObject();
    ASSERT_NE (help, nullptr) << resource;
    const auto& entries = help->getProperties();
    // The counts are compared first so that expected[i] is never read past its end.
    ASSERT_EQ (entries.size(), (int) expected.size()) << resource;
    for (int i = 0; i < entries.size(); ++i)
    {
        // The parsed object keeps its properties in the order they were read, so index i is the
        // i-th key of the text.
        EXPECT_EQ (entries.getName (i).toString(), expected[(size_t) i].first) << resource;
        EXPECT_EQ (entries.getValueAt (i).getProperty ("title", {}).toString(), expected[(size_t) i].second) << resource;
        EXPECT_TRUE (entries.getValueAt (i).getProperty ("description", {}).toString().isNotEmpty()) << resource;
    }
}
} // namespace

// The first byte must open a JSON object; then every listed name must resolve and be followed by a
// zero byte, so the data can also be read as a C string.
TEST (NamedResource, LookupByNameGivesTheBytesWithAZeroAfterThem)
{
    const auto help = lookUp ("help_json");
    ASSERT_NE (help.data, nullptr);
    EXPECT_EQ (help.data[0], '{');

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto found = lookUp (BinaryData::namedResourceList[i]);
        ASSERT_NE (found.data, nullptr) << BinaryData::namedResourceList[i];
        EXPECT_GT (found.size, 0);
        // Reads the byte at index size, one past the data, where the generated data must hold its
        // terminating zero.
        EXPECT_EQ (found.data[found.size], 0) << BinaryData::namedResourceList[i];
    }
}

TEST (NamedResource, MissesGiveNullAndZero)
{
    // A name not in the list, the empty string, null, another unlisted name, and a name with a dot
    // where the list uses an underscore.
    for (const char* name : { "authors_txt", "", static_cast<const char*> (nullptr), "FontAwesome_otf", "help.json" })
    {
        const auto found = lookUp (name);
        EXPECT_EQ (found.data, nullptr) << (name == nullptr ? "null" : name);
        EXPECT_EQ (found.size, 0) << (name == nullptr ? "null" : name);
    }
}

TEST (NamedResource, TheLookupGoesByTheNamesHashAlone)
{
    // Fixed values pin nameHash; if they stop matching, the collision built below no longer
    // reflects the real lookup.
    EXPECT_EQ (nameHash ("help_json"), 1297102630);
    EXPECT_EQ (nameHash ("defaultHelp_json"), -1186661915);

    // Raising one character by 1 and lowering the next by 31 keeps the hash, and
    // such a name finds the same entry: only fixed names are ever asked for.
    EXPECT_EQ (nameHash ("help_jspO"), nameHash ("help_json"));
    EXPECT_EQ (lookUp ("help_jspO").data, lookUp ("help_json").data);
}

// The product text has seventeen entries and the default text seven, compared key by key in the
// order of the text.
TEST (NamedResource, HelpTextsParseWithTheirKeysAndTitlesInOrder)
{
    expectHelpJson ("help_json", { { "thresholdSlider", "Threshold" },
                                   { "makeupSlider", "Makeup Gain" },
                                   { "outputSlider", "Output Gain" },
                                   { "kneeSlider", "Compression Knee" },
                                   { "ratioSlider", "Compression Ratio" },
                                   { "vuMeterBackground", "Compression Meter" },
                                   { "attackSlider", "Attack Time" },
                                   { "releaseSlider", "Release Time" },
                                   { "dryMixSlider", "Dry Mix" },
                                   { "scHPSlider", "Sidechain Highpass Frequency" },
                                   { "alphaSigmaSlider", juce::String::fromUTF8 ("\xce\xb1 \xe2\x80\x93 \xce\xb2 \xe2\x80\x93 \xcf\x83 (Alpha-Beta-Sigma) Weighting") },
                                   { "stereoTypeCombo", "Stereo Configuration" },
                                   { "scCombo", "Sidechain Input" },
                                   { "bypassButton", "Bypass" },
                                   { "deltaButton", "Delta Monitoring" },
                                   { "scHPButton", "Sidechain Highpass" },
                                   { "qualityCombo", "Processing Quality" } });
    expectHelpJson ("defaultHelp_json", { { "zuEdition", "Pellarin's Edition" },
                                          { "fullEdition", "Full Edition" },
                                          { "abStates", "A/B States" },
                                          { "help", "Inline Help Tooltips" },
                                          { "presetManagement", "Preset management" },
                                          { "settings", "Preferences" },
                                          { "undoRedo", "Undo/Redo" } });
}

TEST (NamedResource, TheEscapedBulletStandsInTheTextAndReadsAsABullet)
{
    // The text carries a backslash before the bullet; the JSON reader keeps the bullet.
    const auto raw = lookUp ("help_json");
    // The raw bytes are searched rather than the parsed text, so the escape sequences appear
    // literally: backslash-n, backslash-r and a backslash before the bullet.
    const std::string text (raw.data, (size_t) raw.size);
    EXPECT_NE (text.find ("mode. Click on the mode name to toggle between them.\\n\\r\\\xe2\x80\xa2 \\\"Gain reduction\\\" mode"),
               std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos); // LF line ends; "\r" only as an escape

    // After parsing, the escapes become real line breaks; the second check needs a break that has
    // no carriage return before its bullet.
    const auto description = juce::JSON::parse (textOf ("help_json"))["help"]["vuMeterBackground"]["description"].toString();
    EXPECT_TRUE (description.contains (juce::String::fromUTF8 ("them.\n\r\xe2\x80\xa2 \"Gain reduction\" mode")));
    EXPECT_TRUE (description.contains (juce::String::fromUTF8 ("reduction.\n\xe2\x80\xa2 \"Total gain\" mode")));
}

TEST (NamedResource, HelpXmlTextsHaveTheirEntries)
{
    // 71 bytes leaves room only for a bare helpResources root without entries, which the next
    // lines confirm.
    EXPECT_EQ (BinaryData::help_xmlSize, 71);
    const auto product = juce::parseXML (juce::String::fromUTF8 (BinaryData::help_xml, BinaryData::help_xmlSize));
    ASSERT_NE (product, nullptr);
    EXPECT_TRUE (product->hasTagName ("helpResources"));
    EXPECT_EQ (product->getNumChildElements(), 0);

    const auto defaults = juce::parseXML (juce::String::fromUTF8 (BinaryData::defaultHelp_xml, BinaryData::defaultHelp_xmlSize));
    ASSERT_NE (defaults, nullptr);
    const Titles expected { { "zuEdition", "Pellarin's Edition" }, { "fullEdition", "Full Edition" },
                            { "abStates", "A/B States" },           { "help", "Dynamic help mode" },
                            { "presetManagement", "Preset management" }, { "settings", "Settings" },
                            { "undoRedo", "Undo/Redo" } };
    // The count is asserted before the loop so that expected[i] stays in range.
    ASSERT_EQ (defaults->getNumChildElements(), (int) expected.size());
    for (int i = 0; i < defaults->getNumChildElements(); ++i)
    {
        const auto* entry = defaults->getChildElement (i);
        EXPECT_EQ (entry->getTagName(), expected[(size_t) i].first);
        EXPECT_EQ (entry->getStringAttribute ("title"), expected[(size_t) i].second);
        // The description is the entry's first child node, its CDATA text.
        ASSERT_NE (entry->getFirstChildElement(), nullptr);
        EXPECT_TRUE (entry->getFirstChildElement()->isTextElement());
        EXPECT_TRUE (entry->getFirstChildElement()->getText().isNotEmpty());
    }
}

// There must be exactly one variant, whose codes match the build's JucePlugin_ macros spelled as
// four characters and whose name and maker match the build's strings.
TEST (NamedResource, ThePageTableNamesThePlugInByTheCodesOfTheBuild)
{
    const auto table = juce::parseXML (textOf ("pageTables_xml"));
    ASSERT_NE (table, nullptr);
    EXPECT_TRUE (table->hasTagName ("PageTables"));
    const auto* variants = table->getChildByName ("Variants");
    ASSERT_NE (variants, nullptr);
    ASSERT_EQ (variants->getNumChildElements(), 1);
    const auto* variant = variants->getFirstChildElement();
    EXPECT_EQ (variant->getStringAttribute ("manufacturer"), fourCharacters (JucePlugin_ManufacturerCode));
    EXPECT_EQ (variant->getStringAttribute ("product"), fourCharacters (JucePlugin_AAXProductId));
    EXPECT_EQ (variant->getStringAttribute ("plugin"), fourCharacters (JucePlugin_PluginCode));
    EXPECT_EQ (variant->getStringAttribute ("name"), JucePlugin_Name);
    EXPECT_EQ (variant->getStringAttribute ("maker"), JucePlugin_Manufacturer);
}
