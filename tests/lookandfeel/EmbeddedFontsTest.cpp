#include "lookandfeel/EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST (EmbeddedFonts, MadeOnFirstUseSharedAndReleased)
{
    EmbeddedFonts::deleteInstance();
    EmbeddedFonts::deleteInstance(); // releasing when there is none does nothing
    EXPECT_FALSE (EmbeddedFonts::hasInstance());

    std::vector<std::thread> threads;
    std::vector<EmbeddedFonts*> seen (8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = EmbeddedFonts::getInstance(); });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (std::set<EmbeddedFonts*> (seen.begin(), seen.end()).size(), 1u);
    EXPECT_NE (seen[0], nullptr);
    EXPECT_TRUE (EmbeddedFonts::hasInstance());

    EmbeddedFonts::deleteInstance();
    EXPECT_FALSE (EmbeddedFonts::hasInstance());
    EXPECT_NE (EmbeddedFonts::getInstance(), nullptr);
    EmbeddedFonts::deleteInstance();
}

TEST (EmbeddedFonts, FactoriesClampTheHeightAndOutliveTheHolder)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        float asked, expected;
    };
    for (const auto& c : { Case { 0.0f, 0.1f }, Case { 20000.0f, 10000.0f }, Case { 13.5f, 13.5f } })
    {
        EXPECT_FLOAT_EQ (EmbeddedFonts::getRegularFont (c.asked).getHeight(), c.expected);
        EXPECT_FLOAT_EQ (EmbeddedFonts::getSemiBoldFont (c.asked).getHeight(), c.expected);
    }

    const auto kept = EmbeddedFonts::getRegularFont (12.0f);
    EmbeddedFonts::deleteInstance();
    EXPECT_GT (kept.getStringWidthFloat ("Gain"), 0.0f);
    EXPECT_NE (kept.getTypefacePtr(), nullptr);
}
