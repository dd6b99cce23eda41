/*
 * Declares a host parameter that holds only a float and a fixed category, with every text hook
 * left empty.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// An output-only host parameter that shows the gain reduction: 0 without
// reduction, towards 1 with deep reduction.
class NormalizedMeter : public juce::AudioProcessorParameter
{
public:
    // The default category is the host's gain-reduction meter.
    explicit NormalizedMeter (Category meterCategory = compressorLimiterGainReductionMeter);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    float getValueForText (const juce::String& text) const override;
    Category getCategory() const override;

private:
    Category category;
    // Relaxed atomic: the audio thread stores while the host reads, and only this single value is
    // exchanged.
    std::atomic<float> value { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NormalizedMeter)
};
