/*
 * Implements the meter as one float held in a relaxed atomic. Name, label and text parsing return
 * empty or zero, and the category is the one chosen at construction.
 */
#include "model/processor_base/NormalizedMeter.h"

NormalizedMeter::NormalizedMeter (Category meterCategory) : category (meterCategory) {}

float NormalizedMeter::getValue() const { return value.load (std::memory_order_relaxed); }

void NormalizedMeter::setValue (float newValue) { value.store (newValue, std::memory_order_relaxed); }

float NormalizedMeter::getDefaultValue() const { return 0.0f; }

juce::String NormalizedMeter::getName (int) const { return {}; }

juce::String NormalizedMeter::getLabel() const { return {}; }

float NormalizedMeter::getValueForText (const juce::String&) const { return 0.0f; }

juce::AudioProcessorParameter::Category NormalizedMeter::getCategory() const { return category; }
