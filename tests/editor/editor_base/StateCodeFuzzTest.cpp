/*
 * Fuzzes StateCode::importText with mutated real codes. Six seeds come from randomised stores:
 * some carry a preset name, and one is taken from a share mail. Then 4000 mutations are imported
 * in turn. After each, every parameter must be finite and within range, a refused import must
 * leave all values unchanged, and any returned name must obey the name rules. The fixed seed keeps
 * runs repeatable, and the final counts show the mutations reached the store and the name path.
 */
#include "StateCodeTestSupport.h"

#include "editor/overlays/NameRules.h"
#include "editor/overlays/ShareCode.h"

#include <cmath>
#include <iostream>

using namespace statecodetest;

namespace
{
// Characters that matter to the reader, the XML parser and the value texts.
const juce::String alphabet (juce::CharPointer_UTF8 ("<>/\"'=&;#x0123456789 _-.eE+nNaAiIfF:\t\n\x01VQXGravikZUVarneskLabs_preset_name_Partial_\xc3\xa9"));

juce::String mutate (const juce::String& code, std::mt19937& rng)
{
    auto text = code;
    // Uniform in 0 to n-1, and 0 when n is zero or less, so an empty text still yields a position.
    const auto pick = [&rng] (int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int> (0, n - 1) (rng); };
    const auto randomText = [&] (int n) {
        juce::String s;
        for (int k = 0; k < n; ++k)
            s += alphabet[pick (alphabet.length())];
        return s;
    };

    // 1 + pick (4) gives one to four edits, each applied to the text left by the one before.
    for (int ops = 1 + pick (4); --ops >= 0;)
    {
        const int n = text.length();
        const int at = pick (n + 1);
        // Case 0 replaces a character, 1 inserts up to eight, 2 deletes up to sixteen, and 3
        // copies a slice to the cursor. Case 4 truncates, 5 upper-cases eight characters, and the
        // rest paste the unmutated code back in.
        switch (pick (7))
        {
            case 0: text = text.substring (0, at) + randomText (1) + text.substring (at + 1); break;
            case 1: text = text.substring (0, at) + randomText (1 + pick (8)) + text.substring (at); break;
            case 2: text = text.substring (0, at) + text.substring (at + 1 + pick (16)); break;
            case 3: text = text.substring (0, at) + text.substring (pick (n), pick (n + 1)) + text.substring (at); break;
            case 4: text = text.substring (0, at); break;
            case 5: text = text.substring (0, at) + text.substring (at, at + 8).toUpperCase() + text.substring (at + 8); break;
            default: text = text.substring (0, at) + code + text.substring (at); break;
        }
        // Caps the text at 256 × 1024 characters, so repeated pasting cannot grow it without
        // bound.
        if (text.length() > 256 * 1024)
            text = text.substring (0, 256 * 1024);
    }
    return text;
}

// The rules of the name field: at most maxLength characters, no whitespace at either end, and only
// allowed characters. An empty name passes.
bool obeysNameRules (const juce::String& name)
{
    return name.length() <= NameRules::maxLength && name == name.trim()
        && name.containsOnly (NameRules::allowedCharacters);
}
} // namespace

using StateCodeFuzz = ProductStore;

TEST_F (StateCodeFuzz, MutatedRealCodesNeverLeaveAValueOutsideItsRangeOrANameOutsideTheRules)
{
    std::mt19937 rng (0x5eed);

    juce::StringArray seeds;
    for (int k = 0; k < 6; ++k)
    {
        randomise (rng);
        auto real = StateCode::build (store, tag);
        // Odd seeds (1, 3 and 5) carry a preset name. Seed 5 is then replaced by the second
        // parameter value of the share mail URL, so some mutations start from text that surrounds
        // a code.
        if (k % 2 == 1)
            real = ShareCode::withPresetName (real, "Bass " + juce::String (k));
        if (k == 5)
            real = ShareCode::mailUrl (real, "VQX Gravik").getParameterValues()[1];
        seeds.add (real);
    }

    constexpr int runs = 4000;
    int applied = 0, named = 0;
    for (int run = 0; run < runs; ++run)
    {
        // run % seeds.size() cycles through the six seeds, and each run mutates its seed afresh.
        const auto text = mutate (seeds[run % seeds.size()], rng);
        const auto before = values();

        const auto result = StateCode::importText (text, tag, store);
        applied += result.applied ? 1 : 0;
        named += result.hasPresetName ? 1 : 0;

        const auto after = values();
        for (int i = 0; i < store.getNumParameters(); ++i)
        {
            const auto& p = param (i);
            const double v = after[(size_t) i];
            ASSERT_TRUE (std::isfinite (v) && v >= p.getMinimum() && v <= p.getMaximum())
                << p.getKey() << " = " << v << " after run " << run << ": " << text;
            if (! result.applied)
            {
                ASSERT_EQ (v, before[(size_t) i]) << p.getKey() << " changed by refused run " << run << ": " << text;
            }
        }
        ASSERT_TRUE (obeysNameRules (result.presetName)) << "run " << run << ": \"" << result.presetName << "\"";
    }

    // The mutations must reach the store and the name path, not only the reader.
    EXPECT_GT (applied, runs / 10);
    EXPECT_GT (named, runs / 20);
    std::cout << "[ fuzz     ] " << applied << " of " << runs << " mutated codes applied, " << named << " carried a name\n";
}
