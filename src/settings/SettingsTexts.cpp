/*
 * Composes the settings dialog's about and processing texts and the support mail address, and
 * hands out the build's link addresses. aboutText joins the version and date it is passed with the
 * format word from formatWord and with creditsText, which prefers an embedded resource over the
 * built-in credit line. supportMessageAddress runs the display name through escapeParameterValue
 * before it goes into the subject. No function keeps state between calls.
 */
#include "settings/SettingsTexts.h"

#include <BinaryData.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace SettingsTexts
{
const juce::String productDisplayName ("VQX Gravik");

juce::String processingText (int latencySamples, double sampleRate)
{
    // The latency is converted as samples times milliseconds per sample: 64 samples at 44100 Hz
    // give 64 × (1000 / 44100) ≈ 1.451 ms, which is shown with three decimals.
    const double ms = latencySamples > 0 ? (double) latencySamples * (1000.0 / sampleRate) : 0.0;
    return "Plugin Latency: " + juce::String (latencySamples) + " samples (" + juce::String (ms, 3) + " ms)\n\n"
           + "I/O Sample-Rate: " + juce::String (sampleRate) + " Hz";
}

bool isAaxWrapper (int wrapperType)
{
    return wrapperType == juce::AudioProcessor::wrapperType_AAX;
}

juce::String formatWord (int wrapperType)
{
    switch (wrapperType)
    {
        case juce::AudioProcessor::wrapperType_VST:         return " VST2";
        case juce::AudioProcessor::wrapperType_VST3:        return " VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:   return " AU";
        case juce::AudioProcessor::wrapperType_AAX:         return " AAX";
        default:                                            return {};
    }
}

juce::String buildDate()
{
    // __DATE__ and __TIME__ are fixed when this file is compiled, so the text moves only when this
    // file is rebuilt.
    return juce::String (__DATE__) + ", " + __TIME__;
}

juce::String creditsText()
{
    // "authors_txt" is read up to its first zero byte when the table has it; it
    // has none, so the built-in text shows. That text credits only the libraries
    // and fonts with their licences: the persons behind the product are not ours
    // to name, so none is invented.
    int size = 0;
    if (const auto* authors = BinaryData::getNamedResource ("authors_txt", size))
        return juce::String::fromUTF8 (authors);
    return "Built with JUCE 7 (GNU GPL v3), the VST3 SDK (GNU GPL v3), LV2 (ISC licence) and libcurl (curl licence).\n"
           "Text set in Open Sans (Apache License 2.0); icons from Font Awesome 4.7 (SIL Open Font License 1.1).";
}

juce::String aboutText (int wrapperType, const juce::String& version, const juce::String& date)
{
    return "Version: " + version + "\n"
           + "Build date: " + date + "\n"
           + "Format: " + formatWord (wrapperType) + " 64bit (Intel)"
           + "\n\n" + creditsText() + "\n\n"
           + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 2026 Varnesk Labs. Free software under the GNU General "
                                                   "Public License, version 3 or later."))
           + "\n";
}

juce::String escapeParameterValue (const juce::String& value)
{
    // The loop walks the UTF-8 bytes rather than the characters, so a character outside ASCII
    // becomes one %XX group per byte.
    const auto utf8 = value.toUTF8();
    juce::String out;
    for (auto* p = utf8.getAddress(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        // The c < 0x80 test keeps every byte of a multi-byte sequence in the escaped branch. Each
        // escaped byte becomes two upper-case hex digits, padded on the left, so a tab (0x09)
        // gives %09 and a space gives %20.
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            out << (char) c;
        else if (juce::String ("_-.~()").containsChar ((juce::juce_wchar) c))
            out << (char) c;
        else
            out << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return out;
}

juce::String supportMessageAddress (const juce::String& mailAddress, const juce::String& displayName)
{
    // Only the display name is escaped; the address and the fixed subject text go in exactly as
    // they are.
    return "mailto:" + mailAddress + "?subject=Technical%20support%20for%20" + escapeParameterValue (displayName);
}

namespace Links
{
// Each address is a macro the build defines, and each call turns it into a new String.
juce::String manual() { return VQX_MANUAL_URL; }
juce::String productPage() { return VQX_PRODUCT_PAGE; }
juce::String bugReport() { return VQX_BUG_REPORT_URL; }
juce::String facebook() { return VQX_FACEBOOK_URL; }
juce::String twitter() { return VQX_TWITTER_URL; }
juce::String videoTutorial() { return VQX_VIDEO_TUTORIAL_URL; }
juce::String supportMail() { return VQX_SUPPORT_MAIL; }
} // namespace Links
} // namespace SettingsTexts
