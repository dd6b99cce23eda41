#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VqxTesmarZuAudioProcessor;

// The least editor of the product: once per frame it reads the processor's
// value ids and shows the gain reduction as a number and a bar.
class VqxTesmarZuAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner);
    ~VqxTesmarZuAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    // One frame: serve the requested values, use them, request them again.
    void runFrame();

    double getShownGainReductionDb() const noexcept { return gainReductionDb; }
    bool isLatencyNoticeShown() const noexcept { return latencyNotice; }

    static constexpr int framesPerSecond = 25;
    static constexpr int numRequestedIds = 5;

private:
    void timerCallback() override { runFrame(); }

    VqxTesmarZuAudioProcessor& processor;
    double gainReductionDb = 0.0;
    bool sideChainActive = false;
    bool forcedMono = false;
    bool latencyNotice = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VqxTesmarZuAudioProcessorEditor)
};
