/*
 * Drives PresetStateManager from more than one thread through the StoreTest fixture. The first
 * test mixes random editor actions on the test thread with random host automation on a second
 * thread, then checks that the undo ring's indices and counts stay within its limits. The other
 * two use the rt counters of allocations and lock waits to show that setNormalizedValueFromHost
 * neither allocates nor blocks. In the third test, an editor thread holds the store lock, so the
 * host values are parked and only applied once the lock is free.
 */
#include "StoreTestFixture.h"

#include "support/RealtimeCheck.h"

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

using namespace vqx::storetest;

using StoreThreads = StoreTest;

// The editor works the store from one thread while host automation arrives from
// another; afterwards the history must still be a consistent ring.
TEST_F (StoreThreads, EditorAndHostAutomationConcurrently)
{
    // Tells the host thread to stop once the editor loop ends; it is atomic because the other
    // thread reads it.
    std::atomic<bool> editorDone { false };

    std::thread host ([&] {
        // Fixed seeds make both random sequences repeat from run to run.
        std::mt19937 rng (7);
        // The range -1 to numParams includes one invalid index at each end, so rejected host calls
        // also run concurrently.
        std::uniform_int_distribution<int> index (-1, numParams);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        while (! editorDone.load())
            store->setNormalizedValueFromHost (index (rng), value (rng));
    });

    std::mt19937 rng (11);
    std::uniform_int_distribution<int> action (0, 11);
    std::uniform_int_distribution<int> index (0, numParams - 1);
    std::uniform_int_distribution<int> slot (0, 13);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);

    for (int k = 0; k < 4000; ++k)
    {
        const int i = index (rng);
        // Actions 2 and 3 both set a value, so edits are twice as likely as the others; any other
        // value reads the newest entry while holding StoreLock.
        switch (action (rng))
        {
            case 0: store->beginGesture (i); break;
            case 1: store->endGesture (i); break;
            case 2:
            case 3: store->setNormalizedValue (i, value (rng)); break;
            case 4: store->undo(); break;
            case 5: store->redo(); break;
            case 6: store->selectPreset (slot (rng)); break;
            case 7: store->switchToB(); break;
            case 8: store->switchToA(); break;
            case 9: store->copyAToB(); break;
            case 10: store->selectNextPreset(); break;
            default:
            {
                const PresetStateManager::StoreLock sl (*store);
                if (! history().isEmpty())
                    (void) store->describeUndoEntry (history().newest());
                break;
            }
        }
        (void) store->abEqual.load();
        (void) store->undoChanged.exchange (false);
    }

    editorDone = true;
    host.join();

    const auto& h = history();
    // Each ring position index must remain within [0, capacity).
    for (int idx : { h.top, h.cursor, h.oldest })
    {
        EXPECT_GE (idx, 0);
        EXPECT_LT (idx, h.capacity);
    }
    // One position of the ring always stays free, so undoable plus redoable entries never exceed
    // capacity - 1.
    EXPECT_LE (h.numUndoable() + h.numRedoable(), h.capacity - 1);

    int undone = 0;
    while (store->undo())
        ++undone;
    // Undoing until undo fails must stop within the 255 entries the ring keeps.
    EXPECT_LE (undone, 255);

    for (int i = 0; i < numParams; ++i)
        EXPECT_TRUE (std::isfinite (param (i).getValue())) << i;
}

TEST_F (StoreThreads, HostAutomationDoesNotAllocate)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter not available in this build";

    // Clears the counters so only the calls inside the audio-thread scope are counted.
    vqx::rt::resetCounts();
    {
        // Marks the enclosed calls as made on the audio thread, where both counts must stay at
        // zero.
        vqx::rt::ScopedAudioThread audio;
        for (int k = 0; k < 100; ++k)
            store->setNormalizedValueFromHost (k % numParams, (float) (k % 10) / 10.0f);
    }
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
}

TEST_F (StoreThreads, HostAutomationNeverWaitsForABusyStore)
{
    std::atomic<bool> held { false }, release { false };
    std::thread editor ([&] {
        // Holds the store lock so that the store is busy while the host calls are made.
        const PresetStateManager::StoreLock sl (*store); // as during a preset save
        held = true;
        while (! release.load())
            std::this_thread::yield();
    });
    // Waits until the lock is really held; otherwise the host calls could run before the store
    // becomes busy.
    while (! held.load())
        std::this_thread::yield();

    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        store->setNormalizedValueFromHost (iKnee, 0.9f);
        store->setNormalizedValueFromHost (iKnee, 0.8f);
        store->setNormalizedValueFromHost (iFreq, 1.0f);
    }
    if (vqx::rt::isAvailable())
    {
        EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
        EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    }
    // Knee starts at 0.5 normalized, so an unchanged value shows that the host values were parked
    // rather than applied.
    EXPECT_FLOAT_EQ (param (iKnee).getNormalized(), 0.5f); // parked, not yet applied

    // Parked values cannot be applied while the editor thread still holds the lock.
    EXPECT_FALSE (store->applyParkedHostValues());
    release = true;
    editor.join();

    // The editor applied the latest parked values as it let go.
    EXPECT_TRUE (store->applyParkedHostValues());
    // Only the latest parked value per parameter counts: 0.9 was replaced by 0.8.
    EXPECT_FLOAT_EQ (param (iKnee).getNormalized(), 0.8f);
    EXPECT_FLOAT_EQ (param (iFreq).getNormalized(), 1.0f);
    EXPECT_TRUE (store->presetModified);
    // Host values are not flagged to be sent back to the host, and they are not recorded for undo.
    EXPECT_FALSE (param (iKnee).isChanged (Parameter::changedHost));
    EXPECT_TRUE (history().isEmpty());
}
