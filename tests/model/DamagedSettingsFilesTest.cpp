// A settings file that does not read is kept aside, byte for byte, before the
// first write over it; a write whose text would be too large to read again is
// refused and the file it would replace stays.
#include "ProductTestSupport.h"
#include "model/params/GlobalParamList.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/ParamManagerFixture.h"
#include "model/preset_store/SettingsSections.h"
#include "model/preset_store/SettingsTestSupport.h"

#include <functional>

using namespace vqx::test;
using namespace vqx::producttest;

namespace
{
class DamagedSettingsFilesTest : public SettingsFolderTest
{
protected:
    static juce::File globalFile() { return localDataFolder().getChildFile ("global.conf"); }

    static juce::MemoryBlock bytes (const std::string& text) { return { text.data(), text.size() }; }

    static void writeBytes (const juce::File& f, const juce::MemoryBlock& b)
    {
        ASSERT_TRUE (f.getParentDirectory().createDirectory());
        ASSERT_TRUE (f.replaceWithData (b.getData(), b.getSize()));
    }

    // A writer of one settings file: the change a user makes, and whether the
    // file read again holds it.
    struct Writer
    {
        const char* name;
        juce::File file;
        std::function<bool()> change;
        std::function<bool (const juce::XmlElement& root)> holdsChange;
    };

    static std::vector<Writer> writers()
    {
        const auto sectionValue = [] (const juce::XmlElement& root, const char* section, const char* key) {
            juce::String v;
            return getXmlAttribute (root.getFirstChildElement(), section, key, {}, v) ? v : juce::String ("<missing>");
        };
        return {
            { "global.conf", globalFile(),
              [] {
                  GlobalParamList list;
                  list[GlobalParamList::sliderMode].setNormalized (true, 0xffff, 1.0f);
                  return list.save();
              },
              [] (const juce::XmlElement& root) {
                  const auto* child = SettingsXml::findChild (root, "sliderMode");
                  return child != nullptr && child->getAllSubText() == "linear";
              } },
            { "product settings", productSettingsFile(),
              [] {
                  SettingsStore::releaseDocument();
                  SettingsStore store (productFileName);
                  return store.setSetting ("ui_scale", "scale", "1.25");
              },
              [sectionValue] (const juce::XmlElement& root) { return sectionValue (root, "ui_scale", "scale") == "1.25"; } },
            { "product presets", productSettingsFile(),
              [] {
                  auto m = makeTestManager();
                  m->currentSlot = 14;
                  m->getParameter (pRatio).setValue (true, 5.0);
                  return m->writeCurrentPresetToFile (productFileName);
              },
              [] (const juce::XmlElement& root) {
                  const auto* presets = SettingsXml::findChild (root, "presets");
                  const auto* entry = presets != nullptr ? presets->getFirstChildElement() : nullptr;
                  return entry != nullptr && entry->getStringAttribute ("_No_") == "1000"
                      && entry->getStringAttribute ("Ratio") == "5.0";
              } },
        };
    }
};
} // namespace

// Bad UTF-8 (one Latin-1 byte in a comment), malformed XML and a file over the
// size bound, for each writer: the change is written to a new file, the old
// bytes are kept aside unchanged beside an earlier copy, and the user is told.
TEST_F (DamagedSettingsFilesTest, ADamagedFileIsKeptAsideBeforeTheFirstWrite)
{
    const std::string valid = "<VarneskLabs><mouseSensitivity>150</mouseSensitivity><otherProduct licence=\"x\"/>"
                              "<ui_scale scale=\"1.5\"/></VarneskLabs>";
    std::string huge = "<VarneskLabs><!--";
    huge.append ((size_t) SettingsXml::maxFileSize, 'x');
    huge += "--></VarneskLabs>";

    struct Damage { const char* name; juce::MemoryBlock bytes; };
    const Damage damages[] = {
        { "Latin-1 byte in a comment", bytes ("<VarneskLabs><!-- caf\xe9 -->" + valid.substr (13)) },
        { "malformed", bytes (valid.substr (0, valid.size() - 5)) },
        { "too large", bytes (huge) },
    };

    for (const auto& writer : writers())
    {
        for (const auto& damage : damages)
        {
            SCOPED_TRACE (juce::String (writer.name) + ", " + damage.name);
            reset();
            writeBytes (writer.file, damage.bytes);
            ASSERT_EQ (SettingsXml::readFile (writer.file).status, SettingsXml::ReadStatus::damaged);
            const auto earlier = writer.file.getSiblingFile (writer.file.getFileName() + ".unreadable");
            writeBytes (earlier, bytes ("an earlier copy"));

            EXPECT_TRUE (writer.change());

            const auto read = SettingsXml::readFile (writer.file);
            ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
            EXPECT_TRUE (writer.holdsChange (*read.root));
            EXPECT_EQ (readBytes (earlier), bytes ("an earlier copy"));

            const auto notices = SettingsXml::pendingNotices();
            ASSERT_EQ (notices.size(), 1u);
            EXPECT_EQ (notices[0].kind, SettingsXml::Notice::Kind::setAside);
            EXPECT_EQ (notices[0].original, writer.file);
            EXPECT_NE (notices[0].aside, earlier);
            EXPECT_TRUE (readBytes (notices[0].aside) == damage.bytes);

            // The new file reads: the next change writes over it with no copy.
            EXPECT_TRUE (writer.change());
            EXPECT_EQ (SettingsXml::pendingNotices().size(), 1u);
        }
    }
}

// A file that reads but whose text the writer lays out with indentation and
// "\r\n" would come out over the size bound: every new instance leaves it as it
// is, the preset in it stays, and the user hears of it once.
TEST_F (DamagedSettingsFilesTest, AFileThatWouldGrowPastTheBoundIsNotRewritten)
{
    // Deep wrappers make each filler line grow by its indentation and line end.
    std::string text = "<VarneskLabs><presets><preset _No_=\"1000\" _Name_=\"MINE\" Ratio=\"2.0\"/></presets><filler>";
    const int wrappers = 20;
    for (int i = 0; i < wrappers; ++i)
        text += "<w>";
    const std::string line = "<f a=\"" + std::string (120, 'x') + "\"/>";
    while (text.size() < (size_t) (13 * 1024 * 1024))
        text += line;
    for (int i = 0; i < wrappers; ++i)
        text += "</w>";
    text += "</filler></VarneskLabs>";
    writeBytes (productSettingsFile(), bytes (text));
    const auto before = readBytes (productSettingsFile());

    {
        const auto read = SettingsXml::readFile (productSettingsFile());
        ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
        ASSERT_GT (SettingsXml::toText (*read.root).getNumBytesAsUTF8(), (size_t) SettingsXml::maxFileSize)
            << "the rewrite would grow past the bound";
    }

    for (int instance = 0; instance < 2; ++instance)
    {
        SCOPED_TRACE (instance);
        SettingsStore::releaseDocument();
        Processor p;
        EXPECT_EQ (p.getProgramName (14), "MINE");
        EXPECT_TRUE (readBytes (productSettingsFile()) == before);
    }

    const auto notices = SettingsXml::pendingNotices();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].kind, SettingsXml::Notice::Kind::writeRefused);
    EXPECT_EQ (notices[0].original, productSettingsFile());
}

// A document whose write was refused for its size: further additions are
// refused as well and the file stays, but a changed value that shortens the
// text is written, with everything set meanwhile.
TEST_F (DamagedSettingsFilesTest, AWriteRefusedForSizeIsWrittenOnceAChangeShortensTheText)
{
    // One long value, sized so that the document as written ends 16 bytes below
    // the bound: the file reads, and one more section takes it over.
    const auto documentWithValueOf = [] (size_t length) {
        juce::XmlElement root ("VarneskLabs");
        root.createNewChildElement ("big")->setAttribute ("v", juce::String::repeatedString ("x", (int) length));
        return SettingsXml::toText (root);
    };
    const auto overhead = documentWithValueOf (100).getNumBytesAsUTF8() - 100;
    const auto text = documentWithValueOf ((size_t) SettingsXml::maxFileSize - 16 - overhead);
    ASSERT_EQ (text.getNumBytesAsUTF8(), (size_t) SettingsXml::maxFileSize - 16);
    writeText (productSettingsFile(), text);
    const auto before = readBytes (productSettingsFile());

    SettingsStore store (productFileName);
    EXPECT_FALSE (store.setSetting ("ui_scale", "scale", "1.25"));
    EXPECT_FALSE (store.setSetting ("language", "lang", "ru"));
    EXPECT_FALSE (store.setSetting ("ui_scale", "extra", "1"));
    EXPECT_TRUE (readBytes (productSettingsFile()) == before);

    auto notices = SettingsXml::pendingNotices();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].kind, SettingsXml::Notice::Kind::writeRefused);

    // Once the user was told, the next refusal is told again.
    SettingsXml::acknowledgeNotices (notices);
    EXPECT_FALSE (store.setSetting ("refreshRate", "fps", "25"));
    EXPECT_EQ (SettingsXml::pendingNotices().size(), 1u);
    EXPECT_TRUE (readBytes (productSettingsFile()) == before);

    EXPECT_TRUE (store.setSetting ("big", "v", "short"));
    const auto read = SettingsXml::readFile (productSettingsFile());
    ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
    const std::pair<const char*, const char*> expected[] = {
        { "big/v", "short" }, { "ui_scale/scale", "1.25" }, { "ui_scale/extra", "1" },
        { "language/lang", "ru" }, { "refreshRate/fps", "25" }
    };
    for (const auto& [path, value] : expected)
    {
        const auto section = juce::String (path).upToFirstOccurrenceOf ("/", false, false);
        const auto key = juce::String (path).fromFirstOccurrenceOf ("/", false, false);
        juce::String v;
        EXPECT_TRUE (getXmlAttribute (read.root->getFirstChildElement(), section, key, {}, v)) << path;
        EXPECT_EQ (v, value) << path;
    }
}
