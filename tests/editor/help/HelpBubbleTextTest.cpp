/*
 * Checks the help bubble's texts through a DynamicHelpOverlay placed over a bare component the
 * size of the product's editor window. showFor builds a fresh overlay with a scripted pointer and
 * one fake 1920 × 1080 display, registers one region for a key in the toolbar row, moves the
 * pointer onto that region and runs one timer tick so the tip shows. The first test compares every
 * built-in text at three scales with what HelpSources finds. The second writes near-1 MiB user
 * texts and counts, through typefaces swapped into the tip, how many characters get laid out when
 * the tip is shown, when it is painted and on later ticks.
 */
#include "editor/help/DynamicHelpOverlay.h"

#include "HelpTestSupport.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "product_editor/ProductEditorLayout.h"
#include "product_editor/ProductHelpRegions.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
// A face that counts the characters it lays out (their widths and glyph
// positions) and passes everything on to the real face: the work of a text
// layout, counted rather than timed.
class CountingTypeface final : public juce::Typeface
{
public:
    // Takes the name and style from the wrapped face, so fonts built on this typeface report the
    // same ones; the reference-counted inner pointer keeps that face alive for as long as this one
    // lives.
    explicit CountingTypeface (juce::Typeface::Ptr face)
        : juce::Typeface (face->getName(), face->getStyle()), inner (std::move (face))
    {
    }

    float getAscent() const override { return inner->getAscent(); }
    float getDescent() const override { return inner->getDescent(); }
    float getHeightToPointsFactor() const override { return inner->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override
    {
        // Both measuring entry points add the length of the string they receive, so a text that is
        // first measured and then positioned counts twice.
        characters += text.length();
        return inner->getStringWidth (text);
    }
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        characters += text.length();
        inner->getGlyphPositions (text, glyphs, xOffsets);
    }
    bool getOutlineForGlyph (int glyph, juce::Path& path) override { return inner->getOutlineForGlyph (glyph, path); }
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& t, float height) override
    {
        return inner->getEdgeTableForGlyph (glyph, t, height);
    }
    bool isHinted() const override { return inner->isHinted(); }

    // Characters seen since construction or the last resetCounts; public so the tests can read and
    // zero it.
    juce::int64 characters = 0;

private:
    juce::Typeface::Ptr inner;
};

const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

// Keys of the toolbar regions; the first test appends the product's region keys from
// ProductHelpRegions to these.
const char* const toolbarKeys[] = { "zuEdition", "fullEdition", "abStates",        "help",
                                    "presetManagement", "settings", "undoRedo" };

class HelpBubbleTextTest : public ::testing::Test
{
protected:
    void SetUp() override { removeLocalDataFolder(); }

    // The overlay is reset before the EmbeddedFonts instance is deleted, so nothing built from
    // those fonts outlives it; removing the folder again leaves no user file for the next test.
    void TearDown() override
    {
        overlay.reset();
        removeLocalDataFolder();
        EmbeddedFonts::deleteInstance();
    }

    // Help switched on over an editor of the product's size at that scale, with
    // one region for the key in the toolbar row, and the bubble shown for it.
    DynamicHelpTip& showFor (float scale, const juce::String& key, bool countLayouts = false)
    {
        // Errors are collected into errors instead of being shown, and the bubble stays off the
        // desktop.
        HelpOverlayEnvironment env;
        env.pointer = pointer;
        env.displays = std::make_shared<FakeDisplays>();
        env.showError = [this] (const juce::String& message, juce::Component*) { errors.add (message); };
        env.bubbleOnDesktop = false;

        // The editor sits at (50, 30), so the region, which is in editor coordinates, and the
        // pointer, which is in screen terms, differ by that offset.
        const auto window = ProductEditorLayout::chooseWindow (scale);
        editor.setBounds (50, 30, window.width, window.height);
        // Each call makes a new overlay; the one from the previous call is destroyed here, so tips
        // from a loop never stack up.
        overlay = std::make_unique<DynamicHelpOverlay> (env);
        overlay->addHelpRegion (region, key, 0);
        overlay->setScale (scale);
        overlay->setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (*overlay);

        auto& tip = overlay->getTip();
        // Only in counting mode are the tip's description and title fonts replaced by counters at
        // the same rounded pixel heights, so every later layout of either text is counted; regular
        // and semiBold stay null otherwise.
        if (countLayouts)
        {
            regular = new CountingTypeface (EmbeddedFonts::getRegularFont (14.0f).getTypefacePtr());
            semiBold = new CountingTypeface (EmbeddedFonts::getSemiBoldFont (16.0f).getTypefacePtr());
            tip.descriptionEditor.applyFontToAllText (juce::Font (regular).withHeight ((float) helpRoundedPx (14.0f, scale)), true);
            tip.titleFont = juce::Font (semiBold).withHeight ((float) helpRoundedPx (16.0f, scale));
        }

        // The region's centre plus the editor's position: (3 + 24, 3 + 11) + (50, 30) = (77, 44).
        pointer->position = (region.getCentre() + editor.getPosition()).toFloat();
        // The timer tick is run by hand, and it is what shows the tip for the region under the
        // pointer.
        overlay->timerCallback();
        return tip;
    }

    // Valid only after showFor was called with countLayouts set; otherwise both counters are null.
    void resetCounts()
    {
        regular->characters = 0;
        semiBold->characters = 0;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    juce::Component editor;
    std::unique_ptr<DynamicHelpOverlay> overlay;
    // At (3, 3) and 49 × 22, in the toolbar row, the same area the layout test gives the undo/redo
    // pair at scale 1.
    const juce::Rectangle<int> region { 3, 3, 49, 22 };
    juce::ReferenceCountedObjectPtr<CountingTypeface> regular, semiBold;
    juce::StringArray errors;
};
} // namespace

TEST_F (HelpBubbleTextTest, EveryBuiltInTextIsShownWholeAtEveryScale)
{
    // Built-in resources only, with no user JSON, which is also all the overlay finds because
    // SetUp removed the data folder.
    const HelpSources builtIn (readEmbeddedHelpResource, {});
    juce::StringArray keys (toolbarKeys, (int) std::size (toolbarKeys));
    for (const auto& e : ProductHelpRegions::entries)
        keys.add (e.key);

    for (const auto scale : { 1.0f, 1.25f, 1.5f })
    {
        int tallest = 0;
        for (const auto& key : keys)
        {
            SCOPED_TRACE (key + " at " + juce::String (scale));
            const auto expected = builtIn.find (key);
            auto& tip = showFor (scale, key);
            ASSERT_TRUE (tip.isVisible());
            EXPECT_EQ (tip.title, expected.title);
            EXPECT_EQ (tip.descriptionEditor.getText(), expected.description);
            // Tracks the tallest description over all keys at this scale, for the limit checked
            // after the loop.
            tallest = juce::jmax (tallest, tip.descriptionEditor.getTextHeight());
        }
        // The longest built-in text keeps a fifth of the height limit to spare.
        EXPECT_LT (tallest, helpRoundedPx (helpMaxDescriptionHeight, scale) * 4 / 5) << scale;
    }
}

TEST_F (HelpBubbleTextTest, AHugeUserTextShowsCutToTheBubbleWithBoundedLayoutWork)
{
    // User files just under the 1 MiB the reader accepts.
    const auto repeated = [] (const juce::String& piece, int bytes) { return juce::String::repeatedString (piece, bytes / piece.length()); };
    // repeated divides by the piece's length: the 27-character piece is repeated 38,518 times,
    // 1,039,986 bytes.
    const auto words = repeated ("lorem ipsum dolor sit amet ", 1040000);

    struct Case
    {
        const char* what;
        juce::String title, description; // as they stand in the JSON text
        bool titleCut;
    };
    // In the third case "\\n" puts a backslash and n into the JSON, which parses to one line
    // break, so that case holds 520,000 of them. The fourth case halves both parts, so that title
    // and description together still fit.
    const Case cases[] = {
        { "one long text of words", "Undo/Redo", words, false },
        { "one word without a break", "Undo/Redo", repeated ("x", 1040000), false },
        { "nothing but line breaks", "Undo/Redo", repeated ("\\n", 1040000), false },
        { "a huge title over a huge text", repeated ("Title ", 520000), words.substring (0, 520000), true },
    };

    for (const auto scale : { 1.0f, 1.5f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (scale));
            const auto json = jsonWith ("undoRedo", c.title, c.description);
            // The size is checked on the assembled JSON, so every case tests cutting the text, not
            // the reader refusing the file.
            ASSERT_LT (json.getNumBytesAsUTF8(), (size_t) maxUserFileBytes);
            ASSERT_TRUE (writeUserFile (json));

            // A new overlay per case, built after the user file for that case was written.
            auto& tip = showFor (scale, "undoRedo", true);
            EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
            ASSERT_TRUE (tip.isVisible());

            // Laid out when shown: some passes over what a bubble holds (a long word
            // costs the text editor most), never one over the file.
            EXPECT_LE (regular->characters, 30 * helpMaxDescriptionChars);
            EXPECT_LE (semiBold->characters, 5 * helpMaxTitleChars);

            const auto text = tip.descriptionEditor.getText();
            EXPECT_TRUE (text.endsWith (ellipsis)) << text.getLastCharacters (20);
            // At most the character limit plus the one ellipsis character.
            EXPECT_LE (text.length(), helpMaxDescriptionChars + 1);
            EXPECT_LE (tip.descriptionEditor.getTextHeight(), helpRoundedPx (helpMaxDescriptionHeight, scale));
            // Only the huge title is cut; the Undo/Redo title must arrive without an ellipsis.
            EXPECT_EQ (tip.title.endsWith (ellipsis), c.titleCut) << tip.title.getLastCharacters (20);
            EXPECT_LE (tip.title.length(), helpMaxTitleChars + 1);
            // 1080 is the height of the single fake display.
            EXPECT_LE (tip.getHeight(), 1080);

            // Painting lays out no title; the description once, from then on its picture.
            resetCounts();
            // The snapshot paints the tip into an image, which triggers painting without a screen.
            tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);
            EXPECT_EQ (semiBold->characters, 0);
            EXPECT_LE (regular->characters, 2 * helpMaxDescriptionChars);
            resetCounts();
            tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);
            EXPECT_EQ (semiBold->characters + regular->characters, 0);

            // The next ticks only move the window.
            overlay->timerCallback();
            overlay->timerCallback();
            EXPECT_TRUE (tip.isVisible());
            // The counters were left at zero by the second snapshot and are not reset here, so
            // both ticks must add nothing.
            EXPECT_EQ (semiBold->characters + regular->characters, 0);
        }
}
