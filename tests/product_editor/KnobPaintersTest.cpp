/*
 * Tests the knob geometry helpers with worked numbers, the piece rectangles of the nine- and
 * three-slice painters, and rendered knobs probed by pixel. The geometry tests run the helpers
 * alone. The painter tests draw into images, sometimes through a RecordingContext, to check
 * pointer angle, clip and opacity restore, and grain repeatability. renderKnob gives every render
 * the same slider set-up, so only value, kind, scale and side vary.
 */
#include "product_editor/KnobGeometry.h"
#include "product_editor/KnobPainters.h"

#include "RecordingContext.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

void expectRect (juce::Rectangle<float> actual, float x, float y, float w, float h, const char* what)
{
    EXPECT_NEAR (actual.getX(), x, 0.005f) << what;
    EXPECT_NEAR (actual.getY(), y, 0.005f) << what;
    EXPECT_NEAR (actual.getWidth(), w, 0.005f) << what;
    EXPECT_NEAR (actual.getHeight(), h, 0.005f) << what;
}

// Slider on 0 to 1 set without notification, drawn into a transparent side x side image with the
// area at the origin.
juce::Image renderKnob (bool chickenHead, double value, float scale = 1.0f, int side = 70)
{
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (value, juce::dontSendNotification);
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    if (chickenHead)
        drawChickenHeadKnob (g, 0, 0, side, side, slider, scale);
    else
        drawRotaryKnob (g, 0, 0, side, side, 0, scale, slider);
    return image;
}

// Compares pixel by pixel over a's size and stops at the first difference; b must be at least as
// large.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (KnobGeometry, PointerSweeps264DegreesAndAnEmptyRangeGivesTheMinimum)
{
    struct Case
    {
        double value, minimum, maximum;
        float degrees;
    };
    // 264 degrees run from −132 to 132: midpoint 0.5 gives 0, −30 in −60 to 0 is also the
    // midpoint, and the empty range 5 to 5 must give a finite −132.
    for (const auto& c : { Case { 0.0, 0.0, 1.0, -132.0f }, Case { 0.5, 0.0, 1.0, 0.0f }, Case { 1.0, 0.0, 1.0, 132.0f },
                           Case { -30.0, -60.0, 0.0, 0.0f }, Case { 5.0, 5.0, 5.0, -132.0f } })
    {
        const auto a = knob::pointerAngle (knob::positionInRange (c.value, c.minimum, c.maximum));
        EXPECT_TRUE (std::isfinite (a));
        EXPECT_NEAR (a, c.degrees * degree, 1.0e-5f) << c.value << " in " << c.minimum << " ... " << c.maximum;
    }
}

TEST (KnobGeometry, SizeClassFollowsWidthPerScaleUnit)
{
    struct Case
    {
        int width;
        float scale;
        int sizeClass;
        float halfWidth;
    };
    // Width divided by scale decides the class: 699 / 10 = 69.9 is class 0, 700 / 10 = 70 is class
    // 1, and 88 / 1.25 = 70.4 is class 1 as well.
    for (const auto& c : { Case { 699, 10.0f, 0, 0.0585f }, Case { 700, 10.0f, 1, 0.039f }, Case { 770, 10.0f, 2, 0.039f },
                           Case { 880, 10.0f, 3, 0.039f }, Case { 87, 1.25f, 0, 0.0585f }, Case { 88, 1.25f, 1, 0.039f } })
    {
        EXPECT_EQ (knob::sizeClass (c.width, c.scale), c.sizeClass) << c.width << " at " << c.scale;
        EXPECT_FLOAT_EQ (knob::pointerHalfWidth (knob::sizeClass (c.width, c.scale)), c.halfWidth);
    }
    // Class 3 is drawn as class 2.
    EXPECT_FLOAT_EQ (knob::hubInsets (3).rim, knob::hubInsets (2).rim);
    EXPECT_FLOAT_EQ (knob::hubInsets (3).face, knob::hubInsets (2).face);
}

TEST (KnobGeometry, WorkedExamplesOfBothKnobs)
{
    // Small knob: 70 x 70 at scale 1 with the 54-px limit.
    const auto square = knob::knobSquare (0, 0, 70, 70, knob::smallKnobLimit (1.0f));
    // The 54-px limit centres the square in the 70-px width: (70 − 54) / 2 = 8 from the left, top
    // at 0.
    expectRect (square, 8.0f, 0.0f, 54.0f, 54.0f, "small square");
    const auto cap = knob::rotaryCap (square, 1.0f);
    expectRect (cap, 13.909f, 6.909f, 42.182f, 42.182f, "small cap");
    const auto hub = knob::hubInsets (knob::sizeClass (70, 1.0f));
    EXPECT_NEAR (cap.reduced (hub.rim * cap.getWidth()).getWidth(), 21.09f, 0.01f);
    EXPECT_NEAR (cap.reduced (hub.face * cap.getWidth()).getWidth(), 19.40f, 0.01f);
    EXPECT_EQ (knob::rotaryNoiseSide (cap.getWidth(), 1.0f), 62);

    // A wide area centres the square; a tall one keeps it at the top.
    expectRect (knob::knobSquare (0, 0, 100, 60, 0), 20.0f, 0.0f, 60.0f, 60.0f, "wide area");
    expectRect (knob::knobSquare (5, 7, 60, 100, 0), 5.0f, 7.0f, 60.0f, 60.0f, "tall area");

    // Chicken head: 70 x 70 at scale 1.
    const auto chickenSquare = knob::knobSquare (0, 0, 70, 70, 0);
    expectRect (knob::chickenHeadCap (chickenSquare, 1.0f), 15.0f, 15.0f, 40.0f, 40.0f, "chicken cap");
    const auto e = knob::chickenHeadFrame (70.0f);
    // 70 × 0.96 = 67.2.
    EXPECT_NEAR (e, 67.2f, 1.0e-4f);
    EXPECT_NEAR (knob::chickenHeadLine (e, 1.0f).outer, 32.6f, 1.0e-4f);
    EXPECT_NEAR (knob::chickenHeadLine (e, 1.0f).inner, 19.886f, 1.0e-4f);
    EXPECT_EQ (knob::chickenHeadNoiseSide (e, 1.0f), 77);
}

TEST (KnobGeometry, ScaleSetsRidgesShadowStepsAndTheSmallKnobLimit)
{
    struct Case
    {
        float scale;
        int ridges, shadowSteps, limit;
    };
    // Expected counts match 35, 4 and 54 times the scale, rounded, e.g. 35 × 1.25 = 43.75 gives 44
    // and 54 × 1.1 = 59.4 gives 59.
    for (const auto& c : { Case { 1.0f, 35, 4, 54 }, Case { 1.25f, 44, 5, 68 }, Case { 1.5f, 53, 6, 81 }, Case { 1.1f, 39, 4, 59 } })
    {
        EXPECT_EQ (knob::ridgeCount (c.scale), c.ridges) << c.scale;
        EXPECT_EQ (knob::castShadowSteps (c.scale), c.shadowSteps) << c.scale;
        EXPECT_EQ (knob::smallKnobLimit (c.scale), c.limit) << c.scale;
    }
}

TEST (SlicePainters, NineSliceMiddleRowCollapsesAndThreeSliceKeepsTheImageHeight)
{
    // A destination lower than top + bottom: the middle row is 0 high and the
    // bottom row overlaps the top row.
    const auto nine = nineSlicePieces (40, 8, 68, 26, { 13, 5, 13, 5 });
    EXPECT_EQ (nine[4].destination.getHeight(), 0);
    EXPECT_EQ (nine[3].destination.getHeight(), 0);
    EXPECT_EQ (nine[6].destination, juce::Rectangle<int> (0, 3, 13, 5));
    EXPECT_EQ (nine[7].destination, juce::Rectangle<int> (13, 3, 14, 5));
    // The source middle is 68 − 26 = 42 wide, and the bottom row starts at 26 − 5 = 21.
    EXPECT_EQ (nine[7].source, juce::Rectangle<int> (13, 21, 42, 5));
    EXPECT_EQ (nine[2].source, juce::Rectangle<int> (55, 0, 13, 5));

    // Corners keep their size; the centre stretches both ways.
    const auto wide = nineSlicePieces (84, 54, 56, 49, { 10, 10, 10, 10 });
    // The centre stretches 36 x 29 to 84 − 20 by 54 − 20, i.e. 64 x 34.
    EXPECT_EQ (wide[4].destination, juce::Rectangle<int> (10, 10, 64, 34));
    EXPECT_EQ (wide[4].source, juce::Rectangle<int> (10, 10, 36, 29));
    EXPECT_EQ (wide[8].destination, juce::Rectangle<int> (74, 44, 10, 10));

    const auto three = threeSlicePieces (71, 56, 29, 10, 10);
    for (const auto& p : three)
        EXPECT_EQ (p.destination.getHeight(), 29);
    // The middle fills 71 − 20 = 51, and the right piece's source starts at 56 − 10 = 46.
    EXPECT_EQ (three[1].destination, juce::Rectangle<int> (10, 0, 51, 29));
    EXPECT_EQ (three[2].source, juce::Rectangle<int> (46, 0, 10, 29));
}

TEST (SlicePainters, ThreeSliceInATallerAreaStaysAtTheTop)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::Image target (juce::Image::ARGB, 80, 60, true);
    {
        juce::Graphics g (target);
        drawImageThreeSlice (g, BinaryData::buttonOff_png, BinaryData::buttonOff_pngSize, 80, 60, 10, 10);
    }
    // The button image is 29 rows high at scale 1, so row 14 is covered and row 40 stays clear.
    EXPECT_GT (target.getPixelAt (40, 14).getAlpha(), 200);
    EXPECT_EQ (target.getPixelAt (40, 40).getAlpha(), 0);

    // An undecodable PNG draws nothing.
    const char junk[] = "not a png";
    juce::Image empty (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (empty);
        drawImageThreeSlice (g, junk, (int) sizeof (junk), 20, 20, 5, 5);
        // Neither painter draws anything for bytes that do not decode.
        drawImageNineSlice (g, junk, (int) sizeof (junk), 20, 20, { 5, 5, 5, 5 });
    }
    EXPECT_EQ (empty.getPixelAt (10, 10).getAlpha(), 0);
}

TEST (KnobPainters, PointerShowsTheValue)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // Knob 70 x 70: the pointer wedge reaches from 0.4 to 1 of the cap
    // reduced by 5 px, the outer wedge from 0.76 to 1 of it reduced by 9.6.
    const auto cap = knob::rotaryCap (knob::knobSquare (0, 0, 70, 70, 0), 1.0f);
    const auto centre = cap.getCentre();
    // Probe radius is half the cap minus 11 px; angles are measured clockwise from straight up,
    // hence sin and −cos.
    const auto radius = cap.getWidth() * 0.5f - 11.0f;
    auto probe = [&] (const juce::Image& image, float degrees) {
        const auto a = degrees * degree;
        const auto p = centre + juce::Point<float> (std::sin (a), -std::cos (a)) * radius;
        return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)).getBrightness();
    };
    struct Case
    {
        double value;
        float degrees;
    };
    for (const auto& c : { Case { 0.0, -132.0f }, Case { 0.5, 0.0f }, Case { 1.0, 132.0f } })
    {
        const auto image = renderKnob (false, c.value);
        EXPECT_GT (probe (image, c.degrees), 0.9f) << c.value;
        // The opposite direction must be darker, so a bright ring at every angle cannot pass.
        EXPECT_LT (probe (image, c.degrees + 180.0f), 0.8f) << c.value;
    }
}

TEST (KnobPainters, LeaveClipAndOpacityAsFound)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.3);
    juce::Image white (juce::Image::ARGB, 1, 1, false);
    white.setPixelAt (0, 0, juce::Colours::white);

    for (const bool chickenHead : { false, true })
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        RecordingContext context (image);
        juce::Graphics g (context);
        // The clip is the 2..91 by 3..82 rectangle; the probes below test it after painting.
        g.reduceClipRegion (2, 3, 90, 80);
        g.setColour (juce::Colours::white);
        const auto clip = g.getClipBounds();
        if (chickenHead)
            drawChickenHeadKnob (g, 0, 0, 100, 100, slider, 1.25f);
        else
            drawRotaryKnob (g, 0, 0, 100, 100, 0, 1.25f, slider);
        EXPECT_EQ (g.getClipBounds(), clip) << chickenHead;

        // The grain was drawn at 0.08; what follows draws at full opacity again.
        ASSERT_FALSE (context.images.empty());
        EXPECT_NEAR (context.images.back().opacity, 0.08f, 0.003f);
        EXPECT_FLOAT_EQ (context.currentOpacity(), 1.0f) << chickenHead;
        g.drawImageAt (white, 95, 95);
        // (95, 95) lies outside the clip, so the clip the painter left behind is no wider than
        // before.
        EXPECT_EQ (image.getPixelAt (95, 95).getAlpha(), 0) << "outside the clip";
        g.drawImageAt (white, 85, 70);
        // (85, 70) lies inside the clip and is drawn at full alpha, so the painter left neither a
        // narrower clip nor a lowered opacity.
        EXPECT_EQ (image.getPixelAt (85, 70).getAlpha(), 255) << chickenHead;
    }
}

TEST (KnobPainters, GrainTurnsWithThePointerAndRepaintsIdentically)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    for (const bool chickenHead : { false, true })
    {
        const auto first = renderKnob (chickenHead, 0.2, 1.0f, 120);
        // Two renders of the same knob must match pixel for pixel.
        EXPECT_TRUE (sameImage (first, renderKnob (chickenHead, 0.2, 1.0f, 120))) << chickenHead;

        if (chickenHead)
            continue;
        // On the plain hub near the centre only the grain varies: turning the
        // knob moves it.
        const auto turned = renderKnob (chickenHead, 0.7, 1.0f, 120);
        const auto centre = knob::rotaryCap (knob::knobSquare (0, 0, 120, 120, 0), 1.0f).getCentre().toInt();
        int differing = 0;
        // The 9 x 9 window around the cap centre, less the centre itself, gives 80 pixels, of
        // which more than 20 must change between values 0.2 and 0.7.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if ((dx != 0 || dy != 0) && first.getPixelAt (centre.x + dx, centre.y + dy) != turned.getPixelAt (centre.x + dx, centre.y + dy))
                    ++differing;
        EXPECT_GT (differing, 20) << chickenHead;
    }
}
