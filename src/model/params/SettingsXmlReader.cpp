// The one reader of XML from outside the program: settings and preset files,
// host states, pasted state codes, files of a local data package. Expat reads
// the text in one pass; its events build the library's tree with a stack of
// open elements, so neither the length nor the depth of a text reaches the
// call stack, and the library's own parser never sees it.
#include "model/params/SettingsXml.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
using MarkupCheck = SettingsXml::MarkupCheck;

// Bounds far above any file of ours, below which building the library's tree
// stays linear: it sets each attribute after a walk over the element's
// earlier ones, and adds each new name to its one shared, sorted pool. The
// pre-pass holds each start tag to the attributes' bound before the parse:
// expat reads a whole tag and keeps each of its names before any handler sees
// one, over 100 bytes a name (near 240 MiB for one tag of 16 MiB).
constexpr int maxAttributesPerElement = 256;
constexpr size_t maxNamesPerText = 4096;

// The library's test for a blank, on UTF-8 text.
bool hasNonBlank (const char* text, size_t length)
{
    const auto* end = text + length;
    for (juce::CharPointer_UTF8 p (text); p.getAddress() < end;)
        if (! juce::CharacterFunctions::isWhitespace (p.getAndAdvance()))
            return true;
    return false;
}

// The library's writer writes the characters XML 1.0 has no place for (the
// controls but tab and the line ends, the surrogates, U+FFFE and U+FFFF) as
// references, which expat refuses. Before the parse each such reference, where
// references stand (text and attribute values, not CDATA sections, comments
// or instructions), becomes the character standInBase + its code; the escape
// character is put before every character of the text that could be taken for
// one of these (the escape itself and the stand-ins, raw or referenced). The
// tree builder turns both back, so every text reads as the library read it.
constexpr juce::uint32 standInBase = 0x100000;
constexpr juce::uint32 escapeCharacter = 0x10fffd;

bool isRefusedByExpat (juce::uint32 c) noexcept
{
    return (c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0xd800 && c < 0xe000) || c == 0xfffe
        || c == 0xffff;
}

bool isStandIn (juce::uint32 c) noexcept { return c >= standInBase && isRefusedByExpat (c - standInBase); }

bool needsEscape (juce::uint32 c) noexcept { return c == escapeCharacter || isStandIn (c); }

// Any code point to 0x10ffff, surrogates included, as the library stores it.
void appendUtf8 (std::string& out, juce::uint32 c)
{
    char bytes[4] = {};
    juce::CharPointer_UTF8 (bytes).write (static_cast<juce::juce_wchar> (c));
    out.append (bytes, juce::CharPointer_UTF8::getBytesRequiredFor (static_cast<juce::juce_wchar> (c)));
}

// The character of 4 bytes at p (lead byte 0xf4, the last plane), or 0 when
// the bytes are not one.
juce::uint32 lastPlaneCharacterAt (const char* p, const char* end) noexcept
{
    if (end - p < 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*> (p);
    if (b[0] != 0xf4 || (b[1] & 0xc0) != 0x80 || (b[2] & 0xc0) != 0x80 || (b[3] & 0xc0) != 0x80)
        return 0;
    return ((b[0] & 0x07u) << 18) | ((b[1] & 0x3fu) << 12) | ((b[2] & 0x3fu) << 6) | (b[3] & 0x3fu);
}

// The pre-pass: one walk over the text, copying it to `out` only from its
// first change on, that stops at the first start tag of more attributes than
// the bound.
class StandInWriter
{
public:
    StandInWriter (const char* dataIn, size_t size, std::string& outIn) : data (dataIn), end (dataIn + size), copied (dataIn), out (outIn) {}

    enum class Outcome
    {
        unchanged, // the parse reads the text as it is
        changed,   // the parse reads `out`
        // A start tag holds more attributes than the bound: the parse reads
        // `out`, the text before it, and the text is refused there unless
        // its root ended or it failed before.
        tooWide
    };

    Outcome run()
    {
        for (const char* p = data; p != nullptr && p != end;)
        {
            p = text (p, '<');
            if (p != end)
                p = markup (p);
        }
        if (wideTag != nullptr)
        {
            out.append (copied, wideTag);
            return Outcome::tooWide;
        }
        if (copied == data)
            return Outcome::unchanged;
        out.append (copied, end);
        return Outcome::changed;
    }

private:
    // Text where references stand, from p up to the first `stop` byte (or the end).
    const char* text (const char* p, char stop)
    {
        // The bytes that may need a look: the stops, '&' and the lead byte of
        // the last plane.
        static const auto marked = [] {
            std::array<bool, 256> m {};
            for (const char c : { '<', '"', '\'', '&', '\xf4' })
                m[static_cast<unsigned char> (c)] = true;
            return m;
        }();

        while (p != end)
        {
            if (! marked[static_cast<unsigned char> (*p)])
            {
                ++p;
                continue;
            }
            const char c = *p;
            if (c == stop)
                return p;
            if (c == '&')
                p = reference (p);
            else if (const auto raw = lastPlaneCharacterAt (p, end); raw != 0)
            {
                if (needsEscape (raw))
                {
                    out.append (copied, p);
                    appendUtf8 (out, escapeCharacter);
                    copied = p; // the character itself follows
                }
                p += 4;
            }
            else
                ++p;
        }
        return p;
    }

    // At a '&': past a numeric reference, replaced when it must be; otherwise past the '&'.
    const char* reference (const char* amp)
    {
        const char* p = amp + 1;
        if (p == end || *p != '#')
            return p;
        const bool hex = ++p != end && *p == 'x';
        if (hex)
            ++p;

        // Leading zeros are allowed in any number; a value past the last plane stays as it is.
        juce::uint32 value = 0;
        const char* const digits = p;
        for (; p != end; ++p)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*p))
                                  : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0)
                break;
            value = juce::jmin (value * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit), 0x110000u);
        }
        if (p == digits || p == end || *p != ';')
            return p;
        ++p;

        if (isRefusedByExpat (value))
        {
            out.append (copied, amp);
            appendUtf8 (out, standInBase + value);
            copied = p;
        }
        else if (needsEscape (value))
        {
            out.append (copied, amp);
            appendUtf8 (out, escapeCharacter);
            appendUtf8 (out, value);
            copied = p;
        }
        return p;
    }

    // Not memmem: the sanitizers' version of it reads all that is left on
    // every call, which makes a run of short sections quadratic there.
    const char* after (const char* p, const char* token) const
    {
        const std::string_view rest (p, static_cast<size_t> (end - p)), wanted (token);
        const auto found = rest.find (wanted);
        return found != std::string_view::npos ? p + found + wanted.size() : end;
    }

    bool startsWith (const char* p, const char* token) const
    {
        const auto length = std::strlen (token);
        return static_cast<size_t> (end - p) >= length && std::memcmp (p, token, length) == 0;
    }

    // At a '<': past the markup, its attribute values rewritten; null for a
    // DOCTYPE, which the parse refuses, and for a start tag of more attributes
    // than the bound, which the parse is not to see.
    const char* markup (const char* p)
    {
        if (startsWith (p, "<!--"))
            return after (p + 4, "-->");
        if (startsWith (p, "<![CDATA["))
            return after (p + 9, "]]>");
        if (startsWith (p, "<?"))
            return after (p + 2, "?>");
        if (startsWith (p, "<!"))
            return nullptr;

        // Each quoted value of a start tag is one attribute (a quote of the
        // other kind or a '>' inside one is text). An end tag has none: the
        // parse refuses a quote there.
        const char* const tag = p;
        const bool startTag = p + 1 == end || p[1] != '/';
        const auto outBefore = out.size();
        const char* const copiedBefore = copied;
        int values = 0;
        for (++p; p != end;)
        {
            const char c = *p++;
            if (c == '>')
                return p;
            if (c == '"' || c == '\'')
            {
                if (startTag && ++values > maxAttributesPerElement)
                {
                    // What the tag's earlier values changed is not read.
                    out.resize (outBefore);
                    copied = copiedBefore;
                    wideTag = tag;
                    return nullptr;
                }
                p = text (p, c);
                if (p != end)
                    ++p;
            }
        }
        return p;
    }

    const char* const data;
    const char* const end;
    const char* copied;
    std::string& out;
    const char* wideTag = nullptr;
};

class TreeBuilder
{
public:
    TreeBuilder (int maxDepthIn, size_t maxNodesIn) : maxDepth (maxDepthIn), maxNodes (maxNodesIn) {}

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

        std::string prepared;
        const auto prePass = StandInWriter (data, size, prepared).run();
        if (prePass != StandInWriter::Outcome::unchanged)
        {
            data = prepared.data();
            size = prepared.size();
            standIns = true;
        }
        // Before a tag the parse is not to see, the text is not at its end.
        const bool whole = prePass != StandInWriter::Outcome::tooWide;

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

        // In pieces: given the whole text at once, expat would copy all of it.
        constexpr size_t piece = 1 << 20;
        for (size_t at = 0; at < size;)
        {
            const auto length = std::min (piece, size - at);
            const bool last = whole && at + length == size;
            if (XML_Parse (parser, data + at, static_cast<int> (length), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
                break;
            at += length;
        }
        // All before the wide tag read, the root not ended and nothing
        // refused: the text is refused at the tag.
        if (! whole && ! stopped && XML_GetErrorCode (parser) == XML_ERROR_NONE)
            verdict = MarkupCheck::tooDeep;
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

    // Text of a text node or an attribute value from the parser, stand-ins and
    // escaped characters turned back, as UTF-8.
    std::string_view restored (const char* utf8, size_t size)
    {
        if (! standIns || std::memchr (utf8, 0xf4, size) == nullptr)
            return { utf8, size };

        decoded.clear();
        const char* const end = utf8 + size;
        for (const char* p = utf8; p != end;)
        {
            const auto c = lastPlaneCharacterAt (p, end);
            if (c == 0)
            {
                decoded += *p++;
                continue;
            }
            p += 4;
            if (c == escapeCharacter && lastPlaneCharacterAt (p, end) != 0)
            {
                // The pre-pass puts only characters of the last plane after it.
                decoded.append (p, 4);
                p += 4;
            }
            else if (isStandIn (c))
                appendUtf8 (decoded, c - standInBase);
            else
                decoded.append (p - 4, 4);
        }
        return decoded;
    }

    static juce::String stringOf (std::string_view utf8)
    {
        return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
    }

    // Counts nodes against the bound; false (the parse stopped) past it.
    bool addNodes (size_t count)
    {
        nodes += count;
        if (nodes <= maxNodes)
            return true;
        stop (MarkupCheck::tooDeep);
        return false;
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
        if (text.empty())
            return;
        const auto content = restored (text.data(), text.size());
        if (hasNonBlank (content.data(), content.size()) && addNodes (1))
            addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (stringOf (content))));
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
        if (! b.addNodes (1 + static_cast<size_t> (count)))
            return;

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
            element->setAttribute (*attribute, stringOf (b.restored (value, std::strlen (value))));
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
        // The pre-pass leaves CDATA sections as they are.
        if (b.addNodes (1))
            b.addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (stringOf (b.cdata))));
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
    const size_t maxNodes;
    XML_Parser parser = nullptr;
    bool stopped = false;
    MarkupCheck verdict = MarkupCheck::malformed;

    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::unordered_map<std::string, juce::Identifier> names;
    std::string text, cdata, decoded;
    size_t nodes = 0;
    bool inCdata = false;
    bool standIns = false;
};
} // namespace

namespace SettingsXml
{
ParsedMarkup readMarkup (const char* utf8, size_t size, int maxDepth, size_t maxNodes)
{
    // The tree is at most maxDepth deep, so the library's destructor, which
    // recurses once per level, frees it on any thread's stack.
    return TreeBuilder (maxDepth, maxNodes).run (utf8, size);
}

MarkupCheck checkMarkup (const juce::String& text, int maxDepth)
{
    return readMarkup (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxDepth).check;
}
} // namespace SettingsXml
