#pragma once

#include "model/params/Parameter.h"

// A time in milliseconds, shown in ms or, above 500 ms with the unit, in seconds.
class TimeParameter : public Parameter
{
public:
    using Parameter::Parameter;

    double getDisplayValue() const override;
    juce::String valueToText (double v) const override;
    juce::String valueToTextWithUnit (double v) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    // Like textToValue, but a lone number below the range whose thousandfold
    // lies inside it is taken as seconds (a user typing "2" for 2 seconds).
    bool inputTextToValue (const juce::String& text, double& out) const override;

    // Decimals by size: 2 below 1 ms, 1 below 10 ms, 0 from there on.
    static int decimalsForTime (double milliseconds);

private:
    juce::String timeText (double v, bool withSeconds) const;
    bool parseTime (const juce::String& text, bool typed, double& out) const;
};
