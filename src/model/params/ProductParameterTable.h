#pragma once

#include "model/params/ParamList.h"

#include <cstdint>

// The product's twenty parameters in their fixed index order, and the names and
// numbers of its 38 preset slots. Everything that addresses a parameter by index
// (DSP, controls, host parameters, undo records) relies on this order.
namespace ProductParameterTable
{
enum Index
{
    sideHP = 0,
    sideHPOn,
    attack,
    compressorMode,
    release,
    ratio,
    threshold,
    knee,
    makeup,
    dryMix,
    output,
    stereoMode,
    quality,
    bypass,
    sidechainMode,
    deltaMode,
    meterRange,
    meterMode,
    meterSource,
    meterSpeed,
    numParameters
};

constexpr int numFactorySlots = 14; // slot 0 "Default" and the factory slots 1 to 13
constexpr int numUserSlots = 24;    // slots 14 to 37
constexpr int numPresetSlots = numFactorySlots + numUserSlots;

// The built-in preset list, an empty "presets" element: the embedded
// resource's text, so that its bytes live in one place.
juce::String builtInPresetList();

// Creates the twenty parameters at their indices in list (which needs at least
// twenty slots), gives every continuous one its default ruler and marks the list
// complete when every slot holds a parameter.
void createParameters (ParamList& list);

// "Default", "PRST001" to "PRST013", "USER001" to "USER024"; empty for no slot.
juce::String getSlotName (int slot);

// The preset number that files and the host state use for a slot: 1 to 14 for
// slots 0 to 13, 1000 to 1023 for the user slots.
int slotToPresetNumber (int slot);

// The slot of a preset number, -1 when the number names no slot.
int presetNumberToSlot (std::int64_t number);
} // namespace ProductParameterTable
