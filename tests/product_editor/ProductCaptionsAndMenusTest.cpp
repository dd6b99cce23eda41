/*
 * Tests the caption language choice, the parsing of the embedded Russian caption text, and the
 * meter context menu. A stored setting picks the language, and the language picks a full caption
 * set: the embedded Russian text is split line by line into captions, and English is the fallback.
 * The meter menu is built from a state snapshot with fixed item-id blocks per section, and decode
 * maps a chosen id back to a section and an index. One GUI fixture checks that the embedded
 * semi-bold font has glyphs for every Russian caption.
 */
#include "product_editor/ProductCaptions.h"
#include "product_editor/ProductMenus.h"

#include "ProductGuiTest.h"

#include <gtest/gtest.h>

namespace
{
namespace C = ProductCaptions;
namespace M = ProductMenus;

// Collects every caption field in one fixed order, so two caption sets can be compared or scanned
// in a single step.
juce::StringArray allOf (const C::Texts& t)
{
    return { t.threshold, t.makeup, t.knee, t.ratio, t.attack, t.release, t.dryMix, t.output,
             t.bypass, t.delta, t.scHP, t.unit, t.relativeTitle, t.absoluteTitle };
}

// Only the exact lowercase "ru", and only when the flag is true, selects Russian. Case changes,
// padding and longer words all fall back to English.
TEST (ProductCaptions, OnlyAStoredRuSelectsRussian)
{
    EXPECT_EQ (C::languageFromSetting (true, "ru"), C::russian);
    for (const auto* other : { "RU", "en", "", "ru ", "russian" })
        EXPECT_EQ (C::languageFromSetting (true, other), C::english) << other;
    EXPECT_EQ (C::languageFromSetting (false, "ru"), C::english);
    EXPECT_STREQ (C::settingText (C::english), "en");
    EXPECT_STREQ (C::settingText (C::russian), "ru");
}

TEST (ProductCaptions, EmbeddedRussianTextGivesEveryCaptionInItsPlace)
{
    const auto text = C::russianResourceText();
    // The byte count pins the embedded resource, so any edit to it shows up here first.
    EXPECT_EQ (text.getNumBytesAsUTF8(), 233u);

    const auto ru = C::forLanguage (C::russian);
    EXPECT_EQ (ru.threshold, juce::String::fromUTF8 ("ПОРОГ"));
    EXPECT_EQ (ru.makeup, juce::String::fromUTF8 ("ВЫХ.УРОВЕНЬ"));
    EXPECT_EQ (ru.dryMix, juce::String::fromUTF8 ("ПРЯМ.СИГНАЛ"));
    EXPECT_EQ (ru.bypass, juce::String::fromUTF8 ("ОТКЛЮЧЕНИЕ"));
    EXPECT_EQ (ru.scHP, juce::String::fromUTF8 ("ФИЛЬТР"));
    EXPECT_EQ (ru.unit, juce::String::fromUTF8 ("дБ"));
    EXPECT_EQ (ru.absoluteTitle, juce::String::fromUTF8 ("ИЗМЕНЕНИЕ УРОВНЯ"));
    EXPECT_EQ (ru.output, juce::String::fromUTF8 ("ВЫХОД"));
    for (const auto& s : allOf (ru))
        EXPECT_TRUE (s.isNotEmpty());

    // Any language other than 1 is English.
    for (int language : { 0, 2, -1 })
        EXPECT_EQ (allOf (C::forLanguage (language)), allOf (C::englishTexts())) << language;
}

// Lines may end in CRLF, CR or LF. A '|' inside a line becomes a newline within that caption. The
// eighth line lands in bypass, so the file order differs from allOf's order. Captions with no line
// left stay empty.
TEST (ProductCaptions, ShortOrOddRussianTextLeavesMissingCaptionsEmpty)
{
    const auto t = C::russianTextsFrom ("A\r\nB\rC\nD\nE\nF\nG\nX|Y");
    EXPECT_EQ (t.threshold, "A");
    EXPECT_EQ (t.makeup, "B");
    EXPECT_EQ (t.knee, "C");
    EXPECT_EQ (t.bypass, "X\nY");
    EXPECT_TRUE (t.delta.isEmpty());
    EXPECT_TRUE (t.output.isEmpty());
}

class ProductCaptionFont : public ProductGuiTest
{
};

// Glyph index 0 is the font's missing-glyph slot. An outline is fetched only for the first glyph
// of each caption.
TEST_F (ProductCaptionFont, EmbeddedSemiBoldDrawsTheCyrillicCaptions)
{
    const auto font = EmbeddedFonts::getSemiBoldFont (14.0f);
    for (const auto& s : allOf (C::forLanguage (C::russian)))
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (s, glyphs, offsets);
        for (auto g : glyphs)
            EXPECT_NE (g, 0) << s << ": a missing glyph";

        // Each Cyrillic letter has an outline of its own.
        juce::Path outline;
        font.getTypefacePtr()->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty()) << s;
    }
}

struct MenuEntry
{
    int id;
    juce::String text;
    bool ticked;
};

// Every item with an id, sub-menus flattened, with its tick.
std::vector<MenuEntry> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> out;
    // The true flag makes the iterator descend into sub-menus. Headers and separators carry id 0
    // and are skipped.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            out.push_back ({ item.itemID, item.text, item.isTicked });
    }
    return out;
}

TEST (ProductMenus, MeterMenuOffersModeSourceRangeAndSpeedWithTheCurrentOnesTicked)
{
    M::MeterMenuState state;
    state.mode = 1;
    state.source = 1;
    state.selectedRange = 3;
    state.rangeLabels = juce::StringArray::fromTokens ("2 dB|3 dB|4 dB|6 dB|9 dB|12 dB|18 dB|24 dB|32 dB", "|", {});
    state.speedTexts = { "Slow", "Fast" };
    state.speed = 0;

    const auto items = itemsOf (M::meterMenu (state));
    // The menu has 2 modes, 2 sources, 9 range labels and 2 speeds, in that order.
    ASSERT_EQ (items.size(), 2u + 2u + 9u + 2u);
    std::vector<int> ticked;
    for (const auto& e : items)
        if (e.ticked)
            ticked.push_back (e.id);
    // The ticked ids show how ids are built. Mode m is 2000+m, source s is 3000+s, speed is
    // 4000+speed, and range index r is 1001+r, so range 3 is 1004.
    EXPECT_EQ (ticked, (std::vector<int> { 2001, 3001, 1004, 4000 }));
    EXPECT_EQ (items.front().text, "Relative (Gain Reduction)");
    EXPECT_EQ (items[3].text, "Effective Gain (incl. dry/wet)");
    EXPECT_EQ (items[4].id, 1001);
    EXPECT_EQ (items[12].text, "32 dB");
    EXPECT_EQ (items.back().id, 4001);

    // Section order: Meter, then the language section appended by the editor.
    juce::StringArray headers;
    // The false flag keeps the scan at the top level, where the section headers are.
    const auto full = M::withLanguageSection (M::meterMenu (state), 1);
    for (juce::PopupMenu::MenuItemIterator it (full, false); it.next();)
        if (it.getItem().isSectionHeader)
            headers.add (it.getItem().text);
    EXPECT_EQ (headers, juce::StringArray ({ "Meter", "User Interface" }));
}

TEST (ProductMenus, LanguageSectionTicksTheCurrentLanguage)
{
    for (int language : { 0, 1 })
    {
        // The language ids are 9000 and 9001, following the same pattern as the meter blocks.
        const auto items = itemsOf (M::withLanguageSection ({}, language));
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0].id, 9000);
        EXPECT_EQ (items[0].text, "English");
        EXPECT_EQ (items[0].ticked, language == 0);
        EXPECT_EQ (items[1].id, 9001);
        EXPECT_EQ (items[1].ticked, language == 1);
    }
}

// decode takes the number of range labels (9). A range id at or below 1001 gives index 0. Ids from
// 1010 up to 1999 clamp to index 8. Ids outside every block, or past a block's last choice, decode
// to an empty Choice.
TEST (ProductMenus, ChosenIdsDecode)
{
    using K = M::Choice;
    struct Case
    {
        int id;
        M::Choice choice;
    };
    const Case cases[] = {
        { 0, {} },
        { 5, {} },
        { 99, {} },
        { 1000, { K::range, 0 } },
        { 1001, { K::range, 0 } },
        { 1005, { K::range, 4 } },
        { 1009, { K::range, 8 } },
        { 1010, { K::range, 8 } },   // beyond the last label: the last
        { 1999, { K::range, 8 } },
        { 2000, { K::mode, 0 } },
        { 2001, { K::mode, 1 } },
        { 2002, {} },
        { 3000, { K::source, 0 } },
        { 3001, { K::source, 1 } },
        { 4000, { K::speed, 0 } },
        { 4001, { K::speed, 1 } },
        { 9000, { K::language, 0 } },
        { 9001, { K::language, 1 } },
        { 9002, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (M::decode (c.id, 9), c.choice) << c.id;
}
} // namespace
