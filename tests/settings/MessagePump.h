#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The library's own step of its message loop (the Linux run loop).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vqx::test
{
// Runs the message loop on this (the message) thread until done() holds. The guard
// only ends a hung test; it decides no result.
template <typename Done>
bool pumpMessagesUntil (Done done, int guardMs = 60000)
{
    struct Tick : public juce::Timer
    {
        void timerCallback() override {}
    } tick;
    tick.startTimer (20);  // wakes the loop so the guard is seen

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (guardMs);
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::dispatchNextMessageOnSystemQueue (false);
    }
    return true;
}
} // namespace vqx::test
