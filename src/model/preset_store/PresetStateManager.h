#pragma once

#include "model/preset_store/SettingsStore.h"
#include "model/preset_store/UndoHistory.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ParamManager;
struct ParamSnapshot;
class Parameter;

// The processor's store: every change of values, preset slots, A/B states and the
// undo history goes through it, under its recursive mutex, which only StoreLock
// takes. The editor polls the flags below instead of being notified.
//
// Lock order: the store mutex before the process-wide settings file lock; nothing
// here waits for the processor's callback lock.
class PresetStateManager
{
public:
    PresetStateManager (ParamManager* manager, const juce::String& settingsFileName);
    ~PresetStateManager();

    PresetStateManager (const PresetStateManager&) = delete;
    PresetStateManager& operator= (const PresetStateManager&) = delete;

    static constexpr int undoCapacity = 256;

    // Parameter values
    void beginGesture (int index);
    void setNormalizedValue (int index, float normalized);
    void endGesture (int index);
    // Host automation, also from the audio thread: never waits for the store mutex.
    // While another thread holds it, the value is parked and applied by that thread
    // as it lets go.
    void setNormalizedValueFromHost (int index, float normalized);

    // Applies parked host values when the store mutex is free (never waits). True
    // when nothing is left parked.
    bool applyParkedHostValues();

    // Called, on whichever thread let go of the mutex, after host values were
    // applied, and outside the mutex. Set before any other thread uses the store.
    void setHostValuesAppliedCallback (std::function<void()> callback);

    // The one way to hold the store mutex (recursive). Letting go of the outermost
    // hold applies the host values parked meanwhile, and those parked while it
    // applied them. Made with std::try_to_lock it never waits: see isLocked().
    class StoreLock
    {
    public:
        explicit StoreLock (PresetStateManager& s);
        StoreLock (PresetStateManager& s, std::try_to_lock_t) noexcept;
        ~StoreLock();
        StoreLock (const StoreLock&) = delete;
        StoreLock& operator= (const StoreLock&) = delete;

        bool isLocked() const noexcept { return locked; }

    private:
        PresetStateManager& store;
        const bool locked;
    };

    // Names; "N/A" for a slot that does not exist or has no name.
    juce::String getPresetName (int slot);
    bool presetNameExists (const juce::String& name);

    // State code
    void storeCurrentValues (juce::XmlElement& target);
    void loadCurrentValues (const juce::XmlElement& source, bool startFromDefaults);

    // Presets and A/B. Operations on a slot that does not exist change nothing and
    // answer false; file operations answer false when the file could not be written.
    bool selectPreset (int slot);
    bool selectNextPreset();
    bool selectPreviousPreset();
    void resetCurrentPreset();
    bool saveCurrentPreset();
    bool saveAsUserPreset (int slot, const juce::String& name);
    bool saveAsDefaultPreset();
    bool revertDefaultPreset();
    void switchToA();
    void switchToB();
    void copyAToB();
    void copyBToA();
    bool renamePreset (int slot, const juce::String& name);

    // Undo and redo
    bool undo();
    bool redo();
    void makeInverseEntry (UndoEntry& out, const UndoEntry& entry);
    void applyUndoEntry (const UndoEntry& entry);
    bool deleteUserPreset();
    juce::String describeUndoEntry (const UndoEntry& entry);

    // Host state: values, modified presets, A/B and the undo history.
    void writeState (juce::XmlElement& root);
    void restoreState (const juce::XmlElement& root);
    // What a foreign or damaged host state leaves: the Default slot, A = B, linked.
    void resetToDefaultPreset();

    // Product settings file
    bool getSetting (const juce::String& section, const juce::String& key,
                     const juce::String& altKey, juce::String& out);
    bool setSetting (const juce::String& section, const juce::String& key, const juce::String& value);
    bool reloadSettingsIfChanged();
    void applySnapRuler (int parameterIndex, const juce::String& defaultSpec, bool allowOverride);
    bool writeDefaultSnapRulers();
    void setHostParameterOrder (const std::vector<std::int32_t>& hostOrder);

    int getNumParameters() const;
    int getNumSlots() const;
    Parameter& getParameter (int index) const;

    std::unique_ptr<ParamManager> parameterManager;
    juce::String settingsFileName;
    juce::String settingsFilePath;
    std::atomic<bool> abEqual { false };
    std::atomic<bool> presetModified { false };
    std::vector<bool> gestureActive;
    std::atomic<bool> undoChanged { false };
    double preparedSampleRate = 0.0;
    UndoHistory undoHistory;
    bool undoEnabled = true;
    bool hostOrderSet = false;
    std::vector<std::int32_t> hostToStoreIndex;
    std::vector<std::int32_t> storeToHostIndex;

    // The settings generation the editor handled last; only the editor uses it.
    std::int64_t seenSettingsGeneration = 0;

private:
    void letGo();
    bool applyHostValue (int index, float normalized);
    bool applyPendingHostValues();
    void loadStoredPresets();
    void applySlot (int slot);
    void makeCurrentForced (int slot);
    void loadSnapshot (const ParamSnapshot& snapshot, bool force);
    void refreshComparisonFlags();
    void record (const UndoEntry& entry);
    void recordPresetSelection();
    void recordPresetValues();
    bool selectStep (int direction);
    void switchTo (bool b);
    void copyState (bool aToB);
    bool renameCurrentSlotIfAllowed (const juce::String& name);
    void captureCurrentInto (int slot);
    void restoreSlotFromStore (int slot);
    void setCurrentValues (const std::vector<double>& values);
    void mergeProperties (const UndoEntry::Properties& props);
    void purgeDeletedSlot (int deleted);
    juce::String describeValue (int index, float normalized);
    bool isValidSlot (int slot) const;

    SettingsStore settings;

    // No lock type of its own, so that nothing but StoreLock can take it.
    struct
    {
        juce::CriticalSection section;
        int holds = 0; // of the thread that holds it; changed only while held
    } lock;

    std::function<void()> hostValuesApplied;

    // Host values parked while the store mutex was busy, one slot per parameter.
    std::vector<std::atomic<float>> pendingHostValue;
    std::vector<std::atomic<bool>> pendingHostFlag;
    std::atomic<bool> anyPendingHostValue { false };

    // The Default slot as the parameter table built it; reverting returns to it.
    std::unique_ptr<ParamSnapshot> factoryDefault;
};
