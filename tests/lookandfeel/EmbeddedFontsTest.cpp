/*
 * Exercises the EmbeddedFonts holder. It must be created exactly once when many threads ask for it
 * at the same time, and it can be released and then created again. Fonts taken from it keep
 * drawing after the holder is gone. Requested heights are clamped, and the holder carries the two
 * bundled faces. Each GUI test opens a ScopedJuceInitialiser_GUI and ends with deleteInstance, so
 * the next test starts with no holder.
 */
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelTestSupport.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

using vqx::lftest::inkCount;
using vqx::lftest::render;
using vqx::lftest::unitsPerEm;

TEST (EmbeddedFonts, MadeOnceAcrossThreadsAndMadeAgainAfterRelease)
{
    const juce::ScopedJuceInitialiser_GUI gui; // the library's font list lives as long as this
    // Clears any holder left over from an earlier test, so that the threads below race to create
    // it.
    EmbeddedFonts::deleteInstance();
    EmbeddedFonts::deleteInstance(); // releasing when there is none does nothing
    EXPECT_FALSE (EmbeddedFonts::hasInstance());

    std::vector<std::thread> threads;
    std::vector<EmbeddedFonts*> seen (8, nullptr);
    // Eight threads call getInstance at once. Each writes only its own slot, so the vector itself
    // needs no locking.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = EmbeddedFonts::getInstance(); });
    for (auto& t : threads)
        t.join();

    // One distinct pointer across all eight slots shows that creation happened only once.
    EXPECT_EQ (std::set<EmbeddedFonts*> (seen.begin(), seen.end()).size(), 1u);
    ASSERT_NE (seen[0], nullptr);
    EXPECT_NE (seen[0]->regularTypeface, nullptr);
    EXPECT_NE (seen[0]->semiBoldTypeface, nullptr);

    EmbeddedFonts::deleteInstance();
    EXPECT_FALSE (EmbeddedFonts::hasInstance());
    // After a release, getInstance builds a fresh holder rather than returning null.
    EXPECT_NE (EmbeddedFonts::getInstance(), nullptr);
    EmbeddedFonts::deleteInstance();
}

TEST (EmbeddedFonts, AFontTakenBeforeTheReleaseStillDraws)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // The font is copied while the holder still exists. The rest of the test depends on that copy
    // holding its own reference to the typeface.
    const auto kept = EmbeddedFonts::getSemiBoldFont (30.0f);
    EmbeddedFonts::deleteInstance();

    const auto image = render (120, 40, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        g.setFont (kept);
        g.drawSingleLineText ("Gain", 2, 32);
    });
    // More than 50 inked pixels shows the glyphs actually rendered from the kept face.
    EXPECT_GT (inkCount (image), 50);

    // The next use makes a new holder with faces of its own.
    auto* remade = EmbeddedFonts::getInstance();
    ASSERT_NE (remade, nullptr);
    ASSERT_NE (remade->semiBoldTypeface, nullptr);
    // The fresh holder's face is a different object from the one the kept font still refers to.
    EXPECT_NE (remade->semiBoldTypeface.get(), kept.getTypefacePtr().get());
    EmbeddedFonts::deleteInstance();
}

TEST (EmbeddedFonts, FactoriesGiveTheOpenSansFacesAtTheLimitedHeight)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        float asked, expected;
    };
    // Heights are clamped to the range 0.1 to 10000: 0 becomes 0.1, 20000 becomes 10000, and 13.5
    // passes through unchanged.
    for (const auto& c : { Case { 0.0f, 0.1f }, Case { 20000.0f, 10000.0f }, Case { 13.5f, 13.5f } })
    {
        EXPECT_FLOAT_EQ (EmbeddedFonts::getRegularFont (c.asked).getHeight(), c.expected) << c.asked;
        EXPECT_FLOAT_EQ (EmbeddedFonts::getSemiBoldFont (c.asked).getHeight(), c.expected) << c.asked;
    }

    auto* fonts = EmbeddedFonts::getInstance();
    // The factories build fonts on the holder's own typeface objects, which is checked by pointer
    // identity rather than by name.
    EXPECT_EQ (EmbeddedFonts::getRegularFont (14.0f).getTypefacePtr().get(), fonts->regularTypeface.get());
    EXPECT_EQ (EmbeddedFonts::getSemiBoldFont (14.0f).getTypefacePtr().get(), fonts->semiBoldTypeface.get());
    EXPECT_EQ (fonts->regularTypeface->getName(), "Open Sans");
    EXPECT_EQ (fonts->regularTypeface->getStyle(), "Regular");
    EXPECT_EQ (fonts->semiBoldTypeface->getName(), "Open Sans");
    EXPECT_EQ (fonts->semiBoldTypeface->getStyle(), "Semibold"); // Debian's file spells it so

    // SemiBold is the heavier face: the same text covers more pixels.
    const auto ink = [] (const juce::Font& font) {
        // The same string, height and image size are used for both faces, so the only thing that
        // changes the ink count is the weight of the face.
        return inkCount (render (200, 40, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::black);
            g.setFont (font);
            g.drawSingleLineText ("Threshold", 2, 30);
        }));
    };
    EXPECT_GT (ink (EmbeddedFonts::getSemiBoldFont (24.0f)), ink (EmbeddedFonts::getRegularFont (24.0f)));
    EmbeddedFonts::deleteInstance();
}

TEST (EmbeddedFonts, TheTextFacesAreTrueTypeWith2048UnitsPerEm)
{
    // Both embedded files must start with the TrueType sfnt version bytes 00 01 00 00.
    for (const auto* font : { BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansSemiBold_ttf })
        EXPECT_EQ (std::memcmp (font, "\0\1\0\0", 4), 0);
    // Both faces must use a design grid of 2048 units per em.
    EXPECT_EQ (unitsPerEm (BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize), 2048);
    EXPECT_EQ (unitsPerEm (BinaryData::OpenSansSemiBold_ttf, BinaryData::OpenSansSemiBold_ttfSize), 2048);
}
