/*
 * Tests that RegularFileInputStream::readWhole reads a file only when it is a regular file or a
 * link to one, and only up to a byte cap, and that an open stream whose file is truncated ends at
 * the new end. The last test checks that SettingsXml::readFile reports such non-regular files as
 * missing. Each test works in a fresh folder under the home directory, made by SetUp and removed
 * by TearDown.
 */
#include "model/params/RegularFileInputStream.h"
#include "model/params/SettingsXml.h"

#include "support/NotRegularFiles.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/un.h>

using vqx::test::NotRegular;
using Outcome = RegularFileInputStream::Outcome;

namespace
{
class RegularFileInputStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name that does not exist yet, so leftovers from an earlier run cannot collide with
        // this one.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("regular-file", "", false);
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), ec);
    }

    juce::File folder;
};
} // namespace

TEST_F (RegularFileInputStreamTest, OnlyRegularFilesAreReadAndOnlyUpToTheCap)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        Outcome outcome;
    };

    // Cases at 1000 and 1001 bytes pin the boundary: exactly the cap reads as ok, one byte more as
    // tooLarge.
    constexpr juce::int64 cap = 1000;
    const auto write = [] (juce::int64 bytes) {
        // Every character is an ASCII 'x', so the byte count equals the character count, and write
        // (0) leaves an empty file.
        return [bytes] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (juce::String::repeatedString ("x", (int) bytes))); };
    };
    const auto plant = [] (NotRegular kind) { return [kind] (const juce::File& f) { vqx::test::plantNotRegular (kind, f); }; };

    const Case cases[] = {
        { "absent", [] (const juce::File&) {}, Outcome::missing },
        { "empty", write (0), Outcome::ok },
        { "exactly the cap", write (cap), Outcome::ok },
        { "one byte over the cap", write (cap + 1), Outcome::tooLarge },
        { "link to a regular file", [&] (const juce::File& f)
          {
              const auto target = folder.getChildFile ("target");
              ASSERT_TRUE (target.replaceWithText ("linked"));
              // Turns the case's file into a link to the target, so the expected bytes are
              // "linked".
              ASSERT_TRUE (target.createSymbolicLink (f, true));
          }, Outcome::ok },
        { "dangling link", [&] (const juce::File& f) { ASSERT_TRUE (folder.getChildFile ("gone").createSymbolicLink (f, true)); }, Outcome::missing },
        { "named pipe", plant (NotRegular::pipe), Outcome::missing },
        { "folder", plant (NotRegular::folder), Outcome::missing },
        { "link to /dev/zero", plant (NotRegular::linkToDevice), Outcome::missing },
        { "socket", [] (const juce::File& f)
          {
              const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
              ASSERT_GE (fd, 0);
              sockaddr_un address {};
              address.sun_family = AF_UNIX;
              const auto path = f.getFullPathName().toStdString();
              // sun_path needs room for the terminating zero, which the zero-initialised address
              // already holds after the copy.
              ASSERT_LT (path.size(), sizeof (address.sun_path));
              std::copy (path.begin(), path.end(), address.sun_path);
              ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
              ::close (fd);
          }, Outcome::missing },
    };

    const auto file = folder.getChildFile ("file");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::error_code ec;
        // Clears whatever the previous case left, whether a file, link, folder or socket, before
        // making this one.
        std::filesystem::remove_all (file.getFullPathName().toStdString(), ec);
        c.make (file);

        // The releaser is set up around the read, and no case may make it fire.
        const vqx::test::PipeReleaser releaser ({ file });
        const auto contents = RegularFileInputStream::readWhole (file, cap);
        EXPECT_FALSE (releaser.fired());
        EXPECT_EQ (contents.outcome, c.outcome);
        if (c.outcome == Outcome::ok)
        {
            juce::MemoryBlock expected;
            // Loads the expected bytes separately from disk; for the link case this reads through
            // the link.
            ASSERT_TRUE (file.loadFileAsData (expected));
            // As byte strings: the library compares two empty blocks with memcmp on null.
            const auto bytesOf = [] (const juce::MemoryBlock& m) {
                return m.isEmpty() ? std::string() : std::string (static_cast<const char*> (m.getData()), m.getSize());
            };
            EXPECT_EQ (bytesOf (contents.bytes), bytesOf (expected));
        }
        else
        {
            // Every outcome other than ok must leave the bytes empty.
            EXPECT_EQ (contents.bytes.getSize(), 0u);
        }
    }
}

TEST_F (RegularFileInputStreamTest, AFileCutShortAfterTheOpenEndsWhereItsDataEnds)
{
    const auto file = folder.getChildFile ("file");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 10000)));

    RegularFileInputStream in (file);
    ASSERT_TRUE (in.openedOk());
    // Records the length seen at open, before the file is shortened underneath the stream.
    ASSERT_EQ (in.getTotalLength(), 10000);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 100), 0);

    // A reader that loops until the stream is exhausted stops at the new end.
    char buffer[4096];
    juce::int64 total = 0;
    // The guard stops at 100 rounds, so a stream that never reports exhaustion cannot hang the
    // test; 100 bytes take a single 4096-byte read.
    for (int guard = 0; ! in.isExhausted() && guard < 100; ++guard)
        total += in.read (buffer, sizeof (buffer));
    EXPECT_TRUE (in.isExhausted());
    EXPECT_EQ (total, 100);
    // Reaching the shortened end counts as the end of the data, not as a failed read.
    EXPECT_FALSE (in.readFailed());
}

TEST_F (RegularFileInputStreamTest, SettingsFilesThatAreNoRegularFilesReadAsMissing)
{
    const auto file = folder.getChildFile ("global.conf");
    // Plants each kind of non-regular file in turn at the same path.
    for (const auto kind : vqx::test::allNotRegular)
    {
        SCOPED_TRACE (vqx::test::describe (kind));
        vqx::test::plantNotRegular (kind, file);

        const vqx::test::PipeReleaser releaser ({ file });
        const auto result = SettingsXml::readFile (file);
        EXPECT_FALSE (releaser.fired());
        EXPECT_EQ (result.status, SettingsXml::ReadStatus::missing);
        // A missing result carries no tree.
        EXPECT_EQ (result.root, nullptr);
    }
}
