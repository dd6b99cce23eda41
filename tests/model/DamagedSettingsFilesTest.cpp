// A settings file that does not read is kept aside, byte for byte, before the
// first write over it; a write whose text would be too large to read again is
// refused and the file it would replace stays.
#include "ProductTestSupport.h"
#include "model/params/GlobalParamList.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/ParamManagerFixture.h"
#include "model/preset_store/SettingsSections.h"
#include "model/preset_store/SettingsTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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

// Set aside is only the file a read found damaged: one written since in its
// place (another instance's new file, replaced or rewritten in place) or gone
// stays as it is, and no copy of it appears.
TEST_F (DamagedSettingsFilesTest, OnlyTheFileThatWasReadIsSetAside)
{
    struct Change
    {
        const char* what;
        std::function<void (const juce::File&)> change;
        bool setAside;
    };
    const Change changes[] = {
        { "unchanged", [] (const juce::File&) {}, true },
        { "replaced by a new file", [] (const juce::File& f) { writeBytes (f, bytes ("<VarneskLabs/>")); }, false },
        { "rewritten in place",
          [] (const juce::File& f) {
              juce::FileOutputStream out (f);
              ASSERT_TRUE (out.openedOk());
              out.writeText ("</x>", false, false, nullptr);
          },
          false },
        { "removed", [] (const juce::File& f) { ASSERT_TRUE (f.deleteFile()); }, false },
    };

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        reset();
        const auto file = globalFile();
        writeBytes (file, bytes ("<VarneskLabs><a>"));
        const auto read = SettingsXml::readFile (file);
        ASSERT_EQ (read.status, SettingsXml::ReadStatus::damaged);
        c.change (file);
        const auto before = readBytes (file);

        EXPECT_EQ (SettingsXml::setAside (file, read.identity), c.setAside);

        const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        const auto entries = localDataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);
        if (c.setAside)
        {
            EXPECT_FALSE (file.exists());
            EXPECT_TRUE (readBytes (aside) == bytes ("<VarneskLabs><a>"));
            EXPECT_EQ (entries, 1);
            EXPECT_EQ (SettingsXml::pendingNotices().size(), 1u);
        }
        else
        {
            if (file.exists())
            {
                EXPECT_TRUE (readBytes (file) == before);
            }
            EXPECT_EQ (entries, file.exists() ? 1 : 0) << "no copy";
            EXPECT_TRUE (SettingsXml::pendingNotices().empty());
        }
    }
}

namespace
{
// Process B's side of the interleaving below: the first time setAside has
// chosen a free name it says so on one pipe and waits for a byte on another.
struct PauseAtFirstName
{
    static inline int pausedFd = -1, resumeFd = -1;
    static inline bool done = false;

    static void hook (const juce::File&)
    {
        if (std::exchange (done, true))
            return;
        char c = 'p';
        if (::write (pausedFd, &c, 1) == 1)
            (void) ::read (resumeFd, &c, 1);
    }
};

struct Interleaving
{
    const char* what;
    std::string damaged;
    bool aWrites;  // A writes its own file; otherwise it only reads (and sets aside one too deep)
};
} // namespace

// Two processes start on the same damaged file. B has chosen the free name
// ".unreadable" and waits there while A sets the file aside (and writes its
// own): before, B's rename then replaced A's copy, and the user's bytes were
// gone. Now they stay in the one copy, B sets nothing else aside (A's new
// file least of all) and B's file is written over A's.
TEST_F (DamagedSettingsFilesTest, TwoProcessesSettingTheSameFileAsideKeepTheUsersBytes)
{
    const auto deep = juce::String::repeatedString ("<a>", 300) + juce::String::repeatedString ("</a>", 300);
    const Interleaving cases[] = {
        { "malformed, A writes", "<VarneskLabs><mouseSensitivity>150", true },
        { "nested too deeply, A writes", "<VarneskLabs>" + deep.toStdString() + "</VarneskLabs>", true },
        { "nested too deeply, A reads", "<VarneskLabs>" + deep.toStdString() + "</VarneskLabs>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        const auto file = globalFile();
        writeBytes (file, bytes (c.damaged));

        int paused[2], resume[2];
        ASSERT_EQ (::pipe2 (paused, O_CLOEXEC), 0);
        ASSERT_EQ (::pipe2 (resume, O_CLOEXEC), 0);
        const pid_t b = ::fork();
        ASSERT_GE (b, 0);
        if (b == 0)
        {
            PauseAtFirstName::pausedFd = paused[1];
            PauseAtFirstName::resumeFd = resume[0];
            SettingsXml::beforeSetAsideTakesName = PauseAtFirstName::hook;
            juce::XmlElement root ("VarneskLabs");
            root.setAttribute ("by", "B");
            ::_exit (SettingsXml::writeFile (root, file) ? 0 : 1);
        }
        ::close (paused[1]);
        ::close (resume[0]);

        // B at its chosen name (the limit only bounds a hang; B's end closes the pipe).
        pollfd p { paused[0], POLLIN, 0 };
        char byte = 0;
        const bool bPaused = ::poll (&p, 1, 120000) == 1 && ::read (paused[0], &byte, 1) == 1;
        EXPECT_TRUE (bPaused) << "B did not reach its choice of a name";
        if (bPaused)
        {
            if (c.aWrites)
            {
                juce::XmlElement root ("VarneskLabs");
                root.setAttribute ("by", "A");
                EXPECT_TRUE (SettingsXml::writeFile (root, file));
            }
            else
            {
                EXPECT_EQ (SettingsXml::readFile (file).status, SettingsXml::ReadStatus::missing);
            }
        }
        else
        {
            ::kill (b, SIGKILL);
        }
        EXPECT_EQ (::write (resume[1], "r", 1), 1);
        int status = -1;
        EXPECT_EQ (::waitpid (b, &status, 0), b);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "B's write failed";
        ::close (paused[0]);
        ::close (resume[1]);

        const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        EXPECT_TRUE (readBytes (aside) == bytes (c.damaged)) << "the user's bytes";
        juce::StringArray names;
        for (const auto& f : localDataFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        names.sort (false);
        EXPECT_EQ (names.joinIntoString ("|"), "global.conf|global.conf.unreadable");

        const auto read = SettingsXml::readFile (file);
        ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
        EXPECT_EQ (read.root->getStringAttribute ("by"), "B");

        const auto notices = SettingsXml::pendingNotices();
        ASSERT_EQ (notices.size(), 1u) << "A tells its user";
        EXPECT_EQ (notices[0].aside, aside);
    }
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
