/*
 * Implements whole-number parameters whose optional step texts map to values by their offset from
 * the minimum. valueToText picks a text by that offset, and textToValue reverses it
 * case-insensitively, falling back to a parsed number.
 */
#include "model/params/DiscreteParameter.h"

#include "model/params/NumberText.h"

#include <cmath>

DiscreteParameter::DiscreteParameter (const juce::String& keys, const juce::String& displayNameIn,
                                      const juce::String& unitIn, std::int32_t minimumIn, std::int32_t maximumIn,
                                      std::int32_t defaultValueIn, const juce::String& valueTextsIn, std::int32_t flagsIn)
    : Parameter (keys, displayNameIn, unitIn, 0, valueTextsIn, minimumIn, maximumIn, defaultValueIn, flagsIn)
{
    // Value texts act only by their index.
    clearEndTexts();
    refreshNormalized();
}

int DiscreteParameter::getNumSteps() const
{
    // Both ends count, so minimum 0 and maximum 2 give 3 steps.
    const double steps = std::floor (getMaximum() - getMinimum() + 1.0);
    return NumberText::roundHalfUpToInt (steps);
}

void DiscreteParameter::setRange (double newMinimum, double newMaximum)
{
    setFullAndVisibleRange (newMinimum, newMaximum);
}

double DiscreteParameter::getDisplayValue() const { return getValue(); }

juce::String DiscreteParameter::valueToText (double v) const
{
    const auto& texts = getValueTexts();
    if (texts.isEmpty())
        return NumberText::formatInt (NumberText::roundHalfUpToInt (v));

    // With minimum 1 and "Live|Eco|Precise", value 2 gives index 1, which is "Eco"; an index
    // outside the texts gives an empty string.
    const int i = NumberText::roundHalfUpToInt (v - getMinimum());
    return i >= 0 && i < texts.size() ? texts[i] : juce::String();
}

bool DiscreteParameter::textToValue (const juce::String& text, double& out) const
{
    double v = getValue();
    bool ok = NumberText::parseDouble (text, v);

    // A text that names a step wins over the number it starts with ("6 dB").
    const auto& texts = getValueTexts();
    for (int i = 0; i < texts.size(); ++i)
    {
        if (text.equalsIgnoreCase (texts[i]))
        {
            // Later matches overwrite earlier ones, so with duplicate texts the last index wins;
            // "precise" with minimum 0 gives 2.
            v = getMinimum() + i;
            ok = true;
        }
    }

    out = v;
    return ok;
}
