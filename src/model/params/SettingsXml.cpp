#include "model/params/SettingsXml.h"

#include "model/params/RegularFileInputStream.h"

#include <sys/stat.h>

namespace
{
// A cheap scan for the nesting depth, so that a hostile file cannot exhaust the
// stack of the recursive parser. Comments, processing instructions, CDATA and
// declarations are skipped; text and attribute values hold no raw '<'.
bool nestingWithinBound (const char* p, const char* end)
{
    int depth = 0;

    auto skipPast = [&] (const char* terminator, size_t length) {
        while (p + length <= end && std::memcmp (p, terminator, length) != 0)
            ++p;
        p = juce::jmin (end, p + length);
    };

    while (p < end)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        const auto remaining = static_cast<size_t> (end - p);
        if (remaining >= 4 && std::memcmp (p, "<!--", 4) == 0)
            skipPast ("-->", 3);
        else if (remaining >= 9 && std::memcmp (p, "<![CDATA[", 9) == 0)
            skipPast ("]]>", 3);
        else if (remaining >= 2 && (p[1] == '?' || p[1] == '!'))
            skipPast (">", 1);
        else if (remaining >= 2 && p[1] == '/')
        {
            --depth;
            skipPast (">", 1);
        }
        else
        {
            const char* close = p;
            while (close < end && *close != '>')
                ++close;
            const bool selfClosing = close > p && close < end && close[-1] == '/';
            if (! selfClosing && ++depth > SettingsXml::maxNestingDepth)
                return false;
            p = juce::jmin (end, close + 1);
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseBytes (const char* data, size_t size)
{
    // A UTF-8 byte order mark is allowed and dropped.
    if (size >= 3 && static_cast<unsigned char> (data[0]) == 0xef
        && static_cast<unsigned char> (data[1]) == 0xbb && static_cast<unsigned char> (data[2]) == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    if (size == 0 || std::memchr (data, 0, size) != nullptr)
        return nullptr;
    if (! juce::CharPointer_UTF8::isValidString (data, static_cast<int> (size)))
        return nullptr;
    if (! nestingWithinBound (data, data + size))
        return nullptr;

    juce::XmlDocument document (juce::String::fromUTF8 (data, static_cast<int> (size)));
    return document.getDocumentElement();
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

ReadResult readFile (const juce::File& file)
{
    ReadResult result;

    // A pipe, a folder or a device in the file's place is no file of ours.
    const auto contents = RegularFileInputStream::readWhole (file, maxFileSize);
    if (contents.outcome == RegularFileInputStream::Outcome::missing)
        return result;

    result.status = ReadStatus::damaged;
    if (contents.outcome != RegularFileInputStream::Outcome::ok)
        return result;

    const auto& bytes = contents.bytes;
    result.root = parseBytes (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (result.root != nullptr)
        result.status = ReadStatus::ok;
    return result;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    if (static_cast<juce::int64> (size) > maxFileSize)
        return nullptr;
    return parseBytes (utf8, size);
}

juce::String toText (const juce::XmlElement& root)
{
    juce::MemoryOutputStream out;
    root.writeTo (out, getTextFormat());
    return out.toUTF8();
}

bool writeFile (const juce::XmlElement& root, const juce::File& target)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return false;

    // XmlElement::writeTo writes a temporary file beside the target, checks the
    // stream's status after flushing and only then moves it over the target.
    return root.writeTo (target, getTextFormat());
}

bool hasTag (const juce::XmlElement& element, juce::StringRef tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->isTextElement() == false && hasTag (*child, tag))
            return child;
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

juce::File getLocalDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Varnesk Labs");
}

juce::String getLocalDataPath (const juce::String& name)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName();
    auto path = base + "/" + "Varnesk Labs";
    if (name.isNotEmpty())
        path += "/" + name;
    return path;
}
