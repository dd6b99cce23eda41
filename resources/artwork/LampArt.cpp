#include "Artwork.h"

namespace artwork
{
namespace
{
const juce::Colour lensOff (0xff3b100b);
const juce::Colour lensLit (0xffe0432a);
const juce::Colour lensHot (0xffffd9a8);

// One round lamp filling a square cell; level 0 is dark, 1 fully lit.
void drawLamp (juce::Graphics& g, juce::Rectangle<float> cell, float level, float s)
{
    const auto bezel = cell.reduced (1.0f);
    const auto lens = bezel.reduced (2.5f * s);

    // Bezel: a metal ring lit from above, with a dark outer edge.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff6a6c64), bezel.getY(), juce::Colour (0xff1c1d1a), bezel.getBottom()));
    g.fillEllipse (bezel);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (bezel.reduced (0.35f), 0.7f);

    // The lens: dark glass when off, a hot core fading to red at the rim when lit.
    const auto rim = lensOff.interpolatedWith (lensLit.darker (0.6f), level);
    const auto body = lensOff.brighter (0.1f).interpolatedWith (lensLit, level);
    const auto core = lensOff.brighter (0.35f).interpolatedWith (lensHot, level);
    juce::ColourGradient glass (core, lens.getCentreX(), lens.getCentreY(), rim, lens.getRight(), lens.getCentreY(), true);
    glass.addColour (0.45, body);
    g.setGradientFill (glass);
    g.fillEllipse (lens);

    // Recess shadow along the top of the lens, then a small reflection.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.45f), lens.getY(),
                                                       juce::Colours::black.withAlpha (0.0f), lens.getCentreY()));
    g.drawEllipse (lens.reduced (0.5f), 1.0f);
    const auto glint = juce::Rectangle<float> (lens.getWidth() * 0.34f, lens.getHeight() * 0.22f)
                           .withCentre (lens.getPosition() + juce::Point<float> (lens.getWidth() * 0.36f, lens.getHeight() * 0.27f));
    g.setColour (juce::Colours::white.withAlpha (0.22f + 0.18f * level));
    g.fillEllipse (glint);
}
} // namespace

juce::Image drawLampStrip (int width, int height, float s)
{
    constexpr int frames = 6;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto side = (float) width;
    for (int i = 0; i < frames; ++i)
        drawLamp (g, { 0.0f, side * (float) i, side, side }, (float) i / (float) (frames - 1), s);
    return image;
}
} // namespace artwork
