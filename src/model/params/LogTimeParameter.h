#pragma once

#include "model/params/TimeParameter.h"

#include <atomic>

// A time whose knob travel is logarithmic; always "ms", 2 decimals and
// re-applied on a rate or quality change.
class LogTimeParameter : public TimeParameter
{
public:
    LogTimeParameter (const juce::String& keys, const juce::String& displayName, const juce::String& valueTexts,
                      double minimum, double maximum, double defaultValue);

    void setRange (double newMinimum, double newMaximum) override;
    double normalizedToValue (float n) const override;
    float valueToNormalized (double v) const override;
    bool hasLinearTicks() const override;

private:
    // A range that does not start above 0 has no logarithm; it maps linearly.
    bool hasLogRange() const;

    std::atomic<double> logMinimum { 0.0 };
    std::atomic<double> logMaximum { 0.0 };
};
