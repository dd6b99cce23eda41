#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Shared pieces of the artwork generator: a console program run at build time
// that paints every bitmap and writes every vector path the plug-in embeds.
// Everything is computed; nothing is read from disk, and a fixed seed makes two
// runs give the same bytes.
namespace artwork
{
// Editor layout rounding: floor (value x scale + 0.5) in single precision.
inline int roundedPx (float value, float scale) { return (int) std::floor (value * scale + 0.5f); }

// Adds a fine grain of +-amount levels to the colour of every visible pixel,
// keeping alpha; premultiplied channels stay within their alpha.
void addGrain (juce::Image& image, juce::Random& random, float amount, juce::Rectangle<int> area);

// Sets a 1-px stroke, then draws a rounded rectangle outline in the colour.
void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour, float thickness);

// Narrows the clip to a rounded rectangle (callers save the state around it).
void clipToRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner);

// Soft shadow of a rounded rectangle: rings growing outwards, fading.
void softShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float radius, float alpha, juce::Point<float> offset);

// A slotted screw head of the given radius, its slot at the given angle.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// Families. Each draws one member at the given scale into an image of its size.
juce::Image drawBackground (int width, int height, float scale);
juce::Image drawVuFace (int width, int height, float scale, bool lit);

enum class Face
{
    olive,       // dark olive (plain toggle and text button)
    bright,      // olive, lighter than the panel
    grey,        // dark grey, wide
    big          // dark grey, nearly square
};
juce::Image drawButtonFace (int width, int height, float scale, Face face, bool pressed);
juce::Image drawDisplay (int width, int height, float scale);
juce::Image drawNoiseTexture (int side);
// Six square lamp frames stacked from the top: dark, then lit brighter step by step.
juce::Image drawLampStrip (int width, int height, float scale);
// White light around a disc as a turned cap reflects it; transparent elsewhere.
juce::Image drawKnobHighlight (int side);
// An opaque dark tile with raised dots that repeats without a seam.
juce::Image drawDottedTexture (int side);

juce::Path makeProductLogo();
juce::Path makeMakerLogo();
juce::Path makeMouse();
} // namespace artwork
