/*
 * Renders the two custom settings widgets into images and checks their geometry and pixels.
 * MouseToggleButton::layout derives the positions of the word pair and the mouse picture from the
 * button's size alone. Rendering then shows that a click changes only the words while the picture
 * stays pixel-identical. MenuMarker is checked to be a blue circle or ellipse with a white mark
 * near its centre. Images are painted off screen into cleared ARGB images, so any alpha above zero
 * counts as ink.
 */
#include "lookandfeel/EmbeddedFonts.h"
#include "settings/MenuMarker.h"
#include "settings/MouseToggleButton.h"
#include "settings/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
class SettingsOverlayWidgets : public ::testing::Test
{
protected:
    ~SettingsOverlayWidgets() override { EmbeddedFonts::deleteInstance(); }

    // Paints the component and its children into a cleared ARGB image of the component's own size,
    // so unpainted pixels keep zero alpha.
    static juce::Image render (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    // Columns holding ink within rows [top, bottom).
    static juce::Range<int> inkColumns (const juce::Image& image, int top, int bottom, int fromX, int toX)
    {
        // A column counts as inked if any row in range has non-zero alpha. The result runs from
        // the first inked column to one past the last, and is empty when none is found; gaps
        // between inked columns are not excluded.
        int first = -1, last = -1;
        for (int x = fromX; x < toX; ++x)
            for (int y = top; y < bottom; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

TEST_F (SettingsOverlayWidgets, MouseToggleGeometryFollowsItsSize)
{
    struct Case
    {
        int w, h;
        float font;
        int black, white, left, right;
        juce::Rectangle<int> picture;
    };
    // Every row fits font = height / 4, black baseline = height / 3, white baseline one above it,
    // anchors at 0.3 and 0.7 of the width, and a full-height picture starting at 0.2 of the width
    // and 0.6 of it wide, each truncated. For 192 by 56 that gives 14, 18, 17, 57 and 134, with
    // the picture at 38 and 115 wide.
    const Case cases[] = {
        { 192, 56, 14.0f, 18, 17, 57, 134, { 38, 0, 115, 56 } },
        { 241, 70, 17.0f, 23, 22, 72, 168, { 48, 0, 144, 70 } },
        { 288, 84, 21.0f, 28, 27, 86, 201, { 57, 0, 172, 84 } },
        { 192, 40, 10.0f, 13, 12, 57, 134, { 38, 0, 115, 40 } },
        { 192, 3, 0.0f, 1, 0, 57, 134, { 38, 0, 115, 3 } },
        { 100, 56, 14.0f, 18, 17, 30, 70, { 20, 0, 60, 56 } },
        { 333, 56, 14.0f, 18, 17, 99, 233, { 66, 0, 199, 56 } },
    };
    for (const auto& c : cases)
    {
        const auto g = MouseToggleButton::layout (c.w, c.h);
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        EXPECT_EQ (g.fontHeight, c.font);
        EXPECT_EQ (g.blackBaseline, c.black);
        EXPECT_EQ (g.whiteBaseline, c.white);
        EXPECT_EQ (g.leftAnchor, c.left);
        EXPECT_EQ (g.rightAnchor, c.right);
        EXPECT_EQ (g.pictureArea, c.picture);
    }
    // The font factory raises a zero height to its lower limit.
    EXPECT_FLOAT_EQ (EmbeddedFonts::getRegularFont (0.0f).getHeight(), 0.1f);
}

TEST_F (SettingsOverlayWidgets, MousePictureIsTheTallMouseWithFiveSubPaths)
{
    MouseToggleButton button;
    const auto bounds = button.getPicture().getBounds();
    EXPECT_NEAR (bounds.getWidth() / bounds.getHeight(), 0.54f, 0.02f);
    int subPaths = 0;
    for (juce::Path::Iterator it (button.getPicture()); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_EQ (subPaths, 5);
    // Non-zero winding, so overlapping subpaths drawn in the same direction fill together rather
    // than cancelling.
    EXPECT_TRUE (button.getPicture().isUsingNonZeroWinding());
}

TEST_F (SettingsOverlayWidgets, AClickSwapsTheWordsAndTheMouseStays)
{
    MouseToggleButton button;
    button.setBounds (0, 0, 192, 56);
    // Set without notification, so the first render shows the on state and nothing is queued.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = render (button);
    button.triggerClick();
    // The click arrives through the message queue, so the loop pumps until the state flips.
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return ! button.getToggleState(); }));
    ASSERT_FALSE (button.getToggleState());
    const auto off = render (button);

    // The mouse is fitted at x 38, 115 wide, and centred: about 30 px from x 80.5.
    const auto mouse = inkColumns (on, 0, 56, 58, 134);
    EXPECT_NEAR (mouse.getStart(), 80, 1);
    EXPECT_NEAR (mouse.getEnd(), 111, 1);
    // Every pixel strictly between the two anchors is identical in both states, so the click
    // redraws only the words.
    for (int y = 0; y < 56; ++y)
        for (int x = 58; x < 134; ++x)
            ASSERT_EQ (on.getPixelAt (x, y), off.getPixelAt (x, y)) << x << "," << y;
    // The picture's dark body colour, solid somewhere on its rim.
    bool solidBody = false;
    // Row 28 is the middle row of the 56 px button, scanned across the mouse's width.
    for (int x = mouse.getStart(); x < mouse.getEnd(); ++x)
        solidBody = solidBody || on.getPixelAt (x, 28) == juce::Colour (0xff202020);
    EXPECT_TRUE (solidBody);

    // "Continuous" is the longer word: on, it reaches further left of the anchor at 57.
    const auto leftOn = inkColumns (on, 4, 22, 0, 57);
    const auto leftOff = inkColumns (off, 4, 22, 0, 57);
    EXPECT_LT (leftOn.getStart(), leftOff.getStart());
    EXPECT_GE (leftOn.getEnd(), 52);
    EXPECT_GE (leftOff.getEnd(), 52);
    const auto rightOn = inkColumns (on, 4, 22, 134, 192);
    const auto rightOff = inkColumns (off, 4, 22, 134, 192);
    EXPECT_LT (rightOn.getEnd(), rightOff.getEnd());
    EXPECT_LE (rightOn.getStart(), 136);
    // Black words with a white edge above: the row over the ink is lighter than the ink.
    bool sawBlackOverWhite = false;
    // Looks for an opaque bright pixel directly above an opaque dark one: the white copy drawn at
    // baseline 17 shows over the black text drawn at 18.
    for (int x = rightOn.getStart(); x < rightOn.getEnd() && ! sawBlackOverWhite; ++x)
        for (int y = 6; y < 19; ++y)
            if (on.getPixelAt (x, y).getBrightness() > 0.9f && on.getPixelAt (x, y).getAlpha() > 200
                && on.getPixelAt (x, y + 1).getBrightness() < 0.2f && on.getPixelAt (x, y + 1).getAlpha() > 200)
                sawBlackOverWhite = true;
    EXPECT_TRUE (sawBlackOverWhite);
}

TEST_F (SettingsOverlayWidgets, MenuMarkerIsACircleWhenSquareAndAnEllipseWhenWide)
{
    MenuMarker square;
    square.setBounds (0, 0, 15, 15);
    const auto a = render (square);
    const juce::Colour blue (0xff0084f2);
    EXPECT_EQ (a.getPixelAt (0, 0).getAlpha(), 0);  // a corner lies outside the circle
    // Points 2 and 12 on the middle row lie inside the circle but away from the white mark.
    EXPECT_EQ (a.getPixelAt (2, 7), blue);
    EXPECT_EQ (a.getPixelAt (12, 7), blue);
    bool white = false;
    // The white mark crosses the centre column somewhere.
    for (int y = 2; y < 13; ++y)
        white = white || a.getPixelAt (7, y).getBrightness() > 0.95f;
    EXPECT_TRUE (white);

    MenuMarker wide;
    wide.setBounds (0, 0, 45, 15);
    const auto b = render (wide);
    EXPECT_EQ (b.getPixelAt (3, 7), blue);   // inside the ellipse, outside any circle of the height
    EXPECT_EQ (b.getPixelAt (0, 0).getAlpha(), 0);
    int whiteLeft = 45, whiteRight = -1;
    // White here means bright and nearly unsaturated, which excludes the anti-aliased blue. The
    // mark's span must centre on the ellipse's middle column, (0 + 44) / 2 = 22.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 45; ++x)
            if (b.getPixelAt (x, y).getBrightness() > 0.95f && b.getPixelAt (x, y).getSaturation() < 0.1f)
            {
                whiteLeft = std::min (whiteLeft, x);
                whiteRight = std::max (whiteRight, x);
            }
    EXPECT_NEAR ((whiteLeft + whiteRight) / 2.0, 22.0, 1.5);
}
