/*
 * Checks the counters against the thread flag: allocations count only inside a ScopedAudioThread,
 * and a lock counts only when another thread holds it. SetUp zeroes the process-wide counters.
 */
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
class RealtimeCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! vqx::rt::isAvailable())
            GTEST_SKIP() << "allocation counter unavailable in sanitizer builds";
        vqx::rt::resetCounts();
    }
};

TEST_F (RealtimeCheckTest, CountsAllocationsOnlyOnMarkedThread)
{
    auto unmarked = std::make_unique<std::vector<int>> (100);
    // Made before any scope, so nothing is counted.
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);

    {
        vqx::rt::ScopedAudioThread audio;
        auto v = std::make_unique<std::vector<int>> (100); // two allocations
        v->push_back (1);                                   // grows: one more
    }
    // GE rather than EQ leaves room for other allocations made on this thread inside the scope.
    EXPECT_GE (vqx::rt::getCounts().allocations, 3);

    vqx::rt::resetCounts();
    { vqx::rt::ScopedAudioThread audio; }
    // The empty scope restored the flag, so this allocation is not counted.
    auto after = std::make_unique<int> (3);
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
}

TEST_F (RealtimeCheckTest, CountsBlockingWaitButNotFreeLock)
{
    std::mutex m;
    {
        vqx::rt::ScopedAudioThread audio;
        std::lock_guard<std::mutex> free (m);
    }
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);

    // Held here so that the marked thread's trylock sees EBUSY.
    m.lock();
    std::thread t ([&]
                   {
                       vqx::rt::ScopedAudioThread audio;
                       std::lock_guard<std::mutex> blocked (m);
                   });
    // The counter sees the busy lock before the thread blocks on it.
    while (vqx::rt::getCounts().lockWaits == 0)
        std::this_thread::yield();
    m.unlock();
    t.join();
    // One wait counted for one blocked lock call, however long it blocked.
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 1);
}
} // namespace
