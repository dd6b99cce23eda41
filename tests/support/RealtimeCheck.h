#pragma once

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
} // namespace vqx::rt
