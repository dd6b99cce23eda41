/*
 * Tests how the settings store writes and reads snap-ruler tick lists for the product parameter
 * table, and checks the state a newly built parameter manager starts in. Each fixture test starts
 * from SettingsFolderTest's empty data folder and released shared document, then uses a store on
 * the product file and a full parameter table. writeDefaultSnapRulers fills the "snap" element of
 * the file, and applySnapRuler turns either that element's entry or a given default specification
 * into a parameter's ruler ticks. Calling releaseDocument between steps stands for the
 * construction of the next processor.
 */
#include "SettingsTestSupport.h"

#include "model/params/ParamManager.h"
#include "model/params/ProductParameterTable.h"
#include "model/preset_store/SettingsSections.h"

using namespace vqx::test;

namespace
{
class SnapRulerTest : public SettingsFolderTest
{
protected:
    SettingsStore store { productFileName };
    // Built once per test; ticksOf reads the rulers back from this manager, so every
    // applySnapRuler result is checked on it.
    std::unique_ptr<ParamManager> m = buildParameterTable();

    // Copies the parameter's ruler ticks into a vector so that EXPECT_EQ can compare them with a
    // literal list.
    std::vector<double> ticksOf (int index) const
    {
        const auto& t = m->getParameter (index).getRulerTicks();
        return { t.begin(), t.end() };
    }
};
}

TEST_F (SnapRulerTest, DefaultsWrittenOnceForContinuousParametersOnly)
{
    ASSERT_TRUE (store.writeDefaultSnapRulers (*m));

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    auto* snap = root->getChildByName ("snap");
    ASSERT_NE (snap, nullptr);

    // The test expects exactly these nine parameters to get an attribute, and no attribute for any
    // other index.
    const int withRuler[] = { 0, 2, 4, 5, 6, 7, 8, 9, 10 };
    EXPECT_EQ (snap->getNumAttributes(), 9);
    for (int i : withRuler)
        EXPECT_TRUE (snap->hasAttribute (m->getParameter (i).getKey())) << i;

    // The list is the ticks' value texts: for "Threshold" -48, -46, ... 0.
    EXPECT_TRUE (snap->getStringAttribute ("Threshold").startsWith ("-48.0,-46.0,"));
    EXPECT_TRUE (snap->getStringAttribute ("Threshold").endsWith (",-2.0,0.0"));

    // A second construction writes nothing.
    SettingsStore::releaseDocument();
    // The bytes taken after the first write are compared after a second write with a new table:
    // existing entries are left alone, yet the call still returns true.
    const auto before = readBytes (productSettingsFile());
    auto second = buildParameterTable();
    EXPECT_TRUE (store.writeDefaultSnapRulers (*second));
    EXPECT_TRUE (readBytes (productSettingsFile()) == before);
}

TEST_F (SnapRulerTest, EditedEntryIsHonouredOnlyWhenOverrideIsAllowed)
{
    ASSERT_TRUE (store.writeDefaultSnapRulers (*m));
    const auto defaultSpec = juce::String ("40,60,80,100,120,140,160,180,200,220,240");

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    // Edits only the SideHP attribute inside the "snap" element of the file that was just written.
    setXmlAttribute (*root, "snap", "SideHP", "40,80,160");
    ASSERT_TRUE (root->writeTo (productSettingsFile()));
    // The rewrite may keep the time stamp of the earlier write; moving it forward makes the edit
    // visible to a reader that compares time stamps.
    bumpModificationTime (productSettingsFile());
    SettingsStore::releaseDocument();  // the next processor's construction

    // With override allowed, the edited "40,80,160" is used; the expected ticks add 260 after the
    // listed values, just as "40,80" gives 40, 80, 260 further down.
    store.applySnapRuler (*m, ProductParameterTable::sideHP, defaultSpec, true);
    EXPECT_EQ (ticksOf (0), (std::vector<double> { 40, 80, 160, 260 }));

    store.applySnapRuler (*m, ProductParameterTable::sideHP, defaultSpec, false);
    // Without override the 11-value default specification applies; 12 ticks are expected, the 11
    // listed values plus the trailing 260.
    EXPECT_EQ (ticksOf (0).size(), 12u);

    // No entry: the default specification.
    store.applySnapRuler (*m, ProductParameterTable::quality, "0,1,2", true);
    // This spec comes out exactly as given, with no extra tick added.
    EXPECT_EQ (ticksOf (ProductParameterTable::quality), (std::vector<double> { 0, 1, 2 }));
}

// Nothing of a damaged file is read; the rulers go into a new file and the
// old one is kept aside as it was.
TEST_F (SnapRulerTest, DamagedFileIsKeptAsideWhenTheRulersAreWritten)
{
    // A truncated element, so the file cannot be parsed.
    writeText (productSettingsFile(), "<VarneskLabs><snap");
    const auto before = readBytes (productSettingsFile());

    // The default specification applies.
    store.applySnapRuler (*m, ProductParameterTable::sideHP, "40,80", true);
    // The damaged file gives no entry, so the spec passed in applies, again followed by 260.
    EXPECT_EQ (ticksOf (0), (std::vector<double> { 40, 80, 260 }));
    EXPECT_TRUE (readBytes (productSettingsFile()) == before) << "reading writes nothing";

    // Writing moves the damaged bytes unchanged into a sibling with the ".unreadable" suffix and
    // leaves a parseable file in their place.
    EXPECT_TRUE (store.writeDefaultSnapRulers (*m));
    EXPECT_TRUE (readBytes (productSettingsFile().getSiblingFile ("VQX Gravik.conf.unreadable")) == before);
    ASSERT_NE (parseFile (productSettingsFile()), nullptr);
}

// No fixture here: only the manager's starting state is checked, and no file is touched.
TEST (ParameterTable, ManagerStartsAtTheDefaultSlot)
{
    auto m = buildParameterTable();
    // The 38 slots are the Default, PRST001 to PRST013 and USER001 to USER024: slot 37 is USER024,
    // so user slots begin at 37 - 24 + 1 = 14.
    ASSERT_EQ (m->getCount(), 20);
    ASSERT_EQ (m->slots.size(), 38u);
    ASSERT_EQ (m->savedSlots.size(), 38u);
    EXPECT_TRUE (m->isComplete());
    EXPECT_EQ (m->currentSlot, 0);
    EXPECT_TRUE (m->isAEqualB());
    EXPECT_FALSE (m->isCurrentModified());
    EXPECT_TRUE (m->linked);
    EXPECT_FALSE (m->bActive);
    EXPECT_TRUE (m->selectionChanged);
    EXPECT_FALSE (m->presetChosen);

    EXPECT_EQ (m->slots[0].name, "Default");
    EXPECT_EQ (m->slots[13].name, "PRST013");
    EXPECT_EQ (m->slots[37].name, "USER024");
    // No slot starts modified or stored, and each slot's working values equal its saved ones.
    for (const auto& slot : m->slots)
    {
        EXPECT_FALSE (slot.modified);
        EXPECT_FALSE (slot.stored);
        EXPECT_EQ (slot.values, slot.savedValues);
    }
    // The live parameters hold slot 0's values, and each parameter's default equals slot 0's saved
    // value.
    for (int i = 0; i < m->getCount(); ++i)
    {
        EXPECT_EQ (m->getParameter (i).getValue(), m->slots[0].getValue (i)) << i;
        EXPECT_EQ (m->getParameter (i).getDefault(), m->slots[0].getSavedValue (i)) << i;
    }
}
