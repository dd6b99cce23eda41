#include "model/params/SettingsXml.h"
#include "support/NestingTricks.h"
#include "support/RandomMarkup.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <pthread.h>

#include <functional>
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

// `count` attributes, their values in both quotes and each holding the other
// quote and a '>'.
juce::String quotedAttributes (int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text << " a" << i << (i % 2 == 0 ? "='\">'" : "=\"'>\"");
    return text;
}

SettingsXml::ParsedMarkup read (const juce::String& text, int maxDepth = SettingsXml::maxNestingDepth)
{
    return SettingsXml::readMarkup (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxDepth);
}

// Runs `work` on a thread of its own with a 256 KiB stack, far less than the
// main thread's: reading and freeing must not need the stack a tree is deep.
void onSmallStack (std::function<void()> work)
{
    pthread_attr_t attributes;
    ASSERT_EQ (pthread_attr_init (&attributes), 0);
    ASSERT_EQ (pthread_attr_setstacksize (&attributes, 256 * 1024), 0);
    pthread_t thread;
    const auto run = [] (void* w) -> void* {
        (*static_cast<std::function<void()>*> (w))();
        return nullptr;
    };
    ASSERT_EQ (pthread_create (&thread, &attributes, run, &work), 0);
    pthread_attr_destroy (&attributes);
    ASSERT_EQ (pthread_join (thread, nullptr), 0);
}
} // namespace

// The reader counts each trick's levels: the tree at the bound is exactly that
// deep, one level more is refused, and so is a depth that once ran the
// library's parser out of stack.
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

// Levels that are not XML are refused at the first, at any depth, as damaged
// text; a file of them is not set aside.
TEST (SettingsXmlMarkup, NestingThatIsNotXmlIsRefusedAtAnyDepth)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("not-xml.conf");
    SettingsXml::takeSetAsideFiles();
    for (const auto& trick : notXmlTricks)
    {
        for (const int depth : { 1, allowedDepth, hostileDepth })
        {
            SCOPED_TRACE (juce::String (trick.name) + ", depth " + juce::String (depth));
            const auto text = utf8 (nest (trick, depth));
            EXPECT_EQ (SettingsXml::checkMarkup (text), Check::malformed);
            EXPECT_EQ (SettingsXml::parseText (text), nullptr);

            ASSERT_TRUE (file.replaceWithText (text));
            EXPECT_EQ (SettingsXml::readFile (file).status, SettingsXml::ReadStatus::damaged);
            EXPECT_TRUE (file.existsAsFile());
        }
    }
    EXPECT_TRUE (SettingsXml::takeSetAsideFiles().empty());
    file.deleteFile();
}

TEST (SettingsXmlMarkup, TextsThatWouldRecurseHangOrOverreadAreNeverParsed)
{
    const auto deepEntityName = "<r>&" + juce::String::repeatedString ("<a>", hostileDepth) + ";</r>";
    const auto attributes = [] (int count) {
        juce::String text;
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"" << i << "\"";
        return text;
    };
    // The root's name and `count` - 1 others.
    const auto elementNames = [] (int count) {
        juce::String text;
        for (int i = 1; i < count; ++i)
            text << "<n" << i << "/>";
        return text;
    };
    const auto nearCap = [] (const char* body) {
        const int repeats = static_cast<int> ((SettingsXml::maxFileSize - 7) / static_cast<int> (std::strlen (body)));
        return "<r>" + juce::String::repeatedString (body, repeats) + "</r>";
    };
    // The root's name, the tags' and `count` - 2 attribute names, 256 a tag.
    const auto attributeNames = [] (int count) {
        juce::String text;
        for (int n = 0; n < count - 2;)
        {
            text << "<e";
            for (int i = 0; i < 256 && n < count - 2; ++i)
                text << " a" << n++ << "=\"\"";
            text << "/>";
        }
        return text;
    };
    const auto quotedValues = juce::String::repeatedString (" a=\"x\" b='y'", 200);
    // One start tag as long as the file cap, of distinct names a, b, ..., aa,
    // ab, ...: the parser would read all of it and keep each name.
    const auto wideTagAtCap = [] {
        std::string text ("<r><e");
        for (size_t n = 1; text.size() + 20 < static_cast<size_t> (SettingsXml::maxFileSize); ++n)
        {
            text += ' ';
            const auto at = text.size();
            for (auto rest = n; rest > 0; rest = (rest - 1) / 26)
                text.insert (at, 1, static_cast<char> ('a' + (rest - 1) % 26));
            text += "=\"\"";
        }
        return utf8 (text + "/></r>");
    };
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
        // Without a DTD no name but the five is known: the old reader kept the name as text.
        { "an unknown entity without a DTD", "<r a=\"&nbsp;\">&nbsp;</r>", Check::malformed },
        { "an unquoted value (the parser ends the root there)", "<r a=1><b><b><b>", Check::malformed },
        { "an end tag without '>' (the parser ends every element there)", "<r><a><b></", Check::malformed },
        { "a start tag cut off", "<r a=\"1\"", Check::malformed },
        // Not XML: the old reader parsed the name as elements.
        { "an unknown entity named like markup", deepEntityName, Check::malformed },
        { "a DTD's entity", "<!DOCTYPE r [<!ENTITY e \"<a>&e;</a>\">]><r>&e;</r>", Check::tooDeep },
        { "a DTD's entity in a value", "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r a=\"&e;\"/>", Check::tooDeep },
        { "a DOCTYPE alone", "<!DOCTYPE r><r/>", Check::tooDeep },
        { "an external DTD", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r>&e;</r>", Check::tooDeep },
        { "an external parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"/etc/passwd\"> %p;]><r/>", Check::tooDeep },
        { "names in another script", juce::String (juce::CharPointer_UTF8 ("<r><\xc3\xa9t\xc3\xa9 \xc3\xa0=\"1\"/></r>")), Check::ok },
        { "a header with another encoding (read as UTF-8)", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", Check::ok },
        { "blanks before the header", " \r\n<?xml version=\"1.0\"?><r/>", Check::ok },
        { "a second root after the first (not read)", "<r/><r><", Check::ok },
        { "references to characters XML has no place for", "<r a=\"&#1;&#x1f;\">&#65535;&#8;</r>", Check::ok },
        { "such a reference beside one to the last plane", "<r a=\"&#1;\">&#1048576;</r>", Check::ok },
        { "a reference to the last plane alone", "<r a=\"&#x10FFFD;\">&#1048576;</r>", Check::ok },
        { "references to surrogates", "<r a=\"&#55296;\">&#xdfff;</r>", Check::ok },
        { "such references with leading zeros", "<r a=\"&#00000000001;\">&#x00000000d800;</r>", Check::ok },
        { "a reference past the last plane", "<r>&#1114112;</r>", Check::malformed },
        { "a reference to zero", "<r>&#0;</r>", Check::malformed },
        { "an upper-case hex reference (not XML)", "<r>&#X1;</r>", Check::malformed },
        { "mismatched end tag", "<r><a></b></r>", Check::malformed },
        { "a duplicate attribute", "<r a=\"1\" a=\"2\"/>", Check::malformed },
        { "attributes up to the bound", "<r" + attributes (256) + "/>", Check::ok },
        { "more attributes than the bound", "<r" + attributes (257) + "/>", Check::tooDeep },
        { "attributes up to the bound, values holding quotes and '>'", "<r" + quotedAttributes (256) + "/>", Check::ok },
        // A duplicate the parser would refuse: the tag is refused before it.
        { "one more, a duplicate", "<r" + quotedAttributes (256) + " a0=\"\"/>", Check::tooDeep },
        // Rewritten where references stand: the reader reads the text before the tag as it was rewritten.
        { "one more, the first rewritten", "<r><e b=\"&#1;\"" + attributes (256) + "/></r>", Check::tooDeep },
        { "one more, the first and one before rewritten", "<r a=\"&#1;\"><e b=\"&#1;\"" + attributes (256) + "/></r>", Check::tooDeep },
        { "quoted values in a comment", "<r><!--" + quotedValues + " --></r>", Check::ok },
        { "quoted values in an instruction", "<?p" + quotedValues + "?><r><?p" + quotedValues + "?></r>", Check::ok },
        { "quoted values in CDATA", "<r><![CDATA[<e" + quotedValues + ">]]></r>", Check::ok },
        { "quoted values in text", "<r>" + quotedValues + "</r>", Check::ok },
        { "quoted values in an end tag", "<r></r" + quotedValues + ">", Check::malformed },
        // The reader reads up to the wide tag: what is refused or ended before it keeps its verdict.
        { "more attributes than the bound after the root", "<r/><e" + attributes (257) + "/>", Check::ok },
        { "more attributes than the bound after a fault", "<r><1a/><e" + attributes (257) + "/></r>", Check::malformed },
        { "attribute names up to the bound", "<r>" + attributeNames (4096) + "</r>", Check::ok },
        { "more attribute names than the bound", "<r>" + attributeNames (4097) + "</r>", Check::tooDeep },
        { "names up to the bound", "<r>" + elementNames (4096) + "</r>", Check::ok },
        { "more names than the bound", "<r>" + elementNames (4097) + "</r>", Check::tooDeep },
        // At the file cap: each is refused at its first fault, in one pass.
        { "16 MiB of '&' in an element", nearCap ("&"), Check::malformed },
        { "16 MiB of \"&#\" in an element", nearCap ("&#"), Check::malformed },
        { "16 MiB of \"<!--\" in an element", nearCap ("<!--"), Check::malformed },
        { "one start tag of 16 MiB of distinct names", wideTagAtCap(), Check::tooDeep },
        { "one start tag of 16 MiB of one name", "<r><e" + juce::String::repeatedString (" a=\"\"", static_cast<int> ((SettingsXml::maxFileSize - 12) / 5)) + "/></r>", Check::tooDeep },
        // XML: the old reader looped on it for ever.
        { "text after an instruction", "<r><?p?>text</r>", Check::ok },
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
    {
        EXPECT_EQ (SettingsXml::checkMarkup (c.text), c.expected) << c.what;
        // What reads as text reads as a file, too.
        EXPECT_EQ (SettingsXml::parseText (c.text) != nullptr, c.expected == Check::ok) << c.what;
    }
}

// Random texts from the pieces the tricks are made of: whatever the reader
// accepts is a tree no deeper than the bound, read and freed on a small stack.
TEST (SettingsXmlMarkup, WhatTheReaderAcceptsIsWithinTheBound)
{
    constexpr int bound = 3;
    int passed = 0;
    onSmallStack ([&] {
        std::mt19937 rng (7);
        for (int round = 0; round < 300000; ++round)
        {
            auto text = "<r>" + randomMarkup (rng, 1 + static_cast<int> (rng() % 24));
            if (rng() % 2 == 0)
                text += "</r>";

            const auto parsed = read (text, bound);
            ASSERT_EQ (parsed.root != nullptr, parsed.check == Check::ok) << text;
            if (parsed.check != Check::ok)
                continue;
            ++passed;
            ASSERT_LE (depthOf (*parsed.root), bound) << text;
        }
    });
    EXPECT_GT (passed, 5000);
}

// At the bound and far past it, each trick is read and its tree freed on a
// small stack.
TEST (SettingsXmlMarkup, DeepTextsReadAndFreeOnASmallStack)
{
    for (const auto& trick : nestingTricks)
    {
        SCOPED_TRACE (trick.name);
        const auto allowed = utf8 (nest (trick, allowedDepth));
        const auto hostile = utf8 (nest (trick, hostileDepth));
        onSmallStack ([&] {
            auto parsed = read (allowed);
            ASSERT_EQ (parsed.check, Check::ok);
            EXPECT_EQ (depthOf (*parsed.root), allowedDepth);
            parsed.root.reset();
            EXPECT_EQ (read (hostile).check, Check::tooDeep);
        });
    }
}

// What the product writes reads to the tree the library's own parser gave, in
// each of its three text formats: the settings files', the host state's
// (header, one line) and the state code's (no header, one line). The values
// hold every character below U+0300, markup characters, blanks, line ends,
// surrogates and characters beyond the first plane, the last one's among them,
// in attributes and in text.
TEST (SettingsXmlMarkup, WhatTheProductWritesReadsAsTheLibraryReadIt)
{
    juce::String every, lastPlane, surrogates;
    for (juce::juce_wchar c = 1; c < 0x300; ++c)
        every += c;
    for (const juce::juce_wchar c : { 0x100000, 0x100001, 0x10001f, 0x10d800, 0x10fffd, 0x10fffe, 0x10ffff })
        lastPlane += c;
    for (const juce::juce_wchar c : { 0xd800, 0xdbff, 0xdc00, 0xdfff })
        surrogates += c;
    const juce::String values[] = { every, "a & b < c > d \" e ' f", "  padded  ", " ", "\t", "line\r\nline\rline\n",
                                    juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\x9b \xe2\x82\xac \xef\xbf\xbd")),
                                    juce::String::charToString (0xfffe) + juce::String::charToString (0xffff),
                                    "-3.0", "velocity", "", every + lastPlane + surrogates,
                                    "Take" + juce::String::charToString (1) + juce::String::charToString (0x10fffd) };

    juce::XmlElement root ("VarneskLabs");
    auto* presets = root.createNewChildElement ("presets");
    int n = 0;
    for (const auto& value : values)
    {
        auto* preset = presets->createNewChildElement ("preset");
        preset->setAttribute ("_No_", ++n);
        preset->setAttribute ("name", value);
        preset->setAttribute ("Threshold", "-20.0");
        preset->createNewChildElement ("logical")->setAttribute ("Ratio", value);
        root.createNewChildElement ("text" + juce::String (n))->addTextElement (value);
        auto* mixed = root.createNewChildElement ("mixed");
        mixed->addTextElement (value);
        mixed->createNewChildElement ("inner")->addTextElement (value);
        mixed->addTextElement ("after");
    }

    const juce::XmlElement::TextFormat formats[] = { SettingsXml::getTextFormat(), juce::XmlElement::TextFormat().singleLine(),
                                                     juce::XmlElement::TextFormat().withoutHeader().singleLine() };
    for (const auto& format : formats)
    {
        const auto text = root.toString (format);
        SCOPED_TRACE (text.substring (0, 50));
        const auto asBefore = juce::parseXML (text);
        ASSERT_NE (asBefore, nullptr);
        const auto parsed = SettingsXml::parseText (text);
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (asBefore.get(), false));
    }
}

// References the library's writer writes for characters XML has no place for,
// beside the characters the reader stands in for them, in each place a text
// may hold them: each reads to the library's own tree.
TEST (SettingsXmlMarkup, CharactersXmlHasNoPlaceForReadAsTheLibraryReadThem)
{
    const juce::String escapeCharacter = juce::String::charToString (0x10fffd);
    const juce::String standIn = juce::String::charToString (0x100001);
    const juce::String texts[] = {
        "<r a=\"&#1;&#1114109;\">Take&#1;&#1114109;</r>",
        "<r a='&#1;&#x100001;&#1114109;'>&#x100001;&#1;</r>",
        "<r a=\"" + escapeCharacter + standIn + "&#1;\">" + standIn + escapeCharacter + escapeCharacter + "&#2;</r>",
        "<r a=\"&#55296;&#56320;&#57343;\">&#55296;x&#65534;&#65535;</r>",
        // Inside CDATA and comments a reference is no reference. (The library
        // never ends a text after an instruction: none here.)
        "<r><![CDATA[&#1;" + standIn + escapeCharacter + "]]>&#1;<!-- &#1; " + standIn + " -->" + escapeCharacter + "</r>",
        // Blank, so dropped; a reference to a blank control is blank too.
        "<r> &#11; <a/>&#12;&#9;<b/> &#12;x</r>",
        "<r>&#00000000001;&#x0000001f;</r>",
        // A DOCTYPE is refused: nothing after it is rewritten.
        "<r>" + escapeCharacter + "</r><!DOCTYPE r>",
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const auto asBefore = juce::parseXML (text);
        ASSERT_NE (asBefore, nullptr);
        const auto parsed = SettingsXml::parseText (text);
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (asBefore.get(), false)) << parsed->toString();
    }

    const auto take = SettingsXml::parseText (texts[0]);
    ASSERT_NE (take, nullptr);
    const auto name = "Take" + juce::String::charToString (1) + escapeCharacter;
    EXPECT_EQ (take->getAllSubText(), name);
    EXPECT_EQ (take->getStringAttribute ("a"), name.substring (4));
}

namespace
{
// Characters that test a writer and a reader: those XML has no place for
// (controls, surrogates, U+FFFE, U+FFFF), the last plane (where the reader's
// stand-ins live), line ends and tab, markup, blanks and plain letters.
juce::juce_wchar randomCharacter (std::mt19937& rng)
{
    switch (rng() % 10)
    {
        case 0: return static_cast<juce::juce_wchar> (1 + rng() % 31);
        case 1: return static_cast<juce::juce_wchar> (0xd800 + rng() % 0x800);
        case 2: return rng() % 2 == 0 ? 0xfffe : 0xffff;
        case 3: return static_cast<juce::juce_wchar> (0x100000 + rng() % 0x10000);
        case 4:
        {
            const juce::juce_wchar nearStandIns[] = { 0x10fffd, 0x100001, 0x10001f, 0x10d800, 0x10dfff, 0x10fffe, 0x10ffff, 0x100000, 0x100009 };
            return nearStandIns[rng() % std::size (nearStandIns)];
        }
        case 5: return "\r\n\t"[rng() % 3];
        case 6: return "&<>\"';]#x"[rng() % 9];
        case 7: return static_cast<juce::juce_wchar> (0x80 + rng() % 0xff00);
        case 8: return ' ';
        default: return static_cast<juce::juce_wchar> ('a' + rng() % 26);
    }
}

juce::String randomString (std::mt19937& rng, int maxLength)
{
    juce::String s;
    for (int n = static_cast<int> (rng() % static_cast<unsigned> (maxLength + 1)); --n >= 0;)
        s += randomCharacter (rng);
    return s;
}

// A tree as the product's readers keep it, so that it reads back equal: text
// nodes never blank or side by side, and without the carriage returns that
// text (not values) loses in any reader of XML. An element after a text is
// bare (a negative depth): the library's one-line writer crashes on children
// or wrapped attributes there, and the product writes no such element.
std::unique_ptr<juce::XmlElement> randomTree (std::mt19937& rng, int depth)
{
    const char* const tags[] = { "VarneskLabs", "preset", "logical", "param", "t" };
    auto element = std::make_unique<juce::XmlElement> (tags[rng() % std::size (tags)]);
    if (depth < 0)
        return element;
    const char* const names[] = { "name", "instance", "Threshold", "_No_", "a" };
    for (int i = static_cast<int> (rng() % 4); --i >= 0;)
        element->setAttribute (names[rng() % std::size (names)], randomString (rng, 12));

    bool lastWasText = false;
    for (int i = depth > 0 ? static_cast<int> (rng() % 4) : 0; --i >= 0;)
    {
        if (! lastWasText && rng() % 2 == 0)
        {
            element->addTextElement ("x" + randomString (rng, 12).removeCharacters ("\r"));
            lastWasText = true;
        }
        else
        {
            element->addChildElement (randomTree (rng, lastWasText ? -1 : depth - 1).release());
            lastWasText = false;
        }
    }
    return element;
}
} // namespace

// Random trees whose strings hold the characters above, written by each of the
// product's writers: the settings file's, the host state's binary block and
// the state code's one line. Each reads back equal and is never refused.
TEST (SettingsXmlMarkup, WhatTheProductWritesReadsBackWhateverCharactersItHolds)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("random.conf");
    std::mt19937 rng (41);
    for (int round = 0; round < 1500; ++round)
    {
        const auto tree = randomTree (rng, 3);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*tree, block);
        const auto* state = static_cast<const char*> (block.getData());
        const std::pair<const char*, juce::String> written[] = {
            { "settings file", SettingsXml::toText (*tree) },
            { "host state", juce::String::fromUTF8 (state + 8, static_cast<int> (block.getSize()) - 9) },
            { "state code", tree->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()) },
        };
        for (const auto& [writer, text] : written)
        {
            const auto parsed = SettingsXml::parseText (text);
            ASSERT_NE (parsed, nullptr) << writer << ": " << text;
            ASSERT_TRUE (parsed->isEquivalentTo (tree.get(), false)) << writer << ": " << text << "\nread: " << parsed->toString();
        }

        // A few through a real file, as the settings are saved and read.
        if (round % 50 == 0)
        {
            ASSERT_TRUE (SettingsXml::writeFile (*tree, file));
            const auto read = SettingsXml::readFile (file);
            ASSERT_EQ (read.status, SettingsXml::ReadStatus::ok);
            ASSERT_TRUE (read.root->isEquivalentTo (tree.get(), false));
        }
    }
    EXPECT_TRUE (SettingsXml::takeSetAsideFiles().empty());
    file.deleteFile();
}

namespace
{
// A root holding `units` copies of `unit` and then empty elements up to
// `nodes` nodes in all (the root one of them).
juce::String textOfNodes (const char* unit, size_t nodesPerUnit, size_t nodes)
{
    const auto units = (nodes - 1) / nodesPerUnit;
    const auto rest = nodes - 1 - units * nodesPerUnit;
    return "<r>" + juce::String::repeatedString (unit, static_cast<int> (units))
         + juce::String::repeatedString ("<a/>", static_cast<int> (rest)) + "</r>";
}

// Elements, attributes and text nodes of a tree, the root counting one.
size_t nodesOf (const juce::XmlElement& root)
{
    size_t count = 0;
    std::vector<const juce::XmlElement*> open { &root };
    while (! open.empty())
    {
        const auto* e = open.back();
        open.pop_back();
        count += 1 + (e->isTextElement() ? 0u : static_cast<size_t> (e->getNumAttributes()));
        for (auto* child : e->getChildIterator())
            open.push_back (child);
    }
    return count;
}
} // namespace

// Every kind of node counts: a text of as many as the bound reads to a tree of
// that many, one more is refused as beyond the bounds; at a small bound for
// each kind, and at the reader's own for the cheapest (a text of 2 MB).
TEST (SettingsXmlMarkup, NodesAreBoundedPerText)
{
    juce::String attributes ("<e");
    for (int i = 0; i < 255; ++i)
        attributes << " a" << i << "=\"\"";
    attributes << "/>";
    struct Case
    {
        const char* what;
        juce::String unit;
        size_t nodesPerUnit, bound;
    };
    const Case cases[] = {
        { "text beside elements", "x<a/>", 2, 3001 },
        { "attributes", attributes, 256, 3001 },
        { "the widest tags, values holding quotes and '>'", "<e" + quotedAttributes (256) + "/>", 257, 3001 },
        { "CDATA sections", "<![CDATA[]]>", 1, 3001 },
        { "text ended by instructions", "x<?p?>", 1, 3001 },
        { "elements, at the reader's own bound", "<a/>", 1, SettingsXml::maxMarkupNodes },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto atBound = textOfNodes (c.unit.toRawUTF8(), c.nodesPerUnit, c.bound);
        const auto parsed = SettingsXml::readMarkup (atBound.toRawUTF8(), atBound.getNumBytesAsUTF8(), SettingsXml::maxNestingDepth, c.bound);
        ASSERT_EQ (parsed.check, Check::ok);
        EXPECT_EQ (nodesOf (*parsed.root), c.bound);

        const auto past = textOfNodes (c.unit.toRawUTF8(), c.nodesPerUnit, c.bound + 1);
        EXPECT_EQ (SettingsXml::readMarkup (past.toRawUTF8(), past.getNumBytesAsUTF8(), SettingsXml::maxNestingDepth, c.bound).check,
                   Check::tooDeep);
    }
}
