#pragma once

#include <juce_graphics/juce_graphics.h>

// Placement of the help bubble beside a region: pure arithmetic, so the sides,
// flips and shifts can be checked against made-up screens.

// The bubble rounds its design sizes: floor(k × scale + 0.5).
inline int helpRoundedPx (float px, float scale) { return (int) std::floor (px * scale + 0.5f); }

// Margin of the bubble window around the body, on every side: trunc(14.5 × scale).
inline int helpWindowMargin (float scale) { return (int) (14.5f * scale); }

// The bubble's width limit for an editor of that width: min(trunc(width / 2.4), 360).
inline int helpMaxWidthFor (int editorWidth) { return juce::jmin ((int) (editorWidth / 2.4), 360); }

// The width the description is laid out at.
inline int helpDescriptionWidth (int maxWidth, float scale) { return (int) (((float) maxWidth - 18.0f + 0.5f) * scale); }

// What a bubble shows at most: a title fills one line, the description is cut
// where it passes the height (px at scale 1, rounded as the bubble's sizes).
// Longer texts end in an ellipsis; the character limits keep the layout of
// even a huge text to milliseconds.
inline constexpr int helpMaxTitleChars = 200;
inline constexpr int helpMaxDescriptionChars = 2000;
inline constexpr float helpMaxDescriptionHeight = 360.0f;
// A longer word gets a space where it passes this length (no word of a real text does).
inline constexpr int helpMaxUnbrokenChars = 100;

// Where the bubble goes relative to its region.
enum HelpSide
{
    helpSideAutomatic = -1,
    helpSideBelow = 0,
    helpSideLeft = 1,
    helpSideAbove = 2,
    helpSideRight = 3,
    helpSideBelowCentre = 4
};

struct HelpTipGeometry
{
    juce::Rectangle<int> targetArea;            // owner coordinates
    int side = helpSideAutomatic;
    int maxWidth = 300;                         // px at scale 1
    float scale = 1.0f;
    int editorWidth = 0, editorHeight = 0;      // the laid-out description
    juce::Rectangle<int> topLevel;              // the editor window, for the automatic side
    juce::Point<int> ownerOnScreen;             // screen position of the owner's origin
    juce::Array<juce::Rectangle<int>> userAreas; // screen
};

struct HelpTipPlacement
{
    juce::Rectangle<int> body;       // owner coordinates, without the window margin
    juce::Point<int> arrowOffset;    // shift applied to keep the body on screen
    juce::Point<int> editorPosition; // of the description, inside the bubble window
    int side = helpSideAutomatic;    // the side used: the automatic one resolved, a flip applied
};

// The body beside its region on the given side. A body that leaves the screens
// is shifted along the region's edge (never towards it); when that cannot keep
// it on the screens it goes to the opposite side, then to one of the other two,
// each time from that side's own place. The side below the centre never moves.
HelpTipPlacement placeHelpTip (const HelpTipGeometry& geometry);

// The arrow of a bubble window: on the edge facing the region's centre, its tip
// on the window's edge, shifted back by the body's shift so that it meets the
// region. window and targetCentre in one coordinate system; tip in the window's.
struct HelpArrow
{
    enum Edge { left, right, top, bottom } edge;
    juce::Point<float> tip;
};

HelpArrow findHelpArrow (juce::Rectangle<int> window, juce::Point<int> targetCentre, juce::Point<int> arrowOffset);
