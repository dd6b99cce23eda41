/*
 * Checks byte strings for well-formed UTF-8 and for printable text, and converts them to
 * juce::String only when they pass. decodeOne validates a single sequence, rejecting overlong
 * forms, surrogates, values past U+10FFFF and NUL. everyCodePoint walks the bytes with it and
 * stops at the first failure. printable falls back to escaping bytes, and homeIsText applies the
 * printable check to the home directory, taken from HOME or else from the password database.
 */
#include "model/params/NameBytes.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace
{
// Length of the well-formed sequence at bytes[i] and its code point; 0 when there is none.
size_t decodeOne (std::string_view bytes, size_t i, juce::uint32& codePoint) noexcept
{
    const auto byte = [&] (size_t k) { return static_cast<juce::uint8> (bytes[k]); };
    const auto lead = byte (i);
    if (lead < 0x80)
    {
        codePoint = lead;
        // A zero byte counts as malformed, so any string holding NUL fails every check.
        return lead == 0 ? 0 : 1;
    }

    size_t length = 0;
    juce::uint32 lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf)      { length = 2; lowest = 0x80;    codePoint = lead & 0x1fu; }
    else if (lead >= 0xe0 && lead <= 0xef) { length = 3; lowest = 0x800;   codePoint = lead & 0x0fu; }
    else if (lead >= 0xf0 && lead <= 0xf4) { length = 4; lowest = 0x10000; codePoint = lead & 0x07u; }
    else
        return 0;  // a continuation byte, C0/C1 (always overlong) or F5 ... FF

    // A sequence cut off by the end of the bytes fails instead of reading past them.
    if (bytes.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if ((byte (i + k) & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte (i + k) & 0x3fu);
    }
    // As an overlong example, E0 80 80 decodes to 0, which is below 0x800, so it fails.
    if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

template <typename Accept>
bool everyCodePoint (std::string_view bytes, Accept accept) noexcept
{
    for (size_t i = 0; i < bytes.size();)
    {
        juce::uint32 c = 0;
        const auto length = decodeOne (bytes, i, c);
        if (length == 0 || ! accept (c))
            return false;
        i += length;
    }
    return true;
}
} // namespace

namespace NameBytes
{
bool isUtf8 (std::string_view bytes) noexcept
{
    return everyCodePoint (bytes, [] (juce::uint32) { return true; });
}

bool isPlainText (std::string_view bytes) noexcept
{
    // Rejects the C0 controls below 0x20, DEL and the C1 controls 0x80 to 0x9F; tab and newline
    // fail as well.
    return everyCodePoint (bytes, [] (juce::uint32 c) { return c >= 0x20 && ! (c >= 0x7f && c <= 0x9f); });
}

std::optional<juce::String> toString (std::string_view bytes)
{
    if (! isPlainText (bytes))
        return std::nullopt;
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

juce::String printable (std::string_view bytes)
{
    if (isPlainText (bytes))
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));

    // Printable ASCII stays readable; the rest is spelled out byte by byte.
    std::string shown;
    for (const char ch : bytes)
    {
        const auto b = static_cast<juce::uint8> (ch);
        // Backslash is escaped as \x5C so that an escape in the output is never ambiguous; for
        // example, byte 0x0A shows as \x0A.
        if (b >= 0x20 && b < 0x7f && b != '\\')
        {
            shown += ch;
        }
        else
        {
            static const char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[b >> 4];
            shown += digits[b & 15];
        }
    }
    return juce::String (shown.c_str());
}

bool homeIsText()
{
    if (const char* home = std::getenv ("HOME"))
        return isPlainText (home);

    const long size = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, and 16384 bytes is used in that case.
    std::vector<char> buffer (static_cast<size_t> (size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    return ::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
           && found->pw_dir != nullptr && isPlainText (found->pw_dir);
}
} // namespace NameBytes
