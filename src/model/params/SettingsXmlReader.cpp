// The one reader of XML from outside the program: settings and preset files,
// host states, pasted state codes, files of a local data package. Expat reads
// the text in one pass; its events build the library's tree with a stack of
// open elements, so neither the length nor the depth of a text reaches the
// call stack, and the library's own parser never sees it.
#include "model/params/SettingsXml.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using MarkupCheck = SettingsXml::MarkupCheck;

// Bounds far above any file of ours, below which building the library's tree
// stays linear: it sets each attribute after a walk over the element's
// earlier ones, and adds each new name to its one shared, sorted pool.
constexpr int maxAttributesPerElement = 256;
constexpr size_t maxNamesPerText = 4096;

// The library's test for a blank, on UTF-8 text.
bool hasNonBlank (const char* text, int length)
{
    const auto* end = text + length;
    for (juce::CharPointer_UTF8 p (text); p.getAddress() < end;)
        if (! juce::CharacterFunctions::isWhitespace (p.getAndAdvance()))
            return true;
    return false;
}

// The library's writer writes the characters XML 1.0 has no place for (the
// controls but tab and the line ends, U+FFFE and U+FFFF) as references, which
// expat refuses. Before the parse each such reference becomes one to a private
// character of the last plane, turned back as the tree is built. A text that
// holds a character of that plane itself is left as it is.
constexpr juce::uint32 standInBase = 0x100000;

bool isOutsideXml (juce::uint64 c) noexcept
{
    return (c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff;
}

// True when `out` holds the text with stand-ins.
bool replaceReferencesOutsideXml (const char* data, size_t size, std::string& out)
{
    // 0xf4 leads the UTF-8 of every character from U+100000 on.
    if (std::memchr (data, 0xf4, size) != nullptr)
        return false;

    const char* const end = data + size;
    const char* copied = data;
    const char* p = data;
    while ((p = static_cast<const char*> (std::memchr (p, '&', static_cast<size_t> (end - p)))) != nullptr)
    {
        const char* q = p + 1;
        p = q;
        if (q == end || *q != '#')
            continue;
        const bool hex = ++q != end && *q == 'x';
        if (hex)
            ++q;

        juce::uint64 value = 0;
        int digits = 0;
        for (; q != end && digits <= 8; ++q, ++digits)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*q))
                                  : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<juce::uint64> (digit);
        }
        if (digits == 0 || digits > 8 || q == end || *q != ';')
            continue;
        if (value >= standInBase)
            return false;
        if (! isOutsideXml (value))
            continue;

        out.append (copied, p - 1);
        out += ("&#x" + juce::String::toHexString (static_cast<juce::int64> (standInBase + value)) + ";").toStdString();
        copied = p = q + 1;
    }

    if (copied == data)
        return false;
    out.append (copied, end);
    return true;
}

class TreeBuilder
{
public:
    explicit TreeBuilder (int maxDepthIn) : maxDepth (maxDepthIn) {}

    SettingsXml::ParsedMarkup run (const char* data, size_t size)
    {
        SettingsXml::ParsedMarkup result;

        // The library skipped blanks before the header; expat wants it first.
        while (size > 0 && (*data == ' ' || *data == '\t' || *data == '\r' || *data == '\n'))
        {
            ++data;
            --size;
        }
        if (size == 0)
            return result;

        std::string withStandIns;
        if (replaceReferencesOutsideXml (data, size, withStandIns))
        {
            data = withStandIns.data();
            size = withStandIns.size();
            standIns = true;
        }

        // The bytes are UTF-8 whatever the header says, as they always were.
        parser = XML_ParserCreate ("UTF-8");
        if (parser == nullptr)
            return result;

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characters);
        XML_SetCdataSectionHandler (parser, startCdata, endCdata);
        XML_SetProcessingInstructionHandler (parser, instruction);
        // No file of ours has a DOCTYPE: with none, no entity is ever declared
        // or expanded and nothing outside the text is read.
        XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);

        if (size <= static_cast<size_t> (std::numeric_limits<int>::max()))
            XML_Parse (parser, data, static_cast<int> (size), XML_TRUE);
        XML_ParserFree (parser);

        result.check = verdict;
        if (verdict == MarkupCheck::ok)
            result.root = std::move (root);
        return result;
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        // Prepended when the element ends: adding at the end walks the list.
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    // Text from the parser as the library's string, stand-ins turned back.
    juce::String textOf (const char* utf8, size_t size) const
    {
        auto result = juce::String::fromUTF8 (utf8, static_cast<int> (size));
        if (! standIns || std::memchr (utf8, 0xf4, size) == nullptr)
            return result;

        juce::String restored;
        restored.preallocateBytes (size);
        for (auto c = result.getCharPointer(); ! c.isEmpty();)
        {
            const auto character = static_cast<juce::uint32> (c.getAndAdvance());
            const bool standIn = character >= standInBase && isOutsideXml (character - standInBase);
            restored += static_cast<juce::juce_wchar> (standIn ? character - standInBase : character);
        }
        return restored;
    }

    static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    // Ends the parse; the first verdict holds.
    void stop (MarkupCheck check)
    {
        if (stopped)
            return;
        stopped = true;
        verdict = check;
        XML_StopParser (parser, XML_FALSE);
    }

    // The pooled name, checked once per text for what the library accepts.
    const juce::Identifier* nameOf (const XML_Char* name)
    {
        std::string key (name);
        if (const auto found = names.find (key); found != names.end())
            return &found->second;

        if (names.size() >= maxNamesPerText)
        {
            stop (MarkupCheck::tooDeep);
            return nullptr;
        }
        const auto nameText = juce::String::fromUTF8 (name);
        if (! juce::XmlElement::isValidXmlName (nameText))
        {
            stop (MarkupCheck::malformed);
            return nullptr;
        }
        return &names.emplace (std::move (key), juce::Identifier (nameText)).first->second;
    }

    // The library's parser kept a run of text, comments left out, only when it
    // held more than blanks.
    void flushText()
    {
        if (! text.empty() && hasNonBlank (text.data(), static_cast<int> (text.size())))
            addChild (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (textOf (text.data(), text.size()))));
        text.clear();
    }

    void addChild (std::unique_ptr<juce::XmlElement> child) { open.back().children.push_back (std::move (child)); }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& b = of (userData);
        if (b.stopped)
            return;

        // An empty element is a level too.
        if (static_cast<int> (b.open.size()) + 1 > b.maxDepth)
            return b.stop (MarkupCheck::tooDeep);

        int count = 0;
        while (attributes[2 * count] != nullptr)
            ++count;
        if (count > maxAttributesPerElement)
            return b.stop (MarkupCheck::tooDeep);

        const auto* tag = b.nameOf (name);
        if (tag == nullptr)
            return;
        auto element = std::make_unique<juce::XmlElement> (*tag);
        for (int i = 0; i < count; ++i)
        {
            const auto* attribute = b.nameOf (attributes[2 * i]);
            if (attribute == nullptr)
                return;
            const auto* value = attributes[2 * i + 1];
            element->setAttribute (*attribute, b.textOf (value, std::strlen (value)));
        }

        if (! b.open.empty())
            b.flushText();
        b.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& b = of (userData);
        if (b.stopped)
            return;

        b.flushText();
        auto closed = std::move (b.open.back());
        b.open.pop_back();
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (! b.open.empty())
            return b.addChild (std::move (closed.element));

        // What follows the root is not read, as the library's parser did not.
        b.root = std::move (closed.element);
        b.stop (MarkupCheck::ok);
    }

    static void XMLCALL characters (void* userData, const XML_Char* s, int length)
    {
        auto& b = of (userData);
        if (! b.stopped)
            (b.inCdata ? b.cdata : b.text).append (s, static_cast<size_t> (length));
    }

    // A CDATA section is a text node of its own, even when empty or blank.
    static void XMLCALL startCdata (void* userData)
    {
        auto& b = of (userData);
        if (b.stopped)
            return;
        b.flushText();
        b.inCdata = true;
        b.cdata.clear();
    }

    static void XMLCALL endCdata (void* userData)
    {
        auto& b = of (userData);
        if (b.stopped)
            return;
        b.inCdata = false;
        b.addChild (std::unique_ptr<juce::XmlElement> (
            juce::XmlElement::createTextElement (b.textOf (b.cdata.data(), b.cdata.size()))));
    }

    // An instruction ends a run of text; outside the root it is skipped.
    static void XMLCALL instruction (void* userData, const XML_Char*, const XML_Char*)
    {
        auto& b = of (userData);
        if (! b.stopped && ! b.open.empty())
            b.flushText();
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (userData).stop (MarkupCheck::tooDeep);
    }

    const int maxDepth;
    XML_Parser parser = nullptr;
    bool stopped = false;
    MarkupCheck verdict = MarkupCheck::malformed;

    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::unordered_map<std::string, juce::Identifier> names;
    std::string text, cdata;
    bool inCdata = false;
    bool standIns = false;
};
} // namespace

namespace SettingsXml
{
ParsedMarkup readMarkup (const char* utf8, size_t size, int maxDepth)
{
    // The tree is at most maxDepth deep, so the library's destructor, which
    // recurses once per level, frees it on any thread's stack.
    return TreeBuilder (maxDepth).run (utf8, size);
}

MarkupCheck checkMarkup (const juce::String& text, int maxDepth)
{
    return readMarkup (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxDepth).check;
}
} // namespace SettingsXml
