#include "settings/StandaloneSettingsFile.h"

#include "model/params/SettingsXml.h"

#include <vector>

namespace
{
// The library's names in that file.
const char* const rootTag = "PROPERTIES";
const char* const valueTag = "VALUE";
const char* const valueAttribute = "val";

// True when an element holds a text beside an element: the library's one-line
// writer crashes on an element with children that follows a text. Neither
// the library nor the product writes such an element. Without recursion.
bool mixesTextAndElements (const juce::XmlElement& root)
{
    std::vector<const juce::XmlElement*> open { &root };
    while (! open.empty())
    {
        const auto* e = open.back();
        open.pop_back();
        bool text = false, elements = false;
        for (auto* child : e->getChildIterator())
        {
            if (child->isTextElement())
            {
                text = true;
                continue;
            }
            elements = true;
            open.push_back (child);
        }
        if (text && elements)
            return true;
    }
    return false;
}

// A value the library will parse as XML (on saving, and the audio set-up at
// the start) must be XML that passes the same reader.
bool valueIsSafe (const juce::String& value)
{
    if (! value.trimStart().startsWithChar ('<'))
        return true;
    const auto parsed = SettingsXml::parseText (value);
    return parsed != nullptr && ! mixesTextAndElements (*parsed);
}

bool libraryReadsSafely (const juce::XmlElement& root)
{
    // Under another root the library ignores the file and writes over it.
    if (root.getTagName() != rootTag)
        return false;

    // The library reads the values only, each from its "val" or its element.
    int values = 0;
    for (auto* value : root.getChildIterator())
    {
        if (value->isTextElement() || ! SettingsXml::hasTag (*value, valueTag))
            continue;
        if (++values > StandaloneSettingsFile::maxValues)
            return false;
        if (mixesTextAndElements (*value)
            || (value->hasAttribute (valueAttribute) && ! valueIsSafe (value->getStringAttribute (valueAttribute))))
            return false;
    }
    return true;
}

// The bytes the reader checked, given to the library's parser as its file.
class BytesSource final : public juce::InputSource
{
public:
    explicit BytesSource (const juce::MemoryBlock& b) : bytes (b) {}
    juce::InputStream* createInputStream() override { return new juce::MemoryInputStream (bytes, false); }
    juce::InputStream* createInputStreamFor (const juce::String&) override { return nullptr; }
    juce::int64 hashCode() const override { return 0; }

private:
    const juce::MemoryBlock& bytes;
};

// The library's own load of the bytes, as its properties file makes it (a
// first pass over the text's start for the root's tag, then the whole text):
// a file it does not load, its next save writes over. Checked on the load
// itself rather than on known causes, so that wherever the two parsers part
// the file is set aside instead of lost.
bool libraryLoads (const juce::MemoryBlock& bytes)
{
    juce::XmlDocument document { juce::String() };
    document.setInputSource (new BytesSource (bytes));
    return document.getDocumentElementIfTagMatches (rootTag) != nullptr;
}
} // namespace

namespace StandaloneSettingsFile
{
bool keepAsideIfUnreadable (const juce::File& file)
{
    // A file nested too deeply is kept aside by the reader itself.
    juce::MemoryBlock bytes;
    const auto read = SettingsXml::readFile (file, &bytes);
    if (read.status == SettingsXml::ReadStatus::missing)
    {
        // Nothing there, or a folder, which the library passes over.
        if (read.identity.kind != FileIdentity::Kind::other)
            return true;
        return SettingsXml::setAside (file, read.identity);
    }
    if (read.status == SettingsXml::ReadStatus::ok && libraryReadsSafely (*read.root)
        && libraryLoads (bytes))
        return true;
    return SettingsXml::setAside (file, read.identity);
}

void prepare (juce::ApplicationProperties& properties)
{
    auto options = properties.getStorageParameters();
    if (keepAsideIfUnreadable (options.getDefaultFile()))
        return;

    // No folder can exist inside /dev/null: the library finds no file there.
    options.folderName = "/dev/null";
    options.doNotSave = true;
    properties.setStorageParameters (options);
}
} // namespace StandaloneSettingsFile
