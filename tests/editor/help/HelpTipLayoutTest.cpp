/*
 * Tests placeHelpTip, which takes a HelpTipGeometry and returns the bubble body in owner
 * coordinates plus an arrow offset. The geometry holds the target region, the preferred side, the
 * width limit, the scale, the description size, the top-level area, the owner's offset on screen
 * and the screen areas. geometryFor fixes a 1000 × 800 owner on one 1920 × 1080 screen, so the
 * table tests can list exact positions for each side, flip and shift. Later tests vary the
 * automatic side, the owner's offset, several screens and the body size by scale. The last test
 * feeds the real editor layout's regions through every side, editor position and text height, and
 * checks with findHelpArrow that the body stays on screen, off its region, and points at the
 * region's edge.
 */
#include "editor/help/HelpTipLayout.h"
#include "product_editor/ProductHelpRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A 200 × 100 description at scale 1 gives a 218 × 147 body; the gap is 14.
HelpTipGeometry geometryFor (juce::Rectangle<int> target, int side)
{
    // topLevel is the editor area the automatic side is chosen in, and userAreas is the one screen
    // flips and shifts are checked against.
    HelpTipGeometry g;
    g.targetArea = target;
    g.side = side;
    g.maxWidth = 300;
    g.scale = 1.0f;
    g.editorWidth = 200;
    g.editorHeight = 100;
    g.topLevel = { 0, 0, 1000, 800 };
    g.userAreas = { juce::Rectangle<int> (0, 0, 1920, 1080) };
    return g;
}
} // namespace

TEST (HelpTipLayout, SidesFlipsAndShiftsOnOneScreen)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> target;
        int side;
        juce::Point<int> position, arrowOffset;
    };

    // For the region (400, 300, 40, 20): below, x = 420 − 109 = 311 and y = 320 + 14 = 334; left,
    // x = 400 − 14 − 218 = 168 and y = 310 − 73 = 237; right, x = 440 + 14 = 454; above, y = 300 −
    // 147 − 13 = 140. Off the right, 1791 + 218 overshoots 1920 by 89, so x becomes 1702 and the
    // arrow moves −89. Off the top, y = 30 − 73 = −43 is pulled to 0 and the arrow moves +43. Side
    // 7 leaves the body at the origin.
    const Case cases[] = {
        { "below", { 400, 300, 40, 20 }, 0, { 311, 334 }, {} },
        { "left", { 400, 300, 40, 20 }, 1, { 168, 237 }, {} },
        { "above", { 400, 300, 40, 20 }, 2, { 311, 140 }, {} },
        { "right", { 400, 300, 40, 20 }, 3, { 454, 237 }, {} },
        { "below the centre", { 400, 300, 40, 20 }, 4, { 311, 324 }, {} },
        { "unknown side", { 400, 300, 40, 20 }, 7, { 0, 0 }, {} },
        // Below the screen: above instead, at the place above, unshifted.
        { "below, off the bottom", { 400, 1000, 40, 20 }, 0, { 311, 840 }, {} },
        // Off the bottom and the right: above, pulled left by what sticks out there.
        { "below, off bottom and right", { 1880, 1000, 40, 20 }, 0, { 1702, 840 }, { -89, 0 } },
        { "below, off the right only", { 1880, 300, 40, 20 }, 0, { 1702, 334 }, { -89, 0 } },
        // A flip starts from the other side's own place: the shift the first place
        // needed would carry the body away from the region (here 110 px lower).
        { "above, off the top", { 400, 50, 40, 20 }, 2, { 311, 84 }, {} },
        { "above, off the right only", { 1880, 300, 40, 20 }, 2, { 1702, 140 }, { -89, 0 } },
        { "left, off the left", { 100, 300, 40, 20 }, 1, { 154, 237 }, {} },
        { "left, off the left and the top", { 100, 20, 40, 20 }, 1, { 154, 0 }, { 0, 43 } },
        { "left, off the bottom", { 400, 1040, 40, 20 }, 1, { 168, 933 }, { 0, -44 } },
        { "right, off the right", { 1800, 300, 40, 20 }, 3, { 1568, 237 }, {} },
        { "right, off the right and the bottom", { 1800, 1040, 40, 20 }, 3, { 1568, 933 }, { 0, -44 } },
        // Room neither above nor below a tall region: beside it, right first.
        { "below a region as tall as the screen", { 400, 10, 40, 1060 }, 0, { 454, 467 }, {} },
        { "below the centre never moves", { 400, 1000, 40, 20 }, 4, { 311, 1024 }, {} },
    };

    for (const auto& c : cases)
    {
        // Every case expects the 218 × 147 body, so only the position and the arrow shift differ.
        const auto placed = placeHelpTip (geometryFor (c.target, c.side));
        EXPECT_EQ (placed.body, juce::Rectangle<int> (c.position.x, c.position.y, 218, 147)) << c.what;
        EXPECT_EQ (placed.arrowOffset, c.arrowOffset) << c.what;
    }
}

TEST (HelpTipLayout, AutomaticSideFollowsTheRegionsPlaceInTheEditor)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> target;
        juce::Point<int> position;
    };

    // The editor is 1000 × 800; the middle band runs from x = 180 to 820.
    const Case cases[] = {
        { "upper middle: above", { 400, 300, 40, 20 }, { 311, 140 } },
        { "lower middle: below", { 400, 500, 40, 20 }, { 311, 534 } },
        { "band starts at 180", { 180, 300, 40, 20 }, { 91, 140 } },
        { "left of the band: left", { 179, 300, 40, 20 }, { -53, 237 } },
        { "band ends at 820", { 820, 500, 40, 20 }, { 731, 534 } },
        { "right of the band: right", { 821, 500, 40, 20 }, { 875, 437 } },
    };

    for (const auto& c : cases)
    {
        auto g = geometryFor (c.target, -1);
        g.userAreas = {}; // no screen known: nothing flips
        EXPECT_EQ (placeHelpTip (g).body.getPosition(), c.position) << c.what;
    }
}

TEST (HelpTipLayout, ScreensAreCheckedInScreenCoordinatesAndOwnerCoordinatesReturned)
{
    // The editor sits at (1000, 500) on the screen.
    auto g = geometryFor ({ 400, 300, 40, 20 }, 0);
    // Below gives y 334 in owner terms, 834 on screen, and 834 + 147 = 981 fits under 1080.
    g.ownerOnScreen = { 1000, 500 };
    EXPECT_EQ (placeHelpTip (g).body.getPosition(), juce::Point<int> (311, 334));

    g.targetArea = { 400, 450, 40, 20 }; // 984 + 147 passes the bottom at 1080
    // Flipped above: 450 − 147 − 13 = 290, still returned in owner coordinates.
    EXPECT_EQ (placeHelpTip (g).body.getPosition(), juce::Point<int> (311, 290));
    EXPECT_EQ (placeHelpTip (g).arrowOffset, juce::Point<int>());
}

TEST (HelpTipLayout, SeveralScreens)
{
    struct Case
    {
        const char* what;
        juce::Array<juce::Rectangle<int>> screens;
        juce::Rectangle<int> target;
        juce::Point<int> position, arrowOffset;
    };

    const juce::Array<juce::Rectangle<int>> sideBySide { juce::Rectangle<int> (0, 0, 1920, 1080),
                                                          juce::Rectangle<int> (1920, 0, 1280, 1024) };
    // Across both screens the body spans x 1791 to 2009, inside their union, and stays. Below the
    // shorter screen, 934 + 147 passes its bottom at 1024, so the body goes above at 900 − 147 −
    // 13 = 740.
    const Case cases[] = {
        { "no screen known: kept", {}, { 400, 1000, 40, 20 }, { 311, 1034 }, {} },
        { "across both screens, inside their union", sideBySide, { 1880, 300, 40, 20 }, { 1791, 334 }, {} },
        // Side by side, no body lies horizontally within both screens, so outside their
        // union it never counts as fitting sideways; the shift comes from the screen it touches.
        { "below the shorter screen", sideBySide, { 2500, 900, 40, 20 }, { 2411, 740 }, {} },
        { "below the first screen, left part", sideBySide, { 400, 1000, 40, 20 }, { 311, 840 }, {} },
    };

    for (const auto& c : cases)
    {
        auto g = geometryFor (c.target, 0);
        g.userAreas = c.screens;
        const auto placed = placeHelpTip (g);
        EXPECT_EQ (placed.body.getPosition(), c.position) << c.what;
        EXPECT_EQ (placed.arrowOffset, c.arrowOffset) << c.what;
    }
}

TEST (HelpTipLayout, BodyWidthRunsFrom180ToMaxWidthScaled)
{
    struct Case
    {
        float scale;
        int editorWidth, editorHeight, maxWidth;
        int width, height;
        juce::Point<int> editorPosition;
    };

    // At scale 1 the body is the description width plus 18, held between 180 and maxWidth, and
    // both bounds scale: at 1.25 a 50-wide text gets 180 × 1.25 = 225, and a limit of 299 gives
    // 373.75, rounded to 374.
    const Case cases[] = {
        { 1.0f, 50, 40, 250, 180, 87, { 23, 52 } },
        { 1.0f, 1000, 40, 250, 250, 87, { 23, 52 } },
        { 1.0f, 200, 40, 250, 218, 87, { 23, 52 } },
        { 1.0f, 1000, 40, 360, 360, 87, { 23, 52 } },
        { 1.25f, 50, 40, 250, 225, 98, { 29, 66 } },
        { 1.25f, 1000, 40, 299, 374, 98, { 29, 66 } },
        { 1.5f, 50, 40, 250, 270, 112, { 35, 78 } },
        { 1.5f, 1000, 40, 299, 449, 112, { 35, 78 } },
        { 1.5f, 1000, 40, 360, 540, 112, { 35, 78 } },
    };

    for (const auto& c : cases)
    {
        auto g = geometryFor ({ 400, 300, 40, 20 }, 0);
        g.scale = c.scale;
        g.editorWidth = c.editorWidth;
        g.editorHeight = c.editorHeight;
        g.maxWidth = c.maxWidth;
        const auto placed = placeHelpTip (g);
        EXPECT_EQ (placed.body.getWidth(), c.width) << c.scale << " " << c.editorWidth;
        EXPECT_EQ (placed.body.getHeight(), c.height) << c.scale;
        EXPECT_EQ (placed.editorPosition, c.editorPosition) << c.scale;
    }

    // The 14-pixel gap, scaled and rounded: 14 × 1.25 = 17.5 gives 18, and 14 × 1.5 gives 21.
    EXPECT_EQ (helpWindowMargin (1.0f), 14);
    EXPECT_EQ (helpWindowMargin (1.25f), 18);
    EXPECT_EQ (helpWindowMargin (1.5f), 21);
}

TEST (HelpTipLayout, NearEveryScreenEdgeTheBubbleStaysOnScreenBesideItsRegionAndPointsAtIt)
{
    namespace L = ProductEditorLayout;

    struct Screen
    {
        float scale;
        juce::Rectangle<int> area;
    };
    const Screen screens[] = { { 1.0f, { 0, 0, 1280, 720 } },
                               { 1.0f, { 0, 0, 1920, 1080 } },
                               { 1.25f, { 0, 0, 1920, 1080 } },
                               { 1.5f, { 0, 0, 1920, 1080 } } };
    // Every explicit side and the automatic one, so each region is tried from all directions.
    const int sides[] = { helpSideAutomatic, helpSideBelow, helpSideLeft, helpSideAbove, helpSideRight };

    // checked counts every combination for the final message; failures counts the combinations
    // that fail.
    int checked = 0, failures = 0;
    for (const auto& screen : screens)
    {
        const auto s = screen.scale;
        const auto window = L::chooseWindow (s);
        // The editor layout at this scale gives the control bounds that the product's help regions
        // are derived from.
        const auto l = L::layoutEditor (s, window.toolbarHeight, window.width, window.height);
        const auto S = [s] (float px) { return helpRoundedPx (px, s); };

        // The product's regions as the editor registers them, and a toolbar button at either end.
        const std::map<std::string, juce::Rectangle<int>> bounds = {
            { "scHPSlider", l.scHP },           { "scHPButton", l.scHPButton },   { "thresholdSlider", l.threshold },
            { "makeupSlider", l.makeup },       { "kneeSlider", l.knee },         { "ratioSlider", l.ratio },
            { "dryMixSlider", l.dryMix },       { "alphaSigmaSlider", l.alphaSigma }, { "attackSlider", l.attack },
            { "releaseSlider", l.release },     { "outputSlider", l.output },     { "stereoTypeCombo", l.stereoType },
            { "deltaButton", l.delta },         { "qualityCombo", l.quality },    { "scCombo", l.sideChain },
            { "bypassButton", l.bypass },       { "vuMeterBackground", l.vuFace },
        };
        std::vector<std::pair<std::string, juce::Rectangle<int>>> regions;
        for (const auto& e : ProductHelpRegions::entries)
            regions.emplace_back (e.key, ProductHelpRegions::areaFor (e, bounds.at (e.key), s));
        // The two ends of the toolbar: the undo/redo pair at the top left and the help button 80
        // scaled pixels in from the right edge.
        regions.emplace_back ("undoRedo", juce::Rectangle<int> (S (3), S (3), 2 * S (24) + S (1), S (22)));
        regions.emplace_back ("help", juce::Rectangle<int> (window.width - S (80), S (3), S (24), S (22)));

        const auto maxWidth = helpMaxWidthFor (window.width);
        const int textHeights[] = { S (17), S (helpMaxDescriptionHeight) + 2 }; // one line; the tallest text shown
        // Room the screen leaves around the window; the editor is tried at both ends and centred
        // on each axis.
        const auto freeX = screen.area.getWidth() - window.width, freeY = screen.area.getHeight() - window.height;

        for (const auto editorX : { 0, freeX / 2, freeX })
            for (const auto editorY : { 0, freeY / 2, freeY })
                for (const auto& [key, region] : regions)
                    for (const auto side : sides)
                        for (const auto textHeight : textHeights)
                        {
                            HelpTipGeometry g;
                            g.targetArea = region;
                            g.side = side;
                            g.maxWidth = maxWidth;
                            g.scale = s;
                            // The description width comes from helpDescriptionWidth for this
                            // window's maxWidth and scale.
                            g.editorWidth = helpDescriptionWidth (maxWidth, s);
                            g.editorHeight = textHeight;
                            g.topLevel = { 0, 0, window.width, window.height };
                            g.ownerOnScreen = { editorX, editorY };
                            g.userAreas = { screen.area };
                            const auto placed = placeHelpTip (g);

                            const auto body = placed.body;
                            // The window is the body grown by the margin on every side.
                            // findHelpArrow gives the tip relative to that window, so adding the
                            // window's position puts the tip in the owner coordinates the region
                            // uses.
                            const auto bubbleWindow = body.expanded (helpWindowMargin (s));
                            const auto arrow = findHelpArrow (bubbleWindow, region.getCentre(), placed.arrowOffset);
                            const auto tip = bubbleWindow.getPosition().toFloat() + arrow.tip;

                            // The tip on the edge the arrow faces, within the edge's length;
                            // a bubble above ends a pixel lower, as the place above is set.
                            const auto onEdge = [&]
                            {
                                const auto r = region.toFloat();
                                switch (arrow.edge)
                                {
                                    // An arrow on the bubble's left edge points left, so its tip
                                    // must touch the region's right side; the other edges mirror
                                    // this.
                                    case HelpArrow::left:   return tip.x == r.getRight() && r.getY() <= tip.y && tip.y <= r.getBottom();
                                    case HelpArrow::right:  return tip.x == r.getX() && r.getY() <= tip.y && tip.y <= r.getBottom();
                                    case HelpArrow::top:    return tip.y == r.getBottom() && r.getX() <= tip.x && tip.x <= r.getRight();
                                    case HelpArrow::bottom: return std::abs (tip.y - r.getY()) <= 1.0f && r.getX() <= tip.x && tip.x <= r.getRight();
                                }
                                // An edge value outside the four counts as a failure.
                                return false;
                            }();

                            ++checked;
                            // The body is in owner coordinates, so the owner's screen offset is
                            // added before it is tested against the screen.
                            const bool onScreen = screen.area.contains (body + g.ownerOnScreen);
                            // Off screen, over its region or not touching the region's edge each
                            // fail. failures is raised only for a failing combination, and the &&
                            // lets only the first ten of them print a report.
                            if ((! onScreen || body.intersects (region) || ! onEdge) && ++failures <= 10)
                                ADD_FAILURE() << "scale " << s << ", screen " << screen.area.toString() << ", editor at "
                                              << editorX << " " << editorY << ", " << key << " " << region.toString()
                                              << ", side " << side << ", text height " << textHeight << ": body "
                                              << body.toString() << (onScreen ? "" : " off the screen")
                                              << (body.intersects (region) ? " over its region" : "") << ", arrow tip "
                                              << tip.toString() << (onEdge ? "" : " not on the region's edge");
                        }
    }
    // Zero failures out of all checked combinations; the count in the message shows how many there
    // were.
    EXPECT_EQ (failures, 0) << "of " << checked;
}
