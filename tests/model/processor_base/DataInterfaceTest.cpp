/*
 * Tests how DataInterface hands values to a reader, using a Values subclass that answers id * 10
 * and counts its reads. A reader queues ids with requestValue and then calls
 * serveRequestsAsReader. That call fills the ids itself when the lock is free, takes answers from
 * a thread that holds the lock and calls serveWaitingReader, or else waits on the blocking lock.
 * Results are read back through isUpdated and getValue. The coded handleRequest form and the
 * exchange over a RemoteDspLink are checked with the same Values, the link being FakeLink's two
 * queues.
 */
#include "model/processor_base/DataInterface.h"
#include "support/RenderingAudioThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace
{
// Serves id * 10 for every id but 5, which never has a value.
class Values : public DataInterface
{
public:
    // The base gets a reference to the lock member, which the tests also hand to other threads so
    // that reader and lock holder contend for the same lock.
    Values() : DataInterface (lock) {}

    juce::var getDataValue (int id) override
    {
        // Counting every call lets a test tell whether anyone served values; it is atomic because
        // the audio thread may be the caller.
        ++reads;
        if (vqx::test::RenderingAudioThread::isCurrentThread())
            servedOnAudioThread = true;
        // A void var means no value: id 5 and out-of-range ids such as 9 or -1 give one, and the
        // test below expects such results never to be stored.
        if (id < 0 || id >= numValues || id == 5)
            return {};
        // For example, id 3 gives 30.0, the value expectServed compares against.
        return id * 10.0;
    }

    // Records the last control write so the coded control request can be checked.
    void setDataValue (int id, const juce::var& value) override
    {
        lastSetId = id;
        lastSetValue = value;
    }

    bool readerIsWaiting() const { return readerWaiting.load(); }

    // What an audio thread leaves behind when it answers after the reader gave up.
    void leaveLateSignals()
    {
        // Both events end up signalled with no request pending, as a late answer from an earlier
        // round would leave them.
        requestSeen.signal();
        requestsServed.signal();
    }

    // Shared by the base, RenderingAudioThread and the lock-holding test threads.
    juce::CriticalSection lock;
    std::atomic<int> reads { 0 };
    std::atomic<bool> servedOnAudioThread { false };
    int lastSetId = -1;
    juce::var lastSetValue;
};

void requestIds (DataInterface& values, std::initializer_list<int> ids)
{
    for (int id : ids)
        values.requestValue (id);
}

// A served id needs both its update bit and the value id * 10.
void expectServed (const Values& values, std::initializer_list<int> ids)
{
    for (int id : ids)
    {
        EXPECT_TRUE (values.isUpdated (id)) << "id " << id;
        EXPECT_DOUBLE_EQ (static_cast<double> (values.getValue (id)), id * 10.0) << "id " << id;
    }
}
} // namespace

TEST (DataInterfaceReader, ServesItselfWhenTheLockIsFree)
{
    Values values;
    requestIds (values, { 0, 1, 2, 3, 4 });
    // Nobody holds the lock, so the reader serves all five ids itself.
    values.serveRequestsAsReader();

    expectServed (values, { 0, 1, 2, 3, 4 });
    // Id 6 was never requested, so it stays unmarked.
    EXPECT_FALSE (values.isUpdated (6));
    EXPECT_FALSE (values.isAnyRequestPending());

    // The audio thread has nothing to do: no reader waits.
    const int readsBefore = values.reads;
    values.serveWaitingReader();
    EXPECT_EQ (values.reads, readsBefore);
}

TEST (DataInterfaceReader, AudioThreadServesWhileItHoldsTheLock)
{
    Values values;
    // The rendering thread holds values.lock and calls serveWaitingReader, which is then the only
    // way the requests can be served.
    vqx::test::RenderingAudioThread audio (values.lock, [&] { values.serveWaitingReader(); });

    // The lambda returns true only when the values came from the audio thread. Clearing the served
    // bits and the flag first makes each round start from nothing.
    EXPECT_TRUE (audio.answersARound ([&] {
        values.clearServedBits();
        values.servedOnAudioThread = false;
        requestIds (values, { 0, 3, 4 });
        values.serveRequestsAsReader();
        expectServed (values, { 0, 3, 4 });
        return values.servedOnAudioThread.load();
    }));
    EXPECT_FALSE (values.readerIsWaiting());
}

TEST (DataInterfaceReader, FallsBackToTheBlockingLockWhenTheAudioThreadDoesNotAnswer)
{
    Values values;
    requestIds (values, { 1, 2 });

    std::atomic<bool> release { false };
    // Holds the lock and never calls serveWaitingReader, so no answer can arrive and the reader
    // must wait for the lock.
    std::thread holder ([&] {
        const juce::ScopedLock lock (values.lock);
        while (! release)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    // Spins until tryEnter fails, meaning the holder has the lock. A tryEnter that succeeds is
    // exited at once so the holder can still take it.
    while (values.lock.tryEnter() ? (values.lock.exit(), true) : false)
        std::this_thread::yield();

    std::thread releaser ([&] {
        // After 40 ms release is set and the holder drops the lock.
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
        release = true;
    });

    values.serveRequestsAsReader();
    // The holder keeps the lock until the release: the reader waited for it.
    EXPECT_TRUE (release.load());

    releaser.join();
    holder.join();
    expectServed (values, { 1, 2 });
}

TEST (DataInterfaceReader, LateSignalsOfAnEarlierRoundAreNotTakenAsAnAnswer)
{
    Values values;
    // These signals come before any request, so a reader that trusted them would return at once
    // with nothing served.
    values.leaveLateSignals();
    requestIds (values, { 3 });

    // The lock is busy and nobody serves: the reader must fall back to the
    // blocking lock instead of returning at once without values.
    vqx::test::RenderingAudioThread silent (values.lock);
    values.serveRequestsAsReader();
    expectServed (values, { 3 });
    // The value came from the reader under the blocking lock, not from the audio thread.
    EXPECT_FALSE (values.servedOnAudioThread.load());
}

TEST (DataInterfaceServer, VoidValuesAndUnknownIdsAreNeverStored)
{
    Values values;
    requestIds (values, { 5, 9, -1 });
    values.serveRequestsAsReader();

    EXPECT_FALSE (values.isUpdated (5));
    EXPECT_TRUE (values.getValue (5).isVoid());
    EXPECT_FALSE (values.isUpdated (9));
    EXPECT_TRUE (values.getValue (9).isVoid());

    // A request is served exactly once.
    values.requestValue (4);
    // The first serve clears the request, so the second finds nothing and returns false.
    EXPECT_TRUE (values.serveRequest (4));
    EXPECT_FALSE (values.serveRequest (4));

    // The reader consumes the bit at the end of its frame.
    values.requestValue (4);
    EXPECT_FALSE (values.isUpdated (4));
}

TEST (DataInterfaceRequests, CodedRequests)
{
    Values values;

    // The answer replaces the array with id/value pairs for each numeric id, so 3, 0 and 7 give
    // [3, 30, 0, 0, 7, 70]. The string entry is dropped.
    juce::var request (juce::Array<juce::var> { juce::var (3), juce::var (0), juce::var (7), juce::var ("text") });
    int code = DataInterface::requestCode;
    ASSERT_TRUE (values.handleRequest (code, request));
    // A handled request comes back under a different code.
    EXPECT_EQ (code, 0x72657030);
    ASSERT_TRUE (request.isArray());
    ASSERT_EQ (request.size(), 6);
    EXPECT_EQ (static_cast<int> (request[0]), 3);
    EXPECT_DOUBLE_EQ (static_cast<double> (request[1]), 30.0);
    EXPECT_EQ (static_cast<int> (request[2]), 0);
    EXPECT_EQ (static_cast<int> (request[4]), 7);
    EXPECT_DOUBLE_EQ (static_cast<double> (request[5]), 70.0);

    juce::var control (juce::Array<juce::var> { juce::var (1), juce::var (0.5) });
    // This code takes an [id, value] pair, passes it to setDataValue and comes back with code 0
    // and a void payload.
    code = 0x63747230;
    ASSERT_TRUE (values.handleRequest (code, control));
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (control.isVoid());
    EXPECT_EQ (values.lastSetId, 1);

    struct Refused
    {
        int code;
        juce::var data;
    };
    // Each refused form must leave both the code and the data exactly as they were: a
    // three-element control, a string id, a request that is not an array, an unknown code.
    const Refused refused[] = {
        { DataInterface::controlCode, juce::Array<juce::var> { juce::var (1), juce::var (0.5), juce::var (2) } },
        { DataInterface::controlCode, juce::Array<juce::var> { juce::var ("1"), juce::var (0.5) } },
        { DataInterface::requestCode, 3 },
        { 0x12345678, juce::Array<juce::var> { 1 } },
    };
    for (const auto& r : refused)
    {
        int c = r.code;
        juce::var data = r.data;
        EXPECT_FALSE (values.handleRequest (c, data)) << std::hex << r.code;
        EXPECT_EQ (c, r.code);
        EXPECT_TRUE (data.equalsWithSameType (r.data));
    }
}

TEST (DataInterfaceRequests, SmallOperations)
{
    Values values;
    EXPECT_EQ (values.getCapacity(), 8192);
    EXPECT_EQ (values.getNumDataEntries(), 0);
    EXPECT_TRUE (values.getDataEntryName (0).isEmpty());
    EXPECT_EQ (values.valueToText (-1234.5f), "-1234.5");

    float out = 0.0f;
    // Parsing reads the leading number and ignores a trailing unit. Text with no number still
    // returns true, with 0.
    EXPECT_TRUE (values.textToValue (0, "-12.5 dB", out));
    EXPECT_FLOAT_EQ (out, -12.5f);
    EXPECT_TRUE (values.textToValue (0, "abc", out));
    EXPECT_FLOAT_EQ (out, 0.0f);
}

namespace
{
// Records every sent message and hands out queued inbox messages first in, first out.
// receiveMessage returns false when the queue is empty.
class FakeLink : public RemoteDspLink
{
public:
    void sendMessage (int code, const juce::var& data) override { sent.push_back ({ code, data }); }

    bool receiveMessage (int& code, juce::var& data) override
    {
        if (inbox.empty())
            return false;
        code = inbox.front().first;
        data = inbox.front().second;
        inbox.pop_front();
        return true;
    }

    std::vector<std::pair<int, juce::var>> sent;
    std::deque<std::pair<int, juce::var>> inbox;
};
} // namespace

TEST (DataInterfaceRequests, PeerExchange)
{
    Values values;
    FakeLink link;
    values.setRemoteLink (&link);

    requestIds (values, { 0, 3 });
    values.serveRequestsAsReader(); // a linked reader never serves itself
    EXPECT_EQ (values.reads, 0);

    // The two pending ids go out as one request-coded message.
    values.exchangeWithRemote();
    ASSERT_EQ (link.sent.size(), 1u);
    EXPECT_EQ (link.sent[0].first, DataInterface::requestCode);
    EXPECT_EQ (link.sent[0].second.size(), 2);

    // The peer answers through the same coded form the processor serves.
    int code = link.sent[0].first;
    juce::var data = link.sent[0].second;
    // handleRequest turns the message into the answer a peer would send back.
    ASSERT_TRUE (values.handleRequest (code, data));
    link.inbox.push_back ({ code, data });
    link.sent.clear();

    // This exchange receives the answer and stores the values. The queue of requests is then
    // empty, so nothing more is sent.
    values.exchangeWithRemote();
    expectServed (values, { 0, 3 });
    EXPECT_TRUE (link.sent.empty()); // nothing left to ask for
}
