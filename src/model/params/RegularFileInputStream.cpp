/*
 * Opens a path for reading only when the open descriptor proves to be a regular file, and takes
 * its FileIdentity from that descriptor. The constructor leaves the stream missing, failed or
 * open. Reads then fetch at an explicit offset, so position belongs to the stream alone and
 * setPosition just moves it. readWhole chains these steps: open, compare the length with the cap,
 * read up to one byte past the cap, and report the first step that stopped it.
 */
#include "model/params/RegularFileInputStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
FileIdentity identityOf (const struct stat& info)
{
    FileIdentity id;
    id.kind = S_ISREG (info.st_mode)   ? FileIdentity::Kind::regular
            : S_ISDIR (info.st_mode) ? FileIdentity::Kind::folder
                                     : FileIdentity::Kind::other;
    id.device = static_cast<juce::uint64> (info.st_dev);
    id.inode = static_cast<juce::uint64> (info.st_ino);
    id.size = static_cast<juce::int64> (info.st_size);
    // One count of nanoseconds: 5 s and 250 ns give 5000000250.
    id.modifiedNs = static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return id;
}
} // namespace

FileIdentity FileIdentity::of (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info {};
    // An empty path or a failed stat gives the default identity, kind none.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
        return {};
    return identityOf (info);
}

bool FileIdentity::operator== (const FileIdentity& other) const noexcept
{
    return kind == other.kind && device == other.device && inode == other.inode && size == other.size
        && modifiedNs == other.modifiedNs;
}

RegularFileInputStream::RegularFileInputStream (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return;

    int fd = -1;
    // Retried while a signal interrupts the open; O_CLOEXEC keeps the descriptor from programs
    // this process starts.
    do
        fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);

    if (fd < 0)
    {
        // A socket gives ENXIO and a loop of links ELOOP: neither is a regular file.
        // Anything else (no permission, an I/O error) is a file we may not read.
        missing = (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENXIO);
        failed = ! missing;
        return;
    }

    struct stat info {};
    // If fstat fails, the identity keeps kind none. The descriptor is then closed below, as for a
    // folder or device, and missing stays at its initial true.
    if (::fstat (fd, &info) == 0)
        identity = identityOf (info);
    if (identity.kind != FileIdentity::Kind::regular)
    {
        ::close (fd);
        return;
    }

    descriptor = fd;
    missing = false;
    length = static_cast<juce::int64> (info.st_size);
}

RegularFileInputStream::~RegularFileInputStream()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

juce::int64 RegularFileInputStream::getTotalLength()
{
    return length;
}

bool RegularFileInputStream::isExhausted()
{
    // A file cut short after the open ends where its data ends: readers that loop
    // until the stream is exhausted must not spin there.
    return failed || endReached || position >= length;
}

int RegularFileInputStream::read (void* destination, int maxBytes)
{
    // failed is never cleared, so a stream that once failed reads nothing more.
    if (descriptor < 0 || maxBytes <= 0 || failed)
        return 0;

    ssize_t got = -1;
    // pread leaves the descriptor's own offset alone; position alone says where to read.
    do
        got = ::pread (descriptor, destination, static_cast<size_t> (maxBytes), static_cast<off_t> (position));
    while (got < 0 && errno == EINTR);

    if (got < 0)
    {
        failed = true;
        return 0;
    }
    // A zero-byte read marks the real end even while position is below length.
    endReached = (got == 0);
    position += got;
    return static_cast<int> (got);
}

bool RegularFileInputStream::setPosition (juce::int64 newPosition)
{
    if (descriptor < 0 || newPosition < 0)
        return false;
    // Positions past the length are allowed; a read there returns no data.
    position = newPosition;
    endReached = false;
    return true;
}

RegularFileInputStream::Contents RegularFileInputStream::readWhole (const juce::File& file, juce::int64 maxBytes)
{
    Contents result;
    RegularFileInputStream in (file);
    result.identity = in.getIdentity();
    if (in.isMissing())
        return result;

    // Each outcome is set before its check, so an early return reports the step that stopped it.
    result.outcome = Outcome::unreadable;
    if (! in.openedOk())
        return result;

    result.outcome = Outcome::tooLarge;
    if (in.getTotalLength() > maxBytes)
        return result;

    // Up to one byte past the cap: the file may have grown since it was opened.
    // (The library's readIntoMemoryBlock stops at the length taken at the open.)
    juce::MemoryOutputStream bytes (static_cast<size_t> (in.getTotalLength()));
    char chunk[16384];
    for (;;)
    {
        // With maxBytes at 20000, the loop reads 16384 bytes, then 3617 more. A file still growing
        // reaches 20001, wanted falls to 0 and the loop ends.
        const auto wanted = juce::jmin (static_cast<juce::int64> (sizeof (chunk)),
                                        maxBytes + 1 - static_cast<juce::int64> (bytes.getDataSize()));
        const int got = wanted > 0 ? in.read (chunk, static_cast<int> (wanted)) : 0;
        if (got <= 0)
            break;
        bytes.write (chunk, static_cast<size_t> (got));
    }

    if (in.readFailed())
    {
        result.outcome = Outcome::unreadable;
        return result;
    }
    // The outcome is still tooLarge: the file grew past the cap after it was opened.
    if (static_cast<juce::int64> (bytes.getDataSize()) > maxBytes)
        return result;

    result.outcome = Outcome::ok;
    result.bytes = bytes.getMemoryBlock();
    return result;
}
