/*
 * Declares a parameter with whole-number steps from minimum to maximum. Its display value is the
 * plain value, and each step is shown by its text when texts are given, or as an integer
 * otherwise.
 */
#pragma once

#include "model/params/Parameter.h"

// Whole-number steps, each with an optional text ("Live|Eco|Precise").
class DiscreteParameter : public Parameter
{
public:
    DiscreteParameter (const juce::String& keys, const juce::String& displayName, const juce::String& unit,
                       std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue,
                       const juce::String& valueTexts, std::int32_t flags);

    int getNumSteps() const override;
    void setRange (double newMinimum, double newMaximum) override;
    double getDisplayValue() const override;
    juce::String valueToText (double v) const override;
    bool textToValue (const juce::String& text, double& out) const override;
};
