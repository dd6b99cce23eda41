#pragma once

#include "model/params/GlobalParamList.h"
#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"
#include "model/preset_store/PresetStateManager.h"
#include "model/processor_base/DataInterface.h"
#include "model/processor_base/NormalizedMeter.h"
#include "model/processor_base/ReaperExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The maker's processor base: the store, the maker-wide settings, one host
// parameter per parameter, a unique instance name, the preset slots offered as
// programs, the play head with its REAPER bridge and the parameter flow from
// host, editor and store to the product's signal processing.
class VarneskLabsAudioProcessor : public juce::AudioProcessor,
                                  public DataInterface,
                                  public juce::VSTCallbackHandler,
                                  public juce::VST3ClientExtensions
{
public:
    class VarneskLabsAudioProcessorParameter;
    class VarneskLabsAudioPlayHead;

    VarneskLabsAudioProcessor (ParamManager* parameters,
                               const BusesProperties& buses,
                               const std::vector<int32_t>& hostOrder);
    ~VarneskLabsAudioProcessor() override;

    //==========================================================================
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void setPlayHead (juce::AudioPlayHead* hostPlayHead) override;

    // The host's project state: the store's XML in the library's binary block.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==========================================================================
    // VST3 and VST2 host glue.
    void setIHostApplication (Steinberg::FUnknown* context) override;
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value,
                                                           void* ptr, float opt) override;
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;

    // Names the instance once after REAPER's take or track.
    void updateInstanceNameFromHost();

    //==========================================================================
    // Block processing: every entry ends in processDoubleBlock.
    virtual void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed);
    virtual void processFloatBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    // Applies the given parameter's current value to the signal processing;
    // called only with the callback lock held.
    virtual void parameterChanged (int parameterIndex) = 0;

    // Audio thread, after every chunk: priority parameters, one parameter of
    // the rotation, and the editor's value requests when it waits.
    void processBlockHousekeeping (int numSamples);

    //==========================================================================
    // Parameter flow.
    void applyPendingParameterChanges();
    Parameter& setParameterFromEditor (int index, float normalized);
    void syncAllParametersWithHost();
    void beginParameterGesture (int index);
    void endParameterGesture (int index);
    void applyChangesAndUpdateHostDisplay();

    // Applies the pending changes when the callback lock is free; never waits.
    // Changes the store applied for the host while the lock was busy are applied
    // by whoever held it, as it lets go, or at the start of the next block.
    bool tryApplyPendingParameterChanges();

    // REAPER's audio engine state when bound, otherwise whether we are prepared.
    bool isAudioRunning() const;

    Parameter& getParameterAt (int index) const;
    int getNumStoreParameters() const;
    int storeToHostIndex (int index) const;

    //==========================================================================
    // Instance names.
    void setInstanceName (const juce::String& name, bool automatic);
    static bool isInstanceNameFree (const juce::String& name);
    juce::String getInstanceName() const;
    bool isInstanceNameAutomatic() const;

    juce::ReaperExtensions* getReaperApi() const noexcept { return reaperApi.load (std::memory_order_acquire); }
    VarneskLabsAudioPlayHead& getPlayHeadWrapper() const noexcept { return *playHeadWrapper; }

    //==========================================================================
    PresetStateManager presetStateManager;
    GlobalParamList globalParams;
    double sampleRate = 44100.0;
    VarneskLabsAudioProcessorParameter* bypassHostParameter = nullptr;
    std::vector<VarneskLabsAudioProcessorParameter*> hostParameters;
    std::atomic<bool> prepared { false };
    std::atomic<bool> preparedWithEditorOpen { false };
    juce::String stateVersion;
    int32_t housekeepingFrameCount = 0;
    std::vector<int32_t> priorityParameters;
    std::atomic<int32_t> latencySnapshot { 0 };
    std::atomic<bool> latencyChangePending { false };
    bool alwaysHighestQuality = false;

    static constexpr int chunkFrames = 32;
    static constexpr int32_t housekeepingCounterLimit = 1000000000;
    static constexpr int maxInstanceNumber = 999;

protected:
    // Under the AAX wrapper only: adds the gain-reduction meter after the
    // parameters and returns it; null in every other wrapper.
    NormalizedMeter* addGainReductionMeterForAax();

    juce::String instanceName;
    bool instanceNameIsAutomatic = true;
    // The last loaded state's "param" attributes, written back by the next save.
    juce::XmlElement paramElement { "param" };

private:
    // Block start, audio thread: host values parked or applied while the store
    // or the callback lock was busy reach the signal processing now. Never waits.
    void takeWaitingHostValues();
    // The store applied host values: on to the signal processing.
    void handOnHostValues();

    void applySettingsDefaults();
    void bindReaper (std::unique_ptr<juce::ReaperExtensions> record);
    bool isNameTakenByOther (const juce::String& name) const;
    void chooseAutomaticName (const juce::String& base, bool nameWasEmpty);

    // Set when the store applied host values; cleared by whoever applies the
    // pending changes under the callback lock next.
    std::atomic<bool> hostValuesWaiting { false };
    std::atomic<juce::ReaperExtensions*> reaperApi { nullptr };
    std::unique_ptr<VarneskLabsAudioPlayHead> playHeadWrapper;
    juce::AudioBuffer<double> floatWorkBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarneskLabsAudioProcessor)
};

//==============================================================================
// The host's view of one parameter of the store.
// Its ID is the parameter's key: LV2 names ports by it and VST3 hashes it.
class VarneskLabsAudioProcessor::VarneskLabsAudioProcessorParameter : public juce::AudioProcessorParameterWithID
{
public:
    VarneskLabsAudioProcessorParameter (VarneskLabsAudioProcessor& owner, int storeIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalizedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;

    int getStoreIndex() const noexcept { return index; }

private:
    Parameter& parameter() const;

    VarneskLabsAudioProcessor* processor;
    int32_t index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarneskLabsAudioProcessorParameter)
};

//==============================================================================
// The play head handed to the processing: forwards position queries to the
// host's play head and controls REAPER's transport when bound to it. One per
// processor; a new host play head is only swapped in.
class VarneskLabsAudioProcessor::VarneskLabsAudioPlayHead : public juce::AudioPlayHead
{
public:
    explicit VarneskLabsAudioPlayHead (VarneskLabsAudioProcessor& ownerProcessor);

    juce::Optional<PositionInfo> getPosition() const override;
    bool canControlTransport() override;
    void transportPlay (bool shouldStartPlaying) override;
    void transportRecord (bool shouldStartRecording) override;
    void transportRewind() override;
    virtual void setTransportPosition (double seconds);

    void setHostPlayHead (juce::AudioPlayHead* host) noexcept { hostPlayHead.store (host, std::memory_order_release); }
    juce::AudioPlayHead* getHostPlayHead() const noexcept { return hostPlayHead.load (std::memory_order_acquire); }

private:
    bool isBound() const noexcept { return owner.getReaperApi() != nullptr; }

    VarneskLabsAudioProcessor& owner;
    std::atomic<juce::AudioPlayHead*> hostPlayHead { nullptr };

    JUCE_DECLARE_NON_COPYABLE (VarneskLabsAudioPlayHead)
};
