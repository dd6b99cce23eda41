/*
 * Renders the help bubble to images and checks single pixels and counts of dark pixels. The checks
 * cover the arrow on the edge that faces the region, the white body and its soft shadow, the ink
 * in the title and the description, and a semi-bold title that is heavier than the Regular face.
 * showAt builds an editor 800 × 500 times the scale with one region at its centre, then shows that
 * region's bubble with a single tick. A last test writes PNG review sheets of the bubble at three
 * scales into a review folder next to the build's tests folder.
 */
#include "editor/help/DynamicHelpOverlay.h"

#include "HelpTestSupport.h"
#include "lookandfeel/EmbeddedFonts.h"

#include <gtest/gtest.h>

using namespace helptest;

namespace
{
const juce::Point<int> editorOnScreen { 50, 30 };

// The C++ literal doubles each backslash, so the string itself holds the JSON escape sequences for
// the line break pair and the quotes.
const char* const undoText = "The undo/redo buttons allow to navigate previous control states. A detailed description "
                             "of the event is shown in a tooltip.\\n\\rNote: Certain controls are not being tracked by "
                             "the undo history (e.g. \\\"Bypass\\\").";

juce::File reviewFolder()
{
    // product_tests lives in <build>/tests.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getParentDirectory()
        .getChildFile ("review/help");
}

// Counts pixels that are both dark (brightness under 0.5) and nearly opaque (alpha over 200), so
// transparent margins and light edges of glyphs do not count as ink.
int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f && image.getPixelAt (x, y).getAlpha() > 200)
                ++ink;
    return ink;
}

class HelpBubblePaintTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        overlay.reset();
        EmbeddedFonts::deleteInstance();
    }

    // Shows the bubble of one region with the given side at the given scale.
    DynamicHelpTip& showAt (float scale, int side)
    {
        HelpOverlayEnvironment env;
        env.resources = lookupFrom ({ { "defaultHelp_json", jsonWith ("undoRedo", "Undo/Redo", undoText) } });
        env.pointer = pointer;
        env.displays = std::make_shared<FakeDisplays>();
        env.showError = nullptr;
        env.bubbleOnDesktop = false;

        // The editor grows with the scale, so the 40 × 20 region stays central and the bubble fits
        // on its requested side at every scale.
        editor.setBounds (juce::Rectangle<int> ((int) (800 * scale), (int) (500 * scale)).withPosition (editorOnScreen));
        region = editor.getLocalBounds().withSizeKeepingCentre (40, 20);
        overlay = std::make_unique<DynamicHelpOverlay> (env);
        overlay->addHelpRegion (region, "undoRedo", side);
        overlay->setScale (scale);
        overlay->setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (*overlay);

        // The pointer is placed on the region's centre in screen coordinates. On a new overlay the
        // first tick shows the bubble at once.
        pointer->position = (region.getCentre() + editorOnScreen).toFloat();
        overlay->timerCallback();
        EXPECT_TRUE (overlay->getTip().isVisible());
        return overlay->getTip();
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    juce::Component editor;
    std::unique_ptr<DynamicHelpOverlay> overlay;
    juce::Rectangle<int> region; // in the editor's middle: no side needs to flip
};
} // namespace

// For every scale and side, the pixel 8 px inside the edge that faces the region must be opaque
// white, where the arrow is. The other three edges must be fully transparent there.
TEST_F (HelpBubblePaintTest, ArrowFacesTheRegionOverAWhiteBodyWithAShadow)
{
    enum Edge { top, left, bottom, right };
    struct Case
    {
        int side;
        Edge arrow;
    };
    // The bubble below the region points up, the one to its right points left.
    const Case cases[] = { { 0, top }, { 3, left }, { 2, bottom }, { 1, right } };

    for (const auto scale : { 1.0f, 1.25f, 1.5f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (scale) + " side " + juce::String (c.side));
            auto& tip = showAt (scale, c.side);
            // The snapshot is taken at scale 1.0, so image pixels match the component's own
            // coordinates.
            const auto image = tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);
            const int w = image.getWidth(), h = image.getHeight();
            SCOPED_TRACE (tip.getBounds().toString() + " offset " + tip.arrowOffset.toString());

            // 8 px inside the window edge, on the centre line of each edge.
            const juce::Point<int> edgeProbes[] = { { w / 2, 8 }, { 8, h / 2 }, { w / 2, h - 9 }, { w - 9, h / 2 } };
            for (int e = 0; e < 4; ++e)
            {
                const auto pixel = image.getPixelAt (edgeProbes[e].x, edgeProbes[e].y);
                if (e == c.arrow)
                    EXPECT_EQ (pixel.getARGB(), 0xffffffffu) << "arrow edge " << e;
                else
                    EXPECT_EQ (pixel.getAlpha(), 0) << "edge " << e;
            }

            // White body right of the description, a soft shadow just outside its right edge.
            EXPECT_EQ (image.getPixelAt (w - 17, h / 3).getARGB(), 0xffffffffu);
            // w - 14 lies just past the body's right edge, inside the window margin. The shadow
            // there must be partly transparent, with alpha from 1 to 127.
            const auto shadow = image.getPixelAt (w - 14, h / 3).getAlpha();
            EXPECT_GT (shadow, 0);
            EXPECT_LT (shadow, 0x80);

            // Title ink in its box, none below the box before the description.
            const auto titleBox = juce::Rectangle<int> (helpRoundedPx (24.0f, scale), helpRoundedPx (22.0f, scale),
                                                        w - 2 * helpRoundedPx (23.0f, scale), helpRoundedPx (20.0f, scale));
            // The title box starts at (24, 22) scaled and is 20 scaled high. Its width is the
            // window less twice 23 scaled. More than 20 dark pixels means a title was drawn.
            EXPECT_GT (inkIn (image, titleBox), 20);

            // The description: dark text on a white field without an outline.
            const auto text = tip.descriptionEditor.getBounds();
            // White corner pixels show that the field has no outline. More than 200 dark pixels
            // inside show that the text is there.
            EXPECT_EQ (image.getPixelAt (text.getRight() - 1, text.getBottom() - 1).getARGB(), 0xffffffffu);
            EXPECT_EQ (image.getPixelAt (text.getX(), text.getY()).getARGB(), 0xffffffffu);
            EXPECT_GT (inkIn (image, text), 200);
        }
}

TEST_F (HelpBubblePaintTest, TitleIsSemiBold)
{
    const auto fonts = EmbeddedFonts::getInstance();
    // Without the embedded faces there is no Regular face to compare against, so the test is
    // skipped.
    if (fonts->semiBoldTypeface == nullptr || fonts->regularTypeface == nullptr)
        GTEST_SKIP() << "text faces not embedded in this build";

    for (const auto scale : { 1.0f, 1.25f, 1.5f })
    {
        auto& tip = showAt (scale, 0);
        const auto image = tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);
        const auto titleBox = juce::Rectangle<int> (helpRoundedPx (24.0f, scale), helpRoundedPx (22.0f, scale),
                                                    image.getWidth() - 2 * helpRoundedPx (23.0f, scale),
                                                    helpRoundedPx (20.0f, scale));

        // The same title in the Regular face leaves clearly less ink.
        juce::Image regular (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        {
            juce::Graphics g (regular);
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            g.setFont (EmbeddedFonts::getRegularFont ((float) helpRoundedPx (16.0f, scale)));
            g.drawText (tip.title, titleBox, juce::Justification::centredLeft, true);
        }
        // The semi-bold title must leave more than 10 % more ink than the same text in Regular at
        // the same size and box. Integer math gives the threshold: 100 ink becomes 110.
        EXPECT_GT (inkIn (image, titleBox), inkIn (regular, titleBox) * 11 / 10) << scale;
    }
}

// Writes one sheet per scale: the editor area in a flat colour, the region outlined, and the
// bubble drawn at its place.
TEST_F (HelpBubblePaintTest, ReviewSheetsAtThreeScales)
{
    const auto folder = reviewFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto scale : { 1.0f, 1.25f, 1.5f })
    {
        auto& tip = showAt (scale, 0);
        const auto bubble = tip.createComponentSnapshot (tip.getLocalBounds(), true, 1.0f);

        juce::Image sheet (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xff7a8088));
            g.setColour (juce::Colour (0xffd0a040));
            g.drawRect (region, 2);
            // The bubble's position is in screen coordinates and the sheet is in editor
            // coordinates, hence the subtraction of the editor's screen position.
            g.drawImageAt (bubble, tip.getX() - editorOnScreen.x, tip.getY() - editorOnScreen.y);
        }
        // File names carry the scale in percent: bubble_100, bubble_125 and bubble_150.
        const auto file = folder.getChildFile ("bubble_" + juce::String (juce::roundToInt (scale * 100)) + ".png");
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // JUCE's FileOutputStream opens an existing file at its end. Rewinding and truncating make
        // a rerun replace the old image instead of appending to it.
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
}
