#pragma once

#include "editor/editor_base/VarneskLabsEditor.h"

class VqxTesmarZuAudioProcessor;

// The least editor of the product on the maker's editor base: the toolbar row
// above a 400 x 300 panel that shows the gain reduction as a number and a bar.
// Each frame it reads the processor's value ids, then runs the base's update.
// Message thread only.
class VqxTesmarZuAudioProcessorEditor : public VarneskLabsEditor
{
public:
    explicit VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner);
    ~VqxTesmarZuAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerThreadCallback() override;

    double getShownGainReductionDb() const noexcept { return gainReductionDb; }

    static constexpr int numRequestedIds = 5;

private:
    VqxTesmarZuAudioProcessor& product;
    double gainReductionDb = 0.0;
    bool sideChainActive = false;
    bool forcedMono = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VqxTesmarZuAudioProcessorEditor)
};
