#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Numbers as text, independent of the process locale.
//
// Formatting gives exactly what the C locale's "%.*f" and "%d" give, parsing reads
// like the C locale's "%lf" (leading blanks skipped, the first number taken, the
// rest ignored). A host that runs with a decimal comma must not change a single
// byte of our files or value texts. Text that reads as a non-finite number ("nan",
// "inf", a number too large for a double) counts as unreadable.
namespace NumberText
{
// "%.*f": fixed notation, decimals digits after the point (6 when negative).
juce::String formatFixed (double value, int decimals);

// "%d".
juce::String formatInt (int value);

// Shortest text that reads back as exactly the same double.
juce::String formatShortest (double value);

// floor (value + 0.5) as an int, saturating at the int range; NaN gives 0.
int roundHalfUpToInt (double value) noexcept;

// "%lf": true and the number when the text starts (after blanks) with a finite
// number; false and out untouched otherwise.
bool parseDouble (const juce::String& text, double& out);

// Leading decimal integer (blanks, optional sign, digits; the rest ignored).
// False when there are no digits or the number does not fit 64 bits.
bool parseLeadingInt (const juce::String& text, std::int64_t& out);
} // namespace NumberText
