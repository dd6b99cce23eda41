// Popup menus as both menu families draw them: the light context menu and the
// toolbar's dark menu.
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/LookAndFeelToolbar.h"
#include "lookandfeel/LookAndFeelToolbarAB.h"
#include "lookandfeel/LookAndFeelToolbarBA.h"
#include "lookandfeel/LookAndFeelToolbarSymbol.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Adds nothing to GuiTest; it is used only for that fixture's setup and teardown.
class PopupMenuLook : public probes::GuiTest
{
protected:
};

struct Family
{
    const char* name;
    std::function<std::unique_ptr<juce::ScalableLookAndFeel>()> make;
};

// Each entry makes a new look-and-feel when called, so a scale set in one test never reaches
// another.
const Family families[] = {
    { "context menu", [] { return std::make_unique<LookAndFeelContextMenu>(); } },
    { "toolbar", [] { return std::make_unique<LookAndFeelToolbar>(); } },
    { "toolbar symbol", [] { return std::make_unique<LookAndFeelToolbarSymbol>(); } },
    { "toolbar AB", [] { return std::make_unique<LookAndFeelToolbarAB>(); } },
    { "toolbar BA", [] { return std::make_unique<LookAndFeelToolbarBA>(); } },
};

struct ItemSize
{
    int width, height;
};

// Zero-initialised, so a field the call leaves alone reads as 0; the label is the same for every
// call, so sizes differ only by look-and-feel, scale and arguments.
ItemSize idealSize (juce::LookAndFeel& lf, bool separator, int standardHeight)
{
    ItemSize s {};
    lf.getIdealPopupMenuItemSize ("Save Preset", separator, standardHeight, s.width, s.height);
    return s;
}
} // namespace

// At scale 1 a 14 px font gives 21 px items; at 1.25 it gives 17.5 * 1.5 = 26.25, so 26; at 1.5 it
// gives 21 * 1.5 = 31.5, so 32. Separators are 50 wide and 10 high, or half of a standard height
// of 30, which is 15.
TEST_F (PopupMenuLook, ItemsAreOneAndAHalfFontsHighAndSeparatorsHalfTheStandardHeight)
{
    struct Case
    {
        float scale;
        int itemHeight;
    };
    for (const auto& family : families)
        for (const auto& c : { Case { 1.0f, 21 }, Case { 1.25f, 26 }, Case { 1.5f, 32 } })
        {
            auto lf = family.make();
            lf->setScale (c.scale);
            const auto item = idealSize (*lf, false, 0);
            EXPECT_EQ (item.height, c.itemHeight) << family.name << " " << c.scale;
            EXPECT_GT (item.width, 2 * item.height) << family.name; // the text's width comes on top

            const auto separator = idealSize (*lf, true, 0);
            EXPECT_EQ (separator.width, 50) << family.name;
            EXPECT_EQ (separator.height, 10) << family.name;
            EXPECT_EQ (idealSize (*lf, true, 30).height, 15) << family.name;
            EXPECT_EQ (idealSize (*lf, true, 30).width, 50) << family.name;
        }
}

TEST_F (PopupMenuLook, OnlyTheContextMenuShrinksItemsToTheStandardHeight)
{
    // 22 / 1.3 = 16.9 px of font gives 25 px; the toolbar menu keeps its 14 px font.
    LookAndFeelContextMenu context;
    LookAndFeelToolbar toolbar;
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        context.setScale (scale);
        toolbar.setScale (scale);
        // jmin: the shrunk item is never taller than the same item without a standard height.
        EXPECT_EQ (idealSize (context, false, 22).height, juce::jmin (25, idealSize (context, false, 0).height));
        EXPECT_EQ (idealSize (toolbar, false, 22).height, idealSize (toolbar, false, 0).height);
    }
    context.setScale (1.0f);
    // 10.77 * 1.5 = 16.2 gives 16.
    EXPECT_EQ (idealSize (context, false, 14).height, 16); // 10.77 px of font
}

TEST_F (PopupMenuLook, AnInactiveHighlightedItemKeepsItsBandAndFadesItsText)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::ScalableLookAndFeel>()> make;
        juce::Colour band;
    };
    const Case cases[] = {
        { "context menu", [] { return std::make_unique<LookAndFeelContextMenu>(); }, juce::Colour (0xffe0e0e0) },
        // 0x99222222 over the menu's 0xff323232
        { "toolbar", [] { return std::make_unique<LookAndFeelToolbar>(); },
          juce::Colour (0xff323232).overlaidWith (juce::Colour (0x99222222)) },
    };

    for (const auto& c : cases)
    {
        auto lf = c.make();
        // This background is also filled behind the item, so untouched pixels equal it exactly.
        const auto menuBackground = lf->findColour (juce::PopupMenu::backgroundColourId);
        const auto paintItem = [&] (bool active, bool highlighted) {
            return probes::render (
                160, 24,
                [&] (juce::Graphics& g) {
                    // Arguments: not a separator, active as given, highlighted as given, ticked,
                    // no sub-menu. Wide letters make the text reach into the probed area.
                    lf->drawPopupMenuItem (g, { 0, 0, 160, 24 }, false, active, highlighted, true, false, "MMMMWWW",
                                           {}, nullptr, nullptr);
                },
                menuBackground);
        };

        const auto inactive = paintItem (false, true);
        const auto active = paintItem (true, true);
        EXPECT_EQ (inactive.getPixelAt (80, 1), c.band) << c.name; // the band starts 1 px in
        EXPECT_EQ (inactive.getPixelAt (80, 0), menuBackground) << c.name;

        // Ink strength: how far the text moves the band's grey level, 0.3 when inactive.
        const juce::Rectangle<int> textArea (30, 2, 120, 20);
        const auto inkOf = [&] (const juce::Image& image) {
            int strongest = 0;
            for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
                for (int x = textArea.getX(); x < textArea.getRight(); ++x)
                    strongest = juce::jmax (strongest, std::abs ((int) image.getPixelAt (x, y).getGreen()
                                                                 - (int) c.band.getGreen()));
            return strongest;
        };
        const int full = inkOf (active);
        ASSERT_GT (full, 100) << c.name;
        // If the active ink is 200, the inactive ink must lie between 54 and 66.
        EXPECT_NEAR ((double) inkOf (inactive) / full, 0.3, 0.03) << c.name;
    }
}

TEST_F (PopupMenuLook, AnItemColourIsUsedOnlyWhileTheItemIsNotHighlighted)
{
    const juce::Colour red (0xffff0000);
    for (const auto& family : families)
    {
        auto lf = family.make();
        for (const bool highlighted : { false, true })
        {
            const auto image = probes::render (160, 24, [&] (juce::Graphics& g) {
                // Not ticked here; the last argument passes red as the item's text colour.
                lf->drawPopupMenuItem (g, { 0, 0, 160, 24 }, false, true, highlighted, false, false, "Preset", {},
                                       nullptr, &red);
            });
            EXPECT_EQ (probes::hasReddishInk (image), ! highlighted) << family.name;
        }
    }
}

TEST_F (PopupMenuLook, EveryFontIsSetInTheRegularFace)
{
    auto* fonts = EmbeddedFonts::getInstance();
    ASSERT_NE (fonts, nullptr);
    if (fonts->regularTypeface == nullptr)
        GTEST_SKIP() << "the font data is not in the plug-in yet";

    // A bold foreign family, an italic size and the default font; each must map to the Regular
    // face.
    const juce::Font asked[] = { juce::Font ("Some Foreign Family", 20.0f, juce::Font::bold),
                                 juce::Font (12.0f, juce::Font::italic), juce::Font() };
    for (const auto& family : families)
    {
        auto lf = family.make();
        for (const auto& font : asked)
            EXPECT_EQ (lf->getTypefaceForFont (font), fonts->regularTypeface) << family.name;
    }
}

TEST_F (PopupMenuLook, IdsOutsideTheTablesKeepTheLibraryColour)
{
    const juce::LookAndFeel_V4 library;
    for (const auto& family : families)
    {
        auto lf = family.make();
        // Ids that, going by the test's name, lie outside the tables: they must match a plain
        // LookAndFeel_V4.
        for (const int id : { (int) juce::ToggleButton::tickColourId, (int) juce::ComboBox::focusedOutlineColourId,
                              (int) juce::ToggleButton::tickDisabledColourId })
            EXPECT_EQ (lf->findColour (id), library.findColour (id)) << family.name << " " << id;
    }

    // The variants have no table of their own: they show the toolbar's.
    for (const auto& family : families)
    {
        // The trailing space leaves out the plain toolbar family itself.
        if (! juce::String (family.name).startsWith ("toolbar "))
            continue;
        EXPECT_EQ (family.make()->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff323232))
            << family.name;
    }
}
