/*
 * Paints the lit face with the dark face over it at fadeLevel opacity. A 20-ms timer moves
 * fadeLevel towards fadeTarget, and each step also sets the two linked components' alpha from the
 * new level.
 */
#include "product_editor/VUBackground.h"

#include "product_editor/ProductLookMetrics.h"
#include "product_editor/ProductImages.h"

// Stops the ticks before the component is torn down.
VUBackground::~VUBackground() { stopTimer(); }

void VUBackground::paint (juce::Graphics& g)
{
    const auto lit = productlook::vuFaceLit().forScale (scale);
    const auto dark = productlook::vuFace().forScale (scale);
    g.drawImageAt (ProductImages::fromMemory (lit.data, lit.size), 0, 0);
    // Level 0 still draws the dark face, invisibly.
    g.setOpacity (fadeLevel);
    g.drawImageAt (ProductImages::fromMemory (dark.data, dark.size), 0, 0);
}

void VUBackground::setDimmed (bool dimmed)
{
    if (dimmed == fadeTarget)
        return;
    fadeTarget = dimmed;
    startTimer (fadeIntervalMs);
}

void VUBackground::fadeStep()
{
    if (fadeTarget)
    {
        if (fadeLevel >= 1.0f)
        {
            stopTimer();
            return;
        }
        // Each step covers a twelfth of the remaining distance: from 0 the level becomes about
        // 0.083, then about 0.16. The approach is geometric, so only the 0.99 snap ever reaches 1.
        fadeLevel += (1.0f - fadeLevel) / 12.0f;
        if (fadeLevel > 0.99f)
            fadeLevel = 1.0f;
    }
    else
    {
        if (fadeLevel <= 0.0f)
        {
            stopTimer();
            return;
        }
        fadeLevel -= fadeLevel / 12.0f;
        if (fadeLevel < 0.01f)
            fadeLevel = 0.0f;
    }
    repaint();

    // Level 1 gives alpha 0.2 and level 0 gives alpha 1.
    const auto alpha = linkedAlpha (fadeLevel);
    if (auto* c = linkedComponent2.getComponent())
        c->setAlpha (alpha);
    if (auto* c = linkedComponent1.getComponent())
        c->setAlpha (alpha);
}
