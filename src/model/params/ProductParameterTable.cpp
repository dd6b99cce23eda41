/*
 * Builds the product's parameter list and maps preset slots to names and preset numbers.
 * createParameters puts a parameter of the matching kind at each Index entry. It then walks the
 * list to give every stepless parameter its default ruler, and marks the list complete only if it
 * meets no empty slot. The slot functions split on numFactorySlots: factory slots are numbered
 * from 1 and user slots from 1000, and presetNumberToSlot maps numbers back, with -1 for none.
 */
#include "model/params/ProductParameterTable.h"

#include "model/params/BooleanParameter.h"
#include "model/params/DecibelParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/LogTimeParameter.h"
#include "model/params/RatioParameter.h"

#include <BinaryData.h>

namespace ProductParameterTable
{
void createParameters (ParamList& list)
{
    using P = Parameter;
    const auto offOn = "Off|On";

    list.setParameter (sideHP, new Parameter ("SideHP", "SC Filter Freq", "Hz", 0, {}, 40.0, 260.0, 120.0, P::rateDependent));
    list.setParameter (sideHPOn, new BooleanParameter ("SideHPOn", "SC Filter On", {}, 0, offOn, 0.0, 1.0, 1.0, 0));
    list.setParameter (attack, new LogTimeParameter ("Attack", "Attack", {}, 0.1, 600.0, 10.0));
    // Steps 0 to 10 with eleven texts, one for each step, from "0.0" to "1.0"; it starts at step
    // 0.
    list.setParameter (compressorMode, new DiscreteParameter ("CompressorMode", "Mode", {}, 0, 10, 0,
                                                              "0.0|0.1|0.2|0.3|0.4|0.5|0.6|0.7|0.8|0.9|1.0", 0));
    list.setParameter (release, new LogTimeParameter ("Release", "Release", {}, 5.0, 2000.0, 100.0));
    list.setParameter (ratio, new RatioParameter ("Ratio", "Ratio", ":1", 1, {}, 1.1, 10.9, 4.0, 0));
    list.setParameter (threshold, new DecibelParameter ("Threshold", "Thresh.", "dB", 1, {}, -48.0, 0.0, -10.0, P::decibelFlag));
    list.setParameter (knee, new Parameter ("Knee", "Knee", {}, 2, {}, 0.0, 1.0, 0.5, 0));
    list.setParameter (makeup, new DecibelParameter ("Makeup", "Makeup", "dB", 1, {}, -12.0, 12.0, 0.0, P::decibelFlag));
    list.setParameter (dryMix, new Parameter ("DryMix", "DryMix", "%", 1, {}, 0.0, 100.0, 0.0, 0));
    list.setParameter (output, new DecibelParameter ("Output", "Output", "dB", 1, {}, -12.0, 12.0, 0.0, P::decibelFlag));
    list.setParameter (stereoMode, new DiscreteParameter ("StereoMode", "Stereo Mode", {}, 0, 1, 1, "Mono|Stereo", 0));
    list.setParameter (quality, new DiscreteParameter ("Quality", "Quality", {}, 0, 2, 2, "Live|Eco|Precise", P::keepOnPresetLoad));
    list.setParameter (bypass, new BooleanParameter ("Bypass", "Bypass", {}, 0, offOn, 0.0, 1.0, 0.0, P::bypassFlag | P::notUndoable));
    list.setParameter (sidechainMode, new DiscreteParameter ("SidechainMode", "Sidechain Mode", {}, 0, 1, 0, "Int. SC|Ext. SC", 0));
    list.setParameter (deltaMode, new BooleanParameter ("DeltaMode", "Delta", {}, 0, offOn, 0.0, 1.0, 0.0, P::notUndoable));

    // Shared by the three meter settings that follow; meterSpeed takes no flags.
    const int meterFlags = P::keepOnPresetLoad | P::notUndoable;
    list.setParameter (meterRange, new DiscreteParameter ("MeterRange", "Meter Range", {}, 0, 8, 3,
                                                          "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB|32 dB", meterFlags));
    list.setParameter (meterMode, new DiscreteParameter ("MeterMode", "Meter Mode", {}, 0, 1, 0, "Relative|Absolute", meterFlags));
    list.setParameter (meterSource, new DiscreteParameter ("MeterSource", "Meter Source", {}, 0, 1, 1, "Internal|Effective", meterFlags));
    list.setParameter (meterSpeed, new DiscreteParameter ("MeterSpeed", "Meter Speed", {}, 0, 1, 0, "Slow|Fast", 0));

    // Continuous parameters get their default ruler; stop at the first empty slot.
    for (int i = 0; i < list.getCount(); ++i)
    {
        auto& p = list.getParameter (i);
        // The shared invalid parameter stands in a slot that setParameter never filled. Returning
        // here skips markComplete, so a list with a gap is never marked complete.
        if (&p == &Parameter::getInvalid())
            return;
        // Only parameters with zero steps get the default ruler; stepped ones are left as built.
        if (p.getNumSteps() == 0)
            p.buildDefaultRuler();
    }
    list.markComplete();
}

juce::String builtInPresetList()
{
    // Decoded as UTF-8 with the resource's stored size, so no terminating zero is needed.
    return juce::String::fromUTF8 (BinaryData::presets_xml, BinaryData::presets_xmlSize);
}

juce::String getSlotName (int slot)
{
    if (slot == 0)
        return "Default";
    // Slots 1 to 13 keep their number, padded to three digits: slot 7 gives "PRST007".
    if (slot > 0 && slot < numFactorySlots)
        return juce::String ("PRST") + juce::String (slot).paddedLeft ('0', 3);
    // User slots count again from 1: slot 14 gives "USER001" and slot 37 gives "USER024".
    if (slot >= numFactorySlots && slot < numPresetSlots)
        return juce::String ("USER") + juce::String (slot - numFactorySlots + 1).paddedLeft ('0', 3);
    return {};
}

int slotToPresetNumber (int slot)
{
    // Slot 0 gives 1 and slot 13 gives 14; slot 14 gives 1000 and slot 37 gives 1023.
    return slot < numFactorySlots ? slot + 1 : slot - numFactorySlots + 1000;
}

int presetNumberToSlot (std::int64_t number)
{
    if (number < 1)
        return -1;
    // Subtract first: numbers read from files may be as large as 64 bits allow.
    const std::int64_t slot = number < 1000 ? number - 1 : number - 1000 + numFactorySlots;
    // Numbers below 1000 lose one, so 1 gives slot 0 and 14 gives slot 13. 1000 gives 14 and 1023
    // gives 37, while 1024 would be slot 38, past the last, so it gives -1.
    return slot >= 0 && slot < numPresetSlots ? static_cast<int> (slot) : -1;
}
} // namespace ProductParameterTable
