#pragma once

#include "model/params/Parameter.h"

// A compression ratio (the value is its first number): the reciprocal runs
// linearly in each half of the knob, so the centre is exactly 2:1.
class RatioParameter : public Parameter
{
public:
    RatioParameter (const juce::String& keys, const juce::String& displayName, const juce::String& unit,
                    std::int32_t decimals, const juce::String& valueTexts, double minimum, double maximum,
                    double defaultValue, std::int32_t flags);

    double normalizedToValue (float n) const override;
    float valueToNormalized (double v) const override;
    juce::String valueToTextWithUnit (double v) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    bool hasLinearTicks() const override;
};
