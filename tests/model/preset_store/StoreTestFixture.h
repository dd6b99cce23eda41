#pragma once

#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"
#include "model/preset_store/PresetStateManager.h"
#include "model/preset_store/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

// Plain values set through a float normalized position are exact only to its precision.
#define EXPECT_PLAIN(actual, expected) EXPECT_NEAR (actual, expected, 1e-4)

namespace vqx::storetest
{
enum Index
{
    iFreq,       // "SideHP", Hz, 0 decimals
    iFilterOn,   // "SideHPOn", Off/On, no unit
    iThreshold,  // "Threshold", dB
    iMakeup,     // "Makeup", dB
    iKnee,       // "Knee", no unit
    iBypass,     // not recorded for undo
    iMeterRange, // not recorded, not applied from presets
    iRatio,
    numParams
};

// A manager shaped like the product's: slots named and initialised as the
// parameter table does, A and B copies of the Default slot.
inline ParamManager* makeManager()
{
    auto* m = new ParamManager (numParams);
    m->setParameter (iFreq, new Parameter ("SideHP", "SC Filter Freq", "Hz", 0, {}, 40.0, 260.0, 120.0, 0x8));
    m->setParameter (iFilterOn, new Parameter ("SideHPOn", "SC Filter On", {}, 0, "Off|On", 0.0, 1.0, 1.0, 0));
    m->setParameter (iThreshold, new Parameter ("Threshold", "Thresh.", "dB", 1, {}, -48.0, 0.0, -10.0, 0x800));
    m->setParameter (iMakeup, new Parameter ("Makeup", "Makeup", "dB", 1, {}, -12.0, 12.0, 0.0, 0x800));
    m->setParameter (iKnee, new Parameter ("Knee", "Knee", {}, 2, {}, 0.0, 1.0, 0.5, 0));
    m->setParameter (iBypass, new Parameter ("Bypass", "Bypass", {}, 0, "Off|On", 0.0, 1.0, 0.0, 0x1010));
    m->setParameter (iMeterRange, new Parameter ("MeterRange", "Meter Range", {}, 0, {}, 0.0, 8.0, 3.0, 0x110));
    m->setParameter (iRatio, new Parameter ("Ratio", "Ratio", ":1", 1, {}, 1.1, 10.9, 4.0, 0));

    m->createSlots (m->slots);
    m->createSlots (m->savedSlots);
    for (int s = 0; s < m->getNumSlots(); ++s)
    {
        auto& slot = m->slots[(size_t) s];
        slot.setName (s == 0 ? juce::String ("Default")
                             : s < m->numFactorySlots ? juce::String::formatted ("PRST%03d", s)
                                                      : juce::String::formatted ("USER%03d", s - m->numFactorySlots + 1));
        for (int i = 0; i < numParams; ++i)
        {
            slot.setValue (i, m->getParameter (i).getValue());
            slot.setPresent (i, true);
        }
        slot.modified = false;
        slot.copyValuesToSaved();
    }
    for (size_t s = 0; s < m->slots.size(); ++s)
        m->savedSlots[s] = m->slots[s];
    m->stateA = m->slots[0];
    m->stateB = m->slots[0];
    return m;
}

inline juce::File localDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnesk Labs");
}

inline juce::File settingsFile()
{
    return localDataFolder().getChildFile ("VQX Gravik.conf");
}

// Each test starts without a local data folder and with a fake millisecond clock.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsStore::releaseDocument();
        localDataFolder().deleteRecursively();
        localDataFolder().deleteFile();
        store = makeStore();
    }

    void TearDown() override
    {
        store.reset();
        SettingsStore::releaseDocument();
        localDataFolder().deleteRecursively();
        localDataFolder().deleteFile();
    }

    std::unique_ptr<PresetStateManager> makeStore()
    {
        auto s = std::make_unique<PresetStateManager> (makeManager(), "VQX Gravik.conf");
        s->undoHistory.setClock ([this] { return now; });
        return s;
    }

    Parameter& param (int i) { return store->getParameter (i); }
    ParamManager& manager() { return *store->parameterManager; }
    UndoHistory& history() { return store->undoHistory; }

    float norm (int i, double plain) { return param (i).valueToNormalized (plain); }

    // Sets a plain value the way the editor does, at the given clock time.
    void setPlain (int i, double plain, juce::uint32 atMs)
    {
        now = atMs;
        store->setNormalizedValue (i, norm (i, plain));
    }

    juce::uint32 now = 100000;
    std::unique_ptr<PresetStateManager> store;
};
} // namespace vqx::storetest
