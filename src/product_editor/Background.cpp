#include "product_editor/Background.h"

#include "product_editor/ProductLookMetrics.h"

void Background::paint (juce::Graphics& g)
{
    const auto png = productlook::background().forScale (scale);
    g.drawImageAt (juce::ImageCache::getFromMemory (png.data, png.size), 0, 0);
}
