#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vqx::test
{
// Stands in for a host's audio thread rendering long blocks: holds the
// callback lock for a block of chunks of about 1 ms and calls afterChunk
// after each. Between blocks it lets the lock go, as a host does, so a
// reader whose short wait ran out and who takes the lock itself gets it
// instead of hanging the test.
class RenderingAudioThread
{
public:
    static constexpr int chunksPerBlock = 200;

    RenderingAudioThread (const juce::CriticalSection& lock, std::function<void()> afterChunk = {})
        : chunk (std::move (afterChunk))
    {
        thread = std::thread ([this, &lock] {
            current() = true;
            while (! stop)
            {
                const juce::ScopedLock block (lock);
                inBlock = true;
                for (int i = 0; i < chunksPerBlock && ! stop; ++i)
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    if (chunk)
                        chunk();
                }
                inBlock = false;
            }
        });
        waitForBlock();
    }

    ~RenderingAudioThread() { finish(); }

    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    // Returns once the thread holds the lock for a block.
    void waitForBlock() const
    {
        while (! inBlock && ! stop)
            std::this_thread::yield();
    }

    static bool isCurrentThread() noexcept { return current(); }

    // Runs round() until the audio thread answers one or maxRounds ran. A
    // loaded machine can let a reader's short first wait run out; that round
    // then goes down the blocking road and proves nothing about this one.
    // round() returns whether the audio thread answered it.
    template <typename Round>
    bool answersARound (Round&& round, int maxRounds = 50)
    {
        for (int i = 0; i < maxRounds; ++i)
        {
            waitForBlock();
            if (round())
                return true;
        }
        return false;
    }

private:
    static bool& current() noexcept
    {
        static thread_local bool onThisThread = false;
        return onThisThread;
    }

    std::function<void()> chunk;
    std::atomic<bool> stop { false }, inBlock { false };
    std::thread thread;
};
} // namespace vqx::test
