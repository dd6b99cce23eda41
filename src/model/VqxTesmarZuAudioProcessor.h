#pragma once

#include "dsp/engine/CompressorEngine.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"
#include "product_editor/ProductImages.h"

// The product processor: three buses, the product's parameter table and the
// compressor engine that does all the signal processing. Every engine field
// is written under the callback lock, by prepareToPlay, by the block
// processing or by parameter application.
class VqxTesmarZuAudioProcessor : public VarneskLabsAudioProcessor
{
public:
    VqxTesmarZuAudioProcessor();
    ~VqxTesmarZuAudioProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    double getTailLengthSeconds() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;
    void parameterChanged (int index) override;
    juce::var getDataValue (int id) override;
    void setDataValue (int id, const juce::var& value) override;

    // Value ids served to the editor.
    enum ValueId
    {
        sideChainActiveId = 0,
        forcedMonoId,
        hostBypassId,
        gainId,
        detectorLevelId,
        leftGainId,
        rightGainId,
        leftDetectorLevelId,
        rightDetectorLevelId
    };

    // Absolute sample values from here on, and anything not a number, silence a chunk.
    static constexpr double inputGuardLimit = 100000.0;

    vqx::dsp::CompressorEngine engine;
    bool sideChainBusActive = false;
    bool hostBypass = false;
    int lastModeIndex = -1;
    NormalizedMeter* meterParameter = nullptr;

private:
    void updateForcedMono (bool mainInputIsMono);
    void activePathChanged();
    void markAll (std::uint32_t bits);
    void markRateDependent();
    void markParameter (int index, std::uint32_t bits);
    void applyAllPending();
    void processMono (juce::AudioBuffer<double>& input, juce::AudioBuffer<double>* sideChain, juce::AudioBuffer<double>& output);
    void processStereo (juce::AudioBuffer<double>& input, juce::AudioBuffer<double>* sideChain, juce::AudioBuffer<double>& output);
    const vqx::dsp::TesmarCompressor& firstActiveCompressor() const noexcept;
    double activeGain() const noexcept;
    void updateMeterParameter() noexcept;

    // Parameter application by group.
    void applySideChainFilter();
    void applyTimes();
    void applyCurve();
    void applyGains();
    void applyCompressionStyle();
    void applyStereoMode();
    void applyQuality();
    void reportLatencyChange();

    // Values as the signal processing sees them: within range, decibels as gains.
    double shownValue (int index, bool clearChange);
    int intValue (int index, bool clearChange);

    // The rate the engine was last prepared at: a new one re-applies the style.
    double enginePreparedRate = 44100.0;
    // Set while a loaded state is applied: its latency is reported at once.
    bool reportLatencyAtOnce = false;
    bool processedSincePrepare = false;

    // Keeps the editors' decoded artwork while the plug-in is loaded, so that
    // opening the editor again decodes nothing.
    ProductImages::Holder artwork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VqxTesmarZuAudioProcessor)
};
