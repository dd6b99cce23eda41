#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Free drawing functions for the product's look-and-feels: two bitmap slicers
// and two knob renderers with the knob body they share. Stateless; called on
// the message thread from component painting. Every call builds its paths and
// gradients anew; decoded PNGs come from ProductImages (keyed by
// the data's address). A PNG that does not decode draws nothing.

// One piece of a sliced image: where it goes and where it comes from.
struct SlicePiece
{
    juce::Rectangle<int> destination, source;
};

struct SliceBorders
{
    int left, top, right, bottom;
};

// The nine pieces for a destination of width x height and an image of
// imageWidth x imageHeight. Derived sizes below 0 become 0; corners keep their
// pixel size.
std::array<SlicePiece, 9> nineSlicePieces (int width, int height, int imageWidth, int imageHeight, SliceBorders borders);

// The three pieces across a destination width; the image keeps its height.
std::array<SlicePiece, 3> threeSlicePieces (int width, int imageWidth, int imageHeight, int left, int right);

void drawImageNineSlice (juce::Graphics& g, const void* pngData, int pngSize, int width, int height, SliceBorders borders);

// The height argument is accepted and not read: the image keeps its own height.
void drawImageThreeSlice (juce::Graphics& g, const void* pngData, int pngSize, int width, int height, int left, int right);

// The dark knob body with its soft shadow to the lower right; unit is the UI scale.
void drawKnobCap (juce::Graphics& g, juce::Rectangle<float> bounds, float unit);

// The standard knob: grip ridges, white pointer wedge and tick, dark hub, grain.
// maxSize 0 means no size limit. Leaves clip and opacity as found.
void drawRotaryKnob (juce::Graphics& g, int x, int y, int width, int height, int maxSize, float scale, juce::Slider& slider);

// The pointer knob with a long shaded pointer and its cast shadow, lit by a fixed
// light. Leaves the graphics state as found.
void drawChickenHeadKnob (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float scale);

// The pointer angle both knobs show for a slider: its linear position within
// its range (no skew), 0 for an empty range.
float knobAngleFor (const juce::Slider& slider);
