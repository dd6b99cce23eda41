/*
 * Tests SettingsStore, the shared settings document behind each store: creating the file and its
 * line format, equal writes that touch nothing, several stores sharing one document, merging
 * another process's change on the next write, damaged and foreign files, and a data folder that
 * cannot exist. It also tests the free helpers getXmlAttribute and setXmlAttribute, the
 * SettingsSections cache of section elements, HostParameterOrder's two index maps and
 * SettingsKeys::readFrameRate. Store tests run in a SettingsFolderTest fixture holding one store
 * for the product file. The helper tests need no fixture.
 */
#include "SettingsTestSupport.h"

#include "model/preset_store/SettingsKeys.h"
#include "model/preset_store/SettingsSections.h"

using namespace vqx::test;

namespace
{
class SettingsStoreTest : public SettingsFolderTest
{
protected:
    SettingsStore store { productFileName };
};

// Returns "<missing>" when getSetting leaves the output alone, so an absent value can be told from
// an empty one.
juce::String settingOf (SettingsStore& s, const juce::String& section, const juce::String& key)
{
    juce::String out { "<missing>" };
    s.getSetting (section, key, {}, out);
    return out;
}
}

// The first write creates the data folder and a file holding only the section that was set.
TEST_F (SettingsStoreTest, FirstSetCreatesFolderAndFileWithOnlyThatSection)
{
    ASSERT_FALSE (localDataFolder().exists());
    EXPECT_TRUE (store.setSetting ("ui_scale", "scale", "1.25"));

    const auto text = productSettingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // With every CRLF removed no '\n' remains, so every line ends in CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "VarneskLabs");
    ASSERT_EQ (root->getNumChildElements(), 1);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "ui_scale");
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("scale"), "1.25");
}

// Rewriting the same value does not write: the foreign text swapped in behind the store stays byte
// for byte, and the generation does not move.
TEST_F (SettingsStoreTest, EqualValueWritesNothingAndKeepsGeneration)
{
    ASSERT_TRUE (store.setSetting ("refreshRate", "fps", "25"));
    const auto generation = SettingsStore::getGeneration();

    // Replace the file behind the store's back: a second write would overwrite it.
    const juce::String foreign = "<?xml version=\"1.0\"?><VarneskLabs><other a=\"1\"/></VarneskLabs>";
    writeText (productSettingsFile(), foreign);

    EXPECT_TRUE (store.setSetting ("refreshRate", "fps", "25"));
    EXPECT_EQ (SettingsStore::getGeneration(), generation);
    EXPECT_EQ (productSettingsFile().loadFileAsString(), foreign);
}

// The second store sees the first store's write without reloading, and the generation rises.
TEST_F (SettingsStoreTest, TwoStoresShareOneDocument)
{
    SettingsStore other { productFileName };
    EXPECT_EQ (settingOf (other, "ui_scale", "scale"), "<missing>");

    const auto generation = SettingsStore::getGeneration();
    ASSERT_TRUE (store.setSetting ("ui_scale", "scale", "1.25"));
    EXPECT_GT (SettingsStore::getGeneration(), generation);
    EXPECT_EQ (settingOf (other, "ui_scale", "scale"), "1.25");
}

// Another process rewrites the file. Reads keep giving the loaded "ru", but the next write merges:
// the file then holds the outside "en" and the new rendering section beside the written
// sliderIncrement, and the store reads "en".
TEST_F (SettingsStoreTest, ChangeByAnotherProcessIsKeptByTheNextWrite)
{
    ASSERT_TRUE (store.setSetting ("language", "lang", "ru"));
    ASSERT_EQ (settingOf (store, "language", "lang"), "ru");

    writeText (productSettingsFile(),
               "<VarneskLabs><language lang=\"en\"/><rendering always_highest_quality=\"yes\"/></VarneskLabs>");
    // Moves the modification time on so the outside change can be detected by its time.
    bumpModificationTime (productSettingsFile());

    // The loaded document is not compared with the file on reads.
    EXPECT_EQ (settingOf (store, "language", "lang"), "ru");

    ASSERT_TRUE (store.setSetting ("sliderIncrement", "mode", "1"));
    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    juce::String v;
    ASSERT_TRUE (getXmlAttribute (root->getFirstChildElement(), "rendering", "always_highest_quality", {}, v));
    EXPECT_EQ (v, "yes");
    ASSERT_TRUE (getXmlAttribute (root->getFirstChildElement(), "language", "lang", {}, v));
    EXPECT_EQ (v, "en");
    ASSERT_TRUE (getXmlAttribute (root->getFirstChildElement(), "sliderIncrement", "mode", {}, v));
    EXPECT_EQ (v, "1");
    EXPECT_EQ (settingOf (store, "language", "lang"), "en");
}

// Read, a damaged file gives nothing and stays as it is (its first write keeps
// it aside: DamagedSettingsFilesTest).
TEST_F (SettingsStoreTest, DamagedFilesReadAsEmptyAndStay)
{
    // Well-formed, but the 16 MiB comment takes the file beyond the size bound.
    juce::String huge = "<VarneskLabs><ui_scale scale=\"1.5\"/><!--";
    huge += juce::String::repeatedString ("x", 16 * 1024 * 1024);
    huge += "--></VarneskLabs>";

    const juce::String cases[] = {
        "this is not xml <<<",
        "<VarneskLabs><ui_scale scale=\"1.5\"></VarneskLabs>",  // unbalanced
        huge,                                                      // beyond the size bound
    };

    for (const auto& content : cases)
    {
        SCOPED_TRACE (content.substring (0, 60));
        // Drops the shared document so each case is read from its own file.
        SettingsStore::releaseDocument();
        writeText (productSettingsFile(), content);
        const auto before = readBytes (productSettingsFile());

        EXPECT_EQ (settingOf (store, "ui_scale", "scale"), "<missing>");
        // Reload reports true, yet the value stays missing and the file's bytes do not change.
        EXPECT_TRUE (store.reloadSettingsIfChanged());
        EXPECT_EQ (settingOf (store, "ui_scale", "scale"), "<missing>");
        EXPECT_TRUE (readBytes (productSettingsFile()) == before);
    }
}

TEST_F (SettingsStoreTest, ForeignRootIsUsedButReReadEveryTime)
{
    // A root tag other than VarneskLabs is still read for its sections.
    writeText (productSettingsFile(), "<Other><ui_scale scale=\"1.5\"/></Other>");
    EXPECT_EQ (settingOf (store, "ui_scale", "scale"), "1.5");

    const auto generation = SettingsStore::getGeneration();
    // The reload returns true without raising the generation, and a later write keeps the foreign
    // root tag.
    EXPECT_TRUE (store.reloadSettingsIfChanged());  // re-read, not a success: generation stays
    EXPECT_EQ (SettingsStore::getGeneration(), generation);

    ASSERT_TRUE (store.setSetting ("ui_scale", "scale", "1.00"));
    auto root = parseFile (productSettingsFile());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Other");
}

TEST_F (SettingsStoreTest, NoDataFolderLoadsNothingAndWritesNothing)
{
    // A regular file where the folder should be: not even root can create the folder.
    writeText (localDataFolder().getSiblingFile ("placeholder"), "x");
    ASSERT_TRUE (localDataFolder().replaceWithText ("not a folder"));

    // A failed read leaves "kept" in the output, and a failed write leaves the blocking file's
    // text alone.
    juce::String out { "kept" };
    EXPECT_FALSE (store.getSetting ("ui_scale", "scale", {}, out));
    EXPECT_EQ (out, "kept");
    EXPECT_FALSE (store.setSetting ("ui_scale", "scale", "1.00"));
    EXPECT_EQ (localDataFolder().loadFileAsString(), "not a folder");
}

TEST (SettingsSections, LookupRules)
{
    // Section tags match regardless of case, attribute names only exactly. The first matching
    // section, SNAP, decides even though the later snap holds "key". The alternative key is tried
    // only when the key is missing, and a miss leaves the output unchanged.
    auto root = juce::parseXML ("<VarneskLabs><first a=\"1\"/><SNAP Key=\"upper\" alt=\"2\"/><snap key=\"late\"/></VarneskLabs>");
    ASSERT_NE (root, nullptr);

    struct Case { const char* section; const char* key; const char* altKey; bool found; const char* value; };
    const Case cases[] = {
        { "snap", "Key", "", true, "upper" },    // tags ignore case
        { "snap", "key", "", false, "" },        // attribute names are exact; the first section counts
        { "snap", "key", "alt", true, "2" },     // alternative key when the key is missing
        { "first", "a", "", true, "1" },
        { "missing", "a", "a", false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.section) + "/" + c.key);
        juce::String out { "unchanged" };
        EXPECT_EQ (getXmlAttribute (root->getFirstChildElement(), c.section, c.key, c.altKey, out), c.found);
        EXPECT_EQ (out, c.found ? juce::String (c.value) : juce::String ("unchanged"));
    }

    // An existing attribute is replaced where it is, still the first of SNAP. A missing section is
    // appended at the end, as the fourth child.
    setXmlAttribute (*root, "Snap", "Key", "replaced");
    setXmlAttribute (*root, "fresh", "k", "v");
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("Key"), "replaced");
    EXPECT_EQ (root->getChildElement (1)->getAttributeName (0), "Key");
    EXPECT_EQ (root->getNumChildElements(), 4);
    EXPECT_EQ (root->getChildElement (3)->getTagName(), "fresh");
}

// The remembered sections give what a walk gives, also for sections added
// later and asked for in another case, and tell additions from changes.
TEST (SettingsSections, RememberedSectionsFollowTheDocument)
{
    // Same document as LookupRules; reset binds the cache to it.
    auto root = juce::parseXML ("<VarneskLabs><first a=\"1\"/><SNAP Key=\"upper\" alt=\"2\"/><snap key=\"late\"/></VarneskLabs>");
    ASSERT_NE (root, nullptr);
    SettingsSections sections;
    sections.reset (root.get());

    const auto value = [&] (const char* section, const char* key, const char* altKey = "") {
        juce::String out { "<missing>" };
        sections.get (section, key, altKey, out);
        return out;
    };
    EXPECT_EQ (value ("snap", "Key"), "upper");
    EXPECT_EQ (value ("snap", "key"), "<missing>");
    EXPECT_EQ (value ("snap", "key", "alt"), "2");
    EXPECT_EQ (value ("fresh", "k"), "<missing>");
    EXPECT_EQ (value ("FRESH", "k"), "<missing>");

    // set returns true only when it adds a key, whether to an existing or a new section. Changing
    // a value, or setting the same value again, returns false. "Fresh" finds the "fresh" section
    // added one step earlier, so only one section is added.
    struct Step { const char* section; const char* key; const char* value; bool onlyAdded; };
    const Step steps[] = {
        { "Snap", "Key", "replaced", false },
        { "snap", "new", "n", true },
        { "fresh", "k", "v", true },
        { "fresh", "k", "v", false },
        { "Fresh", "k2", "v2", true },
    };
    for (const auto& step : steps)
        EXPECT_EQ (sections.set (step.section, step.key, step.value), step.onlyAdded) << step.section << "/" << step.key;

    EXPECT_EQ (value ("snap", "Key"), "replaced");
    EXPECT_EQ (value ("SNAP", "new"), "n");
    EXPECT_EQ (value ("FRESH", "k"), "v");
    EXPECT_EQ (value ("fresh", "k2"), "v2");
    ASSERT_EQ (root->getNumChildElements(), 4);
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("new"), "n");
    EXPECT_EQ (root->getChildElement (3)->getTagName(), "fresh");
    EXPECT_EQ (root->getChildElement (3)->getStringAttribute ("k2"), "v2");

    // Another document: nothing of the first is remembered.
    auto other = juce::parseXML ("<VarneskLabs><fresh k=\"other\"/></VarneskLabs>");
    // Binding another document forgets the first. With no document, nothing is found and set
    // returns false.
    sections.reset (other.get());
    EXPECT_EQ (value ("snap", "Key"), "<missing>");
    EXPECT_EQ (value ("fresh", "k"), "other");
    sections.reset (nullptr);
    EXPECT_EQ (value ("fresh", "k"), "<missing>");
    EXPECT_FALSE (sections.set ("fresh", "k", "v"));
}

TEST (HostParameterOrder, MapsBothWaysAndToleratesShortOrders)
{
    HostParameterOrder order;
    // Host index i names store index order[i]. The inverse puts i at that store index: store 2
    // gets host 0, store 0 gets host 1 and store 1 gets host 2, giving {1, 2, 0}.
    order.set ({ 2, 0, 1 }, 3);
    EXPECT_TRUE (order.hostOrderSet);
    EXPECT_EQ (order.hostToStoreIndex, (std::vector<std::int32_t> { 2, 0, 1 }));
    EXPECT_EQ (order.storeToHostIndex, (std::vector<std::int32_t> { 1, 2, 0 }));

    HostParameterOrder shortOrder;
    // Host positions missing from a short order are filled with 0, and the reverse map comes out
    // all zeros.
    shortOrder.set ({ 1 }, 3);
    EXPECT_EQ (shortOrder.hostToStoreIndex, (std::vector<std::int32_t> { 1, 0, 0 }));
    EXPECT_EQ (shortOrder.storeToHostIndex, (std::vector<std::int32_t> { 0, 0, 0 }));
}

TEST (SettingsKeys, FrameRateIsLimited)
{
    struct Case { const char* text; int fps; };
    // Values are clamped to 5 to 100, text that is not a number and "nan" give 25, and "59.6"
    // rounds to 60.
    const Case cases[] = { { "25", 25 }, { "1", 5 }, { "500", 100 }, { "abc", 25 }, { "nan", 25 }, { "59.6", 60 } };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsKeys::readFrameRate (c.text), c.fps) << c.text;
}
