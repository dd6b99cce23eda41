/*
 * Passes data values from a processor's callback side to readers, either locally or through a
 * remote peer. A reader calls requestValue(), which clears the id's updated bit and raises its
 * request flag. The value is then served in one of three ways: by the callback side in
 * serveWaitingReader(), by the reader itself when it gets the callback lock, or by a peer reply in
 * exchangeWithRemote(). Each serve clears the flag with a compare-and-swap, and storeValue() sets
 * the bit that isUpdated() reports. handleRequest() is the peer-side half: it answers id lists and
 * applies control messages.
 */
#include "model/processor_base/DataInterface.h"

// Keeps a pointer to the processor's lock, which must outlive this object.
DataInterface::DataInterface (const juce::CriticalSection& processorCallbackLock)
    : callbackLock (&processorCallbackLock)
{
    for (auto& flag : requestFlags)
        flag.store (0, std::memory_order_relaxed);
}

DataInterface::~DataInterface() = default;

juce::int64 DataInterface::getCapacity() const { return capacity; }

void DataInterface::setRemoteLink (RemoteDspLink* link) { remoteLink.store (link, std::memory_order_release); }

int DataInterface::getNumDataEntries() const { return static_cast<int> (entries.size()); }

juce::String DataInterface::getDataEntryName (int entryIndex) const
{
    if (entryIndex < 0 || entryIndex >= getNumDataEntries())
        return {};
    return entries[static_cast<size_t> (entryIndex)].name;
}

double DataInterface::getDataDefaultValue (int) const { return 0.0; }

void DataInterface::dataLayoutChanged() {}

bool DataInterface::handleRequest (int& code, juce::var& data)
{
    // A request carries a list of ids, and the reply flattens it into id, value pairs: [2, 5]
    // becomes [2, v2, 5, v5]. Elements that are not ints are dropped.
    if (code == requestCode && data.isArray())
    {
        juce::Array<juce::var> reply;
        for (const auto& element : *data.getArray())
        {
            if (! element.isInt())
                continue;
            const int id = static_cast<int> (element);
            reply.add (id);
            reply.add (getDataValue (id));
        }
        // code and data are rewritten in place, so they now hold the reply.
        code = replyCode;
        data = reply;
        return true;
    }

    // A control message is exactly [id, value]. After applying it, both code and data are cleared.
    if (code == controlCode && data.isArray() && data.size() == 2 && data[0].isInt())
    {
        setDataValue (static_cast<int> (data[0]), data[1]);
        code = 0;
        data = juce::var();
        return true;
    }

    // Any other code or shape is left untouched, and false is returned.
    return false;
}

juce::String DataInterface::valueToText (float value) const
{
    return juce::String (static_cast<double> (value), 0, false);
}

bool DataInterface::textToValue (int, const juce::String& text, float& out) const
{
    auto p = text.getCharPointer();
    // The entry index is ignored, and the result is reported as success whatever the text holds.
    out = static_cast<float> (juce::CharacterFunctions::readDoubleValue (p));
    return true;
}

// These defaults give no index, no flags and void values, and ignore writes.
int DataInterface::getDataEntryIndex (const juce::String&) const { return -1; }

int DataInterface::getDataEntryFlags (int) const { return 0; }

juce::var DataInterface::getDataValue (int) { return {}; }

void DataInterface::setDataValue (int, const juce::var&) {}

//==============================================================================
void DataInterface::storeValue (int id, juce::var value)
{
    if (value.isVoid())
        return;
    // The swap moves the new value in; the old one ends up in the parameter and is released here.
    values[static_cast<size_t> (id)].swapWith (value);
    // The bit is set with release ordering after the value is in place, so a reader that sees the
    // bit also sees the value.
    updatedFlags.fetch_or (1u << id, std::memory_order_acq_rel);
}

bool DataInterface::serveRequest (int id)
{
    if (! isValidId (id))
        return false;

    int32_t expected = 1;
    // Clears the flag only while it is still 1. False means no request was pending or another
    // server took it first.
    if (! requestFlags[static_cast<size_t> (id)].compare_exchange_strong (expected, 0, std::memory_order_acq_rel))
        return false;

    // A void value is not stored, so the request is cleared but isUpdated() stays false.
    storeValue (id, getDataValue (id));
    return true;
}

void DataInterface::serveAllRequests()
{
    for (int id = 0; id < numValues; ++id)
        serveRequest (id);
}

void DataInterface::serveWaitingReader()
{
    if (! readerWaiting.load (std::memory_order_acquire))
        return;

    // The first signal ends the reader's first wait. The second follows once every pending id is
    // served.
    requestSeen.signal();
    serveAllRequests();
    requestsServed.signal();
}

//==============================================================================
bool DataInterface::isAnyRequestPending() const noexcept
{
    for (const auto& flag : requestFlags)
        if (flag.load (std::memory_order_acquire) != 0)
            return true;
    return false;
}

void DataInterface::serveRequestsAsReader()
{
    // With a remote link, values arrive through exchangeWithRemote, so nothing is served locally.
    if (getRemoteLink() != nullptr || ! isAnyRequestPending())
        return;

    {
        // When the callback lock is free, the reader serves every request itself without involving
        // the callback side.
        const juce::ScopedTryLock tryLock (*callbackLock);
        if (tryLock.isLocked())
        {
            serveAllRequests();
            return;
        }
    }

    // Signals left over from a round whose waits ran out must not be taken for
    // answers to this one.
    requestSeen.reset();
    requestsServed.reset();

    // Raised only after the resets, so any signal the reader then receives belongs to this round.
    readerWaiting.store (true, std::memory_order_release);
    const bool seen = requestSeen.wait (firstWaitMs);
    readerWaiting.store (false, std::memory_order_release);

    // If the callback side did not answer in time, the reader blocks on the lock and serves
    // everything itself; flags already cleared are skipped.
    if (seen && requestsServed.wait (secondWaitMs))
        return;

    const juce::ScopedLock lock (*callbackLock);
    serveAllRequests();
}

bool DataInterface::isUpdated (int id) const noexcept
{
    return isValidId (id) && (updatedFlags.load (std::memory_order_acquire) & (1u << id)) != 0;
}

const juce::var& DataInterface::getValue (int id) const noexcept
{
    static const juce::var none;
    // Invalid ids get a static void var, so the returned reference stays valid.
    return isValidId (id) ? values[static_cast<size_t> (id)] : none;
}

void DataInterface::requestValue (int id) noexcept
{
    if (! isValidId (id))
        return;
    // The updated bit is cleared before the flag is raised, so an old bit cannot be mistaken for
    // the new answer.
    updatedFlags.fetch_and (~(1u << id), std::memory_order_acq_rel);
    requestFlags[static_cast<size_t> (id)].exchange (1, std::memory_order_acq_rel);
}

void DataInterface::exchangeWithRemote()
{
    auto* link = getRemoteLink();
    if (link == nullptr)
        return;

    int code = 0;
    juce::var data;
    while (link->receiveMessage (code, data))
    {
        // Only reply messages with an array body are used; every other message is read and
        // dropped.
        if (code != replyCode || ! data.isArray())
            continue;

        const juce::ScopedLock lock (peerLock);
        const auto& pairs = *data.getArray();
        // An odd trailing element is ignored, as is any pair whose id is not an int or is out of
        // range.
        for (int i = 0; i + 1 < pairs.size(); i += 2)
        {
            if (! pairs[i].isInt())
                continue;
            const int id = static_cast<int> (pairs[i]);
            if (! isValidId (id))
                continue;
            int32_t expected = 1;
            // A value is stored only while its id is still requested, so a late or repeated reply
            // is discarded.
            if (requestFlags[static_cast<size_t> (id)].compare_exchange_strong (expected, 0, std::memory_order_acq_rel))
                storeValue (id, pairs[i + 1]);
        }
    }

    // Every id still pending is sent again in one message, including ids sent earlier and not yet
    // answered.
    juce::Array<juce::var> ids;
    for (int id = 0; id < numValues; ++id)
        if (requestFlags[static_cast<size_t> (id)].load (std::memory_order_acquire) != 0)
            ids.add (id);

    if (! ids.isEmpty())
        link->sendMessage (requestCode, ids);
}
