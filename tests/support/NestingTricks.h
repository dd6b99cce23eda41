#pragma once

#include "model/params/SettingsXml.h"

#include <juce_core/juce_core.h>

#include <string>

namespace vqx::test
{
// Ways of writing one level of nesting that a scan for '<', '>' and "/>"
// miscounts. Each opens with `open` and is closed by "</a>".
struct NestingTrick
{
    const char* name;
    const char* open;
};

inline const NestingTrick nestingTricks[] = {
    { "plain", "<a>" },
    { "double quotes holding />", "<a b=\"/>\">" },
    { "single quotes holding />", "<a b='/>'>" },
    { "each quote inside the other", "<a b=\"'/>\" c='\"/>'>" },
    { "attributes holding an escaped < and />", "<a b=\"&lt;a/>\" c=\">&lt;!--\">" },
    { "comment holding an end tag", "<a><!-- </a> -->" },
    { "CDATA holding an end tag", "<a><![CDATA[</a>]]>" },
    { "processing instruction holding /> and an end tag", "<a><?p /> </a> ?>" },
};

// Levels that an older, lenient reader nested but that are not XML: the reader
// refuses them at the first level, however deep they go.
inline const NestingTrick notXmlTricks[] = {
    { "attributes holding < and />", "<a b=\"<a/>\" c=\"><!--\">" },
    { "comment inside the tag", "<a <!-- c=\"/>\" -->>" },
    { "quote swallowed by a character reference", "<a b=\"&#x\"/>\">" },
};

// The depth the readers accept, one more, and far more than any stack holds
// (each level costs the parser two stack frames).
constexpr int allowedDepth = SettingsXml::maxNestingDepth;
constexpr int hostileDepth = 300000;

// `levels` levels of the trick, then their end tags, as UTF-8.
inline std::string nest (const NestingTrick& trick, int levels)
{
    const std::string open (trick.open), close ("</a>");
    std::string s;
    s.reserve ((open.size() + close.size()) * static_cast<size_t> (levels));
    for (int i = 0; i < levels; ++i)
        s += open;
    for (int i = 0; i < levels; ++i)
        s += close;
    return s;
}

// A document whose root (one level) starts with `head` and holds the nesting
// after it, `depth` levels deep in all.
inline juce::String nestedDocument (const juce::String& rootOpen, const juce::String& head,
                                    const juce::String& rootClose, const NestingTrick& trick, int depth)
{
    const auto levels = nest (trick, depth - 1);
    return rootOpen + head + juce::String::fromUTF8 (levels.data(), static_cast<int> (levels.size())) + rootClose;
}
} // namespace vqx::test
