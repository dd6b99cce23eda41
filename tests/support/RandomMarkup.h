#pragma once

#include <juce_core/juce_core.h>

#include <iterator>
#include <random>

namespace vqx::test
{
// The pieces the nesting tricks are made of: tags, quotes, comments, CDATA,
// instructions, references and a DTD, whole and cut.
inline const char* const markupPieces[] = { "<a>", "</a>", "<a/>", "<a b=\"", "<a b='", "\"", "'", ">", "/>", "<!--", "-->",
                                            "<![CDATA[", "]]>", "<?p ", "?>", "&#x", "&#1", "&amp;", "&", ";", "x", " ", "=",
                                            " b", "<", "</", "<!DOCTYPE a [", "]>", "<!ENTITY e \"<a>\">", "&e;" };

// `count` pieces drawn at random.
inline juce::String randomMarkup (std::mt19937& rng, int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text += markupPieces[rng() % std::size (markupPieces)];
    return text;
}
} // namespace vqx::test
