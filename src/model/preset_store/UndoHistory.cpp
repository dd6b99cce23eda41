/*
 * Keeps undo records in a fixed ring of capacity slots, tracked by the indices oldest, cursor and
 * top. push() writes at the cursor, discards anything redoable, advances, and drops the oldest
 * record when the ring fills. pop() steps the cursor back and discards redo as well. The typed
 * push helpers build an entry stamped by the replaceable clock and then push it.
 */
#include "model/preset_store/UndoHistory.h"

UndoEntry::UndoEntry()
    : timeStamp (juce::Time::getMillisecondCounter())
{
}

// A capacity below 1 becomes 1 and a negative parameter count becomes 0. Every slot is allocated
// up front.
UndoHistory::UndoHistory (int capacityToUse, int numParametersToUse)
    : capacity (juce::jmax (1, capacityToUse)),
      numParameters (juce::jmax (0, numParametersToUse))
{
    entries.resize ((size_t) capacity);
}

void UndoHistory::push (const UndoEntry& entry)
{
    // Setting top to the cursor first drops every redoable entry beyond it.
    top = cursor;
    entries[(size_t) top] = entry;
    top = nextIndex (top);
    // With capacity 4 and all indices at 0, the fourth push wraps cursor back to 0, which equals
    // oldest, so oldest moves to 1. The ring therefore holds at most capacity − 1 undoable
    // records.
    cursor = top;

    // A full ring drops its oldest record.
    if (cursor == oldest)
        oldest = nextIndex (oldest);
}

void UndoHistory::pop()
{
    // Takes back the newest undoable entry; anything redoable goes with it,
    // as after a push.
    if (cursor == oldest)
        return;

    // top follows the cursor down, so numRedoable() becomes 0 afterwards.
    cursor = previousIndex (cursor);
    top = cursor;
}

UndoEntry UndoHistory::makeEntry (int type) const
{
    UndoEntry entry;
    entry.type = type;
    // Replaces the counter time the constructor set, so a clock given to setClock is used.
    entry.timeStamp = now();
    return entry;
}

void UndoHistory::pushParameterChange (int index, float normalized)
{
    auto entry = makeEntry (UndoEntry::parameter);
    entry.parameterIndex = index;
    entry.normalizedValue = normalized;
    push (entry);
}

void UndoHistory::pushPresetSelection (int slot)
{
    auto entry = makeEntry (UndoEntry::presetSelection);
    entry.slot = slot;
    push (entry);
}

void UndoHistory::pushPresetValues (const juce::String& name, const double* values,
                                    const UndoEntry::Properties& properties)
{
    auto entry = makeEntry (UndoEntry::presetValues);
    entry.text = name;
    if (values != nullptr)
        entry.values.assign (values, values + numParameters);
    entry.properties = properties;
    push (entry);
}

void UndoHistory::pushABSwitch (bool isB)
{
    auto entry = makeEntry (UndoEntry::abSwitch);
    entry.isB = isB;
    push (entry);
}

juce::uint32 UndoHistory::now() const
{
    return clock ? clock() : juce::Time::getMillisecondCounter();
}

void UndoHistory::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

int UndoHistory::numUndoable() const noexcept
{
    // Adding capacity keeps the difference non-negative before the modulo: cursor 1, oldest 3 and
    // capacity 4 give (1 − 3 + 4) % 4 = 2.
    return (cursor - oldest + capacity) % capacity;
}

int UndoHistory::numRedoable() const noexcept
{
    return (top - cursor + capacity) % capacity;
}
