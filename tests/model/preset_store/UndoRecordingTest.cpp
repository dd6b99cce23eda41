/*
 * Tests how PresetStateManager records edits in its undo history, using the StoreTest fixture's
 * eight-parameter manager and fake millisecond clock. setPlain sets the clock and then changes a
 * value as the editor does, so each test controls when every change arrives. The tests check when
 * changes merge into one entry, which parameters and inputs are never recorded, how gestures and
 * host changes are handled, and that undo and redo restore each observed state. Other tests build
 * UndoEntry values by hand to check describeUndoEntry's texts and cuts, the handling of damaged or
 * unknown entries, and the purge that follows deleting a user preset.
 */
#include "StoreTestFixture.h"

using namespace vqx::storetest;

namespace
{
// One row of the merge table: the time between two changes, whether the second one hits the same
// parameter, and the expected entry count and newest type.
struct MergeCase
{
    juce::uint32 delayMs;
    bool sameParameter;
    int expectedEntries;
    int newestType;
};
} // namespace

using UndoRecording = StoreTest;

TEST_F (UndoRecording, MergeRuleFollowsElapsedTimeAndParameter)
{
    // Same-parameter changes merge when less than 1000 ms apart (999 merges, 1000 splits). Changes
    // of different parameters merge into one severalParameters entry only when less than 50 ms
    // apart (49 merges, 50 splits).
    const MergeCase cases[] = {
        { 49, true, 1, UndoEntry::parameter },
        { 50, true, 1, UndoEntry::parameter },
        { 999, true, 1, UndoEntry::parameter },
        { 1000, true, 2, UndoEntry::parameter },
        { 49, false, 1, UndoEntry::severalParameters },
        { 50, false, 2, UndoEntry::parameter },
        { 999, false, 2, UndoEntry::parameter },
        { 1000, false, 2, UndoEntry::parameter },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.delayMs) + (c.sameParameter ? " ms, same" : " ms, other"));
        // A new store for each case, so every row starts with an empty history.
        store = makeStore();
        const float thresholdBefore = param (iThreshold).getNormalized();
        const float makeupBefore = param (iMakeup).getNormalized();

        setPlain (iThreshold, -20.0, 10000);
        if (c.sameParameter)
            setPlain (iThreshold, -30.0, 10000 + c.delayMs);
        else
            setPlain (iMakeup, 3.0, 10000 + c.delayMs);

        ASSERT_EQ (history().numUndoable(), c.expectedEntries);
        const auto& newest = history().newest();
        EXPECT_EQ (newest.type, c.newestType);

        if (c.expectedEntries == 1)
        {
            // A merged entry takes the later change's time stamp but keeps the value from before
            // the first change.
            EXPECT_EQ (newest.timeStamp, 10000 + c.delayMs);
            if (c.sameParameter)
                EXPECT_EQ (newest.normalizedValue, thresholdBefore);
            else
                EXPECT_EQ (newest.parameterValues, (std::map<int, float> { { iThreshold, thresholdBefore },
                                                                           { iMakeup, makeupBefore } }));
        }
    }
}

TEST_F (UndoRecording, BurstOfParametersIsOneEntryAndUndoesTogether)
{
    // The changes come 10, 40 and 10 ms apart, each under 50 ms after the previous one, so all
    // merge; Makeup changes twice, yet the entry holds three parameters.
    setPlain (iThreshold, -20.0, 5000);
    setPlain (iMakeup, 4.0, 5010);
    setPlain (iKnee, 0.9, 5050); // 40 ms after the previous change
    setPlain (iMakeup, 6.0, 5060); // a second change keeps the first old value

    ASSERT_EQ (history().numUndoable(), 1);
    EXPECT_EQ (history().newest().parameterValues.size(), 3u);

    // One undo restores all three makeManager defaults: Threshold -10, Makeup 0 and Knee 0.5.
    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iThreshold).getValue(), -10.0);
    EXPECT_PLAIN (param (iMakeup).getValue(), 0.0);
    EXPECT_PLAIN (param (iKnee).getValue(), 0.5);
}

TEST_F (UndoRecording, RepeatedChangesOfOneParameterChainWithinASecond)
{
    // Changes 600 ms apart keep merging, since each is compared with the entry's latest time
    // stamp: 2200 is 600 after 1600. 3400 is 1200 after 2200, so it starts a second entry.
    setPlain (iKnee, 0.1, 1000);
    setPlain (iKnee, 0.2, 1600);
    setPlain (iKnee, 0.3, 2200);
    EXPECT_EQ (history().numUndoable(), 1);
    setPlain (iKnee, 0.4, 3400);
    EXPECT_EQ (history().numUndoable(), 2);
}

TEST_F (UndoRecording, DragBackToItsStartLeavesHistoryUnchanged)
{
    // A first change made outside any gesture gives the cursor and top to compare with.
    store->setNormalizedValue (iKnee, 0.3f);
    const int cursor = history().cursor;
    const int top = history().top;

    store->beginGesture (iKnee);
    // The drag passes through other values and ends at its start, 0.3.
    for (float v : { 0.5f, 0.8f, 0.3f })
    {
        now += 10;
        store->setNormalizedValue (iKnee, v);
    }
    store->endGesture (iKnee);

    EXPECT_EQ (history().cursor, cursor);
    EXPECT_EQ (history().top, top);

    // A drag that moves leaves exactly one entry holding the start value.
    store->beginGesture (iKnee);
    // The clock does not move here, but the gesture's moves still become a single entry that keeps
    // the start value.
    store->setNormalizedValue (iKnee, 0.6f);
    store->setNormalizedValue (iKnee, 0.7f);
    store->endGesture (iKnee);
    EXPECT_EQ (history().numUndoable(), 2);
    EXPECT_EQ (history().newest().normalizedValue, 0.3f);
}

TEST_F (UndoRecording, NotForUndoParametersAreNeverRecorded)
{
    // Bypass and MeterRange are flagged in makeManager as not recorded, but their values still
    // apply: 1.0 normalized gives On and 8.0.
    store->beginGesture (iBypass);
    store->setNormalizedValue (iBypass, 1.0f);
    store->endGesture (iBypass);
    store->setNormalizedValue (iMeterRange, 1.0f);

    EXPECT_TRUE (history().isEmpty());
    EXPECT_TRUE (param (iBypass).getBoolValue());
    EXPECT_PLAIN (param (iMeterRange).getValue(), 8.0);
}

TEST_F (UndoRecording, OutOfRangeAndNonFiniteInputsChangeNothing)
{
    // Indices -1, numParams and 99 are out of range; NaN from the editor and infinity from the
    // host are rejected, leaving Knee at 0.5 and the preset unmodified.
    store->beginGesture (-1);
    store->setNormalizedValue (numParams, 0.5f);
    store->endGesture (99);
    store->setNormalizedValue (iKnee, std::numeric_limits<float>::quiet_NaN());
    store->setNormalizedValueFromHost (iKnee, std::numeric_limits<float>::infinity());

    EXPECT_TRUE (history().isEmpty());
    EXPECT_PLAIN (param (iKnee).getValue(), 0.5);
    EXPECT_FALSE (store->presetModified);
}

TEST_F (UndoRecording, HostChangesAreNotRecordedNorEchoedToTheHost)
{
    // A host value equal to the current one is no change, so the preset is not marked modified.
    store->setNormalizedValueFromHost (iKnee, param (iKnee).getNormalized());
    EXPECT_FALSE (store->presetModified);

    // Clears every change flag, so only the flags set by the next call are seen.
    param (iKnee).clearChanged (0xffffffff);
    store->setNormalizedValueFromHost (iKnee, 0.9f);
    EXPECT_TRUE (store->presetModified);
    // The host change is flagged for the DSP but not for sending back to the host.
    EXPECT_TRUE (param (iKnee).isChanged (Parameter::changedDsp));
    EXPECT_FALSE (param (iKnee).isChanged (Parameter::changedHost));
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (UndoRecording, RingKeeps255UndoableChanges)
{
    // The changes are 2000 ms apart, beyond the 1000 ms merge window, so each of the 300 is its
    // own entry.
    for (int k = 0; k < 300; ++k)
        setPlain (iKnee, (k % 2) == 0 ? 0.25 : 0.75, 10000 + (juce::uint32) k * 2000);

    int undone = 0;
    while (store->undo())
        ++undone;

    EXPECT_EQ (undone, 255);
    // The oldest change kept is number 45, which moved the knee from 0.25 to 0.75.
    EXPECT_PLAIN (param (iKnee).getValue(), 0.25);
    EXPECT_FALSE (store->undo());
}

namespace
{
// A snapshot of everything that undo and redo must bring back after each step.
struct Observed
{
    std::vector<float> values;
    int slot;
    bool bActive;
    bool linked;
    juce::String slotName;
    std::vector<double> inactiveState;

    bool operator== (const Observed& o) const
    {
        // The active state is the current values; while linked both states follow them.
        return values == o.values && slot == o.slot && bActive == o.bActive && linked == o.linked
               && slotName == o.slotName && (linked || inactiveState == o.inactiveState);
    }
};
} // namespace

TEST_F (UndoRecording, UndoThenRedoRestoresEveryStepExactly)
{
    // Reads the normalized values, the current slot and its name, the A/B flags and the values of
    // whichever state is not active.
    auto observe = [this] {
        Observed o;
        for (int i = 0; i < numParams; ++i)
            o.values.push_back (param (i).getNormalized());
        o.slot = manager().currentSlot;
        o.bActive = manager().bActive;
        o.linked = manager().linked;
        o.slotName = manager().slots[(size_t) manager().currentSlot].name;
        o.inactiveState = (manager().bActive ? manager().stateA : manager().stateB).values;
        return o;
    };

    std::vector<Observed> states { observe() };
    // Moves the clock 5000 ms before each action so that no two actions merge, then records the
    // resulting state.
    auto step = [&] (auto&& action) {
        now += 5000;
        action();
        states.push_back (observe());
    };

    step ([&] { store->setNormalizedValue (iThreshold, norm (iThreshold, -22.5)); });
    step ([&] { store->selectPreset (3); });
    step ([&] { store->setNormalizedValue (iRatio, norm (iRatio, 7.0)); });
    step ([&] { store->copyAToB(); });
    step ([&] { store->switchToB(); });
    step ([&] { store->setNormalizedValue (iMakeup, norm (iMakeup, -4.5)); });
    step ([&] { store->copyBToA(); });
    step ([&] { store->renamePreset (3, "Renamed"); });
    // A state element holding only Knee, loaded into the current values; it is recorded like the
    // other steps.
    step ([&] {
        juce::XmlElement code ("state");
        code.setAttribute ("Knee", "0.90");
        store->loadCurrentValues (code, false);
    });
    step ([&] { store->switchToA(); });

    // Each of the ten steps must leave exactly one entry.
    const int steps = (int) states.size() - 1;
    ASSERT_EQ (history().numUndoable(), steps);

    // Undoing step k must give back the state recorded just before it.
    for (int k = steps; k > 0; --k)
    {
        ASSERT_TRUE (store->undo());
        EXPECT_TRUE (observe() == states[(size_t) k - 1]) << "after undoing step " << k;
    }
    EXPECT_FALSE (store->undo());

    for (int k = 1; k <= steps; ++k)
    {
        ASSERT_TRUE (store->redo());
        EXPECT_TRUE (observe() == states[(size_t) k]) << "after redoing step " << k;
    }
    EXPECT_FALSE (store->redo());
}

TEST_F (UndoRecording, RedoTooltipDescribesTheInverseAndNewChangeDropsRedo)
{
    // The changes are 4000 ms apart, so they make two entries; undoing the second leaves it at the
    // cursor, and its redo text names the value it would restore, -30.
    setPlain (iThreshold, -20.0, 1000);
    setPlain (iThreshold, -30.0, 5000);

    ASSERT_TRUE (store->undo());
    EXPECT_EQ (store->describeUndoEntry (history().entries[(size_t) history().cursor]),
               "Change \"Thresh.\" parameter value back to -30.0 dB");
    EXPECT_TRUE (store->undoChanged);

    // A new change drops the redo range.
    setPlain (iKnee, 0.1, 9000);
    EXPECT_FALSE (history().canRedo());
    EXPECT_FALSE (store->redo());
}

TEST_F (UndoRecording, DescriptionTexts)
{
    // Builds a default entry of the given type, whose other fields the table then sets.
    auto entry = [] (int type) {
        UndoEntry e;
        e.type = type;
        return e;
    };

    auto p1 = entry (UndoEntry::parameter);
    p1.parameterIndex = iThreshold;
    p1.normalizedValue = norm (iThreshold, -20.0);
    auto p2 = entry (UndoEntry::parameter);
    p2.parameterIndex = iFilterOn;
    p2.normalizedValue = 0.0f;
    // Slot 14 is the first user slot, USER001; slot 99 does not exist and is described as "N/A".
    auto sel = entry (UndoEntry::presetSelection);
    sel.slot = 14;
    auto selBad = entry (UndoEntry::presetSelection);
    selBad.slot = 99;
    auto values = entry (UndoEntry::presetValues);
    values.text = "Default";
    auto abA = entry (UndoEntry::abSwitch);
    auto abB = entry (UndoEntry::abSwitch);
    abB.isB = true;
    auto copyLinked = entry (UndoEntry::copyAToB);
    copyLinked.linked = true;
    // Copy entries are described by their linked flag: a revert when linked, otherwise a restore
    // of overwritten values.
    auto copy = entry (UndoEntry::copyAToB);
    auto copyBack = entry (UndoEntry::copyBToA);
    auto copyBackLinked = copyBack;
    copyBackLinked.linked = true;
    auto rename = entry (UndoEntry::presetRename);
    rename.text = "PRST003";
    auto several = entry (UndoEntry::severalParameters);
    // The map keeps its keys in order, so the text names Threshold (index 2) before Makeup (index
    // 3).
    several.parameterValues = { { iMakeup, norm (iMakeup, 3.0) }, { iThreshold, norm (iThreshold, -20.0) } };
    auto props = entry (UndoEntry::property);
    // An empty value is described as removing the property rather than setting it back.
    props.properties = { { "a", "x" }, { "b", "" } };
    auto removeOnly = entry (UndoEntry::property);
    removeOnly.properties = { { "a", "" } };

    const std::pair<UndoEntry, const char*> table[] = {
        { p1, "Change \"Thresh.\" parameter value back to -20.0 dB" },
        { p2, "Change \"SC Filter On\" parameter value back to Off" },
        { sel, "Change the current preset back to \"USER001\"" },
        { selBad, "Change the current preset back to \"N/A\"" },
        { values, "Restore \"Default\" preset values" },
        { abA, "Restore A/B back to A" },
        { abB, "Restore A/B back to B" },
        { copyLinked, "Revert A>B to initial state" },
        { copy, "Restore overwritten values by copy A>B operation" },
        { copyBackLinked, "Revert B>A to initial state" },
        { copyBack, "Restore overwritten values by copy B>A operation" },
        { rename, "Restore the preset name back to \"PRST003\"" },
        { several, "Change \"Thresh.\" to -20.0 dB and \"Makeup\" to 3.0 dB" },
        { props, "Set \"a\" parameter value back to \"x\" and remove \"b\" parameter value" },
        { removeOnly, "Remove \"a\" parameter value" },
        { entry (UndoEntry::empty), "" },
    };

    for (const auto& [e, expected] : table)
        EXPECT_EQ (store->describeUndoEntry (e), juce::String (expected)) << "type " << e.type;
}

TEST_F (UndoRecording, LongDescriptionsAreCut)
{
    // At normalized 0 each parameter shows its minimum: 40 Hz, Off, -48.0 dB, -12.0 dB, 0.00 and
    // Off. Six entries already end in "<...>", and a seventh adds nothing.
    UndoEntry six;
    six.type = UndoEntry::severalParameters;
    for (int i = 0; i < 6; ++i)
        six.parameterValues[i] = 0.0f;
    auto seven = six;
    seven.parameterValues[6] = 0.0f;

    const auto sixText = store->describeUndoEntry (six);
    EXPECT_TRUE (sixText.endsWith ("Hz and \"SC Filter On\" to Off and \"Thresh.\" to -48.0 dB and \"Makeup\" to -12.0 dB and \"Knee\" to 0.00 and \"Bypass\" to Off <...>"))
        << sixText;
    EXPECT_EQ (store->describeUndoEntry (seven), sixText);

    UndoEntry prop;
    prop.type = UndoEntry::property;
    // Forty characters come out as their first 32 followed by "..."; a value of 31 stays whole.
    prop.properties["k"] = juce::String::repeatedString ("0123456789", 4);
    EXPECT_EQ (store->describeUndoEntry (prop),
               "Set \"k\" parameter value back to \"01234567890123456789012345678901...\"");
    prop.properties["k"] = juce::String::repeatedString ("x", 31);
    EXPECT_EQ (store->describeUndoEntry (prop), "Set \"k\" parameter value back to \"" + prop.properties["k"] + "\"");
    // Code points, not bytes.
    prop.properties["k"] = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa4"), 31);
    EXPECT_FALSE (store->describeUndoEntry (prop).contains ("..."));

    UndoEntry eight;
    eight.type = UndoEntry::property;
    // Eight properties, "a" to "h": the text stops after the seventh, "g".
    for (char c = 'a'; c < 'i'; ++c)
        eight.properties[juce::String::charToString (c)] = "v";
    const auto eightText = store->describeUndoEntry (eight);
    EXPECT_TRUE (eightText.endsWith ("and set \"g\" parameter value back to \"v\" <...>")) << eightText;
}

TEST_F (UndoRecording, DamagedEntriesNeverReadOutsideTheirData)
{
    // A recorded Knee change to 0.8 that the damaged entries must leave alone.
    setPlain (iKnee, 0.8, 1000);

    // A preset-values entry with only two values leaves the other parameters alone.
    UndoEntry shortValues;
    shortValues.type = UndoEntry::presetValues;
    shortValues.values = { 200.0, 0.0 };
    shortValues.text = "Default";
    // Pushed straight into the history; undoing it sets only the first two parameters, Freq to 200
    // and FilterOn to 0.
    history().push (shortValues);
    ASSERT_TRUE (store->undo());
    EXPECT_PLAIN (param (iFreq).getValue(), 200.0);
    EXPECT_PLAIN (param (iKnee).getValue(), 0.8);

    // A selection of a slot that does not exist undoes nothing.
    UndoEntry badSlot;
    badSlot.type = UndoEntry::presetSelection;
    // Slot 1000 does not exist; the undo still succeeds but the current slot stays 0.
    badSlot.slot = 1000;
    history().push (badSlot);
    ASSERT_TRUE (store->undo());
    EXPECT_EQ (manager().currentSlot, 0);

    // A copy entry for the inactive state with a short vector fills only what it has.
    manager().linked = false;
    UndoEntry shortCopy;
    shortCopy.type = UndoEntry::copyAToB;
    // With a single value only Freq in stateB becomes 50; Threshold keeps its earlier value.
    shortCopy.values = { 50.0 };
    const double bThreshold = manager().stateB.getValue (iThreshold);
    history().push (shortCopy);
    ASSERT_TRUE (store->undo());
    EXPECT_NEAR (manager().stateB.getValue (iFreq), 50.0, 1e-4);
    EXPECT_NEAR (manager().stateB.getValue (iThreshold), bThreshold, 1e-4);

    // Unknown types from a restored state are kept, described as nothing and applied as nothing.
    UndoEntry unknown;
    // The unknown type still counts as an entry, so both undo and redo succeed.
    unknown.type = 42;
    history().push (unknown);
    EXPECT_EQ (store->describeUndoEntry (unknown), "");
    EXPECT_TRUE (store->undo());
    EXPECT_TRUE (store->redo());
}

TEST_F (UndoRecording, DeletingAUserPresetPurgesItsEntries)
{
    // Two stored user presets, then a fresh store that reads them.
    ASSERT_TRUE (store->saveAsUserPreset (20, "Twenty"));
    ASSERT_TRUE (store->saveAsUserPreset (21, "TwentyOne"));
    store = makeStore();
    ASSERT_TRUE (manager().slots[20].stored);

    // The selections and changes are 5000 ms apart, so each is its own entry.
    now = 1000;
    store->selectPreset (20);
    setPlain (iKnee, 0.1, 5000);
    store->selectPreset (21);
    setPlain (iMakeup, 2.0, 10000);
    store->selectPreset (20);
    setPlain (iKnee, 0.2, 15000);

    // Deleting the current slot 20 moves to slot 21, marks 20 as not stored and clears the redo
    // range.
    ASSERT_TRUE (store->deleteUserPreset());
    EXPECT_EQ (manager().currentSlot, 21);
    EXPECT_FALSE (manager().slots[20].stored);
    EXPECT_FALSE (history().canRedo());

    // Walks the undoable range from oldest to the cursor; nextIndex wraps at the end of the ring.
    for (int i = history().oldest; i != history().cursor; i = history().nextIndex (i))
    {
        const auto& e = history().entries[(size_t) i];
        EXPECT_FALSE (e.type == UndoEntry::presetSelection && e.slot == 20);
        EXPECT_NE (e.type, UndoEntry::presetValues);
        EXPECT_FALSE (e.type == UndoEntry::parameter && e.parameterIndex == iKnee);
    }
    ASSERT_EQ (history().numUndoable(), 2);

    // What is left: the Makeup change made in slot 21, then the way back to the Default.
    ASSERT_TRUE (store->undo());
    // The first undo takes back the Makeup change, and the second returns to slot 0.
    EXPECT_PLAIN (param (iMakeup).getValue(), 0.0);
    ASSERT_TRUE (store->undo());
    EXPECT_EQ (manager().currentSlot, 0);
    EXPECT_FALSE (store->undo());

    // A factory slot cannot be deleted.
    EXPECT_FALSE (store->deleteUserPreset());
}

TEST_F (UndoRecording, ProductTableParametersFlaggedNotForUndo)
{
    // Uses the product's 20-parameter table; release hands the manager to PresetStateManager.
    PresetStateManager product (buildParameterTable().release(), "VQX Gravik.conf");
    product.undoHistory.setClock ([this] { return now; });

    const int numProductParams = product.getNumParameters();
    ASSERT_EQ (numProductParams, 20);

    for (int i = 0; i < numProductParams; ++i)
    {
        // Parameters 13, 15, 16, 17 and 18 are not recorded; each of the other 15 adds one entry.
        const bool recorded = i != 13 && i != 15 && (i < 16 || i > 18);
        const int before = product.undoHistory.numUndoable();
        now += 5000;
        product.beginGesture (i);
        // Moves each parameter to the far end of its range, so every call makes a real change:
        // below 0.5 goes to 1, otherwise to 0.
        product.setNormalizedValue (i, product.getParameter (i).getNormalized() < 0.5f ? 1.0f : 0.0f);
        product.endGesture (i);
        EXPECT_EQ (product.undoHistory.numUndoable() - before, recorded ? 1 : 0) << "parameter " << i;
    }

    UndoEntry threshold;
    threshold.type = UndoEntry::parameter;
    // Index 6 of the product table is the threshold, and its text matches the one given by the
    // test fixture's manager.
    threshold.parameterIndex = 6;
    threshold.normalizedValue = product.getParameter (6).valueToNormalized (-20.0);
    EXPECT_EQ (product.describeUndoEntry (threshold), "Change \"Thresh.\" parameter value back to -20.0 dB");
}
