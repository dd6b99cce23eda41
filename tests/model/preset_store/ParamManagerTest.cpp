/*
 * Tests ParamManager's slot numbering and its snapshot reading and writing on the five-parameter
 * fixture. writeCurrentValues stores each saved value as text in the parameter's decimals, plus an
 * exact number in a "logical" child. readCurrentValues and loadPresets read these back under the
 * precedence traced below. Slots hold names, stored and partial flags and per-parameter values;
 * applySnapshot, storeCurrentValues and restoreCurrentFromSaved move values between slots, the A/B
 * states and the live parameters. Table tests build a fresh manager per case so earlier cases
 * cannot leak into later ones.
 */
#include "ParamManagerFixture.h"
#include "model/params/CommaLocale.h"

#include <cmath>
#include <limits>

using namespace vqx::test;

namespace
{
class ParamManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<ParamManager> m = makeTestManager();

    Parameter& param (int i) { return m->getParameter (i); }

    // Reports the snippet when it does not parse, so a broken case names itself; the null is still
    // returned.
    static std::unique_ptr<juce::XmlElement> xml (const char* text)
    {
        auto e = juce::parseXML (juce::String (text));
        EXPECT_NE (e, nullptr) << text;
        return e;
    }
};
}

// Slots 0 to 13 are numbered 1 to 14, and slots 14 to 37 are numbered 1000 to 1023.
TEST_F (ParamManagerTest, SlotNumbersBothWays)
{
    EXPECT_EQ (m->getSlotNumber (0), 1);
    EXPECT_EQ (m->getSlotNumber (13), 14);
    EXPECT_EQ (m->getSlotNumber (14), 1000);
    EXPECT_EQ (m->getSlotNumber (37), 1023);

    struct Case { std::int64_t number; int slot; };
    // The reverse lookup also accepts 15 to 38 for slots 14 to 37 (slot plus one). It returns -1
    // for 39 to 999, for 1024 and up, for zero, for negatives and for both int64 extremes.
    const Case cases[] = {
        { 1, 0 }, { 14, 13 }, { 15, 14 }, { 38, 37 }, { 39, -1 }, { 999, -1 },
        { 1000, 14 }, { 1023, 37 }, { 1024, -1 }, { 0, -1 }, { -5, -1 },
        { std::numeric_limits<std::int64_t>::max(), -1 }, { std::numeric_limits<std::int64_t>::min(), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (m->getSlotOfNumber (c.number), c.slot) << c.number;
}

TEST_F (ParamManagerTest, SnapshotRoundTripThroughLogicalIsBitExact)
{
    // The text forms of these values lose digits (123.456… shows as "123" with 0 decimals), so
    // only the logical numbers can restore them bit for bit.
    const double values[] = { 123.456789012345678, -9.8765432109876e-3, 1.1 + 1e-15, 1.0, 0.123456789 };
    for (int i = 0; i < numTestParams; ++i)
        param (i).setValue (true, values[i]);
    m->properties.clear();

    juce::XmlElement element ("preset");
    m->writeCurrentValues (element, true);

    // Value texts in the parameters' own decimals; the hidden parameter is not written.
    EXPECT_EQ (element.getStringAttribute ("SideHP"), "123");
    // Threshold's -0.0098765… rounds to one decimal and is written as "0.0" with no minus sign.
    EXPECT_EQ (element.getStringAttribute ("Threshold"), "0.0");
    EXPECT_FALSE (element.hasAttribute ("Hidden"));
    ASSERT_NE (element.getChildByName ("logical"), nullptr);
    EXPECT_FALSE (element.getChildByName ("logical")->hasAttribute ("Hidden"));

    // Through the file text and back.
    auto reparsed = juce::parseXML (element.toString());
    ASSERT_NE (reparsed, nullptr);

    for (int i = 0; i < numTestParams; ++i)
        param (i).setValue (true, param (i).getMinimum());
    // Every value was first moved to its minimum, so a match below proves it was read from the
    // reparsed text.
    m->readCurrentValues (*reparsed, false);

    // Stops before pHidden, the last enumerator, whose value was never written.
    for (int i = 0; i < numTestParams - 1; ++i)
        EXPECT_EQ (param (i).getValue(), values[i]) << i;
}

TEST_F (ParamManagerTest, SnapshotTextDoesNotDependOnTheLocale)
{
    const double values[] = { 123.5, -12.25, 2.75, 1.0, 0.125 };
    for (int i = 0; i < numTestParams; ++i)
        param (i).setValue (true, values[i]);

    juce::XmlElement inC ("preset");
    m->writeCurrentValues (inC, true);

    CommaLocale comma;
    if (! comma.ok())
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    juce::XmlElement inComma ("preset");
    m->writeCurrentValues (inComma, true);
    // The text written while the comma locale is active must equal the text written before it, so
    // no decimal point turns into a comma.
    EXPECT_EQ (inComma.toString(), inC.toString());

    for (int i = 0; i < numTestParams; ++i)
        param (i).setValue (true, param (i).getMinimum());
    m->readCurrentValues (inComma, false);
    for (int i = 0; i < numTestParams - 1; ++i)
        EXPECT_EQ (param (i).getValue(), values[i]) << i;
}

TEST_F (ParamManagerTest, ValueSourcesInOrderAttributeNamesExactTagsIgnoringCase)
{
    struct Case
    {
        const char* element;
        int index;
        double expected;
    };
    // Ratio has one decimal. The logical 2.5123 and 2.4500001 both show as "2.5", agree with the
    // attribute and win with their exact value. The logical 2.449 shows as "2.4", disagrees, and
    // the attribute's 2.5 is used instead.
    const Case cases[] = {
        // attribute text first, in the parameter's own text form
        { "<p Ratio=\"2.5\"><logical Ratio=\"3.25\"/></p>", pRatio, 2.5 },
        // a logical number that shows as the same text gives the exact value
        { "<p Ratio=\"2.5\"><logical Ratio=\"2.5123\"/></p>", pRatio, 2.5123 },
        { "<p Ratio=\"2.5\"><logical Ratio=\"2.4500001\"/></p>", pRatio, 2.4500001 },
        { "<p Ratio=\"2.5\"><logical Ratio=\"2.449\"/></p>", pRatio, 2.5 },
        // an attribute that differs in case is not the key; the "logical" tag ignores case
        { "<p ratio=\"2.5\"><LOGICAL Ratio=\"3.25\"/></p>", pRatio, 3.25 },
        // text that does not parse falls through to the logical number
        { "<p Threshold=\"abc\"><logical Threshold=\"-12.345\"/></p>", pThreshold, -12.345 },
        // a non-finite logical number is unreadable: the alternative key follows
        { "<p Threshold=\"abc\" Thresh=\"-20\"><logical Threshold=\"nan\"/></p>", pThreshold, -20.0 },
        { "<p><logical Threshold=\"inf\" Thresh=\"-7.5\"/></p>", pThreshold, -7.5 },
        // nothing readable keeps the starting value
        { "<p Threshold=\"\"/>", pThreshold, -10.0 },
        // flags are not consulted when reading: hidden values are read as well
        { "<p><logical Hidden=\"0.25\"/></p>", pHidden, 0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // Each case gets a fresh manager, so it starts from the fixture defaults such as Threshold
        // -10.
        auto fresh = makeTestManager();
        auto e = xml (c.element);
        fresh->readCurrentValues (*e, false);
        EXPECT_EQ (fresh->getParameter (c.index).getValue(), c.expected);
    }
}

TEST_F (ParamManagerTest, PartialEntryChangesOnlyItsNamedParameters)
{
    m->propertyKeys.insert ("colour");
    m->properties["colour"] = "red";
    // A declared property and a changed SideHP let the test check that a partial entry touches
    // neither.
    param (pFreq).setValue (true, 200.0);

    auto e = xml ("<preset _Partial_=\"1\" Ratio=\"2.5\"/>");
    auto& slot = m->slots[3];
    slot.properties["colour"] = "blue";
    // The entry's _Partial_ attribute makes the slot partial and stored; the slot's own colour is
    // dropped, and only Ratio is marked present.
    m->xmlToSnapshot (slot, *e);

    EXPECT_TRUE (slot.partial);
    EXPECT_TRUE (slot.stored);
    EXPECT_TRUE (slot.properties.empty());
    for (int i = 0; i < numTestParams; ++i)
        EXPECT_EQ (slot.isPresent (i), i == pRatio) << i;

    // Applying a partial slot changes only the parameters present in it and keeps the manager's
    // properties.
    m->applySnapshot (slot);
    EXPECT_EQ (param (pRatio).getValue(), 2.5);
    EXPECT_EQ (param (pFreq).getValue(), 200.0);
    EXPECT_EQ (m->properties.at ("colour"), "red");

    // The same through readCurrentValues, which starts from the current values.
    auto e2 = xml ("<x _Partial_=\"true\" SideHP=\"80\"/>");
    // "true" marks the entry partial just as "1" does. So even a read that would otherwise start
    // from control defaults only sets SideHP and leaves Ratio at 2.5.
    m->readCurrentValues (*e2, true);
    EXPECT_EQ (param (pFreq).getValue(), 80.0);
    EXPECT_EQ (param (pRatio).getValue(), 2.5);
}

TEST_F (ParamManagerTest, ApplyingASlotLeavesParametersKeptOnPresetLoad)
{
    auto& slot = m->slots[2];
    // The fixture marks Quality as not applied when a preset loads, so the slot's 0 must not reach
    // the parameter.
    slot.setValue (pQuality, 0.0);
    slot.setValue (pRatio, 8.0);
    // The slot's saved value becomes the parameter's default (7), while its current value becomes
    // the parameter's value (8).
    slot.setSavedValue (pRatio, 7.0);
    m->properties["stale"] = "x";

    m->applySnapshot (slot);
    EXPECT_EQ (param (pQuality).getValue(), 2.0);
    EXPECT_EQ (param (pRatio).getValue(), 8.0);
    EXPECT_EQ (param (pRatio).getDefault(), 7.0);
    // Properties are taken from the slot alone, which has none, so "stale" is cleared.
    EXPECT_TRUE (m->properties.empty());
}

TEST_F (ParamManagerTest, CompleteReadStartsFromControlDefaultsAndDeclaredProperties)
{
    m->propertyKeys.insert ("colour");
    m->defaultProperties["colour"] = "grey";
    m->properties["colour"] = "red";
    for (int i = 0; i < numTestParams; ++i)
        param (i).setValue (true, param (i).getMaximum());

    auto e = xml ("<state Ratio=\"2.0\" ignored=\"x\"/>");
    // A complete read first resets every saved parameter to its control default and each declared
    // property to defaultProperties, then applies the attributes; unknown attributes such as
    // "ignored" have no effect.
    m->readCurrentValues (*e, true);

    EXPECT_EQ (param (pRatio).getValue(), 2.0);
    EXPECT_EQ (param (pFreq).getValue(), 120.0);   // control default
    EXPECT_EQ (param (pHidden).getValue(), 1.0);   // not saved: keeps its value
    EXPECT_EQ (m->properties, (std::map<juce::String, juce::String> { { "colour", "grey" } }));
}

TEST_F (ParamManagerTest, WritingReplacesAttributesInPlaceAndReusesLogical)
{
    auto e = xml ("<preset _No_=\"1000\" Ratio=\"old\" _Name_=\"n\"><Logical Ratio=\"1\"/></preset>");
    // Existing attributes are overwritten in place, so _Name_ stays third, and missing ones such
    // as SideHP are appended. The existing child, spelled with a capital L, is reused rather than
    // a second one being added.
    m->writeCurrentValues (*e, true);

    EXPECT_EQ (e->getAttributeName (0), "_No_");
    EXPECT_EQ (e->getAttributeName (1), "Ratio");
    EXPECT_EQ (e->getAttributeValue (1), "4.0");
    EXPECT_EQ (e->getAttributeName (2), "_Name_");
    EXPECT_EQ (e->getAttributeName (3), "SideHP");
    EXPECT_EQ (e->getNumChildElements(), 1);
    // The logical number 4.0 is written as "4", while the attribute keeps Ratio's one decimal as
    // "4.0".
    EXPECT_EQ (e->getChildElement (0)->getStringAttribute ("Ratio"), "4");
}

TEST_F (ParamManagerTest, LoadPresetsNumberingAndSkipRules)
{
    // Each entry sets SideHP to a value that tells where it landed.
    auto list = xml ("<presets>"
                     "<preset _Name_=\"first\" SideHP=\"41\"/>"                 // counter 1 -> slot 0
                     "<other SideHP=\"99\"/>"                                    // not a preset
                     "<PRESET _Name_=\"second\" SideHP=\"42\"/>"                 // counter 2 -> slot 1
                     "<preset _No_=\"1000\" _Name_=\"user\" SideHP=\"43\"/>"     // slot 14, counter 3 -> 4
                     "<preset _Name_=\"third\" SideHP=\"44\"/>"                  // counter 4 -> slot 3
                     "<preset _No_=\"14\" _Name_=\"last factory\" SideHP=\"45\"/>"
                     "<preset _No_=\"5\" _Deleted_=\"1\" _Name_=\"gone\" SideHP=\"46\"/>"
                     "<preset _No_=\"0\" _Name_=\"zero\" SideHP=\"47\"/>"
                     "<preset _No_=\"1024\" _Name_=\"beyond\" SideHP=\"48\"/>"
                     "<preset _No_=\"abc\" _Name_=\"letters\" SideHP=\"49\"/>"
                     "<preset _No_=\"99999999999999999999999\" _Name_=\"huge\" SideHP=\"50\"/>"
                     "<preset _No_=\"1023\" _Name_=\"nested\" SideHP=\"51\"><VARNESKLABS SideHP=\"52\"/></preset>"
                     "</presets>");
    m->namesChanged = false;
    // Preset tags match in any case and other tags are skipped. The deleted entry for number 5
    // leaves slot 4 unstored under its initial name.
    m->loadPresets (*list, false);

    struct Case { int slot; const char* name; double freq; bool stored; };
    // Slot 37 holds 52 from the nested element rather than the entry's own 51. Unfilled slots keep
    // their initialised names and SideHP's default of 120.
    const Case cases[] = {
        { 0, "first", 41, true }, { 1, "second", 42, true }, { 14, "user", 43, true },
        { 3, "third", 44, true },  // the numbered entry before it advanced the count
        { 13, "last factory", 45, true }, { 37, "nested", 52, true },
        { 2, "PRST002", 120, false }, { 4, "PRST004", 120, false }, { 15, "USER002", 120, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        const auto& slot = m->slots[static_cast<size_t> (c.slot)];
        EXPECT_EQ (slot.name, c.name);
        EXPECT_EQ (slot.getValue (pFreq), c.freq);
        EXPECT_EQ (slot.stored, c.stored);
    }
    EXPECT_TRUE (m->namesChanged);
    // Loading sets namesChanged and makes slot 0 the current slot.
    EXPECT_EQ (m->currentSlot, 0);
}

TEST_F (ParamManagerTest, LoadPresetsKeepActiveUpdatesOnlyTheActiveName)
{
    auto list = xml ("<presets active=\"1001\">"
                     "<preset _No_=\"1001\" _Name_=\"renamed\" SideHP=\"200\"/>"
                     "<preset _No_=\"1\" _Name_=\"Default\" SideHP=\"60\"/>"
                     "</presets>");
    // With keepActive set, the active entry 1001 (slot 15) only renames its slot: values stay at
    // the defaults and the slot stays unstored, while the other entries load normally.
    m->loadPresets (*list, true);
    EXPECT_EQ (m->slots[15].name, "renamed");
    EXPECT_EQ (m->slots[15].getValue (pFreq), 120.0);
    EXPECT_FALSE (m->slots[15].stored);
    EXPECT_EQ (m->slots[0].getValue (pFreq), 60.0);

    // Without "active" slot 0 is the active one.
    auto plain = xml ("<presets><preset _No_=\"1\" SideHP=\"70\"/></presets>");
    // Without an active attribute slot 0 is the active one, so its values stay at 60 while its
    // name is taken from the entry's absent _Name_ and reads as empty.
    m->loadPresets (*plain, true);
    EXPECT_EQ (m->slots[0].getValue (pFreq), 60.0);
    EXPECT_EQ (m->slots[0].name, "");
}

TEST_F (ParamManagerTest, StoreFollowsLinkAndActiveState)
{
    // A fresh manager has identical A and B states and nothing modified.
    EXPECT_TRUE (m->isAEqualB());
    EXPECT_FALSE (m->isCurrentModified());

    m->linked = false;
    m->bActive = true;
    param (pRatio).setValue (true, 6.0);
    // Unlinked with B active, storing writes state B and current slot 0 only; A keeps 4.0 and
    // stays unmodified.
    m->storeCurrentValues();

    EXPECT_EQ (m->stateA.getValue (pRatio), 4.0);
    EXPECT_FALSE (m->stateA.modified);
    EXPECT_EQ (m->stateB.getValue (pRatio), 6.0);
    EXPECT_TRUE (m->stateB.modified);
    EXPECT_EQ (m->slots[0].getValue (pRatio), 6.0);
    EXPECT_FALSE (m->isAEqualB());
    EXPECT_TRUE (m->isCurrentModified());

    m->linked = true;
    param (pRatio).setValue (true, 7.0);
    // Once linked, a store writes both states.
    m->storeCurrentValues();
    EXPECT_EQ (m->stateA.getValue (pRatio), 7.0);
    EXPECT_EQ (m->stateB.getValue (pRatio), 7.0);

    // A NaN never equals.
    param (pRatio).setValue (true, std::numeric_limits<double>::quiet_NaN());
    m->stateA.values[pRatio] = std::numeric_limits<double>::quiet_NaN();
    m->bActive = true;
    EXPECT_FALSE (m->isAEqualB());
}

TEST_F (ParamManagerTest, RestoreFromSavedClearsStoredOnlyForDefaultAndUserSlots)
{
    struct Case { int slot; bool storedAfter; };
    // Slot 0 and user slots 14 and 37 lose their stored flag on restore; factory slot 5 keeps it.
    const Case cases[] = { { 0, false }, { 5, true }, { 14, false }, { 37, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        auto fresh = makeTestManager();
        fresh->currentSlot = c.slot;
        auto& slot = fresh->slots[static_cast<size_t> (c.slot)];
        slot.stored = true;
        fresh->savedSlots[static_cast<size_t> (c.slot)].stored = true;
        fresh->savedSlots[static_cast<size_t> (c.slot)].name = "saved";
        fresh->savedSlots[static_cast<size_t> (c.slot)].values[pQuality] = 0.0;
        fresh->namesChanged = false;

        // Restoring copies the saved slot's name and values into the current slot and the
        // parameters, and sets namesChanged.
        fresh->restoreCurrentFromSaved();
        EXPECT_EQ (slot.stored, c.storedAfter);
        EXPECT_EQ (slot.name, "saved");
        EXPECT_TRUE (fresh->namesChanged);
        EXPECT_EQ (fresh->getParameter (pQuality).getValue(), 0.0);  // flag 0x100 not consulted
    }
}

TEST (ParamSnapshot, AssignmentKeepsCountAndPartialAndBoundsHold)
{
    ParamSnapshot small (2);
    ParamSnapshot big (4);
    big.partial = true;
    big.setValue (3, 5.0);
    big.name = "big";

    small.partial = false;
    // Assignment copies the name, but the target keeps its own numValues (2) and partial flag
    // (false).
    small = big;
    EXPECT_EQ (small.numValues, 2);
    EXPECT_FALSE (small.partial);
    EXPECT_EQ (small.name, "big");
    EXPECT_EQ (small.getValue (3), 0.0);  // beyond numValues reads as 0
    small.setValue (3, 9.0);              // and is never written
    // The raw array still holds big's 5.0 at index 3; only getValue and setValue are bounded by
    // numValues.
    EXPECT_EQ (small.values[3], 5.0);
    EXPECT_EQ (small.getValue (-1), 0.0);
}
