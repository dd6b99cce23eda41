/*
 * Turns decibels into a gain as exp(dB × ln10/20), which equals 10^(dB/20); 6 dB gives about
 * 1.995.
 */
#include "model/params/DecibelParameter.h"

#include <cmath>

double DecibelParameter::getDisplayValue() const
{
    constexpr double ln10Over20 = 0.1151292546497023;
    return std::exp (roundToDecimals (getValue()) * ln10Over20);
}

bool DecibelParameter::hasLinearTicks() const { return false; }
