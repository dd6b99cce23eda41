#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <functional>

// Headless drawing helpers: paint into an ARGB image and look at the pixels
// that decide the result.
namespace vqx::lftest
{
// Message boxes are desktop windows from birth; without an X display (the
// sanitizer run) the library cannot make them.
inline bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }

inline juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

// Pixels with any coverage at all.
inline int inkCount (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

// The smallest rectangle holding every pixel with coverage; empty when none.
inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// unitsPerEm of an sfnt font file (its 'head' table), or -1 when absent.
inline int unitsPerEm (const char* font, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (font);
    const auto readU32 = [bytes] (int at) { return (int) ((unsigned) bytes[at] << 24 | (unsigned) bytes[at + 1] << 16 | (unsigned) bytes[at + 2] << 8 | bytes[at + 3]); };
    const auto numTables = (bytes[4] << 8) | bytes[5];
    for (int i = 0; i < numTables && 12 + 16 * (i + 1) <= size; ++i)
    {
        const auto record = 12 + 16 * i;
        if (std::memcmp (bytes + record, "head", 4) == 0)
        {
            const auto offset = readU32 (record + 8);
            return offset >= 0 && offset + 20 <= size ? (bytes[offset + 18] << 8) | bytes[offset + 19] : -1;
        }
    }
    return -1;
}
} // namespace vqx::lftest
