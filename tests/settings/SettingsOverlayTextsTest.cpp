/*
 * Tests the pure text and rule helpers behind the settings dialog, without building a dialog.
 * SettingsTexts formats the processing summary, the about text with its format line, the support
 * mail address with its escaping, and the fixed link addresses. SettingsRules turns stored values
 * into control states and builds the flag messages. Each helper is called directly with
 * table-driven inputs.
 */
#include "settings/SettingsRules.h"
#include "settings/SettingsTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <regex>

TEST (SettingsOverlayTexts, ProcessingTextShowsLatencyInMillisecondsAndTheRate)
{
    struct Case
    {
        int latency;
        double rate;
        const char* expected;
    };
    // The milliseconds are latency / rate * 1000 with three decimals: 4800 / 96000 gives 50.000
    // and 1 / 22050.5 gives 0.045. A negative latency shows 0.000 but keeps its sample count as
    // given, and the rate shows a fraction only when it has one.
    const Case cases[] = {
        { 64, 44100.0, "Plugin Latency: 64 samples (1.451 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 0, 44100.0, "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { -3, 48000.0, "Plugin Latency: -3 samples (0.000 ms)\n\nI/O Sample-Rate: 48000 Hz" },
        { 4800, 96000.0, "Plugin Latency: 4800 samples (50.000 ms)\n\nI/O Sample-Rate: 96000 Hz" },
        { 1, 22050.5, "Plugin Latency: 1 samples (0.045 ms)\n\nI/O Sample-Rate: 22050.5 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsTexts::processingText (c.latency, c.rate), juce::String (c.expected)) << c.latency;
}

TEST (SettingsOverlayTexts, FormatLineNamesTheWrapperByItsEnumNotItsNumber)
{
    using P = juce::AudioProcessor;
    struct Case
    {
        P::WrapperType type;
        const char* line;
    };
    // Only VST3, AU, AAX and VST2 add a name; every other wrapper gets the bare bitness, and two
    // spaces always follow the colon.
    const Case cases[] = {
        { P::wrapperType_VST3, "Format:  VST3 64bit (Intel)" },
        { P::wrapperType_AudioUnit, "Format:  AU 64bit (Intel)" },
        { P::wrapperType_AAX, "Format:  AAX 64bit (Intel)" },
        { P::wrapperType_VST, "Format:  VST2 64bit (Intel)" },
        { P::wrapperType_LV2, "Format:  64bit (Intel)" },
        { P::wrapperType_Standalone, "Format:  64bit (Intel)" },
        { P::wrapperType_Undefined, "Format:  64bit (Intel)" },
    };
    for (const auto& c : cases)
    {
        // The format line is the third line of the about text, after the version and build date
        // lines; the version and date passed here only fill those lines.
        const auto lines = juce::StringArray::fromLines (SettingsTexts::aboutText (c.type, "1.0.5", "x"));
        EXPECT_EQ (lines[2], juce::String (c.line)) << (int) c.type;
        // Only the AAX wrapper counts as AAX.
        EXPECT_EQ (SettingsTexts::isAaxWrapper (c.type), c.type == P::wrapperType_AAX);
    }
}

TEST (SettingsOverlayTexts, AboutTextCarriesTheBuildVersionDateCreditsAndNotice)
{
    const auto text = SettingsTexts::aboutText (juce::AudioProcessor::wrapperType_VST3, VQX_VERSION_STRING,
                                                SettingsTexts::buildDate());
    const auto lines = juce::StringArray::fromLines (text);
    EXPECT_EQ (lines[0], "Version: 1.0.5");
    // The build date has the form month abbreviation, space-padded day, year, then a 24-hour time
    // with seconds.
    EXPECT_TRUE (std::regex_match (lines[1].toStdString(),
                                   std::regex ("Build date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << lines[1];
    EXPECT_EQ (lines[3], "");
    // The credits sit between blank lines inside the about text.
    EXPECT_TRUE (text.contains ("\n\n" + SettingsTexts::creditsText() + "\n\n"));
    for (const auto* name : { "JUCE", "Open Sans", "Font Awesome" })
        EXPECT_TRUE (SettingsTexts::creditsText().contains (name)) << name;
    // Because the text ends with a newline, fromLines yields a trailing empty entry, so the notice
    // is the second-to-last entry.
    EXPECT_TRUE (text.endsWith ("\n"));
    // The notice line starts with the fixed UTF-8 character given as two bytes.
    EXPECT_TRUE (lines[lines.size() - 2].startsWith (juce::String (juce::CharPointer_UTF8 ("\xc2\xa9"))));
}

TEST (SettingsOverlayTexts, SupportMessageEscapesTheNameAsAParameterValue)
{
    // The support address is mailto with the subject percent-escaped, so spaces become %20.
    EXPECT_EQ (SettingsTexts::supportMessageAddress (SettingsTexts::Links::supportMail(), "VQX Gravik"),
               "mailto:" + SettingsTexts::Links::supportMail() + "?subject=Technical%20support%20for%20VQX%20Gravik");
    struct Case
    {
        const char* raw;
        const char* escaped;
    };
    // Letters, digits and - _ . ~ ( ) pass unchanged, while space and & = ? / become percent
    // escapes. Each UTF-8 byte of a non-ASCII character is escaped in upper-case hex, and % itself
    // becomes %25.
    const Case cases[] = {
        { "a-b_c.d~e(f)", "a-b_c.d~e(f)" },
        { "a b&c=d?e/f", "a%20b%26c%3Dd%3Fe%2Ff" },
        { "\xc3\xa9", "%C3%A9" },
        { "100%", "100%25" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsTexts::escapeParameterValue (juce::String (juce::CharPointer_UTF8 (c.raw))),
                   juce::String (c.escaped));
}

TEST (SettingsOverlayTexts, LinkAddressesCarryTheirFixedPaths)
{
    using namespace SettingsTexts::Links;
    EXPECT_TRUE (manual().endsWith ("gravik-manual/"));
    EXPECT_TRUE (productPage().contains ("/vqx-gravik"));
    EXPECT_TRUE (bugReport().endsWith ("fill-a-bug-report/"));
    // The video tutorial has no address, which is why its button requests nothing.
    EXPECT_TRUE (videoTutorial().isEmpty());
    for (const auto& address : { manual(), productPage(), bugReport(), facebook(), twitter() })
        EXPECT_TRUE (address.startsWith ("https://")) << address;
    EXPECT_TRUE (supportMail().containsChar ('@'));
}

TEST (SettingsOverlayRules, StoredValuesBecomeControlStates)
{
    // Only modes 0 and 1 map to a drag button; any other mode gives no value, so the refresh
    // leaves both buttons off.
    EXPECT_FALSE (SettingsRules::dragModeButtons (2).has_value());
    EXPECT_FALSE (SettingsRules::dragModeButtons (-1).has_value());
    EXPECT_TRUE (SettingsRules::dragModeButtons (0)->velocity);
    EXPECT_TRUE (SettingsRules::dragModeButtons (1)->linear);

    struct FrameCase
    {
        std::optional<juce::String> stored;
        std::optional<int> shown;
    };
    // Stored frame rates are clamped to 1..100: unparsable, zero or negative text gives 1, an
    // overflowing number gives 100, and an absent key gives no value.
    const FrameCase frames[] = { { "250", 100 }, { "0", 1 }, { "abc", 1 }, { "30", 30 }, { "-7", 1 },
                                 { "99999999999999999999", 100 }, { std::nullopt, std::nullopt } };
    for (const auto& c : frames)
        EXPECT_EQ (SettingsRules::initialFrameRate (c.stored), c.shown) << c.stored.value_or ("(absent)");

    // The first flag selects 1.25 and wins over the second, which selects 1.5; with neither set
    // the result is 1.0.
    EXPECT_EQ (SettingsRules::selectedUiScale (false, false), 1.0f);
    EXPECT_EQ (SettingsRules::selectedUiScale (true, true), 1.25f);
    EXPECT_EQ (SettingsRules::selectedUiScale (false, true), 1.5f);
    // A scale matching none of the three leaves every scale button off.
    const auto none = SettingsRules::scaleButtons (1.1f);
    EXPECT_FALSE (none.scale100 || none.scale125 || none.scale150);

    EXPECT_EQ (SettingsRules::oldStepModeMessage (false), "Old step mode is now inactive. Please reload the affected session.");
    EXPECT_EQ (SettingsRules::legacyPluginIdMessage (true),
               "Legacy Plugin ID support is now active. Please restart Pro Tools and reload the affected session.");
}
