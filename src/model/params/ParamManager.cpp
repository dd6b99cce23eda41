/*
 * Keeps preset slots, two A/B comparison states and the live parameter values in step, and reads
 * and writes presets as XML entries. Each ParamSnapshot holds a value, a present flag and a
 * last-saved value per parameter, plus a name and string properties. slots holds the working
 * copies and savedSlots the copies as last stored; isCurrentModified and restoreCurrentFromSaved
 * compare against the latter. initialiseSlots must run once after every parameter exists, as
 * buildParameterTable does, because it sizes the slot vectors and records the default properties.
 * The file operations take SettingsStore's file lock, re-read the file each time and change only
 * the entry for one slot number.
 */
#include "model/params/ParamManager.h"

#include "model/params/NumberText.h"
#include "model/params/Parameter.h"
#include "model/params/ProductParameterTable.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsStore.h"

#include <cmath>

namespace
{
    // Parameter keys and property keys are written as attributes on the same preset element as
    // these fixed attribute names.
    const char* const logicalTag = "logical";
    const char* const presetsTag = "presets";
    const char* const presetTag = "preset";
    const char* const rootTag = "VarneskLabs";
    const char* const numberAttribute = "_No_";
    const char* const nameAttribute = "_Name_";
    const char* const deletedAttribute = "_Deleted_";
    const char* const partialAttribute = "_Partial_";

    // In files, factory slots are numbered from 1 and user slots from 1000, however many factory
    // slots there are.
    constexpr std::int64_t firstUserNumber = 1000;

    // A NaN therefore always counts as a change in setValue, and as a difference in isAEqualB and
    // isCurrentModified.
    bool sameValue (double a, double b) noexcept { return a == b; }  // a NaN never equals

    // The leading decimal integer of a text; 0 when it has none (or is too large).
    std::int64_t leadingInteger (const juce::String& text)
    {
        std::int64_t n = 0;
        return NumberText::parseLeadingInt (text, n) ? n : 0;
    }

    std::int64_t entryNumber (const juce::XmlElement& entry)
    {
        return leadingInteger (entry.getStringAttribute (numberAttribute));
    }

    // The exact number is used only when a logical child exists and holds a finite C-locale number
    // under this key.
    bool readLogical (const juce::XmlElement* logical, const juce::String& key, double& out)
    {
        return logical != nullptr && logical->hasAttribute (key)
            && NumberText::parseDouble (logical->getStringAttribute (key), out);
    }

    bool readText (const Parameter& p, const juce::XmlElement& element, const juce::String& key, double& out)
    {
        double v = 0.0;
        // textToValue is the parameter's own parser for its display text. A non-finite result is
        // refused just like unreadable text.
        if (! element.hasAttribute (key) || ! p.textToValue (element.getStringAttribute (key), v) || ! std::isfinite (v))
            return false;
        out = v;
        return true;
    }

    // The value text comes first, the exact "logical" number when the text cannot be
    // read. A logical number that shows as the same text refines it, so values come
    // back bit for bit, while a text edited by hand still wins over a stale number.
    bool readValue (const Parameter& p, const juce::XmlElement& element, const juce::XmlElement* logical,
                    const juce::String& key, double& out)
    {
        double fromText = 0.0;
        if (! readText (p, element, key, fromText))
            return readLogical (logical, key, out);

        // Example: the text "0.50" reads as 0.5 and the logical number is 0.4999999. If 0.4999999
        // also shows as "0.50", it is kept. If the text was edited to "0.60", the two no longer
        // agree and 0.6 is taken.
        double exact = 0.0, shown = 0.0;
        const bool agrees = readLogical (logical, key, exact)
                         && p.textToValue (p.valueToText (exact), shown) && shown == fromText;
        out = agrees ? exact : fromText;
        return true;
    }
}

//==============================================================================
ParamSnapshot::ParamSnapshot (int n)
    : values (static_cast<size_t> (juce::jmax (0, n)), 0.0),
      present (static_cast<size_t> (juce::jmax (0, n)), false),
      savedValues (static_cast<size_t> (juce::jmax (0, n)), 0.0),
      numValues (juce::jmax (0, n))
{
}

// numValues is left as it is. holds() also checks each vector's length, so reads and writes stay
// in range even if the sizes differ.
ParamSnapshot& ParamSnapshot::operator= (const ParamSnapshot& other)
{
    if (this != &other)
    {
        values = other.values;
        present = other.present;
        savedValues = other.savedValues;
        name = other.name;
        modified = other.modified;
        stored = other.stored;
        properties = other.properties;
    }
    return *this;
}

bool ParamSnapshot::holds (int index) const noexcept
{
    return index >= 0 && index < numValues && static_cast<size_t> (index) < values.size()
        && static_cast<size_t> (index) < present.size() && static_cast<size_t> (index) < savedValues.size();
}

double ParamSnapshot::getValue (int index) const noexcept
{
    return holds (index) ? values[static_cast<size_t> (index)] : 0.0;
}

double ParamSnapshot::getSavedValue (int index) const noexcept
{
    return holds (index) ? savedValues[static_cast<size_t> (index)] : 0.0;
}

bool ParamSnapshot::isPresent (int index) const noexcept
{
    return holds (index) && present[static_cast<size_t> (index)];
}

void ParamSnapshot::setValue (int index, double value) noexcept
{
    if (! holds (index))
        return;
    auto& slot = values[static_cast<size_t> (index)];
    // modified is only ever switched on here; callers clear it after they store or restore a
    // snapshot.
    if (! sameValue (slot, value))
        modified = true;
    slot = value;
}

void ParamSnapshot::setSavedValue (int index, double value) noexcept
{
    if (holds (index))
        savedValues[static_cast<size_t> (index)] = value;
}

void ParamSnapshot::setPresent (int index, bool isSet) noexcept
{
    if (holds (index))
        present[static_cast<size_t> (index)] = isSet;
}

void ParamSnapshot::setName (const juce::String& newName)
{
    if (name != newName)
    {
        name = newName;
        modified = true;
    }
}

void ParamSnapshot::copyValuesToSaved()
{
    // The current values become the defaults that setParametersFrom later gives each parameter.
    savedValues = values;
}

//==============================================================================
ParamManager::ParamManager (int numParameters)
    : ParamList (numParameters),
      stateA (numParameters),
      stateB (numParameters)
{
}

// Members go in reverse order (B, A, saved slots, slots, properties); the base then
// deletes the parameters.
ParamManager::~ParamManager() = default;

int ParamManager::numParams() const noexcept
{
    return getCount();
}

void ParamManager::createSlots (std::vector<ParamSnapshot>& target) const
{
    // This appends. initialiseSlots clears both vectors first, so each ends with getNumSlots
    // snapshots of numParams values.
    const auto n = getNumSlots();
    target.reserve (target.size() + static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        target.emplace_back (numParams());
}

void ParamManager::initialiseSlots()
{
    slots.clear();
    savedSlots.clear();
    createSlots (slots);
    createSlots (savedSlots);

    // The properties present now become the baseline that full, non-partial entries start from.
    // Their keys are the only properties ever read back from XML.
    defaultProperties = properties;
    for (const auto& entry : properties)
        propertyKeys.insert (entry.first);

    // Clears every slot's modified flag, makes its values its saved ones and mirrors it into
    // savedSlots, so every slot reads as unmodified.
    const auto copySlotsToSaved = [this] {
        for (auto& slot : slots)
        {
            slot.modified = false;
            slot.copyValuesToSaved();
        }
        for (size_t s = 0; s < slots.size(); ++s)
            savedSlots[s] = slots[s];
    };

    // Each slot starts as the current parameter values under the table's name for it, before any
    // built-in preset overwrites it.
    for (int s = 0; s < getNumSlots(); ++s)
    {
        auto& slot = slots[static_cast<size_t> (s)];
        slot.setName (ProductParameterTable::getSlotName (s));
        storeInto (slot);
    }
    copySlotsToSaved();
    // A and B start equal to slot 0, so the comparison begins with no difference.
    stateA = slots[0];
    stateB = slots[0];

    // With keepActive false every listed entry fills its slot, including the active one. The slots
    // are then marked as saved again.
    if (auto builtIn = SettingsXml::parseText (ProductParameterTable::builtInPresetList()))
        loadPresets (*builtIn, false);
    copySlotsToSaved();

    currentSlot = 0;
    const auto& current = slots[0];
    // Passing false twice applies every value and saved default, including parameters flagged
    // keepOnPresetLoad.
    setParametersFrom (current, false, false);
    properties = current.properties;
    stateA = current;
    stateB = current;

    // setDefault receives slot 0's saved value for every parameter.
    for (int i = 0; i < numParams(); ++i)
        getParameter (i).setDefault (slots[0].getSavedValue (i));
}

std::unique_ptr<ParamManager> buildParameterTable()
{
    // Every parameter must be created before initialiseSlots, which copies the live values into
    // each slot.
    auto manager = std::make_unique<ParamManager> (ProductParameterTable::numParameters);
    ProductParameterTable::createParameters (*manager);
    manager->initialiseSlots();
    return manager;
}

std::int64_t ParamManager::getSlotNumber (int slot) const noexcept
{
    // Example with 40 factory slots: slot 0 is number 1, slot 39 is 40, slot 40 is 1000 and slot
    // 41 is 1001.
    return slot < numFactorySlots ? static_cast<std::int64_t> (slot) + 1
                                  : static_cast<std::int64_t> (slot) - numFactorySlots + firstUserNumber;
}

int ParamManager::getSlotOfNumber (std::int64_t number) const noexcept
{
    // Both branches subtract before they compare, so no number from a file can overflow.
    std::int64_t slot = -1;
    // Example with 40 factory slots: 1 gives slot 0, 1000 gives 40, and 0 or any negative number
    // gives -1. The final check then rejects anything past the last slot.
    if (number < firstUserNumber)
        slot = number >= 1 ? number - 1 : -1;
    else
        slot = (number - firstUserNumber) + numFactorySlots;

    return slot >= 0 && slot < static_cast<std::int64_t> (slots.size()) ? static_cast<int> (slot) : -1;
}

//==============================================================================
void ParamManager::writeCurrentValues (juce::XmlElement& element, bool withLogical) const
{
    // The live values are packed into a temporary snapshot, so one writer serves both the live
    // state and the stored slots.
    ParamSnapshot temp (numParams());
    for (int i = 0; i < numParams(); ++i)
    {
        temp.setValue (i, getParameter (i).getValue());
        temp.setPresent (i, true);
    }
    temp.properties = properties;
    snapshotToXml (temp, element, withLogical);
}

void ParamManager::snapshotToXml (const ParamSnapshot& snapshot, juce::XmlElement& element, bool withLogical) const
{
    for (int i = 0; i < numParams(); ++i)
    {
        const auto& p = getParameter (i);
        // notSaved parameters are left out of both the text attributes and the logical child.
        if ((p.getFlags() & Parameter::notSaved) == 0)
            element.setAttribute (p.getKey(), p.valueToText (snapshot.getValue (i)));
    }

    // Properties are written after the parameters, so a property with a parameter's key replaces
    // that parameter's text.
    for (const auto& [key, value] : snapshot.properties)
        element.setAttribute (key, value);

    if (! withLogical)
        return;

    // An existing logical child is reused, so rewriting an entry updates its numbers in place
    // instead of adding a second child.
    auto* logical = SettingsXml::findChild (element, logicalTag);
    if (logical == nullptr)
        logical = element.createNewChildElement (logicalTag);

    for (int i = 0; i < numParams(); ++i)
    {
        const auto& p = getParameter (i);
        if ((p.getFlags() & Parameter::notSaved) == 0)
            logical->setAttribute (p.getKey(), NumberText::formatShortest (snapshot.getValue (i)));
    }
}

void ParamManager::readCurrentValues (const juce::XmlElement& element, bool startFromDefaults)
{
    ParamSnapshot temp (numParams());
    temp.partial = element.getBoolAttribute (partialAttribute);

    for (int i = 0; i < numParams(); ++i)
    {
        const auto& p = getParameter (i);
        // With startFromDefaults, a saved parameter that the element leaves out falls back to its
        // control default. notSaved parameters, and every parameter of a partial element, keep
        // their live value.
        const bool fromDefault = startFromDefaults && (p.getFlags() & Parameter::notSaved) == 0 && ! temp.partial;
        temp.setValue (i, fromDefault ? p.getControlDefault() : p.getValue());
        temp.setPresent (i, true);
    }

    xmlToSnapshot (temp, element);

    // A partial element changes only the parameters it names. A full element sets every parameter,
    // and missing ones get the starting value chosen above.
    for (int i = 0; i < numParams(); ++i)
        if (! temp.partial || temp.isPresent (i))
            getParameter (i).setValue (true, temp.getValue (i));

    // A partial element merges its properties over the live ones. A full element replaces them
    // with the defaults plus whatever it names.
    if (temp.partial)
    {
        for (const auto& [key, value] : temp.properties)
            properties[key] = value;
    }
    else
    {
        properties = temp.properties;
    }
}

void ParamManager::xmlToSnapshot (ParamSnapshot& snapshot, const juce::XmlElement& element) const
{
    const auto* logical = SettingsXml::findChild (element, logicalTag);
    snapshot.partial = element.getBoolAttribute (partialAttribute);

    for (int i = 0; i < numParams(); ++i)
    {
        const auto& p = getParameter (i);
        // The snapshot's current value is kept when neither key can be read.
        double v = snapshot.getValue (i);

        bool found = readValue (p, element, logical, p.getKey(), v);
        // The alternative key is tried only when the main key yields nothing, so the main key wins
        // when both are present.
        if (! found && p.hasAltKey())
            found = readValue (p, element, logical, p.getAltKey(), v);

        snapshot.setValue (i, v);
        // In a full element every parameter counts as present, even an absent one, since it keeps
        // its fallback value.
        snapshot.setPresent (i, found || ! snapshot.partial);
    }

    if (snapshot.partial)
        snapshot.properties.clear();
    else
        snapshot.properties = defaultProperties;

    // Only keys known at initialisation are read, so parameter keys and the fixed attributes are
    // never taken for properties.
    for (const auto& key : propertyKeys)
        if (element.hasAttribute (key))
            snapshot.properties[key] = element.getStringAttribute (key);

    // stored is set on every snapshot filled from XML.
    snapshot.stored = true;
}

void ParamManager::loadPresets (const juce::XmlElement& presetsElement, bool keepActive)
{
    // An "active" attribute that names no slot gives -1, which matches no slot, so keepActive then
    // skips nothing.
    const int activeSlot = presetsElement.hasAttribute ("active")
                               ? getSlotOfNumber (leadingInteger (presetsElement.getStringAttribute ("active")))
                               : 0;

    // counter advances only after an entry is loaded, so an unnumbered entry takes the count of
    // entries loaded so far plus one. Example: an unnumbered entry, one numbered 5, then another
    // unnumbered entry get 1, 5 and 3.
    std::int64_t counter = 1;
    for (auto* child : presetsElement.getChildIterator())
    {
        if (! SettingsXml::hasTag (*child, presetTag) || child->getBoolAttribute (deletedAttribute))
            continue;

        const auto number = child->hasAttribute (numberAttribute) ? entryNumber (*child) : counter;
        const int slot = getSlotOfNumber (number);
        if (slot < 0)
            continue;

        auto& target = slots[static_cast<size_t> (slot)];
        const auto name = child->getStringAttribute (nameAttribute);
        // The name is updated even for an active slot skipped below, so slot names follow the
        // list.
        if (name != target.name)
        {
            target.name = name;
            target.modified = true;
            namesChanged = true;
        }

        if (keepActive && slot == activeSlot)
            continue;

        // An entry may carry its values in a nested root element; otherwise they are attributes of
        // the entry itself.
        const auto* nested = SettingsXml::findChild (*child, rootTag);
        xmlToSnapshot (target, nested != nullptr ? *nested : *child);
        ++counter;
    }
}

//==============================================================================
void ParamManager::storeInto (ParamSnapshot& target) const
{
    for (int i = 0; i < numParams(); ++i)
    {
        target.setValue (i, getParameter (i).getValue());
        target.setPresent (i, true);
    }
    target.properties = properties;
}

void ParamManager::storeCurrentValues()
{
    if (isSlot (currentSlot))
        storeInto (slots[static_cast<size_t> (currentSlot)]);

    // When linked, both A and B follow the live values; otherwise only the active one does.
    if (linked)
    {
        storeInto (stateA);
        storeInto (stateB);
    }
    else
    {
        storeInto (bActive ? stateB : stateA);
    }
}

void ParamManager::setParametersFrom (const ParamSnapshot& snapshot, bool onlyPresent, bool skipNotForPresets)
{
    for (int i = 0; i < numParams(); ++i)
    {
        auto& p = getParameter (i);
        if (onlyPresent && ! snapshot.isPresent (i))
            continue;
        if (skipNotForPresets && (p.getFlags() & Parameter::keepOnPresetLoad) != 0)
            continue;
        p.setValue (true, snapshot.getValue (i));
        // Each parameter's default becomes the snapshot's saved value for it.
        p.setDefault (snapshot.getSavedValue (i));
    }
}

void ParamManager::applySnapshot (const ParamSnapshot& snapshot)
{
    // A partial snapshot sets only the parameters it names, and parameters flagged
    // keepOnPresetLoad are left untouched.
    setParametersFrom (snapshot, snapshot.partial, true);

    if (snapshot.partial)
    {
        for (const auto& [key, value] : snapshot.properties)
            properties[key] = value;
    }
    else
    {
        properties = snapshot.properties;
    }
}

void ParamManager::restoreCurrentFromSaved()
{
    if (! isSlot (currentSlot) || static_cast<size_t> (currentSlot) >= savedSlots.size())
        return;

    auto& slot = slots[static_cast<size_t> (currentSlot)];
    const auto oldName = slot.name;
    // The slot is overwritten whole from its saved copy, name included, which discards unsaved
    // edits.
    slot = savedSlots[static_cast<size_t> (currentSlot)];
    if (slot.name != oldName)
        namesChanged = true;

    setParametersFrom (slot, false, false);
    properties = slot.properties;

    // Slot 0 and the user slots then read as unmodified and not stored; other factory slots keep
    // the flags of their saved copy.
    if (currentSlot == 0 || currentSlot >= numFactorySlots)
    {
        slot.modified = false;
        slot.stored = false;
    }
}

bool ParamManager::isAEqualB() const
{
    // The live values stand for the active state, whether or not they have been stored into it
    // yet, and are compared against the inactive one.
    const auto& other = bActive ? stateA : stateB;
    for (int i = 0; i < numParams(); ++i)
        if (! sameValue (getParameter (i).getValue(), other.getValue (i)))
            return false;
    return properties == other.properties;
}

bool ParamManager::isCurrentModified() const
{
    if (! isSlot (currentSlot) || static_cast<size_t> (currentSlot) >= savedSlots.size())
        return false;

    const auto& saved = savedSlots[static_cast<size_t> (currentSlot)];
    if (slots[static_cast<size_t> (currentSlot)].name != saved.name || properties != saved.properties)
        return true;

    for (int i = 0; i < numParams(); ++i)
        if (! sameValue (getParameter (i).getValue(), saved.getValue (i)))
            return true;
    return false;
}

//==============================================================================
juce::XmlElement* ParamManager::findEntry (const juce::XmlElement& presets, std::int64_t number, bool liveOnly) const
{
    for (auto* child : presets.getChildIterator())
    {
        if (! SettingsXml::hasTag (*child, presetTag) || entryNumber (*child) != number)
            continue;
        if (liveOnly && child->getBoolAttribute (deletedAttribute))
            continue;
        return child;
    }
    return nullptr;
}

void ParamManager::buildPresetEntry (juce::XmlElement& entry, const ParamSnapshot& slot) const
{
    entry.setAttribute (nameAttribute, slot.name);
    snapshotToXml (slot, entry, true);
}

bool ParamManager::writeCurrentPresetToFile (const juce::String& fileName)
{
    // The lock is held across the whole read, change and write of the file.
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    if (! isSlot (currentSlot) || ! SettingsStore::ensureLocalDataFolder())
        return false;

    // The live values go into the slot first, so the entry holds what is set now.
    storeCurrentValues();

    auto& slot = slots[static_cast<size_t> (currentSlot)];
    const auto number = getSlotNumber (currentSlot);
    const juce::File file (getLocalDataPath (fileName));

    // A file that does not read starts anew; writeFile keeps the old one aside.
    auto root = SettingsXml::readFile (file).root;
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (rootTag);

    auto* presets = SettingsXml::findChild (*root, presetsTag);
    if (presets == nullptr)
        presets = root->createNewChildElement (presetsTag);

    // An existing entry with this number, even a deleted one, is revived and overwritten instead
    // of being added again.
    if (auto* entry = findEntry (*presets, number, false))
    {
        if (entry->getBoolAttribute (deletedAttribute))
            entry->setAttribute (deletedAttribute, "0");
        buildPresetEntry (*entry, slot);
    }
    else
    {
        auto* fresh = presets->createNewChildElement (presetTag);
        fresh->setAttribute (numberAttribute, NumberText::formatInt (static_cast<int> (number)));
        buildPresetEntry (*fresh, slot);
    }

    const bool written = SettingsXml::writeFile (*root, file);
    // The settings document must re-read the file even if its time stamp did not move.
    SettingsStore::invalidateFileTime();
    if (! written)
        return false;

    if (! slot.stored)
    {
        slot.stored = true;
        namesChanged = true;
    }
    // After a successful write the slot's values become its saved ones and savedSlots mirrors it,
    // so isCurrentModified reads false.
    slot.modified = false;
    slot.copyValuesToSaved();
    savedSlots[static_cast<size_t> (currentSlot)] = slot;
    return true;
}

bool ParamManager::readCurrentPresetFromFile (const juce::String& fileName)
{
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    // Unsaved edits are dropped first, so on any failure below the live values are those last
    // saved.
    restoreCurrentFromSaved();
    if (! isSlot (currentSlot))
        return false;

    auto read = SettingsXml::readFile (juce::File (getLocalDataPath (fileName)));
    if (read.status != SettingsXml::ReadStatus::ok || ! SettingsXml::hasTag (*read.root, rootTag))
        return false;

    const auto* presets = SettingsXml::findChild (*read.root, presetsTag);
    if (presets == nullptr)
        return false;

    auto& slot = slots[static_cast<size_t> (currentSlot)];
    // Only a live entry counts; a deleted one leaves the restored saved copy in place.
    const auto* entry = findEntry (*presets, getSlotNumber (currentSlot), true);
    if (entry != nullptr)
    {
        const auto name = entry->getStringAttribute (nameAttribute);
        if (name != slot.name)
        {
            slot.name = name;
            slot.modified = true;
            namesChanged = true;
        }
        // xmlToSnapshot starts from the slot's current values, so parameters a full entry leaves
        // out keep them.
        xmlToSnapshot (slot, *entry);
        slot.modified = false;
    }

    // The parameters are applied even when no entry was found, setting the restored values again.
    setParametersFrom (slot, false, false);
    properties = slot.properties;
    return entry != nullptr;
}

bool ParamManager::markPresetDeletedInFile (const juce::String& fileName, int slot)
{
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    if (! isSlot (slot))
        return false;

    const juce::File file (getLocalDataPath (fileName));
    auto read = SettingsXml::readFile (file);
    // A missing file has no entry to flag, which counts as done; a damaged file is left untouched.
    if (read.status == SettingsXml::ReadStatus::missing)
        return true;  // no file, no entry
    if (read.status == SettingsXml::ReadStatus::damaged)
        return false;

    auto* presets = SettingsXml::findChild (*read.root, presetsTag);
    if (presets == nullptr)
        return true;

    // The entry stays in the file, marked deleted, and loadPresets and findFreeUserSlot skip it.
    // Writing that number again revives it.
    if (auto* entry = findEntry (*presets, getSlotNumber (slot), false))
        entry->setAttribute (deletedAttribute, "1");

    // The file is rewritten even when no entry matched.
    const bool written = SettingsXml::writeFile (*read.root, file);
    SettingsStore::invalidateFileTime();
    return written;
}

int ParamManager::findFreeUserSlot (const juce::String& fileName) const
{
    const juce::ScopedLock fileLock (SettingsStore::getFileLock());

    auto read = SettingsXml::readFile (juce::File (getLocalDataPath (fileName)));
    // Without a readable file or a presets list, the first user slot counts as free.
    if (read.status != SettingsXml::ReadStatus::ok)
        return numFactorySlots;

    const auto* presets = SettingsXml::findChild (*read.root, presetsTag);
    if (presets == nullptr)
        return numFactorySlots;

    std::vector<bool> used (slots.size(), false);
    for (auto* child : presets->getChildIterator())
    {
        // Unnumbered entries are ignored here, although loadPresets numbers them by position.
        if (! SettingsXml::hasTag (*child, presetTag) || child->getBoolAttribute (deletedAttribute)
            || ! child->hasAttribute (numberAttribute))
            continue;
        const int s = getSlotOfNumber (entryNumber (*child));
        if (s >= 0)
            used[static_cast<size_t> (s)] = true;
    }

    // Returns the lowest user slot with no live entry, or -1 when all are taken. Example with 40
    // factory slots and entries 1000 and 1002: the result is slot 41, number 1001.
    for (int s = numFactorySlots; s < static_cast<int> (slots.size()); ++s)
        if (! used[static_cast<size_t> (s)])
            return s;
    return -1;
}
