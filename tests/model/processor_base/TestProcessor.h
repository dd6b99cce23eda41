#pragma once

#include "model/params/ParamManager.h"
#include "model/params/ProductParameterTable.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace vqx::basetest
{
namespace T = ProductParameterTable;

// The product's twenty parameters and 38 slots, named and filled the way the
// product builds them.
inline ParamManager* makeProductManager()
{
    auto* m = new ParamManager (T::numParameters);
    T::createParameters (*m);
    m->createSlots (m->slots);
    m->createSlots (m->savedSlots);
    for (int s = 0; s < m->getNumSlots(); ++s)
    {
        auto& slot = m->slots[static_cast<size_t> (s)];
        slot.setName (T::getSlotName (s));
        for (int i = 0; i < T::numParameters; ++i)
        {
            slot.setValue (i, m->getParameter (i).getValue());
            slot.setPresent (i, true);
        }
        slot.modified = false;
        slot.copyValuesToSaved();
    }
    for (size_t s = 0; s < m->slots.size(); ++s)
        m->savedSlots[s] = m->slots[s];
    m->stateA = m->slots[0];
    m->stateB = m->slots[0];
    return m;
}

// A product stand-in: records what the parameter flow applies and what the
// block entry points hand on.
class TestProcessor : public VarneskLabsAudioProcessor
{
public:
    explicit TestProcessor (bool addMeter = false)
        : VarneskLabsAudioProcessor (makeProductManager(),
                                     BusesProperties()
                                         .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                         .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                     {})
    {
        if (addMeter)
            meter = addGainReductionMeterForAax();
    }

    ~TestProcessor() override = default;

    void parameterChanged (int index) override
    {
        applied.push_back (index);
        if (onApply)
            onApply (index);
    }

    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed) override
    {
        sliceSizes[numSlices++ % sliceSizes.size()] = buffer.getNumSamples();
        lastBypassed = bypassed;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGain (ch, 0, buffer.getNumSamples(), 2.0);
    }

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Marks every parameter as changed for the signal processing only.
    void markAllForDsp()
    {
        for (int i = 0; i < getNumStoreParameters(); ++i)
            getParameterAt (i).markChanged (Parameter::changedDsp);
    }

    int countMarkedForDsp() const
    {
        int n = 0;
        for (int i = 0; i < getNumStoreParameters(); ++i)
            n += getParameterAt (i).isChanged (Parameter::changedDsp) ? 1 : 0;
        return n;
    }

    void prepare (double rate, int frames)
    {
        setRateAndBufferSizeDetails (rate, frames);
        prepareToPlay (rate, frames);
    }

    std::vector<int> applied;
    std::function<void (int)> onApply;
    NormalizedMeter* meter = nullptr;
    std::array<int, 16> sliceSizes {};
    size_t numSlices = 0;
    bool lastBypassed = false;
};
} // namespace vqx::basetest
