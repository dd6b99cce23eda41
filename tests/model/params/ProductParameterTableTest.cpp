/*
 * Checks the product's parameter table. createParameters fills a ParamList of numParameters slots,
 * and each slot must match the rows below in index order: its subclass, key, name, unit, decimals,
 * range, default, flags and default text. Further tests group the indices by flag and by stepping,
 * and confirm that audio-thread reads of every parameter and of the invalid fallback neither
 * allocate nor wait on a lock. A last test checks how preset slots map to names and preset
 * numbers.
 */
#include "model/params/BooleanParameter.h"
#include "model/params/DecibelParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/LogTimeParameter.h"
#include "model/params/ProductParameterTable.h"
#include "model/params/RatioParameter.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
// The subclasses the table uses; plain means exactly Parameter.
enum class Kind { plain, boolean, logTime, discrete, ratio, decibel };

// dynamic_cast also matches classes derived from the one tested, so the first matching check wins;
// anything matching none must have exactly the type Parameter, or the test fails here.
Kind kindOf (const Parameter& p)
{
    if (dynamic_cast<const BooleanParameter*> (&p) != nullptr) return Kind::boolean;
    if (dynamic_cast<const LogTimeParameter*> (&p) != nullptr) return Kind::logTime;
    if (dynamic_cast<const DiscreteParameter*> (&p) != nullptr) return Kind::discrete;
    if (dynamic_cast<const RatioParameter*> (&p) != nullptr) return Kind::ratio;
    if (dynamic_cast<const DecibelParameter*> (&p) != nullptr) return Kind::decibel;
    EXPECT_EQ (typeid (p), typeid (Parameter));
    return Kind::plain;
}

// One expected table entry; its position in rows is the parameter's index.
struct Row
{
    const char* key;
    const char* name;
    Kind kind;
    const char* unit;
    int decimals;
    double minimum, maximum, defaultValue;
    std::uint32_t flags;
    const char* text; // the default's value text
};

// The flag values here must agree with the FlagSets test, which lists the indices expected for
// each named flag.
const Row rows[] = {
    { "SideHP", "SC Filter Freq", Kind::plain, "Hz", 0, 40, 260, 120, 0x8, "120" },
    { "SideHPOn", "SC Filter On", Kind::boolean, "", 0, 0, 1, 1, 0, "On" },
    { "Attack", "Attack", Kind::logTime, "ms", 2, 0.1, 600, 10, 0x8, "10" },
    { "CompressorMode", "Mode", Kind::discrete, "", 0, 0, 10, 0, 0, "0.0" },
    { "Release", "Release", Kind::logTime, "ms", 2, 5, 2000, 100, 0x8, "100" },
    { "Ratio", "Ratio", Kind::ratio, ":1", 1, 1.1, 10.9, 4, 0, "4.0" },
    { "Threshold", "Thresh.", Kind::decibel, "dB", 1, -48, 0, -10, 0x800, "-10.0" },
    { "Knee", "Knee", Kind::plain, "", 2, 0, 1, 0.5, 0, "0.50" },
    { "Makeup", "Makeup", Kind::decibel, "dB", 1, -12, 12, 0, 0x800, "0.0" },
    { "DryMix", "DryMix", Kind::plain, "%", 1, 0, 100, 0, 0, "0.0" },
    { "Output", "Output", Kind::decibel, "dB", 1, -12, 12, 0, 0x800, "0.0" },
    { "StereoMode", "Stereo Mode", Kind::discrete, "", 0, 0, 1, 1, 0, "Stereo" },
    { "Quality", "Quality", Kind::discrete, "", 0, 0, 2, 2, 0x100, "Precise" },
    { "Bypass", "Bypass", Kind::boolean, "", 0, 0, 1, 0, 0x1010, "Off" },
    { "SidechainMode", "Sidechain Mode", Kind::discrete, "", 0, 0, 1, 0, 0, "Int. SC" },
    { "DeltaMode", "Delta", Kind::boolean, "", 0, 0, 1, 0, 0x10, "Off" },
    { "MeterRange", "Meter Range", Kind::discrete, "", 0, 0, 8, 3, 0x110, "6 dB" },
    { "MeterMode", "Meter Mode", Kind::discrete, "", 0, 0, 1, 0, 0x110, "Relative" },
    { "MeterSource", "Meter Source", Kind::discrete, "", 0, 0, 1, 1, 0x110, "Effective" },
    { "MeterSpeed", "Meter Speed", Kind::discrete, "", 0, 0, 1, 0, 0, "Slow" },
};

class ProductParameterTableTest : public ::testing::Test
{
protected:
    // list is a member, so it is built with numParameters slots before SetUp fills it.
    void SetUp() override { ProductParameterTable::createParameters (list); }
    ParamList list { ProductParameterTable::numParameters };
};
} // namespace

TEST_F (ProductParameterTableTest, TwentyRowsInIndexOrder)
{
    // ASSERT stops the test here, so the loop below cannot index past either the list or rows.
    ASSERT_EQ (list.getCount(), 20);
    ASSERT_EQ (std::size (rows), 20u);
    EXPECT_TRUE (list.isComplete());

    for (int i = 0; i < 20; ++i)
    {
        const auto& row = rows[i];
        const auto& p = list.getParameter (i);
        SCOPED_TRACE (row.key);
        EXPECT_EQ (p.getKey(), row.key);
        EXPECT_FALSE (p.hasAltKey());
        EXPECT_EQ (p.getDisplayName(), row.name);
        EXPECT_EQ (kindOf (p), row.kind);
        EXPECT_EQ (p.getUnit(), row.unit);
        EXPECT_EQ (p.getDecimals(), row.decimals);
        EXPECT_EQ (p.getMinimum(), row.minimum);
        EXPECT_EQ (p.getMaximum(), row.maximum);
        EXPECT_EQ (p.getVisibleMinimum(), row.minimum);
        EXPECT_EQ (p.getVisibleMaximum(), row.maximum);
        EXPECT_EQ (p.getDefault(), row.defaultValue);
        EXPECT_EQ (p.getValue(), row.defaultValue);
        EXPECT_EQ (p.getFlags(), row.flags);
        EXPECT_EQ (p.getText(), row.text);
        // The stored normalized must be exactly what valueToNormalized gives for the default.
        EXPECT_EQ (p.getNormalized(), p.valueToNormalized (row.defaultValue));
        // Creation leaves none of the low 16 bits set; higher bits are not checked.
        EXPECT_EQ (p.getChangeMask() & 0xffffu, 0u);

        // Continuous parameters carry their default ruler, the stepped ones none.
        EXPECT_EQ (p.getRulerTicks().isEmpty(), p.getNumSteps() != 0);
    }

    // The same figure as for RatioParameter's 4.0, so the table's ratio uses that mapping.
    EXPECT_FLOAT_EQ (list.getParameter (ProductParameterTable::ratio).getNormalized(), 0.8061798f);
    EXPECT_EQ (list.getParameter (ProductParameterTable::bypass).getTextWithUnit(), "Off");
    EXPECT_EQ (list.getParameter (ProductParameterTable::meterRange).getValueTexts().joinIntoString ("|"),
               "2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB|32 dB");
    EXPECT_EQ (list.getParameter (ProductParameterTable::compressorMode).getValueTexts().size(), 11);
    EXPECT_EQ (list.getParameter (ProductParameterTable::sidechainMode).valueToText (1), "Ext. SC");
    EXPECT_EQ (list.getParameter (ProductParameterTable::meterMode).valueToText (1), "Absolute");
    EXPECT_EQ (list.getParameter (ProductParameterTable::meterSpeed).valueToText (1), "Fast");
    EXPECT_EQ (list.getParameter (ProductParameterTable::meterSource).valueToText (0), "Internal");
    EXPECT_EQ (list.getParameter (ProductParameterTable::stereoMode).valueToText (0), "Mono");
    EXPECT_EQ (list.getParameter (ProductParameterTable::quality).valueToText (0), "Live");
}

TEST_F (ProductParameterTableTest, FlagSets)
{
    // Collects, in index order, every index whose flags share a bit with flag.
    auto withFlag = [this] (std::uint32_t flag) {
        std::vector<int> indices;
        for (int i = 0; i < list.getCount(); ++i)
            if ((list.getParameter (i).getFlags() & flag) != 0)
                indices.push_back (i);
        return indices;
    };
    EXPECT_EQ (withFlag (Parameter::bypassFlag), (std::vector<int> { 13 }));
    EXPECT_EQ (withFlag (Parameter::keepOnPresetLoad), (std::vector<int> { 12, 16, 17, 18 }));
    EXPECT_EQ (withFlag (Parameter::notUndoable), (std::vector<int> { 13, 15, 16, 17, 18 }));
    EXPECT_EQ (withFlag (Parameter::rateDependent), (std::vector<int> { 0, 2, 4 }));
    EXPECT_EQ (withFlag (Parameter::decibelFlag), (std::vector<int> { 6, 8, 10 }));

    std::vector<int> continuous;
    for (int i = 0; i < list.getCount(); ++i)
        if (list.getParameter (i).getNumSteps() == 0)
            continuous.push_back (i);
    // The plain, log-time, ratio and decibel rows are the continuous ones; every boolean and
    // discrete row has steps.
    EXPECT_EQ (continuous, (std::vector<int> { 0, 2, 4, 5, 6, 7, 8, 9, 10 }));
}

TEST_F (ProductParameterTableTest, AudioThreadReadsNeitherAllocateNorLock)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";

    double sink = 0;
    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        // Runs from -1 to getCount() inclusive, so both ends reach the invalid fallback, which is
        // also marked and read.
        for (int i = -1; i <= list.getCount(); ++i)
        {
            auto& p = list.getParameter (i);
            p.takeChanged (Parameter::changedDsp);
            sink += p.getValue() + p.getDisplayValue() + p.getIntValue() + (p.getBoolValue() ? 1 : 0);
            sink += static_cast<double> (p.getNormalized()) + p.getFlags() + p.getNumSteps();
            sink += p.normalizedToValue (0.3f) + static_cast<double> (p.valueToNormalized (p.getDefault()));
            p.markChanged (Parameter::changedEditor);
            sink += p.isChanged (Parameter::changedEditor) ? 1 : 0;
        }
    }
    const auto counts = vqx::rt::getCounts();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.lockWaits, 0);
    // A nonzero sink shows that the reads produced values.
    EXPECT_NE (sink, 0.0);
}

TEST (ProductPresetSlots, NamesAndNumbers)
{
    using namespace ProductParameterTable;
    // 38 slots: 14 built in (Default, then PRST001 to PRST013) and 24 user slots.
    EXPECT_EQ (numPresetSlots, 38);

    struct Case { int slot; const char* name; int number; };
    // Built-in slots are numbered from 1, so slot 13 is 14; user slots are numbered from 1000, so
    // slot 14 is 1000 and slot 37 is 1023.
    const Case cases[] = {
        { 0, "Default", 1 },    { 1, "PRST001", 2 },   { 13, "PRST013", 14 },
        { 14, "USER001", 1000 }, { 15, "USER002", 1001 }, { 37, "USER024", 1023 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (getSlotName (c.slot), c.name);
        EXPECT_EQ (slotToPresetNumber (c.slot), c.number);
        EXPECT_EQ (presetNumberToSlot (c.number), c.slot);
    }

    // Numbers in the gap or outside either block, including the int64 extremes, map to -1.
    for (std::int64_t number : { std::int64_t { 0 }, std::int64_t { 39 }, std::int64_t { 999 },
                                 std::int64_t { 1024 }, std::int64_t { -5 }, INT64_MAX, INT64_MIN })
        EXPECT_EQ (presetNumberToSlot (number), -1) << number;

    for (int slot = 0; slot < numPresetSlots; ++slot)
        EXPECT_EQ (presetNumberToSlot (slotToPresetNumber (slot)), slot);
    // A slot past the end has an empty name.
    EXPECT_EQ (getSlotName (38), "");

    // The built-in preset list parses as XML with a presets root and no entries.
    auto presets = juce::parseXML (builtInPresetList());
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->getTagName(), "presets");
    EXPECT_EQ (presets->getNumChildElements(), 0);
}
