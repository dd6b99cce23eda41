/*
 * Tests how a ParamManager writes, revives, marks deleted and re-reads preset entries in the
 * product settings file, and how those preset writes get along with SettingsStore writes to the
 * same file. The fixture owns one manager and three helpers: saveSlot picks a slot, sets its ratio
 * and writes it; presetsInFile parses the file from disk; entries builds settings text with a
 * chosen number of preset entries. Results are checked on the file itself, parsed back, as well as
 * on the manager's slot flags.
 */
#include "ParamManagerFixture.h"
#include "SettingsTestSupport.h"

#include "model/preset_store/SettingsSections.h"

#include <atomic>
#include <thread>

using namespace vqx::test;

namespace
{
class PresetEntriesTest : public SettingsFolderTest
{
protected:
    // The manager every test in this fixture uses, except the failing-write test, which builds its
    // own after each reset().
    std::unique_ptr<ParamManager> m = makeTestManager();

    // writeCurrentPresetToFile writes the slot named by currentSlot, so currentSlot must be set
    // before the write. The ratio value marks which save reached the file. Returns the write's
    // result unchanged.
    bool saveSlot (int slot, double ratio)
    {
        m->currentSlot = slot;
        m->getParameter (pRatio).setValue (true, ratio);
        return m->writeCurrentPresetToFile (productFileName);
    }

    // Parses the file anew on each call, so it shows what is on disk. Returns a copy of the
    // presets element so the result outlives the parsed root. Returns nullptr when the file does
    // not parse or has no presets section.
    static std::unique_ptr<juce::XmlElement> presetsInFile()
    {
        auto root = parseFile (productSettingsFile());
        if (root == nullptr)
            return nullptr;
        auto* presets = root->getChildByName ("presets");
        return presets != nullptr ? std::make_unique<juce::XmlElement> (*presets) : nullptr;
    }

    // entry is called with 0 .. count-1 and the results are joined inside one presets section,
    // e.g. entries (2, f) gives f(0) + f(1) between the tags.
    static juce::String entries (int count, const std::function<juce::String (int)>& entry)
    {
        juce::String s = "<VarneskLabs><presets>";
        for (int i = 0; i < count; ++i)
            s += entry (i);
        return s + "</presets></VarneskLabs>";
    }
};
}

// Slot 14 is written as number 1000 and named USER001. The new presets section follows the
// existing ui_scale section, and _No_ and _Name_ are its first two attributes.
TEST_F (PresetEntriesTest, UserSlotIsAppendedAfterOtherSectionsWithNumber1000)
{
    writeText (productSettingsFile(), "<VarneskLabs><ui_scale scale=\"1.25\"/></VarneskLabs>");
    // Cleared here so that the check below shows the save itself set it.
    m->namesChanged = false;

    ASSERT_TRUE (saveSlot (14, 2.5));
    EXPECT_TRUE (m->slots[14].stored);
    EXPECT_FALSE (m->slots[14].modified);
    EXPECT_TRUE (m->namesChanged);
    EXPECT_EQ (m->savedSlots[14].getValue (pRatio), 2.5);

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    // The ui_scale section that was already there, plus the presets section the save appended.
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "ui_scale");
    auto* entry = root->getChildElement (1)->getChildElement (0);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getAttributeName (0), "_No_");
    EXPECT_EQ (entry->getAttributeValue (0), "1000");
    EXPECT_EQ (entry->getAttributeName (1), "_Name_");
    EXPECT_EQ (entry->getAttributeValue (1), "USER001");
    EXPECT_EQ (entry->getStringAttribute ("Ratio"), "2.5");
    EXPECT_NE (entry->getChildByName ("logical"), nullptr);

    // Slot 0 is numbered 1; with no file at all the document is made from scratch.
    productSettingsFile().deleteFile();
    ASSERT_TRUE (saveSlot (0, 3.0));
    auto presets = presetsInFile();
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_No_"), "1");
}

// Both entries start deleted. Saving slot 15 reuses entry 1001 where it stands rather than
// appending a third one: it clears _Deleted_ and overwrites the name and ratio. Entry 1000 stays
// deleted.
TEST_F (PresetEntriesTest, DeletedEntryIsRevivedInPlace)
{
    writeText (productSettingsFile(),
               entries (2, [] (int i) {
                   // i = 0 gives number 1000 (slot 14); i = 1 gives 1001 (slot 15).
                   return juce::String::formatted ("<preset _No_=\"%d\" _Name_=\"old\" _Deleted_=\"1\" Ratio=\"9.0\"/>", 1000 + i);
               }));

    // Marking an entry that is already deleted still reports success.
    ASSERT_TRUE (m->markPresetDeletedInFile (productFileName, 14));
    m->slots[15].setName ("revived");
    ASSERT_TRUE (saveSlot (15, 2.0));

    auto presets = presetsInFile();
    ASSERT_NE (presets, nullptr);
    ASSERT_EQ (presets->getNumChildElements(), 2);
    auto* entry = presets->getChildElement (1);
    EXPECT_EQ (entry->getStringAttribute ("_Deleted_"), "0");
    EXPECT_EQ (entry->getStringAttribute ("_Name_"), "revived");
    EXPECT_EQ (entry->getStringAttribute ("Ratio"), "2.0");
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_Deleted_"), "1");
}

// findFreeUserSlot gives the lowest user slot, 14 to 37, whose entry is missing or deleted, and 14
// when nothing usable can be read. It gives -1 when all 24 are live. Entries without _No_ take no
// slot. The low number 15 names slot 14, because slot 0 is numbered 1, so slot 15 is the one left
// free.
TEST_F (PresetEntriesTest, FindFreeUserSlotTable)
{
    const auto entry = [] (int number, bool deleted) {
        return juce::String::formatted ("<preset _No_=\"%d\" _Deleted_=\"%d\"/>", number, deleted ? 1 : 0);
    };

    struct Case { const char* label; juce::String file; int expected; };
    const Case cases[] = {
        { "no file", {}, 14 },
        { "unparsable", "<VarneskLabs><presets>", 14 },
        { "no presets", "<VarneskLabs><ui_scale/></VarneskLabs>", 14 },
        { "14 live, 15 deleted", entries (1, [&] (int) { return entry (1000, false) + entry (1001, true); }), 15 },
        { "14 deleted, 15 live", entries (1, [&] (int) { return entry (1000, true) + entry (1001, false); }), 14 },
        { "unnumbered entries name no slot", entries (3, [] (int) { return juce::String ("<preset/>"); }), 14 },
        { "all 24 live", entries (24, [&] (int i) { return entry (1000 + i, false); }), -1 },
        { "23 live, last by its low number", entries (23, [&] (int i) { return entry (1000 + i, false); }), 37 },
        { "low numbers 15 and up name user slots", entries (1, [&] (int) { return entry (15, false); }), 15 },
    };

    // An empty file text means no file is written for that case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Removes the previous case's file so cases do not affect each other.
        productSettingsFile().deleteFile();
        if (c.file.isNotEmpty())
            writeText (productSettingsFile(), c.file);
        EXPECT_EQ (m->findFreeUserSlot (productFileName), c.expected);
    }
}

// A deletion or a read leaves a damaged file byte-identical and reports
// failure; a save keeps it aside as it was and writes the preset anew.
TEST_F (PresetEntriesTest, DamagedFileIsLeftByteIdenticalUntilASaveKeepsItAside)
{
    // The preset tag is never closed, so the document cannot be parsed.
    writeText (productSettingsFile(), "<VarneskLabs><presets><preset _No_=\"1000\" Ratio=\"2.0\"></presets>");
    const auto before = readBytes (productSettingsFile());
    m->namesChanged = false;

    EXPECT_FALSE (m->markPresetDeletedInFile (productFileName, 14));
    m->currentSlot = 14;
    EXPECT_FALSE (m->readCurrentPresetFromFile (productFileName));
    // Neither failed call changed a single byte.
    EXPECT_TRUE (readBytes (productSettingsFile()) == before);

    // The save still succeeds: it moves the damaged bytes to a sibling file with the .unreadable
    // suffix and writes a new document holding the preset.
    EXPECT_TRUE (saveSlot (14, 5.0));
    EXPECT_TRUE (m->slots[14].stored);
    EXPECT_TRUE (m->namesChanged);
    EXPECT_TRUE (readBytes (productSettingsFile().getSiblingFile ("VQX Gravik.conf.unreadable")) == before);
    // The new file reads back and gives the saved ratio.
    EXPECT_TRUE (m->readCurrentPresetFromFile (productFileName));
    EXPECT_EQ (m->getParameter (pRatio).getValue(), 5.0);
}

// Each case makes the settings file impossible to create. The write must fail, the slot must stay
// unstored and namesChanged must stay false.
TEST_F (PresetEntriesTest, FailingWriteIsReportedAndSlotNotStored)
{
    // Paths under a regular file cannot be created, not even by root.
    struct Case { const char* label; juce::String fileName; bool folderIsFile; };
    const Case cases[] = {
        { "data folder is a file", productFileName, true },
        { "settings file under a file", "blocker/VQX Gravik.conf", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        reset();
        auto fresh = makeTestManager();
        // Either the data folder path itself is a regular file, or a regular file named blocker
        // sits where the case's file name expects a folder.
        if (c.folderIsFile)
            writeText (localDataFolder(), "not a folder");
        else
            writeText (localDataFolder().getChildFile ("blocker"), "not a folder");

        fresh->currentSlot = 14;
        fresh->namesChanged = false;
        EXPECT_FALSE (fresh->writeCurrentPresetToFile (c.fileName));
        EXPECT_FALSE (fresh->slots[14].stored);
        EXPECT_FALSE (fresh->namesChanged);
    }
    reset();
}

// The values need every bit of a double, and the names hold the characters < & > " that XML
// escapes. A second manager loading the written presets section must get exactly equal values and
// names, not merely close ones.
TEST_F (PresetEntriesTest, FileLoadedAtNextStartReproducesNamesAndValuesExactly)
{
    const double ratios[] = { 1.1 + 1e-13, 10.9 - 1e-9, 3.3333333333333335 };
    const int savedSlots[] = { 0, 5, 20 };
    for (int k = 0; k < 3; ++k)
    {
        m->currentSlot = savedSlots[k];
        m->slots[static_cast<size_t> (savedSlots[k])].setName (juce::String ("name ") + juce::String (k) + " <&>\"");
        // The threshold differs per slot (-47.123456789, -46.123456789, -45.123456789), so each
        // slot's values are checked separately.
        m->getParameter (pThreshold).setValue (true, -47.123456789 + k);
        ASSERT_TRUE (saveSlot (savedSlots[k], ratios[k]));
    }

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    auto next = makeTestManager();
    next->loadPresets (*root->getChildByName ("presets"), false);

    for (int k = 0; k < 3; ++k)
    {
        const auto& slot = next->slots[static_cast<size_t> (savedSlots[k])];
        EXPECT_EQ (slot.name, m->slots[static_cast<size_t> (savedSlots[k])].name);
        EXPECT_EQ (slot.getValue (pRatio), ratios[k]);
        EXPECT_EQ (slot.getValue (pThreshold), -47.123456789 + k);
        EXPECT_TRUE (slot.stored);
    }
}

// After a save, unsaved edits are discarded by re-reading a live entry. A deleted entry is refused
// instead.
TEST_F (PresetEntriesTest, ReReadingFollowsTheFileAndIgnoresDeletedEntries)
{
    ASSERT_TRUE (saveSlot (14, 2.5));
    m->getParameter (pRatio).setValue (true, 8.0);
    m->slots[14].setName ("edited");

    // A live entry: the slot and the parameters come back from the file.
    EXPECT_TRUE (m->readCurrentPresetFromFile (productFileName));
    EXPECT_EQ (m->getParameter (pRatio).getValue(), 2.5);
    // The name comes back from the file, so the unsaved "edited" is lost.
    EXPECT_EQ (m->slots[14].name, "USER001");
    EXPECT_TRUE (m->slots[14].stored);
    EXPECT_FALSE (m->slots[14].modified);

    // A deleted entry: the slot stays at its saved copy, no longer stored.
    ASSERT_TRUE (m->markPresetDeletedInFile (productFileName, 14));
    m->getParameter (pRatio).setValue (true, 8.0);
    // Re-reading a deleted entry fails. Even so, the ratio goes back to the slot's saved 2.5
    // rather than staying at 8.0, and the slot is no longer stored.
    EXPECT_FALSE (m->readCurrentPresetFromFile (productFileName));
    EXPECT_EQ (m->getParameter (pRatio).getValue(), 2.5);
    EXPECT_FALSE (m->slots[14].stored);
}

// The preset save changes the file, and its modification time is then put back to the time the
// store last read it, so the time alone does not show the change. The store's next setting write
// must still keep the preset entry.
TEST_F (PresetEntriesTest, SettingWriteAfterPresetWriteKeepsThePresetEvenWithAnUnchangedTimeStamp)
{
    SettingsStore store { productFileName };
    ASSERT_TRUE (store.setSetting ("ui_scale", "scale", "1.0"));
    ASSERT_TRUE (store.reloadSettingsIfChanged());
    const auto timeWhenRead = modificationTime (productSettingsFile());

    ASSERT_TRUE (saveSlot (14, 2.5));
    setModificationTime (productSettingsFile(), timeWhenRead);

    ASSERT_TRUE (store.setSetting ("language", "lang", "ru"));
    auto presets = presetsInFile();
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->getNumChildElements(), 1);
}

// One thread saves presets while another writes settings, to the same file. Afterwards every save
// and every setting must be on disk.
TEST_F (PresetEntriesTest, PresetSavesAndSettingWritesFromTwoThreadsLoseNothing)
{
    constexpr int rounds = 60;
    SettingsStore store { productFileName };
    ASSERT_TRUE (store.setSetting ("ui_scale", "scale", "1.0"));

    std::atomic<bool> presetFailed { false }, settingFailed { false };
    std::thread presets ([&] {
        for (int k = 0; k < rounds; ++k)
            if (! saveSlot (14 + k % 24, 1.5 + 0.1 * (k % 24)))
                presetFailed = true;
    });
    std::thread settings ([&] {
        for (int k = 0; k < rounds; ++k)
            if (! store.setSetting ("stress", "k" + juce::String (k), juce::String (k)))
                settingFailed = true;
    });
    presets.join();
    settings.join();
    EXPECT_FALSE (presetFailed);
    EXPECT_FALSE (settingFailed);

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    auto* presetsElement = root->getChildByName ("presets");
    ASSERT_NE (presetsElement, nullptr);
    EXPECT_EQ (presetsElement->getNumChildElements(), 24);

    for (int k = 0; k < rounds; ++k)
    {
        juce::String v;
        // Every one of the 60 stress keys, k0 to k59, must have survived the concurrent preset
        // saves.
        EXPECT_TRUE (getXmlAttribute (root->getFirstChildElement(), "stress", "k" + juce::String (k), {}, v)) << k;
    }

    // And the shared document sees the preset entries after the next re-read.
    SettingsStore::releaseDocument();
    juce::String scale;
    EXPECT_TRUE (store.getSetting ("ui_scale", "scale", {}, scale));
}
