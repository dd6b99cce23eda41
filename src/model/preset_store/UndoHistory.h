#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <vector>

// One undoable change: a plain record, copied by value.
struct UndoEntry
{
    enum Type : int
    {
        empty = 0,
        parameter = 1,
        presetSelection = 2,
        presetValues = 3,
        abSwitch = 4,
        copyAToB = 5,
        copyBToA = 6,
        presetRename = 7,
        severalParameters = 8,
        property = 9
    };

    using Properties = std::map<juce::String, juce::String>;

    UndoEntry();

    juce::String text;
    int parameterIndex = 0;
    float normalizedValue = 0.0f;
    std::vector<double> values;
    int slot = 0;
    bool isB = false;
    bool linked = false;
    std::map<int, float> parameterValues;
    Properties properties;
    int type = empty;
    juce::uint32 timeStamp = 0;
};

// Ring of undo records. Entries from oldest up to cursor can be undone,
// from cursor up to top redone. Not synchronised: callers hold the store mutex.
class UndoHistory
{
public:
    using Clock = std::function<juce::uint32()>;

    UndoHistory (int capacity, int numParameters);

    void push (const UndoEntry& entry);
    void pop();

    void pushParameterChange (int index, float normalized);
    void pushPresetSelection (int slot);
    void pushPresetValues (const juce::String& name, const double* values,
                           const UndoEntry::Properties& properties);
    void pushABSwitch (bool isB);

    // Millisecond counter used for time stamps; tests replace it.
    juce::uint32 now() const;
    void setClock (Clock newClock);

    bool isEmpty() const noexcept { return cursor == oldest; }
    bool canRedo() const noexcept { return cursor != top; }
    int numUndoable() const noexcept;
    int numRedoable() const noexcept;

    int previousIndex (int i) const noexcept { return i == 0 ? capacity - 1 : i - 1; }
    int nextIndex (int i) const noexcept { return i + 1 >= capacity ? 0 : i + 1; }

    // The entry just before the cursor; only meaningful when not empty.
    UndoEntry& newest() { return entries[(size_t) previousIndex (cursor)]; }

    std::vector<UndoEntry> entries;
    int capacity;
    int numParameters;
    int top = 0;
    int cursor = 0;
    int oldest = 0;

private:
    UndoEntry makeEntry (int type) const;

    Clock clock;
};
