#pragma once

#include <juce_graphics/juce_graphics.h>

// Decoded embedded PNGs for the product's painters, keyed by the data's
// address. The store lives while at least one Holder does (every product
// editor keeps one), so decoded images go with the last editor; painting
// without a holder decodes each time.
//
// In place of the library's image cache: that cache purges on a timer of its
// own, which is still running when a host unloads the plug-in right after
// closing the editor, and the library then asserts at shutdown on the host's
// thread. Message thread only.
namespace ProductImages
{
juce::Image fromMemory (const void* pngData, int pngSize);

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
