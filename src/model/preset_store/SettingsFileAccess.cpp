/*
 * Reads and writes whole settings documents as XML files, finds the local data folder, and reports
 * file modification times. read() sorts a file into missing, damaged or ok, and parses it only
 * when it exists, opens, and stays within the size bound. write() passes the element to the
 * library writer with fixed text settings. Both folder functions get their path from one helper,
 * so the folder they create and the files they name share one location.
 */
#include "model/preset_store/SettingsFileAccess.h"

#include <sys/stat.h>

namespace SettingsFileAccess
{
namespace
{
    // 16 MiB. Any larger file is reported as damaged and is not parsed.
    constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    juce::File localDataFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Varnesk Labs");
    }
}

ReadResult read (const juce::File& file)
{
    ReadResult result;
    // An empty path, or a path with no file (a directory, for example), leaves the default status,
    // missing.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return result;

    // From here on, every early return reports damaged; only a successful parse changes the
    // status.
    result.status = ReadStatus::damaged;
    if (file.getSize() > maxFileBytes)
        return result;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return result;

    // Read one byte past the bound so that a file that grew meanwhile is caught.
    juce::MemoryBlock data;
    // With the bound at 16777216 bytes, this reads at most 16777217. Getting that extra byte means
    // the file is over the bound.
    in.readIntoMemoryBlock (data, maxFileBytes + 1);
    if (static_cast<juce::int64> (data.getSize()) > maxFileBytes)
        return result;

    // Text that does not parse leaves root null and the status damaged.
    result.root = juce::XmlDocument::parse (data.toString());
    if (result.root != nullptr)
        result.status = ReadStatus::ok;
    return result;
}

bool write (const juce::XmlElement& root, const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 255;
    // The UTF-8 encoding, 255-column wrap and CRLF line ends make up the settings text format.
    format.newLineChars = "\r\n";
    return root.writeTo (file, format);
}

bool ensureLocalDataFolder()
{
    const auto folder = localDataFolder();
    if (folder.getFullPathName().isEmpty())
        return false;
    // The result of createDirectory is ignored; the isDirectory check after it decides the return
    // value.
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.isDirectory();
}

juce::File fileInLocalData (const juce::String& fileName)
{
    // An empty name gives the folder itself.
    return fileName.isEmpty() ? localDataFolder() : localDataFolder().getChildFile (fileName);
}

juce::int64 modificationTimeMs (const juce::File& file)
{
    struct stat info {};
    // POSIX stat is used for its nanosecond st_mtim field. Any failure, such as a missing file,
    // gives 0.
    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;
    // Example: 12 s and 345678901 ns give 12000 + 345 = 12345 ms. The nanoseconds are truncated,
    // not rounded.
    return static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000
         + static_cast<juce::int64> (info.st_mtim.tv_nsec) / 1000000;
}
}
