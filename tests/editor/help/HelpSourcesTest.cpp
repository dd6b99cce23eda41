/*
 * Tests HelpSources, which merges help texts from four named built-in resources and one already
 * parsed user JSON value, and returns the title and description for a key. The built-in resources
 * are fetched through a lookup function. findWith builds any subset of the five sources from a bit
 * mask, each source holding one entry, to check precedence and the case of keys. Other tests cover
 * what each format gives for missing parts, the JSON nesting counter, the embedded texts, and the
 * message readUserHelpFile gives for each kind of user file.
 */
#include "editor/help/HelpSources.h"

#include "HelpTestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace helptest;

namespace
{
// Index n is both a source's rank and bit 1 << n of findWith's mask; the first two names are XML,
// the last two JSON.
const char* const sourceNames[] = { "help_xml", "defaultHelp_xml", "help_json", "defaultHelp_json" };

// Sources 0..3 are the built-ins in rising precedence, 4 the user file; each
// holds the key with its own title "S<n>" and description "D<n>".
HelpText findWith (unsigned mask, const juce::String& key, const juce::String& storedKey)
{
    std::map<std::string, juce::String> texts;
    for (unsigned n = 0; n < 4; ++n)
        if ((mask & (1u << n)) != 0)
        {
            const auto title = "S" + juce::String (n), description = "D" + juce::String (n);
            // n < 2 picks XML, so the two XML sources hold S0 and S1 and the two JSON sources hold
            // S2 and S3.
            texts[sourceNames[n]] = n < 2 ? xmlWith (storedKey, title, description) : jsonWith (storedKey, title, description);
        }

    juce::var user;
    // Bit 4 (value 16) adds the user source, parsed here instead of read from a file.
    if ((mask & 16u) != 0)
        user = juce::JSON::parse (jsonWith (storedKey, "S4", "D4"));

    // Names missing from the map yield an empty string, which counts as a missing source.
    return HelpSources (lookupFrom (texts), user).find (key);
}
} // namespace

TEST (HelpSources, EveryCombinationShowsTheHighestSourceHoldingTheKey)
{
    // All 32 subsets of the five sources.
    for (unsigned mask = 0; mask < 32; ++mask)
    {
        const auto text = findWith (mask, "undoRedo", "undoRedo");
        if (mask == 0)
        {
            EXPECT_TRUE (text.title.isEmpty());
            continue;
        }
        // highest ends at the top set bit: for mask 10 (bits 1 and 3) the loop steps from 4 to 3
        // and stops, so S3 and D3 must win.
        int highest = 4;
        while ((mask & (1u << highest)) == 0)
            --highest;
        EXPECT_EQ (text.title, "S" + juce::String (highest)) << mask;
        EXPECT_EQ (text.description, "D" + juce::String (highest)) << mask;
    }
}

TEST (HelpSources, XmlKeysIgnoreCaseJsonKeysDoNot)
{
    // A stored key differing only in case: only the XML sources find it.
    for (unsigned mask = 1; mask < 32; ++mask)
    {
        const auto text = findWith (mask, "undoRedo", "UNDOREDO");
        // Only bits 0 and 1 are XML: mask 22 (bits 1, 2 and 4) gives xmlMask 2, so S1 wins over
        // the user's S4 and the JSON S2, whose upper-case keys miss.
        const auto xmlMask = mask & 3u;
        if (xmlMask == 0)
            EXPECT_TRUE (text.title.isEmpty()) << mask;
        else
            EXPECT_EQ (text.title, (xmlMask & 2u) != 0 ? "S1" : "S0") << mask;
    }
}

TEST (HelpSources, MissingMembersAndDescriptionsPerFormat)
{
    struct Case
    {
        const char* source;
        const char* text;
        const char* title;
        const char* description;
    };

    // Each case holds one source under the key k. The cases show what a missing title or
    // description yields per format and where the description text comes from.
    const Case cases[] = {
        { "help_xml", "<helpResources><k>no title</k></helpResources>", "Warning: Missing headline", "no title" },
        { "defaultHelp_xml", "<helpResources><k>no title</k></helpResources>", "Warning: Missing headline", "no title" },
        // The product XML takes all text, the default XML only the first child node.
        { "help_xml", "<r><k title=\"T\">first<b>bold</b>last</k></r>", "T", "firstboldlast" },
        { "defaultHelp_xml", "<r><k title=\"T\">first<b>bold</b>last</k></r>", "T", "first" },
        { "defaultHelp_xml", "<r><k title=\"T\"/></r>", "T", "" },
        { "help_json", "{\"help\":{\"k\":{\"description\":\"d\"}}}", "Error: title", "d" },
        { "defaultHelp_json", "{\"help\":{\"k\":{\"title\":\"t\"}}}", "t", "Error: description" },
        { "defaultHelp_json", "{\"help\":{\"k\":{\"title\":\"t\",\"description\":\"a\\n\\rb \\\u2022 c\"}}}", "t",
          "a\n\rb \xe2\x80\xa2 c" },
        // Not an object: no entry.
        { "help_json", "{\"help\":{\"k\":\"plain\"}}", "", "" },
        { "help_json", "{\"help\":[1,2]}", "", "" },
        // A built-in that does not parse is skipped without a word.
        { "help_json", "{\"help\":", "", "" },
        { "help_xml", "<r><k title=\"T\">", "", "" },
    };

    for (const auto& c : cases)
    {
        // Only the source named in the case exists; there is no user JSON.
        const auto text = HelpSources (lookupFrom ({ { c.source, juce::String::fromUTF8 (c.text) } }), {}).find ("k");
        EXPECT_EQ (text.title, juce::String::fromUTF8 (c.title)) << c.source << " " << c.text;
        EXPECT_EQ (text.description, juce::String::fromUTF8 (c.description)) << c.source << " " << c.text;
    }
}

TEST (HelpSources, BuiltInToolbarKeysShowTheDefaultJsonTexts)
{
    // An empty read means the build has no embedded default JSON, and the test is skipped.
    if (readEmbeddedHelpResource ("defaultHelp_json").isEmpty())
        GTEST_SKIP() << "help texts not embedded in this build";

    const HelpSources sources (readEmbeddedHelpResource, {});
    const std::pair<const char*, const char*> titles[] = {
        { "zuEdition", "Pellarin's Edition" }, { "fullEdition", "Full Edition" },
        { "abStates", "A/B States" },          { "help", "Inline Help Tooltips" },
        { "presetManagement", "Preset management" }, { "settings", "Preferences" },
        { "undoRedo", "Undo/Redo" },
    };
    for (const auto& [key, title] : titles)
        EXPECT_EQ (sources.find (key).title, title) << key;

    EXPECT_EQ (sources.find ("settings").description,
               "The preferences dialog offers access to various preferences, data import/export, version info, and more.");
    EXPECT_TRUE (sources.find ("undoRedo").description.contains ("(e.g. \"Bypass\")"));
    EXPECT_EQ (sources.find ("thresholdSlider").title, "Threshold");
    // The expected text is built with fromUTF8, so it matches the resource's text character for
    // character.
    EXPECT_TRUE (sources.find ("vuMeterBackground").description.contains (juce::String::fromUTF8 ("\n\r\xe2\x80\xa2 \"Gain reduction\"")));
    EXPECT_TRUE (sources.find ("nonexistentKey").title.isEmpty());
}

TEST (HelpSources, NestingDepthCountsBracketsOutsideStrings)
{
    struct Case
    {
        const char* text;
        int depth;
    };
    // Depth is the deepest bracket nesting outside strings: {"a":[[1],[2,[3]]]} reaches object,
    // array, array, array, so 4. Brackets inside double- or single-quoted strings don't count. An
    // escaped backslash ends its own escape, so the quote after it closes the string. Leading
    // closers don't keep ]]]{ from reaching 1.
    const Case cases[] = {
        { "", 0 },
        { "{}", 1 },
        { "{\"a\":[[1],[2,[3]]]}", 4 },
        { "{\"a\":\"[[[[\"}", 1 },
        { "{\"a\":'[{[{'}", 1 },
        { "{\"a\":\"it's [\"}", 1 },           // a single quote inside a double-quoted string
        { "{\"a\":\"\\\"[[\"}", 1 },           // an escaped quote does not end the string
        { "{\"a\":\"\\\\\", \"b\":[[]]}", 3 }, // an escaped backslash does
        { "]]]{", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (jsonNestingDepth (c.text), c.depth) << c.text;
}

namespace
{
struct UserFileCase
{
    const char* name;
    // Builds whatever should stand at the user file's path; the parent folder already exists when
    // it runs.
    std::function<void (const juce::File&)> make;
    juce::String error;   // expected message; empty: silence
    bool overrides;       // the user's entry for "undoRedo" is found
};

// depth openers, then depth closers: nestedArrays(2) is [[]], valid JSON that holds no help
// member.
juce::String nestedArrays (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

void writeText (const juce::File& file, const juce::String& text)
{
    // Plain text with no byte-order mark and \n line endings.
    file.replaceWithText (text, false, false, "\n");
}

// A socket exists as a file but cannot be opened for reading, even by root.
void makeSocket (const juce::File& file)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName().toStdString();
    // The address was zero-filled and the copy adds no terminator, so the path must be strictly
    // shorter than sun_path to keep the zero after it.
    ASSERT_LT (path.size(), sizeof (address.sun_path));
    std::copy (path.begin(), path.end(), address.sun_path);
    // bind creates the socket file at the path; closing the descriptor leaves that file in place.
    ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    ::close (fd);
}
} // namespace

TEST (HelpSources, UserFileIsReadOrRefusedWithItsMessage)
{
    const auto valid = jsonWith ("undoRedo", "Mine", "My text");
    // The 1 MiB case pads the ASCII text with spaces to exactly 1,048,576 characters, which is
    // also its byte count, and must still be read; 2 MiB of padding is refused. The 64-level case
    // parses but holds no help member, so it is silent and overrides nothing.
    const UserFileCase cases[] = {
        { "absent", [] (const juce::File&) {}, {}, false },
        { "directory", [] (const juce::File& f) { f.createDirectory(); }, {}, false },
        { "empty", [] (const juce::File& f) { f.create(); }, {}, false },
        { "white space", [] (const juce::File& f) { writeText (f, " \n\t\r\n "); }, {}, false },
        { "not JSON", [] (const juce::File& f) { writeText (f, "\n  help"); }, "2:3: error: Expected '{' or '['", false },
        { "broken JSON", [] (const juce::File& f) { writeText (f, "{\"help\": }"); }, "1:10: error: Syntax error", false },
        { "valid", [valid] (const juce::File& f) { writeText (f, valid); }, {}, true },
        { "valid with a byte-order mark", [valid] (const juce::File& f) { writeText (f, juce::String::fromUTF8 ("\xef\xbb\xbf") + valid); }, {}, true },
        { "64 levels", [] (const juce::File& f) { writeText (f, nestedArrays (64)); }, {}, false },
        { "65 levels", [] (const juce::File& f) { writeText (f, nestedArrays (65)); }, "The file nests deeper than 64 levels.", false },
        { "100,000 nested arrays", [] (const juce::File& f) { writeText (f, nestedArrays (100000)); },
          "The file nests deeper than 64 levels.", false },
        { "1 MiB exactly",
          [valid] (const juce::File& f) { writeText (f, valid + juce::String::repeatedString (" ", 1024 * 1024 - valid.length())); },
          {}, true },
        { "2 MiB",
          [valid] (const juce::File& f) { writeText (f, valid + juce::String::repeatedString (" ", 2 * 1024 * 1024)); },
          "The file is larger than 1 MiB.", false },
        { "not UTF-8",
          [] (const juce::File& f)
          {
              static const char bytes[] = "{\"help\":\"\xff\xfe\"}";
              // The bytes go to the file unchanged; sizeof − 1 drops the array's terminating zero.
              f.replaceWithData (bytes, sizeof (bytes) - 1);
          },
          "The file is not UTF-8 text.", false },
        { "cannot be opened", makeSocket, {}, false },
    };

    const auto file = getUserHelpFile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with no folder, then only the parent is recreated, so make alone
        // decides what stands at the path.
        removeLocalDataFolder();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        c.make (file);

        auto user = readUserHelpFile (file);
        EXPECT_EQ (user.error, c.error);
        // A refused file must carry no JSON, so the built-in entry stays in use.
        if (user.error.isNotEmpty())
        {
            EXPECT_TRUE (user.json.isVoid());
        }

        // The built-in JSON holds Built-in for undoRedo; only a user file that was read overrides
        // it.
        const HelpSources sources (lookupFrom ({ { "defaultHelp_json", jsonWith ("undoRedo", "Built-in", "Text") } }),
                                   user.json);
        EXPECT_EQ (sources.find ("undoRedo").title, c.overrides ? "Mine" : "Built-in");
    }
    // Leaves no folder behind for later tests.
    removeLocalDataFolder();
}
