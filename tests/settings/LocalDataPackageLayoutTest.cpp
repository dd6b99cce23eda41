#include "LocalDataTestSupport.h"

#include "support/RealtimeCheck.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <limits>

using namespace vqx::test;
using Result = LocalDataManager::ImportResult;

namespace
{
constexpr juce::int64 mebibyte = 1024 * 1024;

// Archive bytes as the export writes them: no comment, so the end record is the
// last 22 bytes (4: signature, 8 and 10: entry counts, 12: directory size,
// 16: directory offset, 20: comment length).
std::string archive (const juce::File& scratch, const std::vector<Entry>& entries)
{
    makeZip (scratch, entries);
    juce::MemoryBlock data;
    EXPECT_TRUE (scratch.loadFileAsData (data));
    return { static_cast<const char*> (data.getData()), data.getSize() };
}

juce::uint32 get32 (const std::string& s, size_t at) { return juce::ByteOrder::littleEndianInt (s.data() + at); }

void put16 (std::string& s, size_t at, juce::uint32 v)
{
    for (size_t b = 0; b < 2; ++b)
        s[at + b] = static_cast<char> ((v >> (8 * b)) & 0xff);
}

void put32 (std::string& s, size_t at, juce::uint32 v)
{
    for (size_t b = 0; b < 4; ++b)
        s[at + b] = static_cast<char> ((v >> (8 * b)) & 0xff);
}

size_t endOf (const std::string& zip) { return zip.size() - 22; }

// Both entry counts of the end record set to count.
std::string withCount (std::string zip, juce::uint32 count)
{
    for (const size_t field : { size_t { 8 }, size_t { 10 } })
        put16 (zip, endOf (zip) + field, count);
    return zip;
}

// An end record of an empty archive whose directory would lie at the file's start.
std::string emptyEndRecord (juce::uint32 commentLength = 0)
{
    std::string r (22, '\0');
    put32 (r, 0, 0x06054b50);
    put16 (r, 20, commentLength);
    return r;
}

// Sets the end record's comment (the record must end the archive).
std::string withComment (std::string zip, const std::string& comment, juce::uint32 declared)
{
    put16 (zip, endOf (zip) + 20, declared);
    return zip + comment;
}

// The archive's offsets moved along by gap bytes, as a self-extracting
// archive's are behind its program.
std::string movedBy (juce::int64 gap, std::string zip)
{
    const auto end = endOf (zip);
    for (size_t i = 0; i + 46 <= end; ++i)
        if (get32 (zip, i) == 0x02014b50)
            put32 (zip, i + 42, get32 (zip, i + 42) + static_cast<juce::uint32> (gap));
    put32 (zip, end + 16, get32 (zip, end + 16) + static_cast<juce::uint32> (gap));
    return zip;
}

// The bytes behind a hole of gap bytes, which takes no disk space.
void writeSparse (const juce::File& file, juce::int64 gap, const std::string& zip)
{
    file.deleteFile();
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (::ftruncate (fd, static_cast<off_t> (gap)), 0);
    ASSERT_EQ (::pwrite (fd, zip.data(), zip.size(), static_cast<off_t> (gap)), static_cast<ssize_t> (zip.size()));
    ::close (fd);
}

void writeBytes (const juce::File& file, const std::string& bytes)
{
    writeSparse (file, 0, bytes);
}
} // namespace

// The end record and the directory are read where they lie, as an attacker may
// place them: comments of every length, records hidden in the comment, a
// directory reaching into the end record, counts against the records.
TEST_F (LocalDataFixture, EndRecordsAndDirectoriesAreReadWhereTheyLie)
{
    const auto scratch = work.getChildFile ("scratch.zip");
    const auto one = archive (scratch, { { "global.conf", "<global/>" } });
    const auto two = archive (scratch, { { "global.conf", "<global/>" }, { "a.conf", "a" } });

    struct Case
    {
        const char* name;
        std::function<std::string()> bytes;
        Result result;
    };
    const std::vector<Case> cases = {
        { "as written", [&] { return one; }, Result::imported },
        { "the longest comment", [&] { return withComment (one, std::string (0xffff, 'c'), 0xffff); }, Result::imported },
        { "a comment longer than its length", [&] { return withComment (one, "0123456789", 9); }, Result::unreadable },
        { "a comment length past the file's end", [&] { return withComment (one, "012345678", 10); }, Result::unreadable },
        // The library would take the record found nearest the end for the real one.
        { "an end record in the comment, pointing at the start", [&]
          {
              return withComment (one, emptyEndRecord() + "tail", 26);
          }, Result::imported },
        { "an empty archive's end record ending the comment", [&]
          {
              return withComment (one, emptyEndRecord(), 22);
          }, Result::invalid },
        { "bytes between the directory and the end record", [&]
          {
              auto zip = one;
              return zip.insert (endOf (zip), 100, 'x');
          }, Result::imported },
        { "a directory reaching into the end record", [&]
          {
              auto zip = one;
              put32 (zip, endOf (zip) + 12, get32 (zip, endOf (zip) + 12) + 4);
              return zip;
          }, Result::unreadable },
        { "a count above the records", [&] { return withCount (one, 2); }, Result::unreadable },
        { "a count below the records", [&] { return withCount (two, 1); }, Result::unreadable },
        { "ZIP64 markers", [&]
          {
              auto zip = one;
              put16 (zip, endOf (zip) + 10, 0xffff);
              put32 (zip, endOf (zip) + 12, 0xffffffff);
              put32 (zip, endOf (zip) + 16, 0xffffffff);
              return zip;
          }, Result::unreadable },
        { "an end record alone", [&] { return emptyEndRecord(); }, Result::invalid },
        { "a signature shorter than an end record", [&] { return std::string ("PK\x05\x06", 4); }, Result::invalid },
    };

    const auto package = work.getChildFile ("p.zip");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively());
        writeBytes (package, c.bytes());
        auto manager = makeManager();
        EXPECT_EQ (manager.importPackage (package), c.result);
        EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
        if (c.result == Result::imported)
        {
            EXPECT_EQ (snapshot (folder)["global.conf"], "<global/>");
        }
    }

    // The directory and everything after it up to the end record is held whole, within its cap.
    writeBytes (package, two);
    LocalDataManager::Limits limits;
    limits.maxDirectoryBytes = static_cast<juce::int64> (get32 (two, endOf (two) + 12)) - 1;
    auto capped = makeManager (nullptr, limits);
    EXPECT_EQ (capped.importPackage (package), Result::unreadable);
    limits.maxDirectoryBytes += 1;
    auto fits = makeManager (nullptr, limits);
    EXPECT_EQ (fits.importPackage (package), Result::imported);
}

// A package is refused or read without ever holding more than the caps, however
// large the file is and wherever its records point. Heap taken from the system
// stays in the heap during the import (no mapped blocks, no trimming), so the
// heap's size after it is its largest during it.
TEST_F (LocalDataFixture, LargePackagesAreReadWithoutHoldingThem)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "the sanitizer's heap is not the one measured";

    mallopt (M_MMAP_MAX, 0);
    mallopt (M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    struct RestoreHeap
    {
        ~RestoreHeap()
        {
            mallopt (M_MMAP_MAX, 65536);
            mallopt (M_TRIM_THRESHOLD, 128 * 1024);
        }
    } restore;

    const auto scratch = work.getChildFile ("scratch.zip");
    const auto one = archive (scratch, { { "global.conf", "<global/>" } });
    const auto gap = 100 * mebibyte;
    const auto hiddenRecord = withComment (movedBy (gap, one), emptyEndRecord() + "tail", 26);

    struct Case
    {
        const char* name;
        juce::int64 gap;
        std::string archive;
        Result result;
    };
    const Case cases[] = {
        { "1 GiB of nothing", 1024 * mebibyte, {}, Result::invalid },
        { "1 GiB ending in an empty archive's end record", 1024 * mebibyte, emptyEndRecord(), Result::invalid },
        { "100 MiB before an empty archive's end record", gap, emptyEndRecord(), Result::unreadable },
        { "a package behind 100 MiB, an end record pointing at the start in its comment", gap, hiddenRecord, Result::imported },
    };

    const auto package = work.getChildFile ("huge.zip");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeSparse (package, c.gap, c.archive);
        auto manager = makeManager();
        malloc_trim (0);  // what an earlier case left free at the heap's top goes back
        const auto before = mallinfo2().arena;
        EXPECT_EQ (manager.importPackage (package), c.result);
        const auto grown = mallinfo2().arena - before;
        EXPECT_LT (grown, static_cast<size_t> (4 * mebibyte));
        ASSERT_TRUE (package.deleteFile());
    }
}
