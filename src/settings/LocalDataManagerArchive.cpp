#include "settings/LocalDataManager.h"

#include "settings/FileOperations.h"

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

bool isPlainEntry (const juce::ZipFile::ZipEntry& entry, const juce::File& root)
{
    const auto& name = entry.filename;
    if (entry.isSymbolicLink || name.isEmpty() || juce::File::isAbsolutePath (name) || name.startsWithChar ('\\'))
        return false;

    for (const auto& part : juce::StringArray::fromTokens (name, "/\\", {}))
        if (part == "..")
            return false;

    return root.getChildFile (name).isAChildOf (root);
}

// Every file below folder, hidden ones included, in listing order; links are skipped.
void collectFiles (const juce::File& folder, const juce::File& skip, juce::Array<juce::File>& out)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto item = entry.getFile();
        if (item.isSymbolicLink() || item == skip)
            continue;
        if (item.isDirectory())
            collectFiles (item, skip, out);
        else
            out.add (item);
    }
}
} // namespace

bool LocalDataManager::extractPackage (const juce::File& package, const juce::File& staging)
{
    // A file that cannot be read as an archive has no entries.
    juce::ZipFile zip (package);
    const int count = zip.getNumEntries();
    if (count > limits.maxEntries)
        return false;

    // Every entry is checked before the first byte is written.
    juce::int64 declared = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || ! isPlainEntry (*entry, staging))
            return false;
        declared += entry->uncompressedSize;
        if (declared > limits.maxBytes)
            return false;
    }

    // The sizes are the archive's word; the bytes written are counted against the same cap.
    juce::int64 written = 0;
    juce::HeapBlock<char> chunk (65536);
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto target = staging.getChildFile (entry->filename);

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

        for (;;)
        {
            const int got = in->read (chunk, 65536);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            written += got;
            if (written > limits.maxBytes || ! out->write (chunk, static_cast<size_t> (got)))
                return false;
        }

        out->flush();
        if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()); file != nullptr && file->getStatus().failed())
            return false;
        out.reset();
        target.setLastModificationTime (entry->fileTime);
    }
    return true;
}

bool LocalDataManager::writePackage (const juce::File& target)
{
    const auto folder = localDataFolder();

    // An export target inside the folder is not packed into itself.
    juce::Array<juce::File> items;
    collectFiles (folder, target, items);

    juce::ZipFile::Builder builder;
    for (const auto& item : items)
        builder.addFile (item, 0, item.getRelativePathFrom (folder));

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
