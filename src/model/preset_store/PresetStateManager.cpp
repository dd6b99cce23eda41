/*
 * Coordinates preset slots, the A/B states, live parameter values and an undo history kept in a
 * ParamManager, all guarded by one reentrant store mutex taken through StoreLock. Edits from the
 * UI go through gesture calls and setNormalizedValue, which record undo entries and merge them by
 * timing. Host values are parked in per-parameter atomics. They are applied by whichever thread
 * releases the outermost hold of the mutex, and the host-values callback then fires outside the
 * lock. Preset operations update slots and the settings file under the shared file lock, always
 * taken after the store mutex, and then refresh the A/B-equal and modified flags. Undo and redo
 * replace each entry with an inverse captured just before it is applied.
 */
#include "model/preset_store/PresetStateManager.h"

#include "model/FullFence.h"
#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsKeys.h"

#include <cmath>
#include <optional>

namespace
{
// A parameter whose flags carry this bit never creates or removes undo entries.
constexpr juce::uint32 flagNoUndo = 0x10;
constexpr juce::uint32 maskAll = 0xffff;
// Differs from maskAll by one bit and is used only for values that came from the host.
constexpr juce::uint32 maskAllButHost = 0xfffb;

// Changes closer together than this merge into one entry.
constexpr juce::uint32 mergeWindowMs = 50;
// Repeated changes of one parameter stay in one entry while they follow each other
// within this time.
constexpr juce::uint32 repeatWindowMs = 1000;

const juce::String quote ("\"");
} // namespace

PresetStateManager::PresetStateManager (ParamManager* manager, const juce::String& fileName)
    : parameterManager (manager),
      undoHistory (undoCapacity, manager != nullptr ? manager->getCount() : 0),
      settings (fileName)
{
    jassert (manager != nullptr);
    gestureActive.assign ((size_t) getNumParameters(), false);
    // Atomics cannot be moved by resize, so a new vector is built and move-assigned in one step.
    pendingHostValue = std::vector<std::atomic<float>> ((size_t) getNumParameters());
    pendingHostFlag = std::vector<std::atomic<bool>> ((size_t) getNumParameters());
    settingsFileName = fileName;
    settingsFilePath = getLocalDataPath (fileName);
    if (settingsFilePath.isNotEmpty())
        settingsFilePath = juce::File (settingsFilePath).getFullPathName();

    if (! parameterManager->savedSlots.empty())
        factoryDefault = std::make_unique<ParamSnapshot> (parameterManager->savedSlots.front());

    loadStoredPresets();
}

PresetStateManager::~PresetStateManager() = default;

//==============================================================================
int PresetStateManager::getNumParameters() const
{
    return parameterManager->getCount();
}

int PresetStateManager::getNumSlots() const
{
    return (int) parameterManager->slots.size();
}

Parameter& PresetStateManager::getParameter (int index) const
{
    return parameterManager->getParameter (index);
}

bool PresetStateManager::isValidSlot (int slot) const
{
    return slot >= 0 && slot < getNumSlots();
}

//==============================================================================
void PresetStateManager::loadStoredPresets()
{
    if (settingsFilePath.isEmpty())
        return;

    // From the document the settings are read from: every instance in the
    // process shares it, and it is read again only when the file changed.
    auto& pm = *parameterManager;
    bool found = false;
    settings.readSection (SettingsKeys::presetsSection, [&] (const juce::XmlElement& presets) {
        pm.loadPresets (presets, false);
        found = true;
    });
    // Without a presets section, slots, values and defaults stay as the manager built them.
    if (! found)
        return;

    // Each loaded slot becomes its own unmodified baseline.
    for (auto& slot : pm.slots)
    {
        slot.modified = false;
        slot.savedValues = slot.values;
    }

    // The loaded slots are what is stored now: compare and revert against them.
    pm.savedSlots = pm.slots;

    const auto& current = pm.slots[(size_t) pm.currentSlot];
    const int n = getNumParameters();
    for (int i = 0; i < n; ++i)
        getParameter (i).setValue (true, current.getValue (i));

    pm.properties = current.properties;
    // A and B both start as the loaded current preset, so they compare equal.
    pm.stateA = current;
    pm.stateB = current;

    const auto& defaults = pm.slots.front();
    // Parameter defaults come from slot 0's saved values, whichever slot is current.
    for (int i = 0; i < n; ++i)
        getParameter (i).setDefault (defaults.getSavedValue (i));
}

//==============================================================================
// Helpers; the caller holds the store mutex.

void PresetStateManager::applySlot (int slot)
{
    // An out-of-range slot leaves everything untouched, which undo of a selection to a missing
    // slot relies on.
    if (! isValidSlot (slot))
        return;

    auto& pm = *parameterManager;
    // The live values go to storeCurrentValues before the snapshot replaces them;
    // makeCurrentForced, switchTo and copyState use the same order.
    pm.storeCurrentValues();
    pm.applySnapshot (pm.slots[(size_t) slot]);

    if (slot != pm.currentSlot)
    {
        pm.currentSlot = slot;
        pm.selectionChanged = true;
    }

    // Set even when the slot is already current; it lets slot 0 be renamed from then on.
    pm.presetChosen = true;
}

// Does no bounds check: every caller passes a slot it has already checked or slot 0 after checking
// that slots exist.
void PresetStateManager::makeCurrentForced (int slot)
{
    auto& pm = *parameterManager;
    pm.storeCurrentValues();
    loadSnapshot (pm.slots[(size_t) slot], true);

    if (slot != pm.currentSlot)
    {
        pm.currentSlot = slot;
        pm.selectionChanged = true;
    }

    pm.presetChosen = true;
}

void PresetStateManager::loadSnapshot (const ParamSnapshot& snapshot, bool force)
{
    const int n = getNumParameters();
    for (int i = 0; i < n; ++i)
    {
        auto& p = getParameter (i);
        p.setValue (force, snapshot.getValue (i));
        // Each parameter's default also follows the snapshot's saved value, so defaults track the
        // loaded preset.
        p.setDefault (snapshot.getSavedValue (i));
    }

    // Replaces the whole property map, unlike mergeProperties.
    parameterManager->properties = snapshot.properties;
}

void PresetStateManager::refreshComparisonFlags()
{
    abEqual = parameterManager->isAEqualB();
    presetModified = parameterManager->isCurrentModified();
}

void PresetStateManager::record (const UndoEntry& entry)
{
    // Each record helper does nothing while undo is disabled; undoChanged tells observers the
    // history changed.
    if (! undoEnabled)
        return;

    undoHistory.push (entry);
    undoChanged = true;
}

void PresetStateManager::recordPresetSelection()
{
    if (! undoEnabled)
        return;

    undoHistory.pushPresetSelection (parameterManager->currentSlot);
    undoChanged = true;
}

void PresetStateManager::recordPresetValues()
{
    if (! undoEnabled)
        return;

    const auto& pm = *parameterManager;
    const int n = getNumParameters();
    std::vector<double> values ((size_t) n);
    for (int i = 0; i < n; ++i)
        values[(size_t) i] = getParameter (i).getValue();

    // The values go in as a raw pointer with no length, so the count is set on the history first.
    undoHistory.numParameters = n;
    undoHistory.pushPresetValues (pm.slots[(size_t) pm.currentSlot].name, values.data(), pm.properties);
    undoChanged = true;
}

void PresetStateManager::setCurrentValues (const std::vector<double>& values)
{
    // An entry from a damaged host state may hold fewer values: the rest stay.
    const int n = juce::jmin (getNumParameters(), (int) values.size());
    // Example: an entry holding 3 values with 5 parameters sets parameters 0 to 2 only.
    for (int i = 0; i < n; ++i)
        getParameter (i).setValue (true, values[(size_t) i]);
}

void PresetStateManager::mergeProperties (const UndoEntry::Properties& props)
{
    // Only the given keys are overwritten; other keys keep their values, and an empty value is
    // stored as an empty string, not removed.
    for (const auto& [key, value] : props)
        parameterManager->properties[key] = value;
}

bool PresetStateManager::renameCurrentSlotIfAllowed (const juce::String& name)
{
    auto& pm = *parameterManager;
    auto& slot = pm.slots[(size_t) pm.currentSlot];

    // The Default slot keeps its name until some slot has been applied.
    if ((pm.currentSlot == 0 && ! pm.presetChosen) || name == slot.name)
        return false;

    slot.name = name;
    slot.modified = true;
    pm.namesChanged = true;
    return true;
}

// Has no bounds check; it marks every parameter present so the slot holds a complete set.
void PresetStateManager::captureCurrentInto (int slotIndex)
{
    auto& pm = *parameterManager;
    auto& slot = pm.slots[(size_t) slotIndex];
    const int n = getNumParameters();

    for (int i = 0; i < n; ++i)
    {
        slot.setValue (i, getParameter (i).getValue());
        slot.setPresent (i, true);
    }

    slot.properties = pm.properties;
}

void PresetStateManager::restoreSlotFromStore (int slot)
{
    auto& pm = *parameterManager;
    // User slots and a stored slot 0 are read back from the file; other factory slots use their
    // saved copy. The slot only chooses the source, and both calls act on the current preset.
    const bool fromFile = slot >= pm.numFactorySlots
                          || (slot == 0 && pm.slots[(size_t) slot].stored);

    if (fromFile)
        pm.readCurrentPresetFromFile (settingsFileName);
    else
        pm.restoreCurrentFromSaved();
}

//==============================================================================
void PresetStateManager::beginGesture (int index)
{
    const StoreLock sl (*this);

    if (index < 0 || index >= getNumParameters())
        return;

    auto& p = getParameter (index);
    if ((p.getFlags() & flagNoUndo) == 0 && undoEnabled)
    {
        // The value before the drag is recorded once; while the gesture is active,
        // setNormalizedValue adds nothing.
        undoHistory.pushParameterChange (index, p.getNormalized());
        undoChanged = true;
    }

    gestureActive[(size_t) index] = true;
}

void PresetStateManager::setNormalizedValue (int index, float normalized)
{
    const StoreLock sl (*this);

    if (index < 0 || index >= getNumParameters() || ! std::isfinite (normalized))
        return;

    auto& p = getParameter (index);
    const float old = p.getNormalized();

    // Recorded only outside a gesture, with undo on, for parameters without the no-undo flag, and
    // only when the value changes.
    if (! gestureActive[(size_t) index] && undoEnabled
        && (p.getFlags() & flagNoUndo) == 0 && normalized != old)
    {
        const auto now = undoHistory.now();
        // Only single- or several-parameter entries can absorb this change; any other newest entry
        // starts a new one.
        const bool mergeable = ! undoHistory.isEmpty()
                               && (undoHistory.newest().type == UndoEntry::parameter
                                   || undoHistory.newest().type == UndoEntry::severalParameters);

        if (! mergeable)
        {
            undoHistory.pushParameterChange (index, old);
            undoChanged = true;
        }
        else
        {
            auto& newest = undoHistory.newest();
            // Unsigned subtraction stays correct when the millisecond clock wraps.
            const juce::uint32 elapsed = now - newest.timeStamp;

            if (elapsed < mergeWindowMs)
            {
                // Example: parameter 3 changes at 1000 ms and parameter 5 at 1030 ms. The 30 ms
                // gap is under 50, so the entry becomes a map {3: old3, 5: old5}.
                if (newest.type == UndoEntry::parameter && newest.parameterIndex != index)
                {
                    newest.type = UndoEntry::severalParameters;
                    newest.parameterValues[newest.parameterIndex] = newest.normalizedValue;
                    newest.parameterIndex = 0;
                    newest.normalizedValue = 0.0f;
                }

                // The first value before the burst is what undo restores.
                if (newest.type == UndoEntry::severalParameters)
                    newest.parameterValues.emplace (index, old);

                // Refreshing the stamp keeps a burst merging as long as each step comes within 50
                // ms of the previous one.
                newest.timeStamp = now;
            }
            else
            {
                const bool sameParameter = (newest.type == UndoEntry::severalParameters
                                            && newest.parameterValues.count (index) != 0)
                                           || (newest.type == UndoEntry::parameter
                                               && newest.parameterIndex == index);

                // Example: stepping parameter 3 every 300 ms keeps one entry; a 1 s pause, or
                // another parameter after 50 ms or more, starts a new entry.
                if (sameParameter && elapsed < repeatWindowMs)
                {
                    newest.timeStamp = now;
                }
                else
                {
                    undoHistory.pushParameterChange (index, old);
                    undoChanged = true;
                }
            }
        }
    }

    // The value is applied and the flags are set whether or not anything was recorded.
    p.setNormalized (true, maskAll, normalized);
    abEqual = false;
    presetModified = true;
}

void PresetStateManager::endGesture (int index)
{
    const StoreLock sl (*this);

    if (index < 0 || index >= getNumParameters())
        return;

    auto& p = getParameter (index);

    if (undoEnabled && ! undoHistory.isEmpty() && (p.getFlags() & flagNoUndo) == 0)
    {
        const auto& newest = undoHistory.newest();

        // A drag that ends where it began leaves nothing to undo.
        if (newest.type == UndoEntry::parameter && newest.parameterIndex == index
            && newest.normalizedValue == p.getNormalized())
        {
            undoHistory.pop();
            // Recomputed because setNormalizedValue cleared it during the drag; presetModified
            // stays set.
            abEqual = parameterManager->isAEqualB();
            undoChanged = true;
        }
    }

    // Cleared even with undo off, so later plain edits are recorded again.
    gestureActive[(size_t) index] = false;
}

void PresetStateManager::setNormalizedValueFromHost (int index, float normalized)
{
    if (! std::isfinite (normalized))
        return;

    if (index < 0 || index >= getNumParameters())
    {
        // Goes to the shared fallback parameter; harmless, so not worth waiting for.
        const StoreLock sl (*this, std::try_to_lock);
        if (sl.isLocked())
            applyHostValue (index, normalized);
        return;
    }

    // The value is stored first and the flag published with release; the acquire-release exchange
    // in applyPendingHostValues then sees this value.
    pendingHostValue[(size_t) index].store (normalized, std::memory_order_relaxed);
    pendingHostFlag[(size_t) index].store (true, std::memory_order_release);
    // Set after the per-index flag, so a reader that clears it and scans still finds the flag.
    anyPendingHostValue.store (true);
    // Pairs with the fence in letGo(): a holder that we find holding the mutex
    // sees the value once it has let go.
    fullFence();

    // If the mutex is free the value is applied now; otherwise the current holder applies it when
    // it lets go.
    applyParkedHostValues();
}

bool PresetStateManager::applyParkedHostValues()
{
    if (anyPendingHostValue.load())
    {
        // Taken and released at once; the destructor's letGo does the applying.
        const StoreLock sl (*this, std::try_to_lock); // letting go applies them
    }

    // False means the values are still parked and some holder of the mutex will apply them.
    return ! anyPendingHostValue.load();
}

void PresetStateManager::setHostValuesAppliedCallback (std::function<void()> callback)
{
    hostValuesApplied = std::move (callback);
}

bool PresetStateManager::applyHostValue (int index, float normalized)
{
    auto& p = getParameter (index);
    // An unchanged value marks nothing and does not count towards the callback.
    if (normalized == p.getNormalized())
        return false;

    // Not reported back to the host that sent it.
    p.setNormalized (false, maskAllButHost, normalized);
    abEqual = false;
    presetModified = true;
    return true;
}

bool PresetStateManager::applyPendingHostValues()
{
    // The summary flag is cleared before the scan, so a value parked during the scan sets it again
    // and letGo's loop picks it up.
    if (! anyPendingHostValue.exchange (false))
        return false;

    bool changed = false;
    for (size_t i = 0; i < pendingHostFlag.size(); ++i)
        if (pendingHostFlag[i].exchange (false, std::memory_order_acq_rel))
            changed = applyHostValue ((int) i, pendingHostValue[i].load (std::memory_order_relaxed)) || changed;
    return changed;
}

PresetStateManager::StoreLock::StoreLock (PresetStateManager& s)
    : store (s), locked (true)
{
    // The section is reentrant; holds counts nesting so only the outermost release applies host
    // values.
    store.lock.section.enter();
    ++store.lock.holds;
}

PresetStateManager::StoreLock::StoreLock (PresetStateManager& s, std::try_to_lock_t) noexcept
    : store (s), locked (s.lock.section.tryEnter())
{
    // A failed try leaves the count alone, and the destructor then releases nothing.
    if (locked)
        ++store.lock.holds;
}

PresetStateManager::StoreLock::~StoreLock()
{
    if (locked)
        store.letGo();
}

void PresetStateManager::letGo()
{
    // An inner hold leaves them to the outermost: applied now, they would be
    // overwritten by the rest of the operation (a restore), though sent later.
    if (lock.holds > 1)
    {
        --lock.holds;
        lock.section.exit();
        return;
    }

    // Loops until no value is parked or another thread holds the mutex, re-counting the hold each
    // time it takes the mutex again.
    bool changed = false;
    for (;;)
    {
        changed = applyPendingHostValues() || changed;
        --lock.holds;
        lock.section.exit();

        // A value parked since found the mutex held and left itself to us, unless
        // another thread has taken the mutex by now: then that one applies it.
        fullFence();
        if (! anyPendingHostValue.load() || ! lock.section.tryEnter())
            break;
        ++lock.holds;
    }

    // Called once, after the mutex is released, and only if some applied value actually changed a
    // parameter.
    if (changed && hostValuesApplied != nullptr)
        hostValuesApplied();
}

//==============================================================================
juce::String PresetStateManager::getPresetName (int slot)
{
    const StoreLock sl (*this);

    // Invalid slots and empty names both read as "N/A".
    if (! isValidSlot (slot))
        return "N/A";

    const auto& name = parameterManager->slots[(size_t) slot].name;
    return name.isEmpty() ? juce::String ("N/A") : name;
}

bool PresetStateManager::presetNameExists (const juce::String& name)
{
    const StoreLock sl (*this);

    // Case-insensitive and across all slots, including user slots never stored.
    const auto wanted = name.toLowerCase();
    for (const auto& slot : parameterManager->slots)
        if (slot.name.toLowerCase() == wanted)
            return true;

    return false;
}

void PresetStateManager::storeCurrentValues (juce::XmlElement& target)
{
    const StoreLock sl (*this);
    parameterManager->writeCurrentValues (target, false);
}

void PresetStateManager::loadCurrentValues (const juce::XmlElement& source, bool startFromDefaults)
{
    const StoreLock sl (*this);
    // The current values are recorded for undo before the element overwrites them.
    recordPresetValues();
    parameterManager->readCurrentValues (source, startFromDefaults);
    refreshComparisonFlags();
}

//==============================================================================
bool PresetStateManager::selectPreset (int slot)
{
    const StoreLock sl (*this);

    // Recorded even for a slot that does not exist; undoing it then returns here.
    recordPresetSelection();

    const bool valid = isValidSlot (slot);
    if (valid)
        applySlot (slot);

    refreshComparisonFlags();
    return valid;
}

bool PresetStateManager::selectStep (int direction)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    recordPresetSelection();

    int found = -1;
    // Walks from the current slot in the given direction. Factory slots always qualify; user slots
    // only when stored. Example: with 4 factory slots, from slot 3 going up, an unstored slot 4
    // and a stored slot 5 lead to 5.
    for (int s = pm.currentSlot + direction; s >= 0 && s < getNumSlots(); s += direction)
    {
        if (s < pm.numFactorySlots || pm.slots[(size_t) s].stored)
        {
            found = s;
            break;
        }
    }

    if (found < 0)
    {
        // The selection pushed above is removed again, so a step past either end leaves no history
        // entry.
        if (undoEnabled)
            undoHistory.pop();

        refreshComparisonFlags();
        return false;
    }

    applySlot (found);
    refreshComparisonFlags();
    return true;
}

bool PresetStateManager::selectNextPreset()
{
    return selectStep (1);
}

bool PresetStateManager::selectPreviousPreset()
{
    return selectStep (-1);
}

void PresetStateManager::resetCurrentPreset()
{
    const StoreLock sl (*this);
    recordPresetValues();

    {
        // Taken inside the store lock, the same order as every other file operation here.
        const juce::ScopedLock fileLock (SettingsStore::getFileLock());
        restoreSlotFromStore (parameterManager->currentSlot);
    }

    abEqual = parameterManager->isAEqualB();
    // After restoring from the store the preset counts as unmodified.
    presetModified = false;
}

bool PresetStateManager::saveCurrentPreset()
{
    const StoreLock sl (*this);
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    auto& pm = *parameterManager;
    if (! pm.writeCurrentPresetToFile (settingsFileName))
        return false;

    // Only a successful write clears the modified flag.
    presetModified = false;
    return true;
}

bool PresetStateManager::saveAsUserPreset (int slot, const juce::String& name)
{
    const StoreLock sl (*this);

    // No free slot (-1) or a slot that does not exist: nothing is written.
    if (! isValidSlot (slot))
        return false;

    const juce::ScopedLock fileLock (SettingsStore::getFileLock());
    auto& pm = *parameterManager;

    // Captured before the current slot is restored, while the live values are still the edited
    // ones.
    captureCurrentInto (slot);
    auto& target = pm.slots[(size_t) slot];
    target.setName (name);

    // The slot that was current goes back to its stored state, unless it is the
    // very slot being saved into: that would drop the values just captured.
    if (slot != pm.currentSlot)
        restoreSlotFromStore (pm.currentSlot);

    // Loads the captured values, including their defaults, and makes the slot current.
    makeCurrentForced (slot);

    if (! pm.writeCurrentPresetToFile (settingsFileName))
        return false;

    target.stored = true;
    pm.namesChanged = true;
    return true;
}

bool PresetStateManager::saveAsDefaultPreset()
{
    const StoreLock sl (*this);
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());
    auto& pm = *parameterManager;

    if (getNumSlots() == 0)
        return false;

    captureCurrentInto (0);
    // Captured values become slot 0's values and parameter defaults before the write.
    makeCurrentForced (0);

    if (! pm.writeCurrentPresetToFile (settingsFileName))
        return false;

    pm.slots.front().stored = true;
    return true;
}

bool PresetStateManager::revertDefaultPreset()
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    if (undoEnabled)
    {
        const auto changedBefore = undoChanged.load();
        recordPresetValues();
        undoChanged = changedBefore; // this operation does not announce its entry
    }

    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    if (getNumSlots() > 0)
        makeCurrentForced (0);

    const bool marked = pm.markPresetDeletedInFile (settingsFileName, 0);

    // The saved copy follows the stored Default; the factory one is kept aside.
    if (factoryDefault != nullptr && ! pm.savedSlots.empty())
        pm.savedSlots.front() = *factoryDefault;

    pm.restoreCurrentFromSaved();
    // The in-memory revert happens whether or not the file took the mark; the result reports only
    // the mark.
    return marked;
}

void PresetStateManager::switchTo (bool b)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    if (undoEnabled)
    {
        // Records the side active before the switch, which undo returns to.
        undoHistory.pushABSwitch (pm.bActive);
        undoChanged = true;
    }

    pm.storeCurrentValues();
    // Not forced, unlike preset loads; abEqual is left as it was and only presetModified is
    // recomputed.
    loadSnapshot (b ? pm.stateB : pm.stateA, false);
    pm.bActive = b;
    presetModified = pm.isCurrentModified();
}

void PresetStateManager::switchToA()
{
    switchTo (false);
}

void PresetStateManager::switchToB()
{
    switchTo (true);
}

void PresetStateManager::copyState (bool aToB)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;
    auto& target = aToB ? pm.stateB : pm.stateA;

    // The entry keeps the target's values about to be overwritten. A linked entry keeps only the
    // flag, which is all that undo restores.
    UndoEntry entry;
    entry.type = aToB ? UndoEntry::copyAToB : UndoEntry::copyBToA;
    entry.timeStamp = undoHistory.now();
    entry.linked = pm.linked;
    if (! pm.linked)
    {
        const int n = getNumParameters();
        entry.values.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
            entry.values[(size_t) i] = target.getValue (i);
        entry.properties = target.properties;
    }
    record (entry);

    // Current values go to storeCurrentValues first, so edits on the active side are part of what
    // is copied.
    pm.storeCurrentValues();
    target = aToB ? pm.stateA : pm.stateB;

    const bool targetActive = aToB ? pm.bActive : ! pm.bActive;
    // Only when the overwritten side is live do the parameters change.
    if (targetActive)
        loadSnapshot (target, true);

    // After a copy the sides are equal and no longer linked.
    pm.linked = false;
    abEqual = true;
}

void PresetStateManager::copyAToB()
{
    copyState (true);
}

void PresetStateManager::copyBToA()
{
    copyState (false);
}

bool PresetStateManager::renamePreset (int slot, const juce::String& name)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    if (! isValidSlot (slot))
        return false;

    bool changed = false;

    if (slot == pm.currentSlot)
    {
        // Recorded with the old name before renaming, and popped again when nothing changed.
        UndoEntry entry;
        entry.type = UndoEntry::presetRename;
        entry.text = pm.slots[(size_t) slot].name;
        entry.timeStamp = undoHistory.now();
        record (entry);

        changed = renameCurrentSlotIfAllowed (name);
        if (! changed && undoEnabled)
            undoHistory.pop();
    }
    else
    {
        auto& target = pm.slots[(size_t) slot];
        // Renaming another slot records no undo entry; slot 0 stays locked until some slot has
        // been applied.
        if ((slot != 0 || pm.presetChosen) && name != target.name)
        {
            target.name = name;
            target.modified = true;
            pm.namesChanged = true;
            changed = true;
        }
    }

    if (changed)
        presetModified = true;

    // Returns true for any valid slot, renamed or not; presetModified is set for any change, even
    // of a non-current slot.
    return true;
}

//==============================================================================
bool PresetStateManager::undo()
{
    const StoreLock sl (*this);

    if (! undoEnabled || undoHistory.isEmpty())
        return false;

    // Undo applies the entry just before the cursor.
    const int position = undoHistory.previousIndex (undoHistory.cursor);
    const UndoEntry entry = undoHistory.entries[(size_t) position];

    UndoEntry inverse;
    // The inverse holds the state before applying, so it replaces the entry. Example: an entry
    // holding 0.2 with the parameter at 0.7 sets 0.2 and becomes 0.7; redo then sets 0.7 and
    // stores 0.2 again.
    makeInverseEntry (inverse, entry);
    applyUndoEntry (entry);

    undoHistory.cursor = position;
    undoHistory.entries[(size_t) position] = inverse;

    refreshComparisonFlags();
    undoChanged = true;
    return true;
}

bool PresetStateManager::redo()
{
    const StoreLock sl (*this);

    if (! undoEnabled || ! undoHistory.canRedo())
        return false;

    // Redo applies the entry at the cursor and then advances past it.
    const int position = undoHistory.cursor;
    const UndoEntry entry = undoHistory.entries[(size_t) position];

    UndoEntry inverse;
    makeInverseEntry (inverse, entry);
    applyUndoEntry (entry);

    undoHistory.entries[(size_t) position] = inverse;
    undoHistory.cursor = undoHistory.nextIndex (position);

    refreshComparisonFlags();
    undoChanged = true;
    return true;
}

void PresetStateManager::makeInverseEntry (UndoEntry& out, const UndoEntry& entry)
{
    // Re-entered from undo and redo while they already hold the lock.
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    out = UndoEntry();
    out.type = entry.type;
    out.timeStamp = undoHistory.now();

    const int n = getNumParameters();

    switch (entry.type)
    {
        case UndoEntry::parameter:
            out.parameterIndex = entry.parameterIndex;
            out.normalizedValue = getParameter (entry.parameterIndex).getNormalized();
            break;

        case UndoEntry::presetSelection:
            // A selection's inverse returns to the slot current now.
            out.slot = pm.currentSlot;
            break;

        case UndoEntry::presetValues:
            out.values.resize ((size_t) n);
            for (int i = 0; i < n; ++i)
                out.values[(size_t) i] = getParameter (i).getValue();
            out.text = pm.slots[(size_t) pm.currentSlot].name;
            out.properties = pm.properties;
            break;

        case UndoEntry::abSwitch:
            out.isB = pm.bActive;
            break;

        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA:
        {
            const auto& state = entry.type == UndoEntry::copyAToB ? pm.stateB : pm.stateA;
            out.linked = pm.linked;
            if (! pm.linked)
            {
                out.values.resize ((size_t) n);
                for (int i = 0; i < n; ++i)
                    out.values[(size_t) i] = state.getValue (i);
                out.properties = state.properties;
            }
            break;
        }

        case UndoEntry::presetRename:
            out.text = pm.slots[(size_t) pm.currentSlot].name;
            break;

        case UndoEntry::severalParameters:
            for (const auto& kv : entry.parameterValues)
                out.parameterValues[kv.first] = getParameter (kv.first).getNormalized();
            break;

        case UndoEntry::property:
            for (const auto& kv : entry.properties)
            {
                auto it = pm.properties.find (kv.first);
                // A key missing now is recorded as an empty value, which the description shows as
                // "Remove".
                out.properties[kv.first] = it != pm.properties.end() ? it->second : juce::String();
            }
            break;

        default:
            // Other types keep only their type and time stamp.
            break;
    }
}

void PresetStateManager::applyUndoEntry (const UndoEntry& entry)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    switch (entry.type)
    {
        case UndoEntry::parameter:
            getParameter (entry.parameterIndex).setNormalized (true, maskAll, entry.normalizedValue);
            break;

        case UndoEntry::presetSelection:
            applySlot (entry.slot);
            break;

        case UndoEntry::presetValues:
            setCurrentValues (entry.values);
            // The name goes back under the same rule as a rename, so slot 0 can stay unnamed.
            renameCurrentSlotIfAllowed (entry.text);
            mergeProperties (entry.properties);
            break;

        case UndoEntry::abSwitch:
            // Same steps as switchTo, without recording an entry.
            pm.storeCurrentValues();
            loadSnapshot (entry.isB ? pm.stateB : pm.stateA, false);
            pm.bActive = entry.isB;
            break;

        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA:
        {
            pm.linked = entry.linked;
            // A linked entry only restores the flag; no values were stored.
            if (entry.linked)
                break;

            const bool toB = entry.type == UndoEntry::copyAToB;
            const bool targetActive = toB ? pm.bActive : ! pm.bActive;

            // A live target gets the values on its parameters; an inactive one gets them in its
            // stored A or B state.
            if (targetActive)
            {
                setCurrentValues (entry.values);
                mergeProperties (entry.properties);
            }
            else
            {
                auto& state = toB ? pm.stateB : pm.stateA;
                const int n = juce::jmin (getNumParameters(), (int) entry.values.size());
                for (int i = 0; i < n; ++i)
                {
                    state.setValue (i, entry.values[(size_t) i]);
                    state.setPresent (i, true);
                }
                state.properties = entry.properties;
            }
            break;
        }

        case UndoEntry::presetRename:
            renameCurrentSlotIfAllowed (entry.text);
            break;

        case UndoEntry::severalParameters:
            for (const auto& kv : entry.parameterValues)
                getParameter (kv.first).setNormalized (true, maskAll, kv.second);
            break;

        case UndoEntry::property:
            mergeProperties (entry.properties);
            break;

        default:
            break;
    }
}

bool PresetStateManager::deleteUserPreset()
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    // Factory slots cannot be deleted.
    if (pm.currentSlot < pm.numFactorySlots)
        return false;

    const int deleted = pm.currentSlot;

    {
        const juce::ScopedLock fileLock (SettingsStore::getFileLock());

        // Keep everything as it is when the file does not take the deletion.
        if (! pm.markPresetDeletedInFile (settingsFileName, deleted))
            return false;

        // Records the values and restores the slot while the file lock is already held, which
        // works because the lock is taken again reentrantly; purgeDeletedSlot then removes the
        // entry this adds.
        resetCurrentPreset();
    }

    purgeDeletedSlot (deleted);
    return true;
}

void PresetStateManager::purgeDeletedSlot (int deleted)
{
    auto& h = undoHistory;
    // The redo part of the history is dropped.
    h.top = h.cursor;

    std::optional<int> back;

    if (! h.isEmpty())
    {
        // Newest first: s is the slot that was current when each entry was made.
        int s = deleted;
        // s is the slot current at each entry. A selection entry holds the slot left by that
        // selection, so older entries were made on that slot. back is the newest non-deleted slot
        // found this way.
        for (int i = h.previousIndex (h.cursor);; i = h.previousIndex (i))
        {
            auto& e = h.entries[(size_t) i];
            switch (e.type)
            {
                case UndoEntry::parameter:
                case UndoEntry::presetValues:
                case UndoEntry::presetRename:
                case UndoEntry::severalParameters:
                    // Value, name and parameter edits made on the deleted slot cannot be undone
                    // any more.
                    if (s == deleted)
                        e.type = UndoEntry::empty;
                    break;

                case UndoEntry::presetSelection:
                    if (e.slot == deleted)
                    {
                        e.type = UndoEntry::empty;
                        s = deleted;
                    }
                    else
                    {
                        s = e.slot;
                        if (! back.has_value())
                            back = e.slot;
                    }
                    break;

                default:
                    break;
            }

            if (i == h.oldest)
                break;
        }

        // Drop selections that would now only return to where the history already is.
        int f = deleted;
        // f is the slot reached by undoing the newer selections; an older selection to that same
        // slot would change nothing.
        for (int i = h.previousIndex (h.cursor);; i = h.previousIndex (i))
        {
            auto& e = h.entries[(size_t) i];
            if (e.type == UndoEntry::presetSelection)
            {
                if (e.slot == f)
                    e.type = UndoEntry::empty;
                else
                    f = e.slot;
            }

            if (i == h.oldest)
                break;
        }
    }

    // Surviving entries are copied from oldest to top and renumbered from 0, with the cursor at
    // the end.
    std::vector<UndoEntry> compacted ((size_t) h.capacity);
    int n = 0;
    for (int i = h.oldest; i != h.top; i = h.nextIndex (i))
        if (h.entries[(size_t) i].type != UndoEntry::empty)
            compacted[(size_t) n++] = h.entries[(size_t) i];

    // Example: with slot 5 deleted, the history [sel(1), edit, sel(3), edit on 5] keeps [sel(1),
    // edit, sel(3)] and back is 3. The trailing sel(3) is dropped because the state moves to 3
    // anyway.
    if (n > 0 && back.has_value())
    {
        const auto& last = compacted[(size_t) (n - 1)];
        if (last.type == UndoEntry::presetSelection && last.slot == *back)
            compacted[(size_t) --n] = UndoEntry();
    }

    h.entries = std::move (compacted);
    h.oldest = 0;
    h.top = h.cursor = n;
    undoChanged = true;

    // Returns to the slot the user came from, or slot 0 when no selection was recorded.
    applySlot (back.value_or (0));
    refreshComparisonFlags();
}

//==============================================================================
juce::String PresetStateManager::describeValue (int index, float normalized)
{
    auto& p = getParameter (index);
    auto text = p.normalizedToText (normalized);
    // Unit appended after a space, as in "12 ms".
    if (p.getUnit().isNotEmpty())
        text << " " << p.getUnit();
    return text;
}

juce::String PresetStateManager::describeUndoEntry (const UndoEntry& entry)
{
    const StoreLock sl (*this);

    // Each text describes what undoing the entry would do, since entries hold the values to
    // restore.
    switch (entry.type)
    {
        case UndoEntry::parameter:
            return "Change " + quote + getParameter (entry.parameterIndex).getDisplayName() + quote
                   + " parameter value back to " + describeValue (entry.parameterIndex, entry.normalizedValue);

        case UndoEntry::presetSelection:
        {
            const auto name = isValidSlot (entry.slot) ? parameterManager->slots[(size_t) entry.slot].name
                                                       : juce::String ("N/A");
            return "Change the current preset back to " + quote + name + quote;
        }

        case UndoEntry::presetValues:
            return "Restore " + quote + entry.text + quote + " preset values";

        case UndoEntry::abSwitch:
            return juce::String ("Restore A/B back to ") + (entry.isB ? "B" : "A");

        case UndoEntry::copyAToB:
            return entry.linked ? "Revert A>B to initial state" : "Restore overwritten values by copy A>B operation";

        case UndoEntry::copyBToA:
            return entry.linked ? "Revert B>A to initial state" : "Restore overwritten values by copy B>A operation";

        case UndoEntry::presetRename:
            return "Restore the preset name back to " + quote + entry.text + quote;

        case UndoEntry::severalParameters:
        {
            juce::String text ("Change ");
            int pairs = 0;
            for (const auto& [index, value] : entry.parameterValues)
            {
                if (pairs > 0)
                    text << " and ";
                text << quote << getParameter (index).getDisplayName() << quote << " to " << describeValue (index, value);

                // At most 6 parameters are named; " <...>" is appended after the sixth even when
                // no more follow.
                if (++pairs == 6)
                {
                    text << " <...>";
                    break;
                }
            }
            return text;
        }

        case UndoEntry::property:
        {
            juce::String text;
            int pairs = 0;
            for (const auto& [key, value] : entry.properties)
            {
                const bool first = pairs == 0;
                if (value.isEmpty())
                {
                    text << (first ? "Remove " : " and remove ") << quote << key << quote << " parameter value";
                }
                else
                {
                    auto shown = value;
                    // Long values are cut: a 40-character value shows its first 32 characters plus
                    // "...".
                    if (value.length() > 31)
                        shown = value.substring (0, 32) + "...";
                    text << (first ? "Set " : " and set ") << quote << key << quote
                         << " parameter value back to " << quote << shown << quote;
                }

                // At most 7 properties are listed before " <...>".
                if (++pairs == 7)
                {
                    text << " <...>";
                    break;
                }
            }
            return text;
        }

        default:
            return {};
    }
}

//==============================================================================
bool PresetStateManager::getSetting (const juce::String& section, const juce::String& key,
                                     const juce::String& altKey, juce::String& out)
{
    return settings.getSetting (section, key, altKey, out);
}

bool PresetStateManager::setSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    return settings.setSetting (section, key, value);
}

bool PresetStateManager::reloadSettingsIfChanged()
{
    const bool loaded = settings.reloadSettingsIfChanged();
    // The path is refreshed on every call, whether or not anything was reloaded.
    settingsFilePath = settings.getFilePath();
    return loaded;
}

void PresetStateManager::applySnapRuler (int parameterIndex, const juce::String& defaultSpec, bool allowOverride)
{
    settings.applySnapRuler (*parameterManager, parameterIndex, defaultSpec, allowOverride);
}

bool PresetStateManager::writeDefaultSnapRulers()
{
    return settings.writeDefaultSnapRulers (*parameterManager);
}

void PresetStateManager::setHostParameterOrder (const std::vector<std::int32_t>& order)
{
    const StoreLock sl (*this);

    HostParameterOrder tables;
    // Both tables are built from the order and the parameter count before either member is
    // replaced.
    tables.set (order, getNumParameters());
    hostToStoreIndex = std::move (tables.hostToStoreIndex);
    storeToHostIndex = std::move (tables.storeToHostIndex);
    hostOrderSet = true;
}
