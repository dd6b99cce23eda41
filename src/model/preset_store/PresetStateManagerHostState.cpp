// The store's part of the host state: current values, the preset slots that
// differ from their stored form, A and B, and the undo history.
#include "model/preset_store/PresetStateManager.h"

#include "model/params/NumberText.h"
#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"
#include "model/params/SettingsXml.h"

#include <cmath>
#include <limits>

namespace
{
// The leading decimal integer of an attribute; 0 when it has none.
std::int64_t readInt64 (const juce::XmlElement& e, juce::StringRef name)
{
    // Whatever parseLeadingInt leaves in n is dropped when it reports failure, so text with no
    // leading digits always reads as 0.
    std::int64_t n = 0;
    return NumberText::parseLeadingInt (e.getStringAttribute (name), n) ? n : 0;
}

int readInt (const juce::XmlElement& e, juce::StringRef name)
{
    // The 64-bit value is clamped to the int range, so an oversized number saturates instead of
    // wrapping: 5000000000 reads as 2147483647.
    const auto n = readInt64 (e, name);
    return static_cast<int> (juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n));
}

// A number that is not finite reads as a missing one.
double readNumber (const juce::XmlElement& e, juce::StringRef name)
{
    // getDoubleValue already gives 0 for text with no number. The isfinite check also turns
    // infinity and NaN into 0, so neither can reach a parameter value.
    const double v = e.getStringAttribute (name).getDoubleValue();
    return std::isfinite (v) ? v : 0.0;
}

juce::String numberText (double v)
{
    return juce::String (v);
}

// All properties go as attributes on a single "sp" child. readProperties reads every attribute of
// that child back into the map, overwriting keys that are already there.
void writeProperties (juce::XmlElement& parent, const UndoEntry::Properties& properties)
{
    auto* sp = parent.createNewChildElement ("sp");
    for (const auto& [key, value] : properties)
        sp->setAttribute (key, value);
}

void readProperties (const juce::XmlElement& ui, UndoEntry::Properties& properties)
{
    if (auto* sp = SettingsXml::findChild (ui, "sp"))
        for (int i = 0; i < sp->getNumAttributes(); ++i)
            properties[sp->getAttributeName (i)] = sp->getAttributeValue (i);
}

// The element is allocated here and handed back unowned. writeState passes it straight to
// addChildElement, which takes ownership.
juce::XmlElement* entryToXml (const UndoEntry& entry, int numParameters)
{
    auto* ui = new juce::XmlElement ("ui");
    ui->setAttribute ("op", entry.type);

    // A linked copy writes only ab=1. An unlinked copy writes one pvl attribute per parameter,
    // padding with 0 where values is shorter: with 3 parameters and 2 values it writes pvl0, pvl1
    // and pvl2=0.
    const auto writeCopy = [&] {
        ui->setAttribute ("ab", entry.linked ? 1 : 0);
        if (entry.linked)
            return;
        for (int i = 0; i < numParameters; ++i)
        {
            const double v = i < static_cast<int> (entry.values.size()) ? entry.values[static_cast<size_t> (i)] : 0.0;
            ui->setAttribute ("pvl" + juce::String (i), numberText (v));
        }
        if (! entry.properties.empty())
            writeProperties (*ui, entry.properties);
    };

    switch (entry.type)
    {
        case UndoEntry::parameter:
            ui->setAttribute ("pi", entry.parameterIndex);
            ui->setAttribute ("nv", numberText (static_cast<double> (entry.normalizedValue)));
            break;
        case UndoEntry::presetSelection: ui->setAttribute ("pi", entry.slot); break;
        case UndoEntry::presetValues:
            ui->setAttribute ("pn", entry.text);
            writeCopy();
            break;
        case UndoEntry::abSwitch: ui->setAttribute ("is_b", entry.isB ? 1 : 0); break;
        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA: writeCopy(); break;
        case UndoEntry::presetRename: ui->setAttribute ("pn", entry.text); break;
        // The count goes in n, then the pairs go as p0/v0, p1/v1 and so on, in the map's iteration
        // order.
        case UndoEntry::severalParameters:
        {
            ui->setAttribute ("n", static_cast<int> (entry.parameterValues.size()));
            int k = 0;
            for (const auto& [index, value] : entry.parameterValues)
            {
                ui->setAttribute ("p" + juce::String (k), index);
                ui->setAttribute ("v" + juce::String (k), numberText (static_cast<double> (value)));
                ++k;
            }
            break;
        }
        case UndoEntry::property: writeProperties (*ui, entry.properties); break;
        // Unknown types keep only their op attribute, so they round-trip as an empty entry of that
        // type.
        default: break;
    }
    return ui;
}

UndoEntry entryFromXml (const juce::XmlElement& ui, int numParameters)
{
    UndoEntry entry;
    // A missing op gives type 0.
    entry.type = ui.hasAttribute ("op") ? readInt (ui, "op") : 0;

    const auto readCopy = [&] {
        entry.linked = ui.getBoolAttribute ("ab");
        if (entry.linked)
            return;
        // values always gets exactly numParameters entries, whatever was written. Missing or
        // non-finite pvl attributes stay 0.
        entry.values.assign (static_cast<size_t> (numParameters), 0.0);
        for (int i = 0; i < numParameters; ++i)
            entry.values[static_cast<size_t> (i)] = readNumber (ui, "pvl" + juce::String (i));
        readProperties (ui, entry.properties);
    };

    switch (entry.type)
    {
        case UndoEntry::parameter:
            entry.parameterIndex = readInt (ui, "pi");
            // Restored normalized values are clamped to 0..1, even if the stored text was out of
            // range.
            entry.normalizedValue = static_cast<float> (juce::jlimit (0.0, 1.0, readNumber (ui, "nv")));
            break;
        case UndoEntry::presetSelection: entry.slot = readInt (ui, "pi"); break;
        case UndoEntry::presetValues:
            entry.text = ui.getStringAttribute ("pn");
            readCopy();
            break;
        case UndoEntry::abSwitch: entry.isB = ui.getBoolAttribute ("is_b"); break;
        case UndoEntry::copyAToB:
        case UndoEntry::copyBToA: readCopy(); break;
        case UndoEntry::presetRename: entry.text = ui.getStringAttribute ("pn"); break;
        case UndoEntry::severalParameters:
        {
            // The count is clamped to 0..numParameters, so a damaged n cannot drive the loop
            // beyond the parameter count. A repeated index overwrites the earlier pair.
            const auto n = juce::jlimit<std::int64_t> (0, numParameters, readInt64 (ui, "n"));
            for (int k = 0; k < static_cast<int> (n); ++k)
            {
                const int index = readInt (ui, "p" + juce::String (k));
                const double v = juce::jlimit (0.0, 1.0, readNumber (ui, "v" + juce::String (k)));
                entry.parameterValues[index] = static_cast<float> (v);
            }
            break;
        }
        case UndoEntry::property: readProperties (ui, entry.properties); break;
        default: break;
    }

    // The timestamp is the moment of restoring, not when the entry was first recorded.
    entry.timeStamp = juce::Time::getMillisecondCounter();
    return entry;
}

// Slot numbers: 1 to 14 for the factory slots, 1000 on for the user slots.
int slotOfNumber (std::int64_t number, int numFactorySlots, int numSlots)
{
    // Numbers up to 999 are factory slots counted from 1; 1000 and above are user slots after the
    // factory ones. With 14 factory slots, 1 maps to 0, 14 to 13, and 1002 to 16. The result is
    // then clamped into the slot range, so 0 or a negative number gives slot 0, and so does any
    // number when there are no slots.
    const std::int64_t slot = number <= 999 ? number - 1 : number - 1000 + numFactorySlots;
    return static_cast<int> (juce::jlimit<std::int64_t> (0, juce::jmax (0, numSlots - 1), slot));
}
} // namespace

//==============================================================================
void PresetStateManager::writeState (juce::XmlElement& root)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    pm.storeCurrentValues();
    pm.writeCurrentValues (root, true);

    auto* presets = root.createNewChildElement ("presets");
    // The active slot is written as its external number, not its index; restoreState maps it back
    // through slotOfNumber.
    presets->setAttribute ("active", juce::String (pm.getSlotNumber (pm.currentSlot)));
    for (int i = 0; i < static_cast<int> (pm.slots.size()); ++i)
    {
        const auto& slot = pm.slots[static_cast<size_t> (i)];
        // Only slots flagged as modified are listed. The current slot's element carries just its
        // number and name, since its values are already in the current values written above.
        if (! slot.modified)
            continue;
        auto* preset = presets->createNewChildElement ("preset");
        preset->setAttribute ("_No_", juce::String (pm.getSlotNumber (i)));
        preset->setAttribute ("_Name_", slot.name);
        if (i != pm.currentSlot)
            pm.snapshotToXml (slot, *preset, true);
    }

    // The inactive state is written out unless it follows the active one.
    const auto writeAB = [&] (const char* tag, const ParamSnapshot& state, bool active) {
        auto* e = root.createNewChildElement (tag);
        e->setAttribute ("_Active_", active ? 1 : 0);
        if (active)
            return;
        if (pm.linked)
            e->setAttribute ("_Linked_", 1);
        else
            pm.snapshotToXml (state, *e, true);
    };
    writeAB ("A", pm.stateA, ! pm.bActive);
    writeAB ("B", pm.stateB, pm.bActive);

    auto* undo = root.createNewChildElement ("undo");
    auto& history = undoHistory;
    // The walk goes from oldest up to top, exclusive, in ring order. The entry just before cursor
    // is marked active. When cursor equals oldest, no entry gets the mark.
    for (int i = history.oldest; i != history.top; i = history.nextIndex (i))
    {
        auto* ui = entryToXml (history.entries[static_cast<size_t> (i)], history.numParameters);
        if (history.nextIndex (i) == history.cursor)
            ui->setAttribute ("active", 1);
        undo->addChildElement (ui);
    }
}

void PresetStateManager::restoreState (const juce::XmlElement& root)
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;
    const int n = getNumParameters();

    pm.readCurrentValues (root, true);

    if (auto* presets = SettingsXml::findChild (root, "presets"))
    {
        // Slots are loaded first, so the modified flags set below land on the loaded slots.
        pm.loadPresets (*presets, true);

        // What was listed differed from its stored form; it still does, so
        // that the next save lists it again.
        for (auto* child : presets->getChildIterator())
        {
            if (! SettingsXml::hasTag (*child, "preset") || ! child->hasAttribute ("_No_"))
                continue;
            const int slot = pm.getSlotOfNumber (readInt64 (*child, "_No_"));
            if (pm.isSlot (slot))
                pm.slots[static_cast<size_t> (slot)].modified = true;
        }

        // A missing active attribute counts as number 1, which is the first slot.
        const std::int64_t number = presets->hasAttribute ("active") ? readInt64 (*presets, "active") : 1;
        const int slot = slotOfNumber (number, pm.numFactorySlots, getNumSlots());
        // Parameter defaults are taken from the new slot's saved values only when the active slot
        // actually changes.
        if (slot != pm.currentSlot)
        {
            pm.currentSlot = slot;
            pm.selectionChanged = true;
            for (int i = 0; i < n; ++i)
                getParameter (i).setDefault (pm.slots[static_cast<size_t> (slot)].getSavedValue (i));
        }
    }

    // B is read after A, so B's answer wins.
    const auto readAB = [&] (const char* tag, ParamSnapshot& state, bool isB) {
        auto* e = SettingsXml::findChild (root, tag);
        if (e == nullptr)
            return;
        const bool active = e->getBoolAttribute ("_Active_");
        if (! active)
        {
            // linked comes only from an inactive element. When both are inactive, B's _Linked_ is
            // the one kept.
            pm.linked = e->getBoolAttribute ("_Linked_");
            if (! pm.linked)
                pm.xmlToSnapshot (state, *e);
        }
        pm.bActive = isB ? active : ! active;
    };
    readAB ("A", pm.stateA, false);
    readAB ("B", pm.stateB, true);

    pm.storeCurrentValues();
    pm.presetChosen = true;

    // Restored entries are pushed onto the current history rather than replacing it. activeCursor
    // keeps the cursor as it stood right after the last entry marked active was pushed.
    if (undoEnabled)
    {
        if (auto* undo = SettingsXml::findChild (root, "undo"))
        {
            auto& history = undoHistory;
            int activeCursor = -1;
            for (auto* ui : undo->getChildIterator())
            {
                if (! SettingsXml::hasTag (*ui, "ui"))
                    continue;
                history.push (entryFromXml (*ui, history.numParameters));
                if (ui->getBoolAttribute ("active"))
                    activeCursor = history.cursor;
            }

            // The remembered position counts only while the ring still holds it.
            const auto distance = [&history] (int from, int to) { return (to - from + history.capacity) % history.capacity; };
            if (activeCursor >= 0 && distance (history.oldest, activeCursor) <= distance (history.oldest, history.top))
                history.cursor = activeCursor;
            undoChanged = true;
        }
    }

    refreshComparisonFlags();
}

void PresetStateManager::resetToDefaultPreset()
{
    const StoreLock sl (*this);
    auto& pm = *parameterManager;

    // Every slot goes back to its saved form, dropping any modified slot contents.
    pm.slots = pm.savedSlots;
    pm.currentSlot = 0;
    pm.bActive = false;
    pm.selectionChanged = true;

    const auto& slot = pm.slots.front();
    for (int i = 0; i < getNumParameters(); ++i)
    {
        auto& p = getParameter (i);
        p.setValue (true, slot.getValue (i));
        p.setDefault (slot.getSavedValue (i));
    }

    if (pm.properties != slot.properties)
        pm.properties = slot.properties;
    // A and B both become copies of slot 0 and are linked, so A equals B.
    pm.stateA = slot;
    pm.stateB = slot;
    pm.linked = true;

    // This runs last, after values, slots and A/B are settled.
    refreshComparisonFlags();
}
