/*
 * Draws the scale's background PNG, decoded from memory, at the component's top-left corner.
 */
#include "product_editor/Background.h"

#include "product_editor/ProductLookMetrics.h"
#include "product_editor/ProductImages.h"

void Background::paint (juce::Graphics& g)
{
    const auto png = productlook::background().forScale (scale);
    g.drawImageAt (ProductImages::fromMemory (png.data, png.size), 0, 0);
}
