#include "model/params/SettingsXml.h"

#include "model/params/NameBytes.h"
#include "model/params/RegularFileInputStream.h"

#include <sys/stat.h>

namespace
{
// The part of a file's bytes the reader may see; false when they hold no text
// of ours: too large, empty, not UTF-8 or with a zero byte. A UTF-8 byte order mark is
// allowed and dropped.
bool textOfBytes (const char*& data, size_t& size)
{
    if (static_cast<juce::int64> (size) > SettingsXml::maxFileSize)
        return false;
    if (size >= 3 && static_cast<unsigned char> (data[0]) == 0xef
        && static_cast<unsigned char> (data[1]) == 0xbb && static_cast<unsigned char> (data[2]) == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    return size > 0 && std::memchr (data, 0, size) == nullptr
        && juce::CharPointer_UTF8::isValidString (data, static_cast<int> (size));
}

SettingsXml::ParsedMarkup parseBytes (const char* data, size_t size)
{
    if (! textOfBytes (data, size))
        return {};
    return SettingsXml::readMarkup (data, size);
}
} // namespace

namespace SettingsXml
{
const juce::XmlElement::TextFormat& getTextFormat()
{
    static const juce::XmlElement::TextFormat format = [] {
        juce::XmlElement::TextFormat f;
        f.dtd = {};
        f.customHeader = {};
        f.customEncoding = "UTF-8";
        f.addDefaultHeader = true;
        f.lineWrapLength = 255;
        f.newLineChars = "\r\n";
        return f;
    }();
    return format;
}

ReadResult readFile (const juce::File& file, juce::MemoryBlock* bytesRead)
{
    ReadResult result;

    // A pipe, a folder or a device in the file's place is no file of ours.
    auto contents = RegularFileInputStream::readWhole (file, maxFileSize);
    result.identity = contents.identity;
    if (contents.outcome == RegularFileInputStream::Outcome::missing)
        return result;

    result.status = ReadStatus::damaged;
    if (contents.outcome != RegularFileInputStream::Outcome::ok)
        return result;

    auto parsed = parseBytes (static_cast<const char*> (contents.bytes.getData()), contents.bytes.getSize());
    result.root = std::move (parsed.root);
    if (result.root != nullptr)
    {
        result.status = ReadStatus::ok;
        if (bytesRead != nullptr)
            *bytesRead = std::move (contents.bytes);
    }
    else if (parsed.check == MarkupCheck::tooDeep && setAside (file, result.identity))
        result.status = ReadStatus::missing;
    return result;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    return parseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8()).root;
}

MarkupCheck checkFileBytes (const juce::MemoryBlock& bytes)
{
    return parseBytes (static_cast<const char*> (bytes.getData()), bytes.getSize()).check;
}

juce::String toText (const juce::XmlElement& root)
{
    juce::MemoryOutputStream out;
    root.writeTo (out, getTextFormat());
    return out.toUTF8();
}

bool writeFile (const juce::XmlElement& root, const juce::File& target, bool* tooLarge)
{
    if (tooLarge != nullptr)
        *tooLarge = false;

    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return false;

    // One limit for writer and readers: a text the readers would refuse as too
    // large is not written, and the file it would replace stays.
    juce::MemoryOutputStream text;
    root.writeTo (text, getTextFormat());
    if (static_cast<juce::int64> (text.getDataSize()) > maxFileSize)
    {
        if (tooLarge != nullptr)
            *tooLarge = true;
        noteWriteRefused (target);
        return false;
    }

    // A temporary file beside the target, its status checked after flushing,
    // and only then moved over the target.
    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A file that does not read may be the user's only copy of what it held.
    // When another process has set it aside first and put a file of its own
    // there, that file decides.
    for (int look = 0;; ++look)
    {
        const auto existing = readFile (target);
        if (existing.status != ReadStatus::damaged || setAside (target, existing.identity))
            break;
        if (look == 1)
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

bool hasTag (const juce::XmlElement& element, juce::StringRef tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag)
{
    // Elements read from a file share the text of their tag: a text that did
    // not match is not compared again for the children that follow with it.
    const void* lastMismatch = nullptr;
    for (auto* child : parent.getChildIterator())
    {
        if (child->isTextElement())
            continue;
        const void* tagText = child->getTagName().getCharPointer().getAddress();
        if (tagText == lastMismatch)
            continue;
        if (hasTag (*child, tag))
            return child;
        lastMismatch = tagText;
    }
    return nullptr;
}

juce::int64 getModificationMillis (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return 0;

    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
        return 0;

    return static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000
         + static_cast<juce::int64> (info.st_mtim.tv_nsec) / 1000000;
}
} // namespace SettingsXml

namespace
{
// A home that is not text would be misread into another folder: the local data then
// lies where nothing can be found or written (the system's name for "no home").
juce::File applicationDataFolder()
{
    return NameBytes::homeIsText() ? juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                   : juce::File ("/nonexistent/.config");
}
} // namespace

juce::File getLocalDataFolder()
{
    return applicationDataFolder().getChildFile ("Varnesk Labs");
}

juce::String getLocalDataPath (const juce::String& name)
{
    const auto base = applicationDataFolder().getFullPathName();
    auto path = base + "/" + "Varnesk Labs";
    if (name.isNotEmpty())
        path += "/" + name;
    return path;
}
