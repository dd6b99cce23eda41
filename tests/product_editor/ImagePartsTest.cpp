/*
 * Paints the panel, VU face, logo and legend parts into a RecordingContext and checks which images
 * each draws, where and at what opacity. The tests also read pixel brightness directly. The fade
 * tests call fadeStep by hand instead of waiting on a timer, then check the level, the linked
 * components' alpha and isFading at each stage.
 */
#include "product_editor/AlphaBetaSigma.h"
#include "product_editor/Background.h"
#include "product_editor/TesmarLogo.h"
#include "product_editor/VUBackground.h"

#include "ProductGuiTest.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

namespace
{
// Paints only the part itself into a target of at least 1 x 1, so a zero-sized part still gets a
// context; returns the image draws it recorded.
std::vector<RecordingContext::ImageDraw> paintRecorded (juce::Component& part)
{
    juce::Image target (juce::Image::ARGB, std::max (1, part.getWidth()), std::max (1, part.getHeight()), true);
    RecordingContext context (target);
    juce::Graphics g (context);
    part.paint (g);
    return context.images;
}
} // namespace

class ImageParts : public ProductGuiTest
{
};

TEST_F (ImageParts, BitmapsFollowTheScaleAndAnyOtherScaleTakesTheFirst)
{
    struct Case
    {
        float scale;
        int panelWidth, faceWidth;
    };
    // Scales 1.1 and 2.0 have no bitmaps of their own and fall back to the base widths 669 and
    // 288.
    for (const auto& c : { Case { 1.0f, 669, 288 }, Case { 1.25f, 837, 360 }, Case { 1.5f, 1004, 432 }, Case { 1.1f, 669, 288 },
                           Case { 2.0f, 669, 288 } })
    {
        Background panel;
        panel.setScale (c.scale);
        panel.setSize (100, 100);
        const auto drawn = paintRecorded (panel);
        ASSERT_EQ (drawn.size(), 1u);
        EXPECT_EQ (drawn[0].image.getWidth(), c.panelWidth) << c.scale;
        // At its own pixel size, from the origin.
        EXPECT_EQ (drawn[0].destination(), drawn[0].image.getBounds().toFloat()) << c.scale;

        VUBackground face;
        face.setScale (c.scale);
        face.setSize (100, 100);
        const auto faces = paintRecorded (face);
        // The face always draws twice, the lit face and then the dark one.
        ASSERT_EQ (faces.size(), 2u);
        EXPECT_EQ (faces[0].image.getWidth(), c.faceWidth) << c.scale;
        EXPECT_EQ (faces[1].image.getWidth(), c.faceWidth) << c.scale;
    }
}

TEST_F (ImageParts, DarkFaceIsDrawnOverTheLitFaceAtTheFadeLevel)
{
    for (const auto level : { 0.0f, 0.5f, 1.0f })
    {
        VUBackground face;
        face.setSize (288, 198);
        face.fadeLevel = level;
        const auto faces = paintRecorded (face);
        ASSERT_EQ (faces.size(), 2u) << "level 0 still draws the dark face";
        // The lit face goes down first at full opacity, and the dark one over it at the fade
        // level.
        EXPECT_FLOAT_EQ (faces[0].opacity, 1.0f);
        EXPECT_NEAR (faces[1].opacity, level, 0.003f);
        // The lit face is the brighter one.
        const auto c = faces[0].image.getBounds().getCentre();
        EXPECT_GT (faces[0].image.getPixelAt (c.x, c.y).getBrightness(), faces[1].image.getPixelAt (c.x, c.y).getBrightness());
    }
}

TEST_F (ImageParts, FadeStepsTowardsItsTargetAndDimsTheLinkedMeters)
{
    juce::Component scale, needle;
    VUBackground face;
    face.linkedComponent1 = &scale;
    face.linkedComponent2 = &needle;

    struct Case
    {
        float from;
        bool dim;
        float firstLevel, firstAlpha;
    };
    // Each case sets fadeTarget to the opposite of the new state so setDimmed is a change. The
    // expected alpha is 1 − 0.8 × level: at level 1/12 that is 0.9333, and at 11/12 it is 0.2667.
    for (const auto& c : { Case { 0.0f, true, 1.0f / 12.0f, 0.9333f }, Case { 1.0f, false, 11.0f / 12.0f, 0.2667f } })
    {
        face.fadeLevel = c.from;
        face.fadeTarget = ! c.dim;
        face.setDimmed (c.dim);
        EXPECT_TRUE (face.isFading());
        face.fadeStep();
        EXPECT_NEAR (face.fadeLevel, c.firstLevel, 1.0e-6f) << c.dim;
        EXPECT_NEAR (needle.getAlpha(), c.firstAlpha, 0.004f) << c.dim;
        EXPECT_NEAR (scale.getAlpha(), c.firstAlpha, 0.004f) << c.dim;

        // 53 steps reach the end; the next one stops the timer.
        int steps = 1;
        // The limit of 100 stops the loop if the level never lands exactly on its end.
        while (face.fadeLevel != (c.dim ? 1.0f : 0.0f) && steps < 100)
        {
            face.fadeStep();
            ++steps;
        }
        EXPECT_EQ (steps, 53) << c.dim;
        // Reaching the end does not stop fading; one more step is needed to end it.
        EXPECT_TRUE (face.isFading());
        face.fadeStep();
        EXPECT_FALSE (face.isFading()) << c.dim;
        EXPECT_NEAR (needle.getAlpha(), c.dim ? 0.2f : 1.0f, 0.004f);
    }

    // An unchanged target starts nothing.
    face.setDimmed (false);
    EXPECT_FALSE (face.isFading());
}

TEST_F (ImageParts, AReversedFadeContinuesFromTheLevelReached)
{
    VUBackground face;
    face.setDimmed (false);
    for (int i = 0; i < 10; ++i)
        face.fadeStep();
    const auto reached = face.fadeLevel;
    face.setDimmed (true);
    face.fadeStep();
    // After the reversal a step covers a twelfth of the gap still left to 1, not a fixed amount.
    EXPECT_NEAR (face.fadeLevel, reached + (1.0f - reached) / 12.0f, 1.0e-6f);
    EXPECT_GT (face.fadeLevel, reached);
    EXPECT_LT (face.fadeLevel - reached, 0.1f);

    // A link whose component is gone is skipped.
    {
        auto gone = std::make_unique<juce::Component>();
        face.linkedComponent1 = gone.get();
    }
    // fadeStep runs with a link whose component has been destroyed, and that link then reads back
    // null.
    face.fadeStep();
    EXPECT_EQ (face.linkedComponent1.getComponent(), nullptr);
}

TEST_F (ImageParts, LogoShadowAndFaceOffsets)
{
    struct Case
    {
        float scale;
        int shadow, face;
    };
    for (const auto& c : { Case { 1.0f, 2, 1 }, Case { 1.25f, 3, 1 }, Case { 1.5f, 3, 2 } })
    {
        EXPECT_EQ (TesmarLogo::shadowOffset (c.scale), c.shadow) << c.scale;
        EXPECT_EQ (TesmarLogo::faceOffset (c.scale), c.face) << c.scale;
    }

    // The face is a grey gradient over a dark shadow, fitted with proportions kept.
    TesmarLogo logo;
    logo.setSize (84, 115);
    juce::Image image (juce::Image::ARGB, 84, 115, true);
    {
        juce::Graphics g (image);
        logo.paint (g);
    }
    // First and last rows holding any ink, found by scanning every pixel.
    int topInk = -1, bottomInk = -1;
    for (int y = 0; y < 115; ++y)
    {
        for (int x = 0; x < 84; ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                if (topInk < 0)
                    topInk = y;
                bottomInk = y;
            }
        }
    }
    // About 72 px of artwork centred in 115, moved down by the offsets.
    EXPECT_NEAR (topInk, 22, 2);
    EXPECT_NEAR (bottomInk, 95, 2);
}

TEST_F (ImageParts, LegendGlowFollowsThePosition)
{
    for (const auto p : { 0.0, 0.5, 1.0 })
    {
        // For width 50 and height 22 the centre runs from x = 5 to 45 and stays at height / 2 =
        // 11.
        const auto centre = AlphaBetaSigma::glowCentre (50.0f, 22.0f, p);
        EXPECT_FLOAT_EQ (centre.x, (float) (5.0 + 40.0 * p));
        EXPECT_FLOAT_EQ (centre.y, 11.0f);
    }
    EXPECT_EQ (AlphaBetaSigma::legendText(), juce::String (juce::CharPointer_UTF8 ("\xce\xb1 - \xce\xb2 - \xcf\x83")));

    // The bright part of the text moves with the glow: the left letter is
    // brighter at 0 than at 1, the right letter the other way round.
    auto inkIn = [] (double p, int fromX, int toX) {
        AlphaBetaSigma legend;
        legend.setSize (50, 22);
        legend.setHighlightPosition (p);
        juce::Image image (juce::Image::ARGB, 50, 22, true);
        {
            juce::Graphics g (image);
            legend.paint (g);
        }
        float ink = 0.0f;
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < 22; ++y)
                ink += image.getPixelAt (x, y).getFloatAlpha() * image.getPixelAt (x, y).getBrightness();
        return ink;
    };
    // The left band (columns 0 to 14) and the right band (35 to 49) must each differ by more than
    // a factor of two between the ends.
    EXPECT_GT (inkIn (0.0, 0, 15), 2.0f * inkIn (1.0, 0, 15));
    EXPECT_GT (inkIn (1.0, 35, 50), 2.0f * inkIn (0.0, 35, 50));
}
