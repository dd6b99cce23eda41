/*
 * Tests StateCode, a single-line XML element carrying parameter values by key under a product tag.
 * It covers building codes, round trips through importText, finding a code inside surrounding
 * text, and what an import applies, clamps or refuses. Each test works on the ProductStore
 * fixture's store and tag and compares values() or param() before and after. importText reports
 * whether it applied and any carried preset name, filtered to the name rules. An unnamed parameter
 * returns to its default unless the code is marked _Partial_.
 */
#include "StateCodeTestSupport.h"

#include "editor/overlays/NameRules.h"
#include "editor/overlays/ShareCode.h"
#include "support/NestingTricks.h"

#include <cmath>
#include <cstring>

using namespace statecodetest;

namespace
{
using StateCodeTest = ProductStore;

// Builds a code from attribute pairs in the given order, without XML header and on one line, under
// the product tag unless another root is passed.
juce::String code (std::initializer_list<std::pair<const char*, const char*>> attributes, const juce::String& root = tag)
{
    juce::XmlElement e (root);
    for (const auto& [k, v] : attributes)
        e.setAttribute (k, v);
    return e.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}
} // namespace

TEST_F (StateCodeTest, IsOneLineWithoutHeaderNamedAfterTheProduct)
{
    EXPECT_EQ (StateCode::tagFor ("VQX Gravik"), tag);

    const auto text = StateCode::build (store, tag);
    EXPECT_TRUE (text.startsWith ("<VQXGravik ")) << text;
    EXPECT_TRUE (text.endsWith ("/>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n")) << text;
    EXPECT_TRUE (text.contains ("Threshold=\"")) << text;
    EXPECT_LT (text.getNumBytesAsUTF8(), (size_t) 2048);
}

TEST_F (StateCodeTest, RoundTripRestoresEverySavedParameterAsItsTextShowsIt)
{
    // Fixed seed: twenty random states that repeat on every run.
    std::mt19937 rng (19);
    for (int round = 0; round < 20; ++round)
    {
        randomise (rng);
        const auto before = values();
        const auto text = StateCode::build (store, tag);

        // Resetting first means a parameter the code failed to carry would read as its default,
        // not the old value.
        store.resetToDefaultPreset();
        ASSERT_TRUE (StateCode::importText (text, tag, store).applied) << text;

        for (int i = 0; i < store.getNumParameters(); ++i)
        {
            const auto& p = param (i);
            if ((p.getFlags() & Parameter::notSaved) == 0)
            {
                // Values are compared as displayed text, so rounding to the shown precision
                // passes. Parameters flagged notSaved are skipped.
                EXPECT_EQ (p.valueToText (p.getValue()), p.valueToText (before[(size_t) i])) << p.getKey() << " in " << text;
            }
        }
    }
}

TEST_F (StateCodeTest, ReaderFindsTheCodeInWhateverTextCarriesIt)
{
    const auto real = code ({ { "Threshold", "-20.0" } });
    const auto second = code ({ { "Threshold", "-30.0" } });
    const auto mailBody = ShareCode::mailUrl (real, "VQX Gravik").getParameterValues()[1];

    struct Case
    {
        const char* what;
        juce::String text;
        juce::String tag;
        bool applied;
        // Defaults to the -20.0 carried by real; only the explicit end-tag cases carry -3.0.
        double threshold = -20.0;
    };
    // Pasted bytes that are not UTF-8, kept as they are.
    const auto bytes = [] (const char* b) { return juce::String (juce::CharPointer_UTF8 (b), juce::CharPointer_UTF8 (b + std::strlen (b))); };
    // A code is accepted under the product tag in any case, the maker's root in its exact case, or
    // the edition root; a shorter root or another product is refused. The element must be
    // complete, with quoted attributes the parser can hold. A cut, an unclosed child or a bad byte
    // inside it refuses the code, while junk before it is skipped. With two codes, the first wins.
    const Case cases[] = {
        { "the code alone", real, tag, true },
        { "words before, lines after", "Try this one: " + real + "\r\nCheers,\nme", tag, true },
        { "other letter case", real.replace ("VQXGravik", "vqxgravik"), tag, true },
        { "the maker's root", real.replace ("VQXGravik", "VarneskLabs"), tag, true },
        { "the edition's root", real.replace ("VQXGravik", "VQXGravikZU"), tag, true },
        { "edition tag, code without its suffix", real, "VQXGravikZU", true },
        { "tag without its last two letters, read as a short root", real.replace ("VQXGravik", "VQXGrav"), tag, false },
        { "the share e-mail's body", mailBody, tag, true },
        { "two codes: the first", real + "\n" + second, tag, true },
        { "cut before its end", real.dropLastCharacters (2), tag, false },
        { "written with an end tag", "<VQXGravik _Partial_=\"true\" Threshold=\"-3.0\"></VQXGravik>", tag, true, -3.0 },
        { "written with an end tag, words after", "See: <VQXGravik _Partial_=\"true\" Threshold=\"-3.0\"></VQXGravik> bye", tag, true, -3.0 },
        { "written with an end tag, cut inside it", "<VQXGravik _Partial_=\"true\" Threshold=\"-3.0\"></VQXGra", tag, false },
        { "written with an end tag, cut before it", "<VQXGravik _Partial_=\"true\" Threshold=\"-3.0\">", tag, false },
        { "cut inside an attribute", real.substring (0, real.indexOf ("=") + 3), tag, false },
        { "another product", real.replace ("VQXGravik", "VQXOther"), tag, false },
        { "the maker's root in other case", real.replace ("VQXGravik", "varnesklabs"), tag, false },
        { "an unquoted value", "<VQXGravik Threshold=-20.0/>", tag, false },
        { "a name the parser cannot hold", "<VQXGravik 9lives=\"1\" Threshold=\"-20.0\"/>", tag, false },
        { "empty", {}, tag, false },
        { "plain words", "no code here /> at all", tag, false },
        { "an unclosed element after the code's start tag",
          "x <VQXGravik Threshold=\"-20.0\" _Partial_=\"true\"><x/> y", tag, false },
        { "45 KB of unclosed elements after the code's start tag",
          "x <VQXGravik Threshold=\"-20.0\" _Partial_=\"true\">" + juce::String::repeatedString ("<x>", 15000) + "<x/> y",
          tag, false },
        { "bad lead bytes before the code", bytes ("\xff\xfe junk <VQXGravik _Partial_=\"true\" Threshold=\"-3.0\"/>"), tag, true, -3.0 },
        { "a bad lead byte inside the code", bytes ("<VQXGravik _Partial_=\"true\" Threshold=\"-3.0\" x=\"\xff\"/>"), tag, false },
    };

    for (const auto& c : cases)
    {
        // Each case starts from the default preset, so a refused case must leave threshold exactly
        // where the reset put it.
        store.resetToDefaultPreset();
        const double before = param (T::threshold).getValue();
        const auto result = StateCode::importText (c.text, c.tag, store);

        EXPECT_EQ (result.applied, c.applied) << c.what;
        EXPECT_DOUBLE_EQ (param (T::threshold).getValue(), c.applied ? c.threshold : before) << c.what;
    }
}

TEST_F (StateCodeTest, UnnamedParametersReturnToDefaultsUnlessTheCodeIsPartial)
{
    // Makeup is moved off its default first. A full code naming only Threshold must then reset it,
    // and a _Partial_ code must keep it at 6.0.
    param (T::makeup).setValue (true, 6.0);
    ASSERT_TRUE (StateCode::importText (code ({ { "Threshold", "-20.0" } }), tag, store).applied);
    EXPECT_DOUBLE_EQ (param (T::makeup).getValue(), param (T::makeup).getDefault());

    param (T::makeup).setValue (true, 6.0);
    ASSERT_TRUE (StateCode::importText (code ({ { "Threshold", "-30.0" }, { "_Partial_", "1" } }), tag, store).applied);
    EXPECT_DOUBLE_EQ (param (T::makeup).getValue(), 6.0);
    EXPECT_DOUBLE_EQ (param (T::threshold).getValue(), -30.0);
}

TEST_F (StateCodeTest, CarriedPresetNameKeepsOnlyWhatTheNameFieldAccepts)
{
    struct Case
    {
        juce::String carried;
        juce::String expected;
    };
    // Filtering removes characters rather than refusing the name. Slashes, underscores, the
    // umlaut, control and escape characters, brackets and angle brackets vanish, ends are trimmed,
    // and 40 letters are cut to maxLength. An empty name still counts as carried.
    const Case cases[] = {
        { "Bass", "Bass" },
        { "  Bass  ", "Bass" },
        { "", "" },
        { "Bass_Drum/Kick", "BassDrumKick" },
        { juce::String::fromUTF8 ("Bässe"), "Bsse" },
        { juce::String::repeatedString ("a", 40), juce::String::repeatedString ("a", NameRules::maxLength) },
        { juce::String::charToString (1) + "\x1b[2J" + "Bass\t", "2JBass" },
        { "<b>Bass</b>", "bBassb" },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement e (tag);
        e.setAttribute ("Threshold", "-20.0");
        e.setAttribute (StateCode::presetNameAttribute, c.carried);
        const auto text = e.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());

        const auto result = StateCode::importText (text, tag, store);
        EXPECT_TRUE (result.applied) << text;
        EXPECT_TRUE (result.hasPresetName) << text;
        EXPECT_EQ (result.presetName, c.expected) << text;
    }

    // Without the name attribute no name is reported at all, unlike the empty-name case above.
    EXPECT_FALSE (StateCode::importText (code ({ { "Threshold", "-20.0" } }), tag, store).hasPresetName);
}

TEST_F (StateCodeTest, HostileCodesChangeNothingOrOnlyWithinRange)
{
    const auto huge = juce::String::repeatedString ("a", 200 * 1024);
    const auto nested = [] (int depth) {
        return "<VQXGravik _Partial_=\"1\">" + juce::String::repeatedString ("<x>", depth) + "<y/>"
             + juce::String::repeatedString ("</x>", depth) + "</VQXGravik>";
    };

    struct Case
    {
        const char* what;
        juce::String text;
        double threshold;  // afterwards; NAN: unchanged
    };
    // Only the clamp cases move threshold: 500 lands on 0.0 and -1e300 on -48.0. NaN, infinity and
    // 1e999 leave -33.0 even with _Partial_. The size and malformed cases change nothing, and the
    // nesting cases name no Threshold.
    const Case cases[] = {
        { "200 KB text", code ({ { "Threshold", "-20.0" }, { "Junk", huge.toRawUTF8() } }), NAN },
        { "50,000 nested elements", nested (50000), NAN },
        { "deep nesting under the cap", nested (9000), NAN },
        { "10 MB preset name", code ({ { "Threshold", "-20.0" }, { "_preset_name", juce::String::repeatedString ("Bass ", 2 * 1024 * 1024).toRawUTF8() } }), NAN },
        { "NaN value", code ({ { "Threshold", "nan" }, { "_Partial_", "1" } }), NAN },
        { "infinite value", code ({ { "Threshold", "inf" }, { "_Partial_", "1" } }), NAN },
        { "overflowing value", code ({ { "Threshold", "1e999" }, { "_Partial_", "1" } }), NAN },
        { "above the range", code ({ { "Threshold", "500" }, { "_Partial_", "1" } }), 0.0 },
        { "below the range", code ({ { "Threshold", "-1e300" }, { "_Partial_", "1" } }), -48.0 },
        { "unclosed tag", "<VQXGravik Threshold=\"-20.0\"", NAN },
        { "unclosed quote", "<VQXGravik Threshold=\"-20.0/>", NAN },
        { "control characters", "<VQXGravik \x01\x02 Threshold=\"-20.0\"/>", NAN },
        { "an entity bomb", "<VQXGravik _Partial_=\"1\" Threshold=\"&a;&#0;&#xFFFFFFFF;\"/>", NAN },
    };

    for (const auto& c : cases)
    {
        store.resetToDefaultPreset();
        // -33.0 differs from the value after a reset (-10.0 in the nesting test), so an import
        // that reset unnamed parameters would show.
        param (T::threshold).setValue (true, -33.0);
        const auto before = values();

        StateCode::importText (c.text, tag, store);

        const auto after = values();
        for (int i = 0; i < store.getNumParameters(); ++i)
        {
            const auto& p = param (i);
            EXPECT_TRUE (std::isfinite (after[(size_t) i])) << c.what << ": " << p.getKey();
            EXPECT_GE (after[(size_t) i], p.getMinimum()) << c.what << ": " << p.getKey();
            EXPECT_LE (after[(size_t) i], p.getMaximum()) << c.what << ": " << p.getKey();
            // Threshold is checked below against the case; every other parameter must be
            // untouched.
            if (i != T::threshold)
            {
                EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << c.what << ": " << p.getKey();
            }
        }
        EXPECT_EQ (after[(size_t) T::threshold], std::isnan (c.threshold) ? -33.0 : c.threshold) << c.what;
    }
}

TEST_F (StateCodeTest, OutOfRangeValuesOfEveryParameterAreClampedToTheNearestEnd)
{
    for (int i = 0; i < store.getNumParameters(); ++i)
    {
        const auto& p = param (i);
        if ((p.getFlags() & Parameter::notSaved) != 0)
            continue;

        for (const bool above : { true, false })
        {
            const double span = p.getMaximum() - p.getMinimum();
            // Ten spans plus one past each end. For a range of -48 to 0, that gives 0 + 480 + 1 =
            // 481 above and -48 - 480 - 1 = -529 below.
            const double v = above ? p.getMaximum() + 10.0 * span + 1.0 : p.getMinimum() - 10.0 * span - 1.0;
            const auto text = code ({ { "_Partial_", "1" }, { p.getKey().toRawUTF8(), juce::String (v).toRawUTF8() } });
            // Values a parameter's text cannot read stay unnamed; the rest must land on an end.
            double parsed = 0.0;
            // Only what the parameter's own text parser reads can be applied; an unreadable key
            // counts as unnamed.
            const bool readable = p.textToValue (juce::String (v), parsed);

            store.resetToDefaultPreset();
            const double before = p.getValue();
            ASSERT_TRUE (StateCode::importText (text, tag, store).applied);
            // A readable value is clamped to the nearest end. An unreadable one leaves the reset
            // value, since the code is partial.
            const double expected = ! readable ? before : (parsed > p.getMaximum() ? p.getMaximum() : parsed < p.getMinimum() ? p.getMinimum() : parsed);
            EXPECT_DOUBLE_EQ (p.getValue(), expected) << p.getKey() << " " << text;
        }
    }
}

// A code with children nested by each trick: pasted at the allowed depth, and
// ignored one level deeper and far deeper.
TEST_F (StateCodeTest, NestedCodesApplyOnlyWithinTheAllowedDepth)
{
    for (const auto& trick : vqx::test::nestingTricks)
    {
        for (const int depth : { vqx::test::allowedDepth, vqx::test::allowedDepth + 1, vqx::test::hostileDepth })
        {
            // The candidate ends at the last "/>": "<end/>" keeps the root's end tag in it.
            const auto text = "Here: " + vqx::test::nestedDocument ("<VQXGravik Threshold=\"-30.0\" _Partial_=\"true\">", {},
                                                                   "</VQXGravik><end/> bye", trick, depth);
            store.resetToDefaultPreset();
            const auto result = StateCode::importText (text, tag, store);
            const bool allowed = depth <= vqx::test::allowedDepth;
            EXPECT_EQ (result.applied, allowed) << trick.name << ", depth " << depth;
            // -10.0 is threshold after a reset: a code nested beyond allowedDepth is refused
            // whole, so threshold keeps that value.
            EXPECT_DOUBLE_EQ (param (T::threshold).getValue(), allowed ? -30.0 : -10.0) << trick.name << ", depth " << depth;
        }
    }
}
