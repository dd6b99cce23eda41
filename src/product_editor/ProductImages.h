#pragma once

#include <juce_graphics/juce_graphics.h>

// Decoded embedded PNGs for the product's painters, keyed by the data's
// address. The store lives while at least one Holder does (every product
// processor and editor keeps one), so an image is decoded once per process
// while the plug-in is loaded and goes with the last instance; painting
// without a holder decodes each time.
//
// In place of the library's image cache: that cache purges on a timer of its
// own, which is still running when a host unloads the plug-in right after
// closing the editor, and the library then asserts at shutdown on the host's
// thread. Message thread only.
namespace ProductImages
{
juce::Image fromMemory (const void* pngData, int pngSize);

// An image holding at least the top-left side x side pixels of the PNG (all of
// it where the PNG is smaller), exactly as the whole decoded image has them.
// Only those rows are decoded, so a painter that draws a small corner of a
// large texture does not pay for all of it.
juce::Image topLeftFromMemory (const void* pngData, int pngSize, int side);

// The top-left columns x rows of an 8-bit RGB or RGBA, non-interlaced PNG
// without a transparency chunk, pixel for pixel as the library's PNG decoder
// gives them; an invalid image for any other PNG or damaged data within those
// rows. Exposed for tests.
juce::Image decodeTopLeft (const void* pngData, size_t pngSize, int columns, int rows);

struct Store;

class Holder
{
public:
    Holder();
    ~Holder();

private:
    juce::SharedResourcePointer<Store> store;

    JUCE_DECLARE_NON_COPYABLE (Holder)
};
} // namespace ProductImages
