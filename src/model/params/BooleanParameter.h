#pragma once

#include "model/params/Parameter.h"

// Two states, shown by the first and the second value text ("Off|On").
class BooleanParameter : public Parameter
{
public:
    using Parameter::Parameter;

    int getNumSteps() const override;
    void setRange (double newMinimum, double newMaximum) override;
    juce::String valueToText (double v) const override;
};
