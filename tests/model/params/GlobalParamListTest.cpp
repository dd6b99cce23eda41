/*
 * Tests GlobalParamList, the seven global settings kept as XML in global.conf in the local data
 * folder, and the ParamList saving beneath it. A fixture removes the folder before and after each
 * test and offers helpers to write the file, read its raw bytes and set its modification time. The
 * tests cover first-start defaults, tags compared without case with foreign elements kept, and
 * values read through each setting. They also cover damaged files left untouched until an explicit
 * save, failed saves, reloading after another instance saves, and files that do not change under a
 * decimal-comma locale.
 */
#include "model/params/DecibelParameter.h"
#include "model/params/DiscreteParameter.h"
#include "model/params/GlobalParamList.h"
#include "model/params/LogTimeParameter.h"
#include "model/params/RatioParameter.h"
#include "model/params/SettingsXml.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
// Every test starts without the local data folder, in the process's own HOME.
class GlobalParamListTest : public ::testing::Test
{
protected:
    // Clearing in both SetUp and TearDown keeps a failing test from leaving files for the next
    // one.
    void SetUp() override { removeFolder(); }
    void TearDown() override { removeFolder(); }

    static void removeFolder()
    {
        // Any pending SettingsXml notices are acknowledged along with the folder, so each test
        // starts with none.
        SettingsXml::acknowledgeNotices (SettingsXml::pendingNotices());
        const auto folder = getLocalDataFolder();
        // A regular file can take the folder's name, as in the failed-save test, so both cases are
        // removed.
        if (folder.isDirectory())
            folder.deleteRecursively();
        else
            folder.deleteFile();
    }

    static juce::File globalFile() { return juce::File (getLocalDataPath ("global.conf")); }

    static void writeGlobal (const juce::String& text)
    {
        ASSERT_TRUE (getLocalDataFolder().createDirectory());
        ASSERT_TRUE (globalFile().replaceWithText (text));
    }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    static void setModificationTime (const juce::File& f, juce::int64 millis)
    {
        // The milliseconds are split into whole seconds and nanoseconds, e.g. 1500 ms gives 1 s
        // and 500000000 ns; access and modification time both get the value.
        const struct timespec t { static_cast<time_t> (millis / 1000), static_cast<long> (millis % 1000) * 1000000 };
        const struct timespec times[2] = { t, t };
        ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, 0), 0);
    }
};

juce::String expectedDefaults (const juce::String& id)
{
    // The exact bytes of a first-start file: CRLF line ends, two-space indent and the seven
    // settings in table order, with the instance's id inserted.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
           "<VarneskLabs>\r\n"
           "  <sliderMode>velocity</sliderMode>\r\n"
           "  <mouseSensitivity>100</mouseSensitivity>\r\n"
           "  <useOpenGL>no</useOpenGL>\r\n"
           "  <checkForUpdate>no</checkForUpdate>\r\n"
           "  <showUpdateNotifications>no</showUpdateNotifications>\r\n"
           "  <cacheAnalyzedAudioFiles>no</cacheAnalyzedAudioFiles>\r\n"
           "  <id>" + id + "</id>\r\n"
           "</VarneskLabs>\r\n";
}
} // namespace

TEST_F (GlobalParamListTest, FirstStartWritesTheSevenDefaultsInOrder)
{
    ASSERT_FALSE (getLocalDataFolder().exists());
    GlobalParamList list;

    // The id lies in [0, 100000000), and its text goes into the expected file.
    const auto id = list.getParameter (GlobalParamList::id).getText();
    EXPECT_GE (list.getParameter (GlobalParamList::id).getValue(), 0.0);
    EXPECT_LT (list.getParameter (GlobalParamList::id).getValue(), 100000000.0);
    EXPECT_EQ (globalFile().loadFileAsString(), expectedDefaults (id));

    EXPECT_EQ (list.getFilePath(), getLocalDataPath ("global.conf"));
    EXPECT_NE (list.getFileTime(), 0);
    // The recorded file time matches the file's modification time, which gives a later reload
    // check its baseline.
    EXPECT_EQ (list.getFileTime(), SettingsXml::getModificationMillis (globalFile()));

    const char* keys[] = { "sliderMode", "mouseSensitivity", "useOpenGL", "checkForUpdate",
                           "showUpdateNotifications", "cacheAnalyzedAudioFiles", "id" };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (list.getParameter (i).getKey(), keys[i]);
        EXPECT_EQ (list.getParameter (i).getDisplayName(), keys[i]);
        EXPECT_NE (list.getParameter (i).getNumSteps(), 0);
    }

    // A second instance adopts the first one's id, read through the float
    // position of a range of 10^8 (so within a few units).
    GlobalParamList second;
    EXPECT_NEAR (second.getParameter (GlobalParamList::id).getValue(),
                 list.getParameter (GlobalParamList::id).getValue(), 8.0);
}

TEST_F (GlobalParamListTest, TagsCompareIgnoringCaseAndElementsAreReused)
{
    // Root and tag differ in case from the defaults, and an unknown keep element carries an
    // attribute and text.
    writeGlobal ("<?xml version=\"1.0\"?>\n<varnesklabs><SLIDERMODE>LINEAR</SLIDERMODE>"
                 "<keep a=\"1\">text</keep></varnesklabs>");
    const auto before = bytesOf (globalFile());

    GlobalParamList list;
    // LINEAR is read as slider mode 1; the absent mouseSensitivity keeps 100.
    EXPECT_EQ (list.getParameter (GlobalParamList::sliderMode).getValue(), 1.0);
    EXPECT_EQ (list.getParameter (GlobalParamList::mouseSensitivity).getValue(), 100.0);
    EXPECT_EQ (bytesOf (globalFile()), before); // loading writes nothing

    // On save, the existing root and SLIDERMODE element are reused with their spelling and the
    // value is written in lower case. keep stays, and the six missing settings are appended, which
    // makes eight children.
    ASSERT_TRUE (list.save());
    auto root = SettingsXml::readFile (globalFile()).root;
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "varnesklabs");
    int sliderModes = 0;
    for (auto* child : root->getChildIterator())
        sliderModes += child->getTagName().equalsIgnoreCase ("sliderMode") ? 1 : 0;
    EXPECT_EQ (sliderModes, 1);
    EXPECT_EQ (root->getChildByName ("SLIDERMODE")->getAllSubText(), "linear");
    EXPECT_EQ (root->getChildByName ("keep")->getStringAttribute ("a"), "1");
    EXPECT_EQ (root->getNumChildElements(), 8);
}

TEST_F (GlobalParamListTest, StoredValuesAreReadThroughTheSetting)
{
    // Reading goes through the single-precision normalized position: the value
    // can move a little, the text shows the step it stands for.
    struct Case { int index; const char* text; const char* shown; };
    // Among the rows: 0 shows as the minimum 1, and 99999999 returns as 100000000 because
    // 0.99999999 rounds to 1.0 in single precision.
    const Case cases[] = {
        { GlobalParamList::mouseSensitivity, "500", "200" },  // clamped by the mapping
        { GlobalParamList::mouseSensitivity, "abc", "100" },
        { GlobalParamList::mouseSensitivity, "nan", "100" },  // not a finite number
        { GlobalParamList::mouseSensitivity, "inf", "100" },
        { GlobalParamList::mouseSensitivity, "1e999", "100" },
        { GlobalParamList::mouseSensitivity, " 150", "150" },
        { GlobalParamList::mouseSensitivity, "0", "1" },
        { GlobalParamList::useOpenGL, "YES", "yes" },
        { GlobalParamList::sliderMode, "fast", "velocity" },
        { GlobalParamList::id, "54321", "54321" },
        { GlobalParamList::id, "99999999", "100000000" },
    };
    for (const auto& c : cases)
    {
        removeFolder();
        // The throwaway list that supplies the key writes a defaults file, so the folder is
        // removed again before the test file is written.
        const juce::String key = GlobalParamList().getParameter (c.index).getKey();
        removeFolder();

        writeGlobal ("<VarneskLabs><" + key + ">" + c.text + "</" + key + "></VarneskLabs>");
        GlobalParamList list;
        EXPECT_EQ (list.getParameter (c.index).getText(), c.shown) << key << " " << c.text;
    }
}

TEST_F (GlobalParamListTest, DamagedOrForeignFilesAreLeftAlone)
{
    // Plain text, an unclosed element, a foreign root and a header with no element.
    const char* texts[] = {
        "garbage",
        "<VarneskLabs><sliderMode>linear",
        "<Other><sliderMode>linear</sliderMode></Other>",
        "<?xml version=\"1.0\"?>",
    };
    for (const char* text : texts)
    {
        removeFolder();
        writeGlobal (text);
        const auto before = bytesOf (globalFile());

        GlobalParamList list;
        // Each leaves slider mode at 0 and the file bytes as they were.
        EXPECT_EQ (list.getParameter (GlobalParamList::sliderMode).getValue(), 0.0) << text;
        EXPECT_EQ (bytesOf (globalFile()), before) << text;
    }

    // An explicit save replaces the damaged file as a whole, once kept aside.
    const auto damaged = bytesOf (globalFile());
    GlobalParamList list;
    ASSERT_TRUE (list.save());
    EXPECT_EQ (globalFile().loadFileAsString(), expectedDefaults (list.getParameter (GlobalParamList::id).getText()));
    // The old bytes are moved to global.conf.unreadable before the defaults replace them.
    EXPECT_EQ (bytesOf (globalFile().getSiblingFile ("global.conf.unreadable")), damaged);
}

TEST_F (GlobalParamListTest, FailedSaveKeepsValuesAndFileTime)
{
    // The folder's name is taken by a regular file: nothing can be created.
    ASSERT_TRUE (getLocalDataFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE (getLocalDataFolder().replaceWithText ("in the way"));

    GlobalParamList list;
    EXPECT_EQ (list.getFileTime(), 0);
    // Moving useOpenGL to normalized position 1.0 switches it on, value 1.
    list.getParameter (GlobalParamList::useOpenGL).setNormalized (true, 0xffff, 1.0f);
    EXPECT_FALSE (list.save());
    // After the failed save the file time stays 0, the changed value stays in memory and the
    // blocking file is untouched.
    EXPECT_EQ (list.getFileTime(), 0);
    EXPECT_EQ (list.getParameter (GlobalParamList::useOpenGL).getValue(), 1.0);
    EXPECT_EQ (getLocalDataFolder().loadFileAsString(), "in the way");
}

TEST_F (GlobalParamListTest, ReloadsWhenAnotherInstanceSaves)
{
    GlobalParamList a;
    GlobalParamList b;
    // Both instances use the same file, and a has seen no change yet.
    EXPECT_FALSE (a.reloadIfChanged());

    b.getParameter (GlobalParamList::useOpenGL).setNormalized (true, 0xffff, 1.0f);
    ASSERT_TRUE (b.save());
    // The file time is moved 1.5 s past a's recorded time, so a sees a newer file.
    setModificationTime (globalFile(), a.getFileTime() + 1500);

    // checkForReload takes the current time in ms. At 5000 it reads b's change; 5999 is under a
    // second after that and is refused, while 6000 is allowed.
    EXPECT_TRUE (a.checkForReload (5000));
    EXPECT_EQ (a.getParameter (GlobalParamList::useOpenGL).getValue(), 1.0);
    setModificationTime (globalFile(), a.getFileTime() + 1500);
    EXPECT_FALSE (a.checkForReload (5999)); // checked at most once a second
    EXPECT_TRUE (a.checkForReload (6000));
    EXPECT_EQ (a.getFileTime(), SettingsXml::getModificationMillis (globalFile()));
    EXPECT_FALSE (a.reloadIfChanged());

    // A deleted file is written anew with the current settings.
    ASSERT_TRUE (globalFile().deleteFile());
    // reloadIfChanged reports true after writing the missing file from the values in memory, which
    // still have useOpenGL on.
    EXPECT_TRUE (a.reloadIfChanged());
    ASSERT_TRUE (globalFile().existsAsFile());
    EXPECT_TRUE (globalFile().loadFileAsString().contains ("<useOpenGL>yes</useOpenGL>"));
    EXPECT_EQ (a.getFileTime(), SettingsXml::getModificationMillis (globalFile()));
}

TEST_F (GlobalParamListTest, SetParameterOutsideTheListChangesNothing)
{
    GlobalParamList list;
    auto extra = std::make_unique<DiscreteParameter> ("extra", "", "", 0, 1, 0, "", 0);
    // Indexes 7 and -1 lie outside the seven slots: the count stays 7 and lookups there return the
    // shared invalid parameter.
    for (int index : { 7, -1 })
    {
        list.setParameter (index, extra.get()); // the caller keeps ownership
        EXPECT_EQ (list.getCount(), 7);
        EXPECT_EQ (&list.getParameter (index), &Parameter::getInvalid());
    }
    EXPECT_EQ (list.getParameter (6).getKey(), "id");
}

TEST_F (GlobalParamListTest, UnsavedParametersAreReadButNotWritten)
{
    ParamList list (2);
    list.setParameter (0, new Parameter ("kept", {}, {}, 1, {}, 0, 10, 1, 0));
    list.setParameter (1, new Parameter ("volatile", {}, {}, 1, {}, 0, 10, 1, Parameter::notSaved));

    juce::XmlElement root ("VarneskLabs");
    list.writeToXml (root);
    // Only the parameter without the notSaved flag is written, as 1.0 for its default 1.
    EXPECT_EQ (root.getNumChildElements(), 1);
    EXPECT_EQ (root.getChildByName ("kept")->getAllSubText(), "1.0");

    // The notSaved parameter is still read on load, here under a tag differing in case: 7 shows as
    // 7.0.
    writeGlobal ("<VarneskLabs><kept>2.5</kept><VOLATILE>7</VOLATILE></VarneskLabs>");
    list.loadFromFile ("global.conf");
    EXPECT_EQ (list.getParameter (0).getText(), "2.5");
    EXPECT_EQ (list.getParameter (1).getText(), "7.0");
}

// A host running with a decimal comma changes no byte of a file and reads the
// values back exactly.
TEST_F (GlobalParamListTest, FilesDoNotDependOnTheProcessLocale)
{
    // Builds identical lists: threshold -12.5 dB, attack 2.5 ms, ratio 3.5:1.
    auto makeList = [] {
        auto list = std::make_unique<ParamList> (3);
        list->setParameter (0, new DecibelParameter ("Threshold", {}, "dB", 1, {}, -48, 0, -12.5, 0));
        list->setParameter (1, new LogTimeParameter ("Attack", {}, {}, 0.1, 600, 2.5));
        list->setParameter (2, new RatioParameter ("Ratio", {}, ":1", 1, {}, 1.1, 10.9, 3.5, 0));
        return list;
    };

    auto list = makeList();
    ASSERT_TRUE (list->saveToFile ("locale.conf"));
    // The bytes saved under the startup locale are the reference.
    const auto cBytes = bytesOf (juce::File (getLocalDataPath ("locale.conf")));
    EXPECT_TRUE (juce::File (getLocalDataPath ("locale.conf")).loadFileAsString().contains ("<Threshold>-12.5</Threshold>"));
    ASSERT_TRUE (juce::File (getLocalDataPath ("locale.conf")).deleteFile());

    // CommaLocale holds the process locale until the end of the test; without such a locale the
    // rest is skipped.
    CommaLocale locale;
    if (! locale.ok())
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    ASSERT_TRUE (list->saveToFile ("locale.conf"));
    EXPECT_EQ (bytesOf (juce::File (getLocalDataPath ("locale.conf"))), cBytes);

    auto other = makeList();
    // Each parameter of the second list is first moved to position 0, so the values checked must
    // come from the file.
    for (int i = 0; i < 3; ++i)
        other->getParameter (i).setNormalized (true, 0xffff, 0.0f);
    other->loadFromFile ("locale.conf");
    EXPECT_EQ (other->getParameter (0).getText(), "-12.5");
    EXPECT_EQ (other->getParameter (0).getTextWithUnit(), "-12.5 dB");
    EXPECT_EQ (other->getParameter (1).getTextWithUnit(), "2.5 ms");
    EXPECT_EQ (other->getParameter (2).getTextWithUnit(), "3.5:1");

    double v = 0;
    // textToValue still takes a dot as the decimal point under the comma locale.
    EXPECT_TRUE (other->getParameter (0).textToValue ("-3.25", v));
    EXPECT_EQ (v, -3.25);

    GlobalParamList global;
    // A GlobalParamList made under the comma locale still writes the exact default bytes.
    EXPECT_EQ (globalFile().loadFileAsString(), expectedDefaults (global.getParameter (GlobalParamList::id).getText()));
}
