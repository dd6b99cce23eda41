#pragma once

#include <juce_graphics/juce_graphics.h>

// Placement of the help bubble beside a region: pure arithmetic, so the sides,
// flips and shifts can be checked against made-up screens.

// The bubble rounds its design sizes: floor(k × scale + 0.5).
inline int helpRoundedPx (float px, float scale) { return (int) std::floor (px * scale + 0.5f); }

// Margin of the bubble window around the body, on every side: trunc(14.5 × scale).
inline int helpWindowMargin (float scale) { return (int) (14.5f * scale); }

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
    int side = helpSideAutomatic;    // the side used (the automatic one resolved)
};

HelpTipPlacement placeHelpTip (const HelpTipGeometry& geometry);
