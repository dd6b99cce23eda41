#include "model/params/SettingsXml.h"
#include "support/NestingTricks.h"
#include "support/RandomMarkup.h"

#include <gtest/gtest.h>

#include <random>

using namespace vqx::test;
using Check = SettingsXml::MarkupCheck;

namespace
{
// Depth of a parsed tree, the root counting one; without recursion, as the
// trees of the tests below may be deep.
int depthOf (const juce::XmlElement& root)
{
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> open { { &root, 1 } };
    while (! open.empty())
    {
        const auto [e, d] = open.back();
        open.pop_back();
        deepest = juce::jmax (deepest, d);
        for (auto* child : e->getChildIterator())
            if (! child->isTextElement())
                open.push_back ({ child, d + 1 });
    }
    return deepest;
}

juce::String utf8 (const std::string& s)
{
    return juce::String::fromUTF8 (s.data(), static_cast<int> (s.size()));
}
} // namespace

// The check counts each trick as the parser nests it: the parsed tree at the
// bound is exactly that deep, one level more is refused, and so is a depth
// that would run the parser out of stack.
TEST (SettingsXmlMarkup, EveryNestingTrickCountsAsTheParserNests)
{
    for (const auto& trick : nestingTricks)
    {
        SCOPED_TRACE (trick.name);
        const auto allowed = utf8 (nest (trick, allowedDepth));
        ASSERT_EQ (SettingsXml::checkMarkup (allowed), Check::ok);
        const auto parsed = SettingsXml::parseText (allowed);
        ASSERT_NE (parsed, nullptr);
        EXPECT_EQ (depthOf (*parsed), allowedDepth);

        EXPECT_EQ (SettingsXml::checkMarkup (utf8 (nest (trick, allowedDepth + 1))), Check::tooDeep);
        EXPECT_EQ (SettingsXml::parseText (utf8 (nest (trick, hostileDepth))), nullptr);
        EXPECT_EQ (SettingsXml::checkMarkup (utf8 (nest (trick, hostileDepth))), Check::tooDeep);
    }
}

TEST (SettingsXmlMarkup, TextsThatWouldRecurseHangOrOverreadAreNeverParsed)
{
    const auto deepEntityName = "<r>&" + juce::String::repeatedString ("<a>", hostileDepth) + ";</r>";
    struct Case
    {
        const char* what;
        juce::String text;
        Check expected;
    };
    const Case cases[] = {
        { "our own file", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VarneskLabs>\r\n  <a b=\"1\"/>\r\n</VarneskLabs>\r\n", Check::ok },
        { "comments and instructions around the root", "<!-- c --><?p x?> <r/> <!-- ", Check::ok },
        { "named and numbered references", "<r a=\"&amp;&quot;&#60;&#x3c;\">&lt;&gt;&apos;&#65;</r>", Check::ok },
        { "an unknown entity without a DTD", "<r a=\"&nbsp;\">&nbsp;</r>", Check::ok },
        { "an unquoted value (the parser ends the root there)", "<r a=1><b><b><b>", Check::malformed },
        { "an end tag without '>' (the parser ends every element there)", "<r><a><b></", Check::malformed },
        { "a start tag cut off", "<r a=\"1\"", Check::malformed },
        { "an unknown entity named like markup", deepEntityName, Check::tooDeep },
        { "a DTD's entity", "<!DOCTYPE r [<!ENTITY e \"<a>&e;</a>\">]><r>&e;</r>", Check::tooDeep },
        { "a DTD's entity in a value", "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r a=\"&e;\"/>", Check::tooDeep },
        { "text after an instruction (the parser loops)", "<r><?p?>text</r>", Check::malformed },
        { "a hex reference at the end (the parser reads past it)", "<r a=\"&#x", Check::malformed },
        { "a tag name the library asserts on", "<r><1a/></r>", Check::malformed },
        { "an attribute name the library asserts on", "<r -a=\"1\"/>", Check::malformed },
        { "unclosed", "<r><a></a>", Check::malformed },
        { "unterminated CDATA", "<r><![CDATA[", Check::malformed },
        { "unterminated comment in text", "<r>x<!-- ", Check::malformed },
        { "no root", "just text", Check::malformed },
        { "empty", "", Check::malformed },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsXml::checkMarkup (c.text), c.expected) << c.what;
}

// Random texts from the pieces the tricks are made of: whatever the check lets
// through, the parser reads without error and no deeper than the bound.
TEST (SettingsXmlMarkup, WhatTheCheckPassesParsesWithinTheBound)
{
    constexpr int bound = 3;
    std::mt19937 rng (7);
    int passed = 0;
    for (int round = 0; round < 200000; ++round)
    {
        auto text = "<r>" + randomMarkup (rng, 1 + static_cast<int> (rng() % 24));
        if (rng() % 2 == 0)
            text += "</r>";

        if (SettingsXml::checkMarkup (text, bound) != Check::ok)
            continue;
        ++passed;
        juce::XmlDocument document (text);
        const auto root = document.getDocumentElement();
        ASSERT_NE (root, nullptr) << text << ": " << document.getLastParseError();
        ASSERT_LE (depthOf (*root), bound) << text;
    }
    EXPECT_GT (passed, 5000);
}
