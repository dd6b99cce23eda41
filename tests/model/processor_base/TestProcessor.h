/*
 * Test doubles for the processor base: LockHolder takes a critical section on a second thread and
 * keeps it until destroyed, and TestProcessor is a stereo processor whose overrides record what
 * they receive. Parameter changes are appended to applied and passed on to onApply. Each
 * double-precision block's sample count goes into a 16-slot ring, and the samples are doubled so a
 * test can see the block went through. The mark helpers let a test reset, set and count the
 * per-parameter change flags between calls.
 */
#pragma once

#include "model/params/ParamManager.h"
#include "model/params/ProductParameterTable.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"
#include "support/RenderingAudioThread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vqx::basetest
{
namespace T = ProductParameterTable;

// Holds the processor's callback lock on another thread, as the host's audio
// thread does while it renders a block.
class LockHolder
{
public:
    // The constructor returns only after the thread has signalled holding, so the lock is already
    // held once construction ends.
    explicit LockHolder (const juce::CriticalSection& lockToHold)
        : thread ([this, &lockToHold] {
              const juce::ScopedLock lock (lockToHold);
              holding.signal();
              release.wait();
          })
    {
        holding.wait();
    }

    // Release must be signalled before the join, or the thread would wait forever on release and
    // join would never return.
    ~LockHolder()
    {
        release.signal();
        thread.join();
    }

private:
    // Declared before thread so both events are constructed before the thread body, started in the
    // initialiser list, can touch them.
    juce::WaitableEvent holding, release;
    std::thread thread;
};

// A product stand-in: records what the parameter flow applies and what the
// block entry points hand on.
class TestProcessor : public VarneskLabsAudioProcessor
{
public:
    explicit TestProcessor (bool addMeter = false)
        : VarneskLabsAudioProcessor (buildParameterTable().release(),
                                     BusesProperties()
                                         .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                         .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                     {})
    {
        if (addMeter)
            meter = addGainReductionMeterForAax();
        // Pushes into applied need no reallocation until 4096 indices have been recorded.
        applied.reserve (4096);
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
        // numSlices keeps counting past 16 while the slot index wraps, so the 17th block
        // overwrites slot 0.
        sliceSizes[numSlices++ % sliceSizes.size()] = buffer.getNumSamples();
        lastBypassed = bypassed;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGain (ch, 0, buffer.getNumSamples(), 2.0);
    }

    juce::var getDataValue (int id) override
    {
        if (vqx::test::RenderingAudioThread::isCurrentThread())
            servedOnAudioThread = true;
        // Ids 0 to 8 give id × 1.5 (id 4 gives 6.0), and any other id gives a void var.
        return id >= 0 && id < 9 ? juce::var (id * 1.5) : juce::var();
    }

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Marks every parameter as changed for the signal processing only.
    void markAllForDsp()
    {
        for (int i = 0; i < getNumStoreParameters(); ++i)
            getParameterAt (i).markChanged (Parameter::changedDsp);
    }

    // A fresh store marks every value for everyone; start from a quiet state.
    void clearAllMarks()
    {
        // Clears every flag the mask covers and empties applied, so later checks see only what
        // follows.
        for (int i = 0; i < getNumStoreParameters(); ++i)
            getParameterAt (i).takeChanged (0xffff);
        applied.clear();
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
        // The rate and block size are stored first, so the base reports them while its
        // prepareToPlay runs.
        setRateAndBufferSizeDetails (rate, frames);
        prepareToPlay (rate, frames);
    }

    std::vector<int> applied;
    std::function<void (int)> onApply;
    NormalizedMeter* meter = nullptr;
    std::array<int, 16> sliceSizes {};
    size_t numSlices = 0;
    bool lastBypassed = false;
    // Atomic because the rendering thread sets it while the test thread reads it.
    std::atomic<bool> servedOnAudioThread { false };
};
} // namespace vqx::basetest
