/*
 * Checks the icon typeface and drawIconGlyph. Every icon constant in use must map to a real
 * outline of its own, distinct from the others. The embedded data must be CFF-flavoured OpenType
 * at 1792 units per em, and the shared typeface must be created once even when requested from
 * several threads. drawIconGlyph must centre the glyph in the caller's colour and skip it when the
 * area is too narrow.
 */
#include "lookandfeel/IconGlyph.h"
#include "lookandfeel/LookAndFeelTestSupport.h"

#include "IconFontData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

using vqx::lftest::inkBounds;
using vqx::lftest::inkCount;
using vqx::lftest::render;

namespace
{
// Returns the outline that the shared icon typeface gives for one codepoint. An empty path means
// the glyph has no shape.
juce::Path outlineOf (juce::juce_wchar codepoint)
{
    juce::Path path;
    getIconTypeface()->getOutlineForGlyph ((int) codepoint, path);
    return path;
}
} // namespace

TEST (IconGlyph, EveryIconInUseHasAnOutlineOfItsOwn)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    // A codepoint the font lacks yields its fallback glyph (or nothing); an icon
    // must have a non-empty outline that is not that one.
    const auto missing = outlineOf (0xe0ff).toString();
    std::set<juce::String> seen;
    for (auto c : { Icons::ok, Icons::exclamation, Icons::remove, Icons::arrowLeft, Icons::arrowRight, Icons::caretUp,
                    Icons::caretDown, Icons::question, Icons::cog, Icons::heart, Icons::trash, Icons::folderOpen,
                    Icons::globe, Icons::facebook, Icons::twitter, Icons::arrowUp, Icons::arrowDown, Icons::glyphF27e })
    {
        const auto outline = outlineOf (c);
        EXPECT_FALSE (outline.isEmpty()) << std::hex << (int) c;
        EXPECT_NE (outline.toString(), missing) << std::hex << (int) c;
        // Outlines are compared by their string form. Any duplicate shape leaves the set smaller
        // than the 18 icons listed.
        seen.insert (outline.toString());
    }
    EXPECT_EQ (seen.size(), 18u); // no two icons share a shape
}

TEST (IconGlyph, TheIconFontIsCffWith1792UnitsPerEm)
{
    // "OTTO" as the first four bytes marks OpenType data with CFF outlines.
    EXPECT_EQ (std::memcmp (IconFontData::FontAwesome_otf, "OTTO", 4), 0);
    EXPECT_EQ (vqx::lftest::unitsPerEm (IconFontData::FontAwesome_otf, IconFontData::FontAwesome_otfSize), 1792);
}

TEST (IconGlyph, TheTypefaceIsMadeOnceAcrossThreads)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::thread> threads;
    std::vector<juce::Typeface*> seen (8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = getIconTypeface().get(); });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (std::set<juce::Typeface*> (seen.begin(), seen.end()).size(), 1u);
    EXPECT_NE (seen[0], nullptr);
    // A later call on the main thread must still return that same object.
    EXPECT_EQ (getIconTypeface().get(), seen[0]);
}

TEST (IconGlyph, DrawsCentredInTheCallersColourAndOnlyWhereItFits)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    const auto draw = [] (float height, juce::Rectangle<float> area) {
        return render (60, 60, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::red);
            drawIconGlyph (g, Icons::ok, height, area);
        });
    };

    // A 20 px glyph in the 40 x 40 area at (10, 10) should have its ink centred near (30, 30),
    // within 2 px across and 3 px down.
    const auto centred = draw (20.0f, { 10.0f, 10.0f, 40.0f, 40.0f });
    const auto ink = inkBounds (centred);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), 30, 2);
    EXPECT_NEAR (ink.getCentreY(), 30, 3);
    // The pixel at the ink centre has red and no green, so the glyph was drawn in the context's
    // current colour.
    const auto core = centred.getPixelAt (ink.getCentreX(), ink.getCentreY());
    EXPECT_GT (core.getRed(), 0);
    EXPECT_EQ (core.getGreen(), 0);

    // The glyph's advance at 20 px sets the boundary for the cases below. An area half a pixel
    // narrower still draws; two pixels narrower draws nothing.
    const auto advance = getIconFont (20.0f).getStringWidthFloat (juce::String::charToString (Icons::ok));
    struct Case
    {
        float height, width;
        bool drawn;
    };
    for (const auto& c : { Case { 20.0f, advance - 0.5f, true },   // within the 1 px the line allows
                           Case { 20.0f, advance - 2.0f, false },  // too narrow: dropped, no ellipsis
                           Case { 0.0f, 40.0f, false } })           // 0.1 px high: nothing to see, no failure
        EXPECT_EQ (inkCount (draw (c.height, { 5.0f, 5.0f, c.width, 40.0f })) > 0, c.drawn) << c.height << " " << c.width;
}
