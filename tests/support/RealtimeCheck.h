#pragma once

#include <functional>

// Counts heap allocations and blocking mutex waits made by threads that are
// marked as audio threads. The counters are process-wide and lock-free.
namespace vqx::rt
{
struct Counts
{
    long allocations = 0;
    long lockWaits = 0;
};

// False where the counter cannot see allocations (sanitizer builds).
bool isAvailable() noexcept;

Counts getCounts() noexcept;
void resetCounts() noexcept;

// Marks the calling thread as an audio thread while in scope.
class ScopedAudioThread
{
public:
    ScopedAudioThread() noexcept;
    ~ScopedAudioThread();
    ScopedAudioThread (const ScopedAudioThread&) = delete;
    ScopedAudioThread& operator= (const ScopedAudioThread&) = delete;

private:
    bool previous;
};

// While in scope, runs the hook on the calling thread just before each mutex the
// thread lets go of is released, until the hook answers true: a test can act at
// a moment when the thread still holds what it is about to release. Mutexes the
// hook itself takes and lets go of pass untouched. Does nothing where
// isAvailable() is false.
class ScopedUnlockHook
{
public:
    explicit ScopedUnlockHook (std::function<bool()> hook) noexcept;
    ~ScopedUnlockHook();
    ScopedUnlockHook (const ScopedUnlockHook&) = delete;
    ScopedUnlockHook& operator= (const ScopedUnlockHook&) = delete;

private:
    std::function<bool()> hook;
};
} // namespace vqx::rt
