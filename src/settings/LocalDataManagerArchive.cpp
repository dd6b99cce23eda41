#include "settings/LocalDataManager.h"

#include "model/params/NameBytes.h"
#include "model/params/RegularFileInputStream.h"
#include "settings/FileOperations.h"
#include "settings/PackageEntryName.h"

#include <optional>
#include <vector>
#include <zlib.h>

namespace
{
// Passes every write on and remembers whether one failed: the archive writer does
// not look at the results itself.
class CheckedOutputStream : public juce::OutputStream
{
public:
    explicit CheckedOutputStream (juce::OutputStream& t) : target (t) {}

    void flush() override { target.flush(); }
    bool setPosition (juce::int64 position) override { return target.setPosition (position); }
    juce::int64 getPosition() override { return target.getPosition(); }

    bool write (const void* data, size_t bytes) override
    {
        const bool ok = target.write (data, bytes);
        allWritten = allWritten && ok;
        return ok;
    }

    bool allWritten = true;

private:
    juce::OutputStream& target;
};

// Where an entry is extracted to in root; nothing for a link or a name that breaks
// the package rule. A trailing "/" marks a folder entry, the rule holding for the
// name before it. The path is joined here: getChildFile would take a name starting
// with "~" for a home folder, and the checked name needs no parsing.
std::optional<juce::File> entryTarget (const juce::ZipFile::ZipEntry& entry, const juce::File& root)
{
    auto name = entry.filename.toStdString();
    if (! name.empty() && name.back() == '/')
        name.pop_back();
    if (entry.isSymbolicLink || ! PackageEntryName::isStorable (name))
        return std::nullopt;

    const auto target = juce::File::createFileWithoutCheckingPath (
        root.getFullPathName() + "/" + juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())));
    if (! target.isAChildOf (root))
        return std::nullopt;
    return target;
}

// What the central directory declares of one entry. The library reads the same
// records but keeps neither the checksum nor where the entry's header lies.
struct DeclaredEntry
{
    juce::String name;
    juce::uint32 crc = 0;
    juce::int64 compressedSize = 0, uncompressedSize = 0, headerOffset = 0;
};

// Where the archive's parts lie and what its central directory declares, read
// before the library sees the file.
struct CentralDirectory
{
    enum class Reading
    {
        archive,
        noArchive,  // no end record, a directory starting past the file's end, a file larger than any package
        refused     // an archive that breaks a rule or a cap
    };

    Reading reading = Reading::refused;
    juce::int64 start = 0;
    juce::int64 archiveEnd = 0;  // just past the end record; its comment follows
    std::vector<DeclaredEntry> entries;
};

juce::uint32 littleEndian32 (const char* p) { return juce::ByteOrder::littleEndianInt (p); }
juce::uint16 littleEndian16 (const char* p) { return juce::ByteOrder::littleEndianShort (p); }

bool readAt (juce::InputStream& in, juce::int64 position, void* destination, int bytes)
{
    return in.setPosition (position) && in.read (destination, bytes) == bytes;
}

constexpr int endRecordSize = 22;
constexpr int longestComment = 0xffff;

// Content, a directory and local headers that repeat its names, the end record and
// its longest comment: no package within the caps is larger.
juce::int64 largestPackage (const LocalDataLimits& limits)
{
    return limits.maxBytes + 2 * limits.maxDirectoryBytes + endRecordSize + longestComment;
}

// The archive's central directory: an end record whose comment reaches the end of
// the file exactly, then as many well-formed records as it counts, filling the
// directory and all before the end record. Only the file's tail and the directory,
// within its cap, are read.
CentralDirectory readCentralDirectory (juce::InputStream& in, const LocalDataLimits& limits)
{
    using Reading = CentralDirectory::Reading;
    const auto verdict = [] (Reading reading)
    {
        CentralDirectory nothing;
        nothing.reading = reading;
        return nothing;
    };

    CentralDirectory directory;
    const auto fileSize = in.getTotalLength();
    if (fileSize > largestPackage (limits))
        return verdict (Reading::noArchive);

    const auto tailSize = static_cast<int> (juce::jmin (fileSize, static_cast<juce::int64> (endRecordSize + longestComment)));
    if (tailSize < endRecordSize)
        return verdict (Reading::noArchive);

    juce::HeapBlock<char> tail (static_cast<size_t> (tailSize));
    if (! readAt (in, fileSize - tailSize, tail, tailSize))
        return verdict (Reading::refused);

    // A signature without a fitting comment length is a damaged end record; none at
    // all, a file that is no archive.
    const char* end = nullptr;
    bool signatureSeen = false;
    for (int i = tailSize - endRecordSize; i >= 0 && end == nullptr; --i)
    {
        if (littleEndian32 (tail + i) != 0x06054b50)
            continue;
        signatureSeen = true;
        if (i + endRecordSize + littleEndian16 (tail + i + 20) == tailSize)
            end = tail + i;
    }
    if (end == nullptr)
        return verdict (signatureSeen ? Reading::refused : Reading::noArchive);

    const auto endPosition = fileSize - tailSize + (end - tail.get());
    const auto count = littleEndian16 (end + 10);
    const auto size = static_cast<juce::int64> (littleEndian32 (end + 12));
    directory.start = static_cast<juce::int64> (littleEndian32 (end + 16));
    directory.archiveEnd = endPosition + endRecordSize;

    // ZIP64 marks these fields and keeps the real ones elsewhere; no package needs it.
    if (count == 0xffff || size == 0xffffffff || directory.start == 0xffffffff)
        return verdict (Reading::refused);
    // The library reads a file whose directory starts past its end as one without entries.
    if (directory.start >= fileSize)
        return verdict (Reading::noArchive);
    // The library holds everything from the directory to the end record.
    if (directory.start + size > endPosition || endPosition - directory.start > limits.maxDirectoryBytes
        || count > limits.maxEntries)
        return verdict (Reading::refused);

    juce::HeapBlock<char> records (static_cast<size_t> (size) + 1);
    if (size > 0 && ! readAt (in, directory.start, records, static_cast<int> (size)))
        return verdict (Reading::refused);

    juce::int64 pos = 0;
    for (int i = 0; i < count; ++i)
    {
        const char* r = records + pos;
        if (pos + 46 > size || littleEndian32 (r) != 0x02014b50)
            return verdict (Reading::refused);
        const int nameLength = littleEndian16 (r + 28);
        const auto next = pos + 46 + nameLength + littleEndian16 (r + 30) + littleEndian16 (r + 32);
        if (next > size)
            return verdict (Reading::refused);

        // The library's string and file functions misread a name that is not text
        // (a stray byte can read as '/' or swallow the bytes after it): such a name
        // never reaches them, nor does a control character.
        const auto name = NameBytes::toString ({ r + 46, static_cast<size_t> (nameLength) });
        if (! name.has_value())
            return verdict (Reading::refused);

        DeclaredEntry entry;
        entry.name = *name;
        entry.crc = littleEndian32 (r + 16);
        entry.compressedSize = littleEndian32 (r + 20);
        entry.uncompressedSize = littleEndian32 (r + 24);
        entry.headerOffset = littleEndian32 (r + 42);
        directory.entries.push_back (entry);
        pos = next;
    }
    // Records the count leaves out would be skipped unseen.
    if (pos != size)
        return verdict (Reading::refused);

    directory.reading = Reading::archive;
    return directory;
}

// The entry's local header and its data lie whole before the central directory.
bool entryDataInPlace (juce::InputStream& in, const DeclaredEntry& entry, juce::int64 directoryStart)
{
    char header[30];
    if (entry.headerOffset + 30 > directoryStart || ! readAt (in, entry.headerOffset, header, 30)
        || littleEndian32 (header) != 0x04034b50)
        return false;
    const auto dataStart = entry.headerOffset + 30 + littleEndian16 (header + 26) + littleEndian16 (header + 28);
    return dataStart + entry.compressedSize <= directoryStart;
}

// Every regular file below folder, hidden ones included, in listing order, with
// its name in the package ("/" between folder names); links, pipes and devices are
// skipped (the archive writer would block on a pipe). A file whose name the package
// rule refuses, or that lies below a folder whose name it refuses, is named in
// leftOut instead: the import would refuse the whole package for it.
struct PackedFile
{
    juce::File file;
    juce::String entryName;
};

void collectFiles (const std::string& folder, const std::string& relative, const std::string& skip,
                   std::vector<PackedFile>& out, std::vector<std::string>& leftOut)
{
    using Kind = FolderItem::Kind;
    const auto items = listFolder (folder);
    if (! items.has_value())
        return;

    for (const auto& item : *items)
    {
        const auto path = childPath (folder, item.name);
        const auto name = relative.empty() ? item.name : relative + "/" + item.name;
        if (path == skip)
            continue;
        if (item.kind == Kind::folder)
            collectFiles (path, name, skip, out, leftOut);
        else if (item.kind == Kind::file && ! PackageEntryName::isStorable (name))
            leftOut.push_back (name);
        else if (item.kind == Kind::file)
            out.push_back ({ juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (path.data(), static_cast<int> (path.size()))),
                             juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())) });
    }
}
} // namespace

bool LocalDataManager::extractPackage (const juce::File& package, const juce::File& staging)
{
    // A file that cannot be read as an archive has no entries; nor has a pipe or a
    // device, which are never opened for a blocking read.
    RegularFileInputStream source (package);
    if (! source.openedOk())
        return true;

    using Reading = CentralDirectory::Reading;
    const auto directory = readCentralDirectory (source, limits);
    if (directory.reading != Reading::archive)
        return directory.reading == Reading::noArchive;

    // The library searches for the end record itself and reads from the directory to
    // the end of what it is given: it sees the file up to the end record that was
    // checked, never a record hidden in the comment.
    juce::SubregionStream archive (&source, 0, directory.archiveEnd, false);
    juce::ZipFile zip (archive);
    const int count = zip.getNumEntries();

    // The library reads the directory laxly: an entry it cannot find reads as empty.
    // Both readings must agree, and every entry's header and data must be in place.
    if (static_cast<int> (directory.entries.size()) != count)
        return false;

    // Every entry is checked before the first byte is written.
    juce::int64 declared = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto& own = directory.entries[static_cast<size_t> (i)];
        if (entry == nullptr || ! entryTarget (*entry, staging).has_value() || entry->filename != own.name
            || entry->uncompressedSize != own.uncompressedSize || ! entryDataInPlace (source, own, directory.start))
            return false;
        declared += entry->uncompressedSize;
        if (declared > limits.maxBytes)
            return false;
    }

    // The sizes are the archive's word; the bytes written are counted against the same
    // cap, and each entry must give exactly its declared size and checksum. A failure
    // leaves only the staging folder, which the caller removes.
    juce::int64 written = 0;
    juce::HeapBlock<char> chunk (65536);
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto& own = directory.entries[static_cast<size_t> (i)];
        const auto target = *entryTarget (*entry, staging);  // checked above

        if (entry->filename.endsWithChar ('/'))
        {
            if (! files.createDirectory (target))
                return false;
            continue;
        }

        if (! files.createDirectory (target.getParentDirectory()))
            return false;

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        auto out = files.openForWriting (target);
        if (in == nullptr || out == nullptr)
            return false;

        juce::int64 entryBytes = 0;
        auto crc = ::crc32 (0, nullptr, 0);
        for (;;)
        {
            const int got = in->read (chunk, 65536);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            written += got;
            entryBytes += got;
            if (written > limits.maxBytes || entryBytes > own.uncompressedSize
                || ! out->write (chunk, static_cast<size_t> (got)))
                return false;
            crc = ::crc32 (crc, reinterpret_cast<const Bytef*> (chunk.get()), static_cast<uInt> (got));
        }

        if (source.readFailed() || entryBytes != own.uncompressedSize || crc != own.crc)
            return false;

        out->flush();
        if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()); file != nullptr && file->getStatus().failed())
            return false;
        out.reset();
        target.setLastModificationTime (entry->fileTime);
    }
    return true;
}

bool LocalDataManager::writePackage (const juce::File& target, juce::StringArray* leftOut)
{
    // An export target inside the folder is not packed into itself.
    std::vector<PackedFile> items;
    std::vector<std::string> unstorable;
    collectFiles (localDataFolder().getFullPathName().toStdString(), {}, target.getFullPathName().toStdString(),
                  items, unstorable);
    if (leftOut != nullptr)
        for (const auto& name : unstorable)
            leftOut->add (NameBytes::printable (name));

    juce::ZipFile::Builder builder;
    for (const auto& item : items)
        builder.addFile (item.file, 0, item.entryName);

    const auto partial = target.getSiblingFile (target.getFileName() + ".partial").getNonexistentSibling (false);
    auto out = files.openForWriting (partial);
    if (out == nullptr)
        return false;

    CheckedOutputStream checked (*out);
    bool ok = builder.writeToStream (checked, nullptr);
    checked.flush();
    ok = ok && checked.allWritten;
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()); file != nullptr && file->getStatus().failed())
        ok = false;
    out.reset();  // closed before anyone is told

    if (ok)
        ok = files.rename (partial, target);
    if (! ok)
        files.deleteFile (partial);
    return ok;
}
