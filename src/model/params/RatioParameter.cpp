/*
 * Maps a compression ratio to a knob position on which the reciprocal of the ratio moves linearly.
 * It runs from 1/minimum to 1/2 over the lower half and from 1/2 to 1/maximum over the upper half.
 * The two mapping methods undo each other apart from rounding and clamping.
 */
#include "model/params/RatioParameter.h"

#include "model/params/NumberText.h"

RatioParameter::RatioParameter (const juce::String& keys, const juce::String& displayNameIn, const juce::String& unitIn,
                                std::int32_t decimalsIn, const juce::String& valueTextsIn, double minimumIn,
                                double maximumIn, double defaultValueIn, std::int32_t flagsIn)
    : Parameter (keys, displayNameIn, unitIn, decimalsIn, valueTextsIn, minimumIn, maximumIn, defaultValueIn, flagsIn)
{
    // Made in the derived constructor, where virtual calls reach this class's overrides.
    refreshNormalized();
}

double RatioParameter::normalizedToValue (float n) const
{
    const double d = static_cast<double> (n);
    if (! (d > 0.0))
        return getMinimum();
    if (d >= 1.0)
        return getMaximum();

    double r;
    if (d < 0.5)
    {
        const double m = 1.0 - 1.0 / getMinimum();
        // m is 1 - 1/minimum. With the table's minimum of 1.1 it is about 0.091, and d = 0.25
        // gives r ≈ 0.705, shown as 1.4 at one decimal.
        r = 1.0 - ((0.5 - m) * 2.0 * d + m);
    }
    else
    {
        // With maximum 10.9, d = 0.75 gives r ≈ 0.296, a ratio of about 3.4.
        r = 0.5 - (0.5 - 1.0 / getMaximum()) * 2.0 * (d - 0.5);
    }
    return roundToDecimals (1.0 / r);
}

float RatioParameter::valueToNormalized (double v) const
{
    const double w = clampToRange (v);
    if (w >= 2.0)
        return static_cast<float> (0.5 + (0.5 - 1.0 / w) / (2.0 * (0.5 - 1.0 / getMaximum())));

    const double m = 1.0 - 1.0 / getMinimum();
    return static_cast<float> (((1.0 - 1.0 / w) - m) / (0.5 - m) * 0.5);
}

juce::String RatioParameter::valueToTextWithUnit (double v) const
{
    if (getUnit().isEmpty())
        return valueToText (v);

    // "4.0:1": the unit follows without a blank; an end text stands alone.
    if ((v > getMinimum() || getMinimumText().isEmpty()) && (v < getMaximum() || getMaximumText().isEmpty()))
        return valueToText (v) + getUnit();
    return valueToText (v);
}

bool RatioParameter::textToValue (const juce::String& text, double& out) const
{
    double v = getValue();
    bool ok = false;

    // Drops ":1" and any other colon, and takes a comma as the decimal point: "4,5:1" reads as
    // 4.5.
    const auto number = text.replace (":1", "").replace (":", "").replaceCharacter (',', '.');
    if (NumberText::parseDouble (number, v))
    {
        v = clampToRange (v);
        ok = true;
    }
    else
    {
        ok = readEndText (text, false, v);
    }

    out = v;
    return ok;
}

bool RatioParameter::hasLinearTicks() const { return false; }
