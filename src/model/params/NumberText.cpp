/*
 * Converts numbers to and from text without using the process locale. Formatting goes through
 * std::to_chars, which takes no locale, and doubles are read through strtod_l with one shared "C"
 * locale object. Integers are scanned by hand up to the end of the digits and then handed to
 * std::from_chars, so the sign and the 64-bit range are checked here. The only state is that
 * locale, created on the first parseDouble call.
 */
#include "model/params/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace
{
// One "C" locale object for the whole process; strtod_l never looks at the
// process or thread locale.
locale_t cLocale()
{
    // A function-local static is initialised once, even when threads race for it, and nothing here
    // calls freelocale, so the handle stays valid for the whole process.
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return locale;
}

bool isCSpace (char c) noexcept
{
    // These are the six characters isspace accepts in the C locale; testing them directly keeps
    // the locale-dependent isspace out of the scan.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

namespace NumberText
{
juce::String formatFixed (double value, int decimals)
{
    // A negative count falls back to 6, which is printf's default precision for %f.
    if (decimals < 0)
        decimals = 6;

    // Fixed notation of the largest double has 309 digits before the point.
    std::string buffer (static_cast<size_t> (decimals) + 330, '\0');
    // Example: -1.5e308 with 2 decimals needs a sign, 309 digits, a point and 2 decimals, 313
    // characters in all, which fits the 332-byte buffer.
    auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    jassert (result.ec == std::errc());
    // The length comes from result.ptr, because to_chars writes no terminator.
    return juce::String (buffer.data(), static_cast<size_t> (result.ptr - buffer.data()));
}

juce::String formatInt (int value)
{
    // The longest 32-bit int text, "-2147483648", takes 11 of these 16 bytes.
    char buffer[16];
    auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
}

juce::String formatShortest (double value)
{
    char buffer[64];
    auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
}

int roundHalfUpToInt (double value) noexcept
{
    // Halves round towards plus infinity: 2.5 gives floor (3.0) = 3, and -2.5 gives floor (-2.0) =
    // -2.
    const double r = std::floor (value + 0.5);
    // r == r is false only for NaN. The test comes before the casts because converting NaN to int
    // is undefined.
    if (! (r == r))
        return 0;
    // INT_MAX converts to double exactly, so any r at or beyond it saturates instead of
    // overflowing the cast.
    if (r >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int> (r);
}

bool parseDouble (const juce::String& text, double& out)
{
    const char* start = text.toRawUTF8();
    char* end = nullptr;
    // strtod_l skips leading blanks and stops at the first character that cannot continue a
    // number, so end == start means nothing was read. Overflow yields HUGE_VAL, which isfinite
    // rejects along with "inf" and "nan".
    const double value = strtod_l (start, &end, cLocale());

    if (end == start || ! std::isfinite (value))
        return false;

    out = value;
    return true;
}

bool parseLeadingInt (const juce::String& text, std::int64_t& out)
{
    const char* p = text.toRawUTF8();
    while (isCSpace (*p))
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');

    const char* digitsEnd = p;
    while (*digitsEnd >= '0' && *digitsEnd <= '9')
        ++digitsEnd;
    if (digitsEnd == p)
        return false;

    // Read the magnitude as unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    // from_chars reports out of range past 2^64 - 1, so an over-long run of digits is refused
    // here.
    auto result = std::from_chars (p, digitsEnd, magnitude);
    if (result.ec != std::errc())
        return false;

    const auto limit = static_cast<std::uint64_t> (std::numeric_limits<std::int64_t>::max());
    if (negative)
    {
        // Example: "-9223372036854775808" reads a magnitude of 2^63 = limit + 1. That cannot be
        // negated as an int64, so the minimum is assigned directly.
        if (magnitude > limit + 1)
            return false;
        out = magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t> (magnitude);
    }
    else
    {
        if (magnitude > limit)
            return false;
        out = static_cast<std::int64_t> (magnitude);
    }
    return true;
}
} // namespace NumberText
