/*
 * Loads the help texts and reads the user's help file. The constructor turns the four embedded
 * resources, fetched through the passed lookup, into XML trees and JSON values; find walks them in
 * a fixed order, product XML, default XML, product JSON, default JSON, then the user's JSON, so a
 * later source holding the key overwrites title and description. readUserHelpFile screens the file
 * before parsing: size cap, byte-order mark, UTF-8 check, blank text and a bracket-depth scan,
 * each ending either silently or with a message for the user.
 */
#include "editor/help/HelpSources.h"

#include "model/params/RegularFileInputStream.h"
#include "model/params/SettingsXml.h"

#include "BinaryData.h"

namespace
{
// Fallback titles for entries that lack one; they are not empty, so such entries still show a
// bubble.
const char* const missingXmlTitle = "Warning: Missing headline";
const char* const missingJsonTitle = "Error: title";
const char* const missingJsonDescription = "Error: description";

std::unique_ptr<juce::XmlElement> parseRoot (juce::XmlDocument* document)
{
    return document != nullptr ? document->getDocumentElement() : nullptr;
}

juce::var parseBuiltInJson (const juce::String& text)
{
    juce::var result;
    // Empty text is not parsed; a failed parse gives a void value, in which findJsonEntry finds no
    // "help" object.
    if (text.isNotEmpty() && ! juce::JSON::parse (text, result).wasOk())
        result = juce::var();
    return result;
}

juce::XmlElement* findEntry (const juce::XmlElement* root, const juce::String& key)
{
    if (root == nullptr)
        return nullptr;
    // Tag names match case-insensitively; text nodes are skipped and the first matching child
    // wins.
    for (auto* child : root->getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (key))
            return child;
    return nullptr;
}

// JSON keys match exactly; an entry counts only when it is an object.
bool findJsonEntry (const juce::var& source, const juce::String& key, HelpText& text)
{
    // Without a "help" object or an object under the key, text is left as earlier sources set it.
    const auto* help = source.getProperty ("help", {}).getDynamicObject();
    if (help == nullptr)
        return false;

    const auto* entry = help->getProperty (juce::Identifier (key)).getDynamicObject();
    if (entry == nullptr)
        return false;

    // A found entry replaces both fields, a missing one with its error text.
    text.title = entry->hasProperty ("title") ? entry->getProperty ("title").toString() : juce::String (missingJsonTitle);
    text.description = entry->hasProperty ("description") ? entry->getProperty ("description").toString()
                                                          : juce::String (missingJsonDescription);
    return true;
}
} // namespace

juce::String readEmbeddedHelpResource (const char* name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (name, size);
    // A missing or empty resource gives an empty string.
    if (data == nullptr || size <= 0)
        return {};
    return juce::String::fromUTF8 (data, size);
}

juce::File getUserHelpFile()
{
    // Named after the product's display name.
    return getLocalDataFolder().getChildFile ("VQX Gravik_help.json");
}

int jsonNestingDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;
    // Single and double quotes both open a string, and a backslash inside one skips the next
    // character, so "\"" stays a string. Closers at depth 0 are ignored. Example:
    // {"a":"[[","b":[1]} gives 2, the brackets inside the string counting for nothing.
    juce::juce_wchar quote = 0; // the quote that opened the string we are in

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == '\\')
            {
                if (p.isEmpty())
                    break;
                ++p;
            }
            else if (c == quote)
            {
                quote = 0;
            }
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '{' || c == '[')
        {
            deepest = juce::jmax (deepest, ++depth);
        }
        else if ((c == '}' || c == ']') && depth > 0)
        {
            --depth;
        }
    }
    return deepest;
}

UserHelpFile readUserHelpFile (const juce::File& file)
{
    // A pipe in the file's place would block the message thread in the open.
    const auto contents = RegularFileInputStream::readWhole (file, maxUserFileBytes);
    // Only an oversized file earns a message; other read failures give nothing.
    if (contents.outcome == RegularFileInputStream::Outcome::tooLarge)
        return { {}, "The file is larger than 1 MiB." };
    if (contents.outcome != RegularFileInputStream::Outcome::ok)
        return {};

    const auto& data = contents.bytes;
    auto* bytes = static_cast<const char*> (data.getData());
    auto size = (int) data.getSize();
    // A UTF-8 byte-order mark is dropped before validation, since the JSON text starts after it.
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }

    if (! juce::CharPointer_UTF8::isValidString (bytes, size))
        return { {}, "The file is not UTF-8 text." };

    const auto text = juce::String::fromUTF8 (bytes, size);
    // A blank file gives neither JSON nor error.
    if (text.trim().isEmpty())
        return {};

    // Example: 65 nested arrays are refused here without being parsed.
    if (jsonNestingDepth (text) > maxUserFileDepth)
        return { {}, "The file nests deeper than " + juce::String (maxUserFileDepth) + " levels." };

    UserHelpFile result;
    const auto parsed = juce::JSON::parse (text, result.json);
    if (parsed.failed())
    {
        // A failed parse leaves json void, so no part of the file is used.
        result.json = juce::var();
        result.error = parsed.getErrorMessage();
    }
    return result;
}

HelpSources::HelpSources (const HelpResourceLookup& lookup, juce::var userJson)
{
    // A null lookup gives empty texts for every resource.
    const auto text = [&lookup] (const char* name) { return lookup != nullptr ? lookup (name) : juce::String(); };

    productHelpXmlDocument = std::make_unique<juce::XmlDocument> (text ("help_xml"));
    defaultHelpXmlDocument = std::make_unique<juce::XmlDocument> (text ("defaultHelp_xml"));
    productHelpXml = parseRoot (productHelpXmlDocument.get());
    defaultHelpXml = parseRoot (defaultHelpXmlDocument.get());

    productHelpJson = parseBuiltInJson (text ("help_json"));
    defaultHelpJson = parseBuiltInJson (text ("defaultHelp_json"));
    userHelpJson = std::move (userJson);
}

HelpSources::~HelpSources() = default;

HelpText HelpSources::find (const juce::String& key) const
{
    HelpText text;
    // An empty key finds nothing; this also keeps findJsonEntry from building an Identifier out of
    // an empty string.
    if (key.isEmpty())
        return text;

    if (const auto* entry = findEntry (productHelpXml.get(), key))
    {
        // Product XML takes all text of its entry, while default XML takes the text of the entry's
        // first child element only.
        text.description = entry->getAllSubText();
        text.title = entry->getStringAttribute ("title", missingXmlTitle);
    }

    if (const auto* entry = findEntry (defaultHelpXml.get(), key))
    {
        const auto* first = entry->getFirstChildElement();
        text.description = first != nullptr ? first->getAllSubText() : juce::String();
        text.title = entry->getStringAttribute ("title", missingXmlTitle);
    }

    // The user's JSON comes last, so its entries override all built-in texts.
    for (const auto* json : { &productHelpJson, &defaultHelpJson, &userHelpJson })
        findJsonEntry (*json, key, text);

    return text;
}
