/*
 * Tests the preset operations of the store built by the StoreTest fixture. These cover stepping
 * and selecting among slots 0 to 37, renaming, the A/B copy and switch commands, saving user and
 * Default presets, resetting and reverting the Default, and the state code round trip. Each test
 * runs an operation and then checks four things: the returned flag, the manager's slot state, the
 * undo history's entries, and the settings file. Undo and redo are used to prove that each
 * operation recorded what it overwrote. Several tests call makeStore again so a new store reads
 * back what an earlier one saved.
 */
#include "StoreTestFixture.h"

using namespace vqx::storetest;

using PresetOperations = StoreTest;

// At slot 0, previous fails and records nothing. A successful step records a presetSelection entry
// holding the slot that was left. Empty user slots are skipped: from 13, next fails until slot 16
// is saved. After that, next goes 13 to 16 and previous goes back to 13, passing the empty slots
// 14 and 15.
TEST_F (PresetOperations, NextAndPreviousStopAtTheEndsAndSkipEmptyUserSlots)
{
    EXPECT_FALSE (store->selectPreviousPreset());
    EXPECT_TRUE (history().isEmpty());
    EXPECT_EQ (manager().currentSlot, 0);

    EXPECT_TRUE (store->selectNextPreset());
    EXPECT_EQ (manager().currentSlot, 1);
    EXPECT_EQ (history().newest().type, UndoEntry::presetSelection);
    EXPECT_EQ (history().newest().slot, 0);

    store->selectPreset (13);
    // Counted before the step so the check below shows the failed step added no entry.
    const int entries = history().numUndoable();
    EXPECT_FALSE (store->selectNextPreset()); // only empty user slots above
    EXPECT_EQ (history().numUndoable(), entries);
    EXPECT_EQ (manager().currentSlot, 13);

    ASSERT_TRUE (store->saveAsUserPreset (16, "Sixteen"));
    store->selectPreset (13);
    EXPECT_TRUE (store->selectNextPreset());
    EXPECT_EQ (manager().currentSlot, 16);
    EXPECT_FALSE (store->selectNextPreset());
    EXPECT_TRUE (store->selectPreviousPreset());
    EXPECT_EQ (manager().currentSlot, 13);
}

// 38 and -1 are outside 0 to 37. Each call returns false and keeps slot 0, yet still adds an undo
// entry, hence two. 37, the last slot, is accepted and sets presetChosen.
TEST_F (PresetOperations, SelectPresetOutOfRangeRecordsButChangesNothing)
{
    EXPECT_FALSE (store->selectPreset (38));
    EXPECT_FALSE (store->selectPreset (-1));
    EXPECT_EQ (manager().currentSlot, 0);
    EXPECT_EQ (history().numUndoable(), 2);
    EXPECT_TRUE (store->selectPreset (37));
    EXPECT_EQ (manager().currentSlot, 37);
    EXPECT_TRUE (manager().presetChosen);
}

TEST_F (PresetOperations, RenameRules)
{
    // The Default keeps its name until some slot has been applied.
    EXPECT_TRUE (store->renamePreset (0, "Mine"));
    EXPECT_EQ (store->getPresetName (0), "Default");
    EXPECT_TRUE (history().isEmpty());
    EXPECT_FALSE (store->presetModified);

    store->selectPreset (0);
    const int entries = history().numUndoable();
    // Once a slot has been applied, renaming the current slot records a presetRename entry whose
    // text is the old name. It also sets presetModified and namesChanged.
    store->renamePreset (0, "Mine");
    EXPECT_EQ (store->getPresetName (0), "Mine");
    EXPECT_EQ (history().newest().type, UndoEntry::presetRename);
    EXPECT_EQ (history().newest().text, "Default");
    EXPECT_TRUE (store->presetModified);
    EXPECT_TRUE (manager().namesChanged);

    // The same name again: nothing recorded.
    store->renamePreset (0, "Mine");
    EXPECT_EQ (history().numUndoable(), entries + 1);

    // Another slot is renamed without an entry.
    store->renamePreset (5, "Five");
    EXPECT_EQ (store->getPresetName (5), "Five");
    EXPECT_EQ (history().numUndoable(), entries + 1);

    // Undo restores the name saved in the presetRename entry.
    ASSERT_TRUE (store->undo());
    EXPECT_EQ (store->getPresetName (0), "Default");

    // Slots that do not exist.
    EXPECT_FALSE (store->renamePreset (38, "x"));
    EXPECT_FALSE (store->renamePreset (-1, "x"));
    EXPECT_EQ (store->getPresetName (38), "N/A");
    EXPECT_EQ (store->getPresetName (-1), "N/A");
    // A slot with an empty name reads as "N/A", the same as a slot that does not exist.
    manager().slots[7].name = {};
    EXPECT_EQ (store->getPresetName (7), "N/A");

    // The comparison ignores case: "default" finds Default, and "user024" finds one of the
    // generated USER names.
    EXPECT_TRUE (store->presetNameExists ("default"));
    EXPECT_TRUE (store->presetNameExists ("user024"));
    EXPECT_FALSE (store->presetNameExists ("Nothing"));
}

// While A and B are linked, copying only unlinks them. The entry records linked and no values, so
// undo relinks and redo unlinks again.
TEST_F (PresetOperations, LinkedCopyUndoesToLinkedOnly)
{
    store->copyAToB();
    EXPECT_FALSE (manager().linked);
    EXPECT_TRUE (store->abEqual);
    EXPECT_TRUE (history().newest().linked);
    EXPECT_TRUE (history().newest().values.empty());

    ASSERT_TRUE (store->undo());
    EXPECT_TRUE (manager().linked);
    ASSERT_TRUE (store->redo());
    EXPECT_FALSE (manager().linked);
}

TEST_F (PresetOperations, UnlinkedCopiesRestoreTheOverwrittenState)
{
    // Threshold in B stays at -10, the value it held before A was changed.
    store->copyAToB(); // unlinks; A and B both hold the defaults
    setPlain (iThreshold, -30.0, 1000);

    // A is active: copying A to B overwrites the inactive B.
    store->copyAToB();
    EXPECT_NEAR (manager().stateB.getValue (iThreshold), -30.0, 1e-4);
    ASSERT_TRUE (store->undo());
    EXPECT_NEAR (manager().stateB.getValue (iThreshold), -10.0, 1e-4);
    EXPECT_PLAIN (param (iThreshold).getValue(), -30.0);

    // Copying B to A overwrites the active A and shows it.
    store->copyBToA();
    EXPECT_PLAIN (param (iThreshold).getValue(), -10.0);
    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iThreshold).getValue(), -30.0);
    EXPECT_FALSE (manager().linked);
}

// Every change flag is cleared first, so any flag set by switchToA is caught. Switching to the
// already active A flags no parameter. Switching to B shows B's knee of 0.5, and undo returns to A
// with the edited 0.9.
TEST_F (PresetOperations, SwitchingToTheActiveStateMarksNothingUnchanged)
{
    store->copyAToB();
    // 0xffffffff clears every flag bit.
    for (int i = 0; i < numParams; ++i)
        param (i).clearChanged (0xffffffff);

    store->switchToA();
    for (int i = 0; i < numParams; ++i)
        EXPECT_FALSE (param (i).isChanged (Parameter::changedDsp)) << i;

    setPlain (iKnee, 0.9, 1000);
    store->switchToB();
    EXPECT_PLAIN (param (iKnee).getValue(), 0.5);
    EXPECT_TRUE (manager().bActive);
    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iKnee).getValue(), 0.9);
    EXPECT_FALSE (manager().bActive);
}

// The first free slot is 14. Saving there makes it current and stored and writes entry 1000 named
// "Mine", after which the next free slot is 15. A store made afresh reads the name and value back,
// and selecting the slot does not count as modified.
TEST_F (PresetOperations, SaveAsUserPresetTakesTheFirstFreeSlot)
{
    EXPECT_EQ (manager().findFreeUserSlot (store->settingsFileName), 14);
    setPlain (iKnee, 0.25, 1000);

    const int slot = manager().findFreeUserSlot (store->settingsFileName);
    ASSERT_TRUE (store->saveAsUserPreset (slot, "Mine"));
    EXPECT_EQ (manager().currentSlot, 14);
    EXPECT_TRUE (manager().slots[14].stored);
    EXPECT_EQ (store->getPresetName (14), "Mine");
    EXPECT_PLAIN (param (iKnee).getValue(), 0.25);
    EXPECT_EQ (manager().findFreeUserSlot (store->settingsFileName), 15);

    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    auto* entry = xml->getChildByName ("presets")->getChildByName ("preset");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("_No_"), "1000");
    EXPECT_EQ (entry->getStringAttribute ("_Name_"), "Mine");

    // A later store reads it back, not marked modified once selected.
    store = makeStore();
    EXPECT_EQ (store->getPresetName (14), "Mine");
    store->selectPreset (14);
    EXPECT_PLAIN (param (iKnee).getValue(), 0.25);
    EXPECT_FALSE (store->presetModified);
}

// Filling the 24 user slots gets slots 14 to 37 in order. After that no slot is free. Saving with
// -1 or 38 must fail and leave the file bytes, the current slot and the edited knee unchanged, and
// add no name.
TEST_F (PresetOperations, SaveAsUserPresetWithNoFreeSlotWritesNothing)
{
    for (int k = 0; k < 24; ++k)
    {
        const int slot = manager().findFreeUserSlot (store->settingsFileName);
        ASSERT_EQ (slot, 14 + k);
        ASSERT_TRUE (store->saveAsUserPreset (slot, "P" + juce::String (k)));
    }
    EXPECT_EQ (manager().findFreeUserSlot (store->settingsFileName), -1);

    juce::MemoryBlock before;
    ASSERT_TRUE (settingsFile().loadFileAsData (before));
    store->selectPreset (3);
    setPlain (iKnee, 0.75, 1000);

    EXPECT_FALSE (store->saveAsUserPreset (-1, "Overflow"));
    EXPECT_FALSE (store->saveAsUserPreset (38, "Overflow"));

    juce::MemoryBlock after;
    ASSERT_TRUE (settingsFile().loadFileAsData (after));
    EXPECT_EQ (before, after);
    EXPECT_EQ (manager().currentSlot, 3);
    EXPECT_PLAIN (param (iKnee).getValue(), 0.75);
    EXPECT_FALSE (store->presetNameExists ("Overflow"));
}

// Saving into the empty slot that is already current keeps the edited makeup in the parameter and
// copies it into the slot.
TEST_F (PresetOperations, SaveAsUserPresetIntoTheCurrentEmptySlotKeepsTheValues)
{
    store->selectPreset (14); // an empty user slot, offered by the preset list
    setPlain (iMakeup, 5.0, 1000);

    ASSERT_TRUE (store->saveAsUserPreset (14, "Here"));
    EXPECT_PLAIN (param (iMakeup).getValue(), 5.0);
    EXPECT_NEAR (manager().slots[14].getValue (iMakeup), 5.0, 1e-4);
    EXPECT_TRUE (manager().slots[14].stored);
}

// The Default is saved with ratio 6. A later user save at ratio 8 leaves slot 0 stored with 6 and
// keeps 8 showing.
TEST_F (PresetOperations, SaveAsUserPresetFromAStoredDefaultKeepsItStored)
{
    store->selectPreset (0);
    setPlain (iRatio, 6.0, 1000);
    ASSERT_TRUE (store->saveAsDefaultPreset());
    ASSERT_TRUE (manager().slots[0].stored);

    setPlain (iRatio, 8.0, 5000);
    ASSERT_TRUE (store->saveAsUserPreset (14, "Eight"));
    EXPECT_TRUE (manager().slots[0].stored);
    EXPECT_NEAR (manager().slots[0].getValue (iRatio), 6.0, 1e-4);
    EXPECT_PLAIN (param (iRatio).getValue(), 8.0);
}

TEST_F (PresetOperations, ResetAndRevertDefault)
{
    store->selectPreset (0);
    setPlain (iRatio, 6.0, 1000);
    ASSERT_TRUE (store->saveAsDefaultPreset());
    setPlain (iRatio, 9.0, 5000);
    EXPECT_TRUE (store->presetModified);

    // The stored Default comes back from the file.
    store->resetCurrentPreset();
    EXPECT_PLAIN (param (iRatio).getValue(), 6.0);
    EXPECT_FALSE (store->presetModified);
    EXPECT_EQ (history().newest().type, UndoEntry::presetValues);
    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iRatio).getValue(), 9.0);

    // Reverting goes back to the factory Default and does not announce its entry.
    const int entries = history().numUndoable();
    store->undoChanged = false;
    ASSERT_TRUE (store->revertDefaultPreset());
    EXPECT_FALSE (store->undoChanged);
    EXPECT_EQ (history().numUndoable(), entries + 1);
    EXPECT_PLAIN (param (iRatio).getValue(), 4.0);
    EXPECT_FALSE (manager().slots[0].stored);

    store = makeStore();
    EXPECT_PLAIN (param (iRatio).getValue(), 4.0);
}

TEST_F (PresetOperations, SaveFailuresReachTheCaller)
{
    // A regular file where the data folder should be: nothing can be written.
    ASSERT_TRUE (localDataFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE (localDataFolder().replaceWithText ("not a folder"));

    setPlain (iKnee, 0.9, 1000);
    // The failed save leaves the preset marked modified, and neither later save marks its slot
    // stored.
    EXPECT_FALSE (store->saveCurrentPreset());
    EXPECT_TRUE (store->presetModified);

    EXPECT_FALSE (store->saveAsUserPreset (14, "Lost"));
    EXPECT_FALSE (manager().slots[14].stored);
    EXPECT_FALSE (store->saveAsDefaultPreset());
    EXPECT_FALSE (manager().slots[0].stored);
}

// storeCurrentValues writes the values as attributes named by parameter, with no child elements.
// Loading them back with true adds exactly one undo entry, and one undo restores -5.
TEST_F (PresetOperations, StateCodeRoundTripIsOneUndoStep)
{
    setPlain (iThreshold, -33.3, 1000);
    juce::XmlElement code ("VQXGravik");
    store->storeCurrentValues (code);
    EXPECT_EQ (code.getStringAttribute ("Threshold"), "-33.3");
    EXPECT_EQ (code.getNumChildElements(), 0);

    setPlain (iThreshold, -5.0, 5000);
    const int entries = history().numUndoable();
    store->loadCurrentValues (code, true);
    EXPECT_NEAR (param (iThreshold).getValue(), -33.3, 1e-9);
    EXPECT_EQ (history().numUndoable(), entries + 1);

    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iThreshold).getValue(), -5.0);
}
