#pragma once

#include <juce_core/juce_core.h>

// What a path led to: the file system's identity of the file (device and inode),
// its kind, and its size and modification time when it was looked at. A file
// replaced under the same name (a save through a temporary file) has another
// identity; one rewritten in place, most likely another size or time.
struct FileIdentity
{
    enum class Kind
    {
        none,     // nothing was found (or it could not be looked at)
        regular,
        folder,
        other     // a pipe, a device or a socket
    };

    Kind kind = Kind::none;
    juce::uint64 device = 0, inode = 0;
    juce::int64 size = 0, modifiedNs = 0;

    // What the path leads to now, links followed.
    static FileIdentity of (const juce::File& file);

    bool operator== (const FileIdentity& other) const noexcept;
    bool operator!= (const FileIdentity& other) const noexcept { return ! operator== (other); }
};

// Reads a file only when it is a regular file. The file is opened without blocking
// (opening a named pipe for reading blocks until a writer comes) and the open
// descriptor is checked, so nothing swapped in between a check and the open is read.
// A pipe, a folder, a device or a link to one of them fails to open as a missing file
// does; a link to a regular file is followed.
//
// Any thread; one stream is used by one thread at a time. Used for every file read
// from the local data folder and for the packages the local data import opens.
class RegularFileInputStream : public juce::InputStream
{
public:
    explicit RegularFileInputStream (const juce::File& file);
    ~RegularFileInputStream() override;

    // True when there is nothing at the path or it is not a regular file.
    bool isMissing() const noexcept { return missing; }
    bool openedOk() const noexcept { return descriptor >= 0; }
    // A read that the system refused (an I/O error), not the file's end.
    bool readFailed() const noexcept { return failed; }
    // What was opened, taken from the open descriptor (also when it was no
    // regular file and the stream does not read it); kind none when nothing opened.
    const FileIdentity& getIdentity() const noexcept { return identity; }

    juce::int64 getTotalLength() override;  // the size when it was opened
    bool isExhausted() override;
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    enum class Outcome
    {
        ok,
        missing,     // nothing there, or not a regular file
        tooLarge,    // more than the cap (also when it grew while being read)
        unreadable   // present but could not be opened or read
    };

    struct Contents
    {
        Outcome outcome = Outcome::missing;
        juce::MemoryBlock bytes;  // the whole file; only when the outcome is ok
        FileIdentity identity;    // of the file the bytes came from (see getIdentity)
    };

    // The whole file when it holds at most maxBytes.
    static Contents readWhole (const juce::File& file, juce::int64 maxBytes);

private:
    int descriptor = -1;
    bool missing = true;
    bool failed = false;
    bool endReached = false;  // the last read found no data
    juce::int64 length = 0;
    juce::int64 position = 0;
    FileIdentity identity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RegularFileInputStream)
};
