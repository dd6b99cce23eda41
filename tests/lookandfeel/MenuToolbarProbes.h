#pragma once

// Pixel probes for the menu and toolbar look-and-feel tests: paint into an ARGB
// image, then read the few pixels that decide the result.
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LookAndFeelTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace probes
{
// The library stays up for the test; the shared typefaces that text drawing
// made go before it shuts down, as the last processor's teardown does.
struct GuiTest : ::testing::Test
{
    ~GuiTest() override { EmbeddedFonts::deleteInstance(); }

    juce::ScopedJuceInitialiser_GUI gui;
};

inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                           juce::Colour background = juce::Colours::transparentBlack)
{
    return vqx::lftest::render (width, height, [&] (juce::Graphics& g) {
        g.fillAll (background);
        paint (g);
    });
}

// White ink without its shadow: red channel times alpha, 0 ... 255.
inline int whiteInk (juce::Colour c) { return (int) c.getRed() * (int) c.getAlpha() / 255; }

// The strongest white ink inside area.
inline int maxWhiteInk (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, whiteInk (image.getPixelAt (x, y)));
    return best;
}

// The smallest rectangle holding every pixel with white ink.
inline juce::Rectangle<int> whiteInkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (whiteInk (image.getPixelAt (x, y)) > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

inline int maxAlpha (const juce::Image& image)
{
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}

// The most opaque pixel that is (almost) black: the shadow of a white text.
inline int maxBlackAlpha (const juce::Image& image)
{
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getRed() < 8 && c.getGreen() < 8 && c.getBlue() < 8)
                best = juce::jmax (best, (int) c.getAlpha());
    return best;
}

// The darkest grey level inside area of an opaque image.
inline int minGrey (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 255;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmin (best, (int) image.getPixelAt (x, y).getGreen());
    return best;
}

// Whether any pixel in the image is clearly red (red well above green and blue).
inline bool hasReddishInk (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 40 && c.getRed() > c.getGreen() + 60)
                return true;
    return false;
}

// Centre column of the ink above threshold (brightness on an opaque image), -1 when none.
inline float inkCentreX (const juce::Image& image, juce::Rectangle<int> area, int threshold)
{
    double sum = 0.0, weight = 0.0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const int v = image.getPixelAt (x, y).getGreen(); v > threshold)
            {
                sum += (double) x * v;
                weight += v;
            }
    return weight > 0.0 ? (float) (sum / weight) : -1.0f;
}

// The rows of a column that hold any ink.
inline juce::Array<int> inkedRows (const juce::Image& image, int x)
{
    juce::Array<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 0)
            rows.add (y);
    return rows;
}

// First and last column of a row that hold any ink, or (-1, -1).
inline std::pair<int, int> inkedColumns (const juce::Image& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return { first, last };
}

// Review images go to <build tree>/review/lookandfeel; the test program lives in <build tree>/tests.
inline juce::File reviewFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory()
                            .getChildFile ("review")
                            .getChildFile ("lookandfeel");
    folder.createDirectory();
    return folder;
}
} // namespace probes
