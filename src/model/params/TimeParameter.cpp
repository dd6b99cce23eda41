/*
 * Formats and parses times held in milliseconds. The number of decimals shrinks as the value
 * grows, and values above 500 are shown in seconds when the unit is requested. Parsing accepts a
 * comma as the decimal mark and an "s" or "sec" word for seconds. For typed input, a bare number
 * below the range is read as seconds when its thousandfold fits the range.
 */
#include "model/params/TimeParameter.h"

#include "model/params/NumberText.h"

#include <cmath>

int TimeParameter::decimalsForTime (double milliseconds)
{
    // Worked cases: 0.5 gives 2 decimals, 3.7 gives 1, and 10 or more gives 0.
    if (milliseconds < 1.0)
        return 2;
    if (milliseconds < 10.0)
        return 1;
    return 0;
}

double TimeParameter::getDisplayValue() const
{
    const double v = getValue();
    // Rounds with the same precision the text uses, so 3.456 ms is reported as 3.5.
    return roundTo (decimalsForTime (v), v);
}

juce::String TimeParameter::timeText (double v, bool withSeconds) const
{
    // Range-end texts take priority over numbers, with or without the unit.
    if (v <= getMinimum() && getMinimumText().isNotEmpty())
        return getMinimumText();
    if (v >= getMaximum() && getMaximumText().isNotEmpty())
        return getMaximumText();

    // Goes from ms to seconds with one decimal, so 1234 ms becomes "1.2".
    if (withSeconds && v > 500.0)
        return NumberText::formatFixed (roundTo (1, v / 1000.0), 1);

    const int d = decimalsForTime (v);
    // Whole milliseconds shown with a unit take a separate integer path instead of the
    // fixed-decimal formatter.
    if (withSeconds && d == 0)
        return NumberText::formatInt (NumberText::roundHalfUpToInt (v));
    return NumberText::formatFixed (roundTo (d, v), d);
}

juce::String TimeParameter::valueToText (double v) const { return timeText (v, false); }

juce::String TimeParameter::valueToTextWithUnit (double v) const
{
    if (getUnit().isEmpty())
        return valueToText (v);

    const bool atMinimumText = getMinimumText().isNotEmpty() && isValueAtMinimum (v);
    const bool atMaximumText = getMaximumText().isNotEmpty() && isValueAtMaximum (v);
    // End texts get no " ms" or " sec" suffix.
    if (atMinimumText || atMaximumText)
        return timeText (v, true);

    // Uses the same 500 threshold as timeText, so "sec" is appended exactly when the number was
    // converted to seconds.
    return timeText (v, true) + (v <= 500.0 ? " ms" : " sec");
}

bool TimeParameter::parseTime (const juce::String& text, bool typed, double& out) const
{
    double v = getValue();
    bool ok = false;

    if (NumberText::parseDouble (text.replaceCharacter (',', '.'), v))
    {
        ok = true;

        juce::StringArray pieces;
        // Tokens come from the original text, so "2 s" or "2 sec" gives 2000, while "2 ms" is left
        // as 2.
        pieces.addTokens (text.trim(), " \t", "\"");
        pieces.removeEmptyStrings();

        if (pieces.size() >= 2)
        {
            if (pieces[1].equalsIgnoreCase ("s") || pieces[1].equalsIgnoreCase ("sec"))
                v *= 1000.0;

            // Seconds too large for a double are as unreadable as "inf".
            if (! std::isfinite (v))
            {
                out = getValue();
                return false;
            }
        }
        else if (pieces.size() == 1 && typed && v < getMinimum())
        {
            // Example with range 10..5000: typing "2" gives 2000, but "0.001" gives 1, which is
            // still below the range, so 0.001 is kept.
            const double asSeconds = v * 1000.0;
            if (asSeconds >= getMinimum() && asSeconds <= getMaximum())
                v = asSeconds;
        }
    }
    else
    {
        // Text that is not a number may still match a range-end text.
        ok = readEndText (text, false, v);
    }

    out = v;
    return ok;
}

bool TimeParameter::textToValue (const juce::String& text, double& out) const { return parseTime (text, false, out); }
bool TimeParameter::inputTextToValue (const juce::String& text, double& out) const { return parseTime (text, true, out); }
