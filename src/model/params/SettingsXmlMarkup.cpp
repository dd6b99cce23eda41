// The markup check of SettingsXml: a walk over XML text that reads it as the
// library's parser (juce::XmlDocument) does, step by step, but keeps the depth
// in a counter instead of on the stack.
#include "model/params/SettingsXml.h"


namespace
{
using Ptr = juce::String::CharPointerType;
using MarkupCheck = SettingsXml::MarkupCheck;

// The characters the library's parser takes into a name, the same table.
bool isIdentifierChar (juce::juce_wchar c) noexcept
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };
    const auto u = static_cast<juce::uint32> (c);
    if (u < 160)
        return (legalChars[u >> 5] & (1u << (u & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

Ptr endOfToken (Ptr p) noexcept
{
    while (isIdentifierChar (*p))
        ++p;
    return p;
}

// Each step below repeats one function of the parser (named in its comment) for
// the moves of the read position. Where the parser would record an error that
// fails the whole parse, the walk stops with "malformed", as the parse would give
// nothing; so it does where the parser quietly accepts what is not XML (an
// unquoted value, an end tag or a start tag cut off by the end of the text).
class MarkupWalk
{
public:
    MarkupWalk (Ptr text, int maxDepthIn) : p (text), maxDepth (maxDepthIn) {}

    MarkupCheck run()
    {
        // parseDocumentElement, parseHeader, parseDTD
        if (p.isEmpty())
            return MarkupCheck::malformed;

        skipNextWhiteSpace();
        if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("?>"));
            if (headerEnd.isEmpty())
                return MarkupCheck::malformed;
            p = headerEnd + 2;
            skipNextWhiteSpace();
        }

        if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
        {
            p += 9;
            for (int n = 1; n > 0;)
            {
                const auto c = readNextChar();
                if (outOfData)
                    return MarkupCheck::malformed;
                if (c == '<')
                    ++n;
                else if (c == '>')
                    --n;
            }
            hasDtd = true;
        }

        // The root: no element at all gives no document.
        skipNextWhiteSpace();
        if (outOfData || *p != '<')
            return MarkupCheck::malformed;

        const auto root = readStartTag();
        if (root != Tag::open)
            return outOfData ? MarkupCheck::malformed : fromTag (root);
        return readContent();
    }

private:
    enum class Tag
    {
        open,     // '>': its children follow
        closed,   // "/>"
        failed,   // a parse error, or markup the parser takes without one that is not XML
        hostile   // an entity the parser would expand without bound
    };

    static MarkupCheck fromTag (Tag t) noexcept
    {
        return t == Tag::failed ? MarkupCheck::malformed : (t == Tag::hostile ? MarkupCheck::tooDeep : MarkupCheck::ok);
    }

    juce::juce_wchar readNextChar() noexcept
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --p;
        }
        return c;
    }

    // skipNextWhiteSpace: blanks, comments and processing instructions.
    void skipNextWhiteSpace()
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();
            if (p.isEmpty())
            {
                outOfData = true;
                return;
            }
            if (*p != '<')
                return;

            if (p[1] == '!' && p[2] == '-' && p[3] == '-')
            {
                p += 4;
                const auto close = p.indexOf (juce::CharPointer_ASCII ("-->"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                p += close + 3;
                continue;
            }
            if (p[1] == '?')
            {
                p += 2;
                const auto close = p.indexOf (juce::CharPointer_ASCII ("?>"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                p += close + 2;
                continue;
            }
            return;
        }
    }

    // readNextElement, from its '<' up to the end of the start tag. Names the
    // library's element would assert on count as failed.
    Tag readStartTag()
    {
        ++p;
        auto end = endOfToken (p);
        if (end == p)
        {
            skipNextWhiteSpace();
            end = endOfToken (p);
            if (end == p)
                return Tag::failed;
        }
        if (! juce::XmlElement::isValidXmlName (juce::String (p, end)))
            return Tag::failed;
        p = end;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *p;

            if (c == '/' && p[1] == '>')
            {
                p += 2;
                return Tag::closed;
            }
            if (c == '>')
            {
                ++p;
                return Tag::open;
            }
            if (! isIdentifierChar (c))
                return Tag::failed;

            const auto nameStart = p;
            p = endOfToken (p);
            const auto nameEnd = p;
            skipNextWhiteSpace();
            if (readNextChar() != '=')
                return Tag::failed;

            skipNextWhiteSpace();
            const auto quote = *p;
            // The parser ends the element at an unquoted value without an error.
            if (quote != '"' && quote != '\'')
                return Tag::failed;
            if (! juce::XmlElement::isValidXmlName (juce::String (nameStart, nameEnd)))
                return Tag::failed;

            const auto value = readQuotedString();
            if (value != Tag::open)
                return value;
        }
    }

    // readQuotedString; open means "read, go on".
    Tag readQuotedString()
    {
        const auto quote = readNextChar();
        while (! outOfData)
        {
            const auto c = readNextChar();
            if (c == quote)
                break;
            --p;

            if (c == '&')
            {
                const auto entity = readEntity (false);
                if (entity != Tag::open)
                    return entity;
                continue;
            }

            for (;;)
            {
                const auto character = *p;
                if (character == quote)
                {
                    ++p;
                    return Tag::open;
                }
                if (character == '&')
                    break;
                if (character == 0)
                    return Tag::failed;
                ++p;
            }
        }
        return Tag::open;
    }

    // readEntity, from its '&'; open means "read, go on". The five named
    // entities and character references give one character. Any other name
    // is hostile where the parser would expand it into markup: in text, an
    // unknown name that begins with '<' is parsed as elements, and with a DTD
    // an entity may hold more markup or refer to itself.
    Tag readEntity (bool inText)
    {
        ++p;
        struct Named { const char* text; int length; };
        for (const auto& named : { Named { "amp;", 4 }, Named { "quot;", 5 }, Named { "apos;", 5 },
                                   Named { "lt;", 3 }, Named { "gt;", 3 } })
        {
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (named.text), named.length) == 0)
            {
                p += named.length;
                return Tag::open;
            }
        }

        if (*p == '#')
        {
            ++p;
            if (*p == 'x' || *p == 'X')
            {
                ++p;
                int numChars = 0;
                while (p[0] != ';')
                {
                    if (juce::CharacterFunctions::getHexDigitValue (p[0]) < 0 || ++numChars > 8)
                        break;
                    ++p;
                }
                // The parser steps over the character that ended the number,
                // past the end of the text when there is none.
                if (p.isEmpty())
                    return Tag::failed;
                ++p;
            }
            else if (p[0] >= '0' && p[0] <= '9')
            {
                // Any characters count here, up to twelve.
                for (int numChars = 0;;)
                {
                    const auto c = p[0];
                    if (c == 0)
                        return Tag::open;
                    if (c == ';' || ++numChars > 12)
                        break;
                    ++p;
                }
                ++p;
            }
            return Tag::open;
        }

        const auto semicolon = p.indexOf (static_cast<juce::juce_wchar> (';'));
        if (semicolon < 0)
        {
            outOfData = true;
            return Tag::open;
        }
        const bool parsedAsMarkup = inText && *p == '<' && semicolon > 1;
        if (hasDtd || parsedAsMarkup)
            return Tag::hostile;
        p += semicolon + 1;
        return Tag::open;
    }

    // readChildElements of every open element, one loop with a counter.
    MarkupCheck readContent()
    {
        int depth = 1;
        if (depth > maxDepth)
            return MarkupCheck::tooDeep;

        while (depth > 0)
        {
            const auto beforeBlanks = p;
            skipNextWhiteSpace();
            if (outOfData)
                return MarkupCheck::malformed; // unmatched tags

            if (*p == '<')
            {
                if (p[1] == '/')
                {
                    const auto close = p.indexOf (static_cast<juce::juce_wchar> ('>'));
                    // Without a '>' the parser ends every open element here, without an error.
                    if (close < 0)
                        return MarkupCheck::malformed;
                    p += close + 1;
                    --depth;
                    continue;
                }

                if (p[1] == '!' && juce::CharacterFunctions::compareUpTo (p + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    p += 9;
                    for (;;)
                    {
                        if (*p == 0)
                            return MarkupCheck::malformed;
                        if (*p == ']' && p[1] == ']' && p[2] == '>')
                        {
                            p += 3;
                            break;
                        }
                        ++p;
                    }
                    continue;
                }

                // An empty element is a level too, though the parser does not
                // recurse for its children.
                const auto child = readStartTag();
                if (child != Tag::open && child != Tag::closed)
                    return fromTag (child);
                if (depth + 1 > maxDepth)
                    return MarkupCheck::tooDeep;
                if (child == Tag::open)
                    ++depth;
                continue;
            }

            // A run of text, its blanks included.
            p = beforeBlanks;
            for (;;)
            {
                const auto c = *p;
                if (c == '<')
                {
                    if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                    {
                        p += 4;
                        const auto close = p.indexOf (juce::CharPointer_ASCII ("-->"));
                        if (close < 0)
                            return MarkupCheck::malformed;
                        p += close + 3;
                        continue;
                    }
                    break;
                }
                if (c == 0)
                    return MarkupCheck::malformed;
                if (c == '&')
                {
                    const auto entity = readEntity (true);
                    if (entity != Tag::open)
                        return fromTag (entity);
                    continue;
                }
                while (*p != '<' && *p != '&' && *p != 0)
                    ++p;
            }

            // Text that starts with a processing instruction: the parser skips it
            // as blanks, then reads the text from the instruction again and
            // takes nothing, for ever.
            if (p == beforeBlanks)
                return MarkupCheck::malformed;
        }
        return MarkupCheck::ok;
    }

    Ptr p;
    const int maxDepth;
    bool outOfData = false;
    bool hasDtd = false;
};
} // namespace

namespace SettingsXml
{
MarkupCheck checkMarkup (const juce::String& text, int maxDepth)
{
    return MarkupWalk (text.getCharPointer(), maxDepth).run();
}
} // namespace SettingsXml
