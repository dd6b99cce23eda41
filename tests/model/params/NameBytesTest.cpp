/*
 * Checks the byte-level name checks: isUtf8 accepts only well-formed UTF-8, isPlainText also
 * rejects control characters, toString yields a juce::String only for plain text, and printable
 * escapes names that fail. The last test swaps HOME through setenv. It checks that the local data
 * folder falls back to a fixed path whenever HOME is not plain text, then restores HOME so later
 * tests see the value they started with.
 */
#include "model/params/NameBytes.h"
#include "model/params/SettingsXml.h"
#include "support/Utf8Bytes.h"

#include <gtest/gtest.h>

#include <string>

using vqx::test::utf8Bytes;

// Every case runs all three checks, so each row also shows they agree: plain text implies UTF-8,
// and toString has a value exactly when isPlainText holds.
TEST (NameBytes, OnlyWellFormedUtf8WithoutControlsIsPlainText)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool utf8, plain;
    };
    // Rows fall in three groups: malformed UTF-8 fails both checks; well-formed text with a
    // control character (line break, DEL, C1) is UTF-8 but not plain; the rest pass both.
    const Case cases[] = {
        { "empty", "", true, true },
        { "ASCII", "global.conf", true, true },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e", true, true },
        { "highest code point", "\xf4\x8f\xbf\xbf", true, true },
        { "above the highest code point", "\xf4\x90\x80\x80", false, false },
        { "lead byte beyond F4", "\xf5\x80\x80\x80", false, false },
        { "FF", "a\xff", false, false },
        { "encoded surrogate", "\xed\xa0\x80", false, false },
        { "overlong slash", "\xc0\xaf", false, false },
        { "overlong three-byte dot", "\xe0\x80\xae", false, false },
        { "overlong four-byte", "\xf0\x8f\xbf\xbf", false, false },
        { "lone continuation byte", "n\xafn/m", false, false },
        { "cut sequence before a slash", "\xc3/x", false, false },
        { "cut sequence at the end", "a\xe2\x82", false, false },
        { "NUL", std::string ("a\0b", 3), false, false },
        { "line break", "a\nb", true, false },
        { "DEL", "a\x7f", true, false },
        { "C1 control", "\xc2\x85", true, false },
        { "no-break space after the C1 controls", "\xc2\xa0", true, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (NameBytes::isUtf8 (c.bytes), c.utf8) << c.what;
        EXPECT_EQ (NameBytes::isPlainText (c.bytes), c.plain) << c.what;
        EXPECT_EQ (NameBytes::toString (c.bytes).has_value(), c.plain) << c.what;
    }
}

TEST (NameBytes, EveryScalarValueIsTextAndComesBackUnchanged)
{
    // Starts at 1 because NUL is already rejected above; 0x10FFFF is the last scalar value.
    for (juce::uint32 c = 1; c <= 0x10ffff; ++c)
    {
        // Surrogate halves are not scalar values, and their encoding is rejected, as the
        // encoded-surrogate row shows.
        if (c >= 0xd800 && c <= 0xdfff)
            continue;
        const auto bytes = utf8Bytes (c);
        ASSERT_TRUE (NameBytes::isUtf8 (bytes)) << std::hex << c;
        // Plain text excludes everything below 0x20, DEL, and the C1 range up to 0x9F; for example
        // 0x85 is UTF-8 but not plain, while 0xA0 is both.
        ASSERT_EQ (NameBytes::isPlainText (bytes), c >= 0x20 && ! (c >= 0x7f && c <= 0x9f)) << std::hex << c;
    }
    // Through the library and back, a sample of every plane's edges.
    for (const juce::uint32 c : { 0x20u, 0x7eu, 0xa0u, 0x7ffu, 0x800u, 0xd7ffu, 0xe000u, 0xfffdu, 0xffffu, 0x10000u, 0x1d11eu, 0x10ffffu })
    {
        // The x and y around the sequence show that the conversion neither drops nor absorbs a
        // neighbouring byte.
        const auto bytes = "x" + utf8Bytes (c) + "y";
        const auto text = NameBytes::toString (bytes);
        ASSERT_TRUE (text.has_value()) << std::hex << c;
        EXPECT_EQ (text->toStdString(), bytes) << std::hex << c;
    }
}

TEST (NameBytes, PrintableSpellsOutEveryByteOfANameThatIsNotText)
{
    EXPECT_EQ (NameBytes::printable ("caf\xc3\xa9"), juce::String::fromUTF8 ("caf\xc3\xa9"));
    // A name that is not text keeps its ASCII letters. The stray byte, the backslash and the line
    // break each become a backslash, x and two upper-case hex digits, so a literal backslash
    // cannot be mistaken for an escape.
    EXPECT_EQ (NameBytes::printable ("a\xe0" "b\\c\n"), juce::String ("a\\xE0b\\x5Cc\\x0A"));
}

TEST (NameBytes, AHomeThatIsNotTextPutsTheLocalDataNowhere)
{
    // Saved so HOME can be put back after the loop.
    const std::string home = std::getenv ("HOME");
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnesk Labs");
    EXPECT_EQ (getLocalDataFolder(), expected);

    // Read as the library reads it, "/tmp/\xe0/x" would name "/tmp/" and 0xAF a '/'.
    for (const char* bad : { "/tmp/\xe0/x", "/tmp/a\xaf..\xaf" "b", "/tmp/a\nb" })
    {
        ::setenv ("HOME", bad, 1);
        EXPECT_FALSE (NameBytes::homeIsText()) << bad;
        // Each bad HOME gives the same fixed fallback folder, never a path built from the bad
        // bytes.
        EXPECT_EQ (getLocalDataFolder().getFullPathName(), "/nonexistent/.config/Varnesk Labs");
        EXPECT_EQ (getLocalDataPath ("global.conf"), "/nonexistent/.config/Varnesk Labs/global.conf");
    }
    ::setenv ("HOME", home.c_str(), 1);
    EXPECT_TRUE (NameBytes::homeIsText());
    EXPECT_EQ (getLocalDataFolder(), expected);
}
