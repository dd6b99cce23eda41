/*
 * Unit tests of UndoHistory as a ring of UndoEntry values tracked by three positions: oldest,
 * cursor and top. A push writes at the cursor and moves cursor and top past it, dropping any redo
 * range. Pop steps back one position, wrapping at 0. Once the ring is full, each push moves oldest
 * so that one position stays free. The typed push helpers are checked for taking their time stamp
 * from the clock set with setClock and for copying their data into the entry.
 */
#include "model/preset_store/UndoHistory.h"

#include <gtest/gtest.h>

namespace
{
// Builds a parameter entry that differs only in its index, so tests can see which push ended up in
// which position.
UndoEntry parameterEntry (int index)
{
    UndoEntry e;
    e.type = UndoEntry::parameter;
    e.parameterIndex = index;
    return e;
}
} // namespace

TEST (UndoHistory, FirstPushAdvancesCursorAndTop)
{
    UndoHistory h (256, 20);
    h.push (parameterEntry (3));
    EXPECT_EQ (h.oldest, 0);
    EXPECT_EQ (h.cursor, 1);
    EXPECT_EQ (h.top, 1);
    EXPECT_EQ (h.newest().parameterIndex, 3);
}

TEST (UndoHistory, FullRingKeeps255UndoableEntries)
{
    UndoHistory h (256, 20);
    for (int i = 0; i < 300; ++i)
        h.push (parameterEntry (i));

    // After 300 pushes into 256 positions, oldest sits just past the cursor; the free position
    // leaves 255 undoable entries, the oldest being push 300 - 255 = 45.
    EXPECT_EQ (h.oldest, (h.cursor + 1) % 256);
    EXPECT_EQ (h.numUndoable(), 255);
    EXPECT_EQ (h.newest().parameterIndex, 299);
    EXPECT_EQ (h.entries[(size_t) h.oldest].parameterIndex, 300 - 255);
}

TEST (UndoHistory, PushDiscardsRedoRangeAndWraps)
{
    UndoHistory h (4, 2);
    for (int i = 0; i < 3; ++i)
        h.push (parameterEntry (i));
    EXPECT_EQ (h.numUndoable(), 3);

    // Moving the cursor by hand stands in for two undos, leaving positions 1 and 2 as the redo
    // range.
    h.cursor = 1; // as after two undos
    EXPECT_EQ (h.numRedoable(), 2);
    // Pushing at position 1 overwrites it and sets cursor and top to 2, so the redo range is gone.
    h.push (parameterEntry (9));
    EXPECT_EQ (h.cursor, 2);
    EXPECT_EQ (h.top, 2);
    EXPECT_FALSE (h.canRedo());

    // Pushes go to positions 2 and 3 and the cursor wraps to 0; oldest moves from 0 to 1 to keep a
    // free position.
    h.push (parameterEntry (10));
    h.push (parameterEntry (11));
    EXPECT_EQ (h.cursor, 0);
    EXPECT_EQ (h.oldest, 1);
    EXPECT_EQ (h.newest().parameterIndex, 11);
}

TEST (UndoHistory, PopTakesBackNewestAndItsPositionIsReused)
{
    UndoHistory h (256, 20);
    // Popping an empty history leaves all three positions at 0.
    h.pop();
    EXPECT_EQ (h.cursor, 0);
    EXPECT_EQ (h.top, 0);
    EXPECT_EQ (h.oldest, 0);

    h.push (parameterEntry (1));
    h.push (parameterEntry (2));
    // Pop moves cursor and top back to 1, and the next push reuses position 1.
    h.pop();
    EXPECT_EQ (h.cursor, 1);
    EXPECT_EQ (h.top, 1);
    h.push (parameterEntry (7));
    EXPECT_EQ (h.cursor, 2);
    EXPECT_EQ (h.entries[1].parameterIndex, 7);

    // Popping at position 0 wraps to the end of the ring.
    UndoHistory w (4, 2);
    for (int i = 0; i < 4; ++i)
        w.push (parameterEntry (i));
    // Four pushes into a ring of four wrap the cursor to 0, with oldest at 1.
    ASSERT_EQ (w.cursor, 0);
    w.pop();
    EXPECT_EQ (w.cursor, 3);
    EXPECT_EQ (w.newest().parameterIndex, 2);
}

TEST (UndoHistory, TypedPushesUseTheClockAndCopyData)
{
    UndoHistory h (256, 3);
    juce::uint32 fakeNow = 4242;
    h.setClock ([&] { return fakeNow; });

    // The entry's time stamp comes from the fake clock, not from the real time.
    h.pushParameterChange (5, 0.25f);
    EXPECT_EQ (h.newest().type, UndoEntry::parameter);
    EXPECT_EQ (h.newest().timeStamp, 4242u);
    EXPECT_EQ (h.newest().normalizedValue, 0.25f);

    fakeNow = 5000;
    h.pushPresetSelection (17);
    EXPECT_EQ (h.newest().slot, 17);
    EXPECT_EQ (h.newest().timeStamp, 5000u);

    const double values[] = { 1.0, 2.0, 3.0, 99.0 };
    // Only the first three of the four values are kept; the history was built with 3 as its second
    // argument.
    h.pushPresetValues ("Name", values, { { "k", "v" } });
    EXPECT_EQ (h.newest().type, UndoEntry::presetValues);
    EXPECT_EQ (h.newest().values, (std::vector<double> { 1.0, 2.0, 3.0 }));
    EXPECT_EQ (h.newest().text, "Name");
    EXPECT_EQ (h.newest().properties.at ("k"), "v");

    h.pushABSwitch (true);
    EXPECT_EQ (h.newest().type, UndoEntry::abSwitch);
    EXPECT_TRUE (h.newest().isB);
}
