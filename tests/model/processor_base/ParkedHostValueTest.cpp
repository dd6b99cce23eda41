// Host values that arrive while another thread holds the store's mutex are parked
// and must not outlive that hold: applied to the value, the host's view and the
// signal processing once the holder returns, or by the next block when the
// signal processing's lock was busy.
#include "TestProcessor.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using vqx::basetest::LockHolder;
using vqx::basetest::TestProcessor;
namespace T = ProductParameterTable;

namespace
{
// One holder call on a thread of its own. Each time that thread is about to let
// go of a mutex, the host sends a Thresh. value from another thread, until one
// finds the store's mutex held and stays parked; then the call goes on.
class ParkedDuringAHold
{
public:
    explicit ParkedDuringAHold (TestProcessor& processor)
        : p (processor), host (*p.getParameters()[p.storeToHostIndex (T::threshold)])
    {
        p.onApply = [this] (int index) {
            if (index == T::threshold)
                told = p.getParameterAt (T::threshold).getNormalized();
        };
        // What the store makes of the two values the host sends; the second stays.
        for (int i = 0; i < 2; ++i)
        {
            host.setValue (sent[i]);
            stored[i] = p.getParameterAt (T::threshold).getNormalized();
        }
    }

    ~ParkedDuringAHold() { p.onApply = nullptr; }

    // False when no value found the store's mutex held during the call.
    bool run (const std::function<void()>& holder)
    {
        bool parked = false;
        int k = 1; // every value sent differs from the one before
        std::thread holding ([&] {
            const vqx::rt::ScopedUnlockHook beforeUnlock ([&] {
                k ^= 1;
                std::thread sending ([&] {
                    host.setValue (sent[k]);
                    // Still parked, so the mutex is held: by the holder, in its call.
                    parked = ! p.presetStateManager.applyParkedHostValues();
                });
                sending.join();
                return parked;
            });
            holder();
        });
        holding.join();
        expected = stored[k];
        return parked;
    }

    float valueNow() const { return p.getParameterAt (T::threshold).getNormalized(); }
    float hostValueNow() const { return host.getValue(); }

    static constexpr float sent[2] = { 0.25f, 0.75f };

    TestProcessor& p;
    juce::AudioProcessorParameter& host;
    float stored[2] {};
    float expected = -1.0f;
    std::atomic<float> told { -1.0f };
};

// A host state whose Thresh. differs from both values the host sends.
juce::MemoryBlock stateWithThreshold (TestProcessor& p, float normalized)
{
    p.getParameters()[p.storeToHostIndex (T::threshold)]->setValue (normalized);
    juce::MemoryBlock state;
    p.VarneskLabsAudioProcessor::getStateInformation (state);
    return state;
}
} // namespace

TEST (HostValueWhileTheStoreIsBusy, EveryHolderAppliesItAsItReturns)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "no unlock hook in this build";

    struct Holder
    {
        const char* what;
        std::function<void (TestProcessor&)> run;
    };
    const Holder holders[] = {
        { "a store operation", [] (TestProcessor& p) { (void) p.presetStateManager.getPresetName (0); } },
        { "the host asking for the current program", [] (TestProcessor& p) { (void) p.getCurrentProgram(); } },
        { "the host choosing a program it may not choose",
          [] (TestProcessor& p) { p.setCurrentProgram (p.presetStateManager.parameterManager->numFactorySlots); } },
        { "the host saving its state",
          [] (TestProcessor& p) {
              juce::MemoryBlock state;
              p.VarneskLabsAudioProcessor::getStateInformation (state);
          } },
        { "the host restoring a state",
          [state = std::make_shared<juce::MemoryBlock>()] (TestProcessor& p) {
              if (state->isEmpty())
                  *state = stateWithThreshold (p, 0.5f);
              p.VarneskLabsAudioProcessor::setStateInformation (state->getData(), (int) state->getSize());
          } },
        { "the host loading a state that is not ours",
          [] (TestProcessor& p) {
              const char foreign[] = "not a state";
              p.VarneskLabsAudioProcessor::setStateInformation (foreign, (int) sizeof foreign);
          } },
        { "host automation of another parameter",
          [k = std::make_shared<int> (0)] (TestProcessor& p) {
              *k ^= 1;
              p.getParameters()[p.storeToHostIndex (T::knee)]->setValue (*k != 0 ? 0.2f : 0.6f);
          } },
    };

    for (const auto& holder : holders)
    {
        TestProcessor p;
        holder.run (p); // makes what it needs, and shows it changes no program
        ASSERT_EQ (p.getCurrentProgram(), 0) << holder.what;

        ParkedDuringAHold race (p);
        ASSERT_TRUE (race.run ([&] { holder.run (p); })) << holder.what << ": no value found the store busy";

        // Read only: nothing that could apply a parked value runs from here.
        EXPECT_EQ (race.valueNow(), race.expected) << holder.what;
        EXPECT_EQ (race.hostValueNow(), race.expected) << holder.what;
        EXPECT_EQ (race.told.load(), race.expected) << holder.what;
    }
}

// A value the store applied while the signal processing's lock was busy: the
// next block hands it on, never waiting and never allocating.
TEST (HostValueWhileTheStoreIsBusy, TheNextBlockHandsOnAValueParkedWhileTheStoreWasHeld)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "no unlock hook in this build";

    TestProcessor p;
    p.prepare (44100.0, 64);
    p.clearAllMarks();
    ParkedDuringAHold race (p);
    race.told = -1.0f;
    {
        const LockHolder renderingBlock (p.getCallbackLock());
        ASSERT_TRUE (race.run ([&] { (void) p.getCurrentProgram(); }));
        EXPECT_EQ (race.valueNow(), race.expected);
        EXPECT_NE (race.told.load(), race.expected);
    }

    p.applied.clear();
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        const juce::ScopedLock lock (p.getCallbackLock());
        p.processBlock (buffer, midi);
    }
    EXPECT_EQ (race.told.load(), race.expected);
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
}
