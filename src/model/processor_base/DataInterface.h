#pragma once

#include "model/processor_base/AudioProcessorRemoteDSP.h"
#include "model/processor_base/RemoteDspLink.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The numbered values (meters, status flags) that an editor reads from its
// processor. The reader raises a request flag per id; requests are served
// under the processor's callback lock by whoever gets it first: the reader
// itself, the audio thread after its current chunk, or the reader with a
// blocking lock when the audio thread does not answer.
class DataInterface : public AudioProcessorRemoteDSP
{
public:
    static constexpr int numValues = 9;

    // Four-character codes, first character in the most significant byte.
    static constexpr int requestCode = 0x72657130; // "req0"
    static constexpr int replyCode = 0x72657030;   // "rep0"
    static constexpr int controlCode = 0x63747230; // "ctr0"

    static constexpr int firstWaitMs = 10;
    static constexpr int secondWaitMs = 1000;

    struct DataEntry
    {
        int index = 0;
        juce::String name;
    };

    explicit DataInterface (const juce::CriticalSection& processorCallbackLock);
    ~DataInterface() override;

    virtual juce::int64 getCapacity() const;
    virtual void setRemoteLink (RemoteDspLink* link);
    virtual int getNumDataEntries() const;
    virtual juce::String getDataEntryName (int entryIndex) const;
    virtual double getDataDefaultValue (int entryIndex) const;
    virtual void dataLayoutChanged();
    virtual bool handleRequest (int& code, juce::var& data);
    virtual juce::String valueToText (float value) const;
    virtual bool textToValue (int entryIndex, const juce::String& text, float& out) const;
    virtual int getDataEntryIndex (const juce::String& name) const;
    virtual int getDataEntryFlags (int entryIndex) const;
    virtual juce::var getDataValue (int id);
    virtual void setDataValue (int id, const juce::var& value);

    RemoteDspLink* getRemoteLink() const noexcept { return remoteLink.load (std::memory_order_acquire); }

    //==========================================================================
    // Server side; the caller holds the callback lock.

    // Serves id when its request flag is raised; true when it was served.
    bool serveRequest (int id);
    void serveAllRequests();

    // Audio thread, after every chunk: serves the requests when a reader waits.
    void serveWaitingReader();

    //==========================================================================
    // Reader side (the editor's frame).

    bool isAnyRequestPending() const noexcept;

    // Start of a frame: gets the requested values served by one of the three
    // roads. Does nothing when nothing is requested or a peer is linked.
    void serveRequestsAsReader();

    bool isUpdated (int id) const noexcept;
    // Only valid after the serve phase of the same frame.
    const juce::var& getValue (int id) const noexcept;

    // End of a frame: clears the updated bit and raises the request flag.
    void requestValue (int id) noexcept;

    // End of the editor base's frame: every served bit in one atomic clear.
    void clearServedBits() noexcept { updatedFlags.store (0, std::memory_order_release); }

    // With a peer: sends "req0" for the raised ids and stores the values of
    // every "rep0" reply waiting in the link.
    void exchangeWithRemote();

protected:
    const juce::CriticalSection* callbackLock;
    std::array<juce::var, numValues> values;
    std::array<std::atomic<int32_t>, numValues> requestFlags {};
    std::atomic<uint32_t> updatedFlags { 0 };
    juce::CriticalSection peerLock;
    std::atomic<RemoteDspLink*> remoteLink { nullptr };
    juce::int64 capacity = 8192;
    std::vector<DataEntry> entries;
    std::atomic<bool> readerWaiting { false };
    juce::WaitableEvent requestSeen;
    juce::WaitableEvent requestsServed;

private:
    static bool isValidId (int id) noexcept { return id >= 0 && id < numValues; }
    void storeValue (int id, juce::var value);

    JUCE_DECLARE_NON_COPYABLE (DataInterface)
};
