#pragma once

#include "model/params/ParamList.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

// One set of parameter values: a preset slot, a saved slot, A, B or a temporary copy.
struct ParamSnapshot
{
    std::map<juce::String, juce::String> properties;
    juce::String name;
    std::vector<double> values;
    std::vector<bool> present;
    std::vector<double> savedValues;
    std::int32_t numValues = 0;
    bool modified = false;
    bool stored = false;
    bool partial = false;

    explicit ParamSnapshot (int n = 0);
    ParamSnapshot (const ParamSnapshot&) = default;

    // Copies everything but numValues and partial, which stay the target's own.
    ParamSnapshot& operator= (const ParamSnapshot& other);

    // Indices outside the snapshot read as 0 and are never written.
    double getValue (int index) const noexcept;
    double getSavedValue (int index) const noexcept;
    bool isPresent (int index) const noexcept;

    // Stores the value, setting modified when it differs (a NaN on either side differs).
    void setValue (int index, double value) noexcept;
    void setSavedValue (int index, double value) noexcept;
    void setPresent (int index, bool isSet) noexcept;

    void setName (const juce::String& newName);  // sets modified when it differs
    void copyValuesToSaved();

private:
    bool holds (int index) const noexcept;
};

// The product's parameters with the preset slots, their saved copies and A/B.
// It has no lock of its own: every caller holds the preset store's mutex.
class ParamManager : public ParamList
{
public:
    explicit ParamManager (int numParameters);
    ~ParamManager() override;

    // Reserves room for the slots and appends one snapshot per slot.
    void createSlots (std::vector<ParamSnapshot>& target) const;

    // Once the parameters stand: creates the slots with their product names and
    // the current values, reads the built-in preset list and makes slot 0 current;
    // every parameter's default becomes the Default slot's saved value.
    void initialiseSlots();

    int getNumSlots() const noexcept { return numFactorySlots + numUserSlots; }
    bool isSlot (int slot) const noexcept { return slot >= 0 && slot < static_cast<int> (slots.size()); }

    // Files and the host state name a slot by its preset number: 1 to 14 for the
    // factory slots, 1000 on for the user slots. -1 when a number names no slot.
    std::int64_t getSlotNumber (int slot) const noexcept;
    int getSlotOfNumber (std::int64_t number) const noexcept;

    // Snapshots and XML.
    void writeCurrentValues (juce::XmlElement& element, bool withLogical) const;
    void snapshotToXml (const ParamSnapshot& snapshot, juce::XmlElement& element, bool withLogical) const;
    void readCurrentValues (const juce::XmlElement& element, bool startFromDefaults);
    void xmlToSnapshot (ParamSnapshot& snapshot, const juce::XmlElement& element) const;
    void loadPresets (const juce::XmlElement& presetsElement, bool keepActive);

    // In-memory operations.
    void storeCurrentValues();
    void applySnapshot (const ParamSnapshot& snapshot);
    void restoreCurrentFromSaved();
    bool isAEqualB() const;
    bool isCurrentModified() const;

    // Preset entries in the product settings file. The callers hold the store mutex;
    // these take the process-wide settings file lock themselves.
    // False when the entry could not be written: the slot is then not marked stored.
    bool writeCurrentPresetToFile (const juce::String& fileName);
    // True when the slot's entry was found and read.
    bool readCurrentPresetFromFile (const juce::String& fileName);
    // False when the file exists but could not be parsed or written.
    bool markPresetDeletedInFile (const juce::String& fileName, int slot);
    // First user slot without a live entry; -1 when all are used.
    int findFreeUserSlot (const juce::String& fileName) const;

    std::set<juce::String> propertyKeys;
    std::map<juce::String, juce::String> properties;
    std::map<juce::String, juce::String> defaultProperties;
    std::vector<ParamSnapshot> slots;
    std::vector<ParamSnapshot> savedSlots;
    std::int32_t numFactorySlots = 14;
    std::int32_t numUserSlots = 24;
    std::int32_t currentSlot = 0;
    bool presetChosen = false;
    ParamSnapshot stateA;
    ParamSnapshot stateB;
    bool bActive = false;
    bool linked = true;
    // Raised by the store, taken by the editor's frame without the store mutex.
    std::atomic<bool> namesChanged { false };
    bool selectionChanged = true;

private:
    int numParams() const noexcept;
    void storeInto (ParamSnapshot& target) const;
    void setParametersFrom (const ParamSnapshot& snapshot, bool onlyPresent, bool skipNotForPresets);
    void buildPresetEntry (juce::XmlElement& entry, const ParamSnapshot& slot) const;
    juce::XmlElement* findEntry (const juce::XmlElement& presets, std::int64_t number, bool liveOnly) const;
};

// The product's manager: its twenty parameters and 38 slots, every parameter at
// its default, A and B equal to the Default slot, no slot stored or modified.
std::unique_ptr<ParamManager> buildParameterTable();
