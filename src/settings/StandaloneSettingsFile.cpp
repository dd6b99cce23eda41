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
    for (auto* value : root.getChildIterator())
    {
        if (value->isTextElement() || ! SettingsXml::hasTag (*value, valueTag))
            continue;
        if (mixesTextAndElements (*value)
            || (value->hasAttribute (valueAttribute) && ! valueIsSafe (value->getStringAttribute (valueAttribute))))
            return false;
    }
    return true;
}
} // namespace

namespace StandaloneSettingsFile
{
bool keepAsideIfUnreadable (const juce::File& file)
{
    // A file nested too deeply is kept aside by the reader itself.
    const auto read = SettingsXml::readFile (file);
    if (read.status == SettingsXml::ReadStatus::missing)
    {
        // Nothing there, or a folder, which the library passes over.
        if (read.identity.kind != FileIdentity::Kind::other)
            return true;
        return SettingsXml::setAside (file, read.identity);
    }
    if (read.status == SettingsXml::ReadStatus::ok && libraryReadsSafely (*read.root))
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
