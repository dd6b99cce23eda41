#pragma once

#include "model/params/Parameter.h"

// A level in decibels: linear in the knob and in its text, a gain factor for the DSP.
class DecibelParameter : public Parameter
{
public:
    using Parameter::Parameter;

    // The gain factor of the level rounded to the decimals shown.
    double getDisplayValue() const override;
    bool hasLinearTicks() const override;
};
