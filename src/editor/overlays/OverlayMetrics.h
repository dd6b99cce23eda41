#pragma once

#include <juce_graphics/juce_graphics.h>

// Sizes of overlays, dialog windows and the banner as functions of the UI scale.
// Dialog sizes truncate toward zero (design value x scale, single precision).
namespace OverlayMetrics
{
inline int truncatedPx (float designPx, float scale) noexcept { return (int) (designPx * scale); }

inline int windowMargin (float scale) noexcept { return truncatedPx (14.5f, scale); }
// Width of the content text, from the dialog design width whatever the subclass's size.
inline int windowContentWidth (float scale) noexcept
{
    return truncatedPx (420.5f, scale) - 2 * windowMargin (scale);
}
inline int dialogTitleBarHeight (float scale) noexcept { return truncatedPx (30.5f, scale); }

// The banner's close button at the right end of a width x height strip.
inline juce::Rectangle<int> bannerCloseButton (int width, int height, float scale) noexcept
{
    const int a = truncatedPx (20.5f, scale);
    const int b = truncatedPx (3.5f, scale);
    return { width - a - b, b, a, height - truncatedPx (6.5f, scale) };
}

// A press this close to the banner's right edge (px, whatever the scale) belongs to
// the close button's strip and does nothing.
constexpr int bannerCloseStripPx = 34;

// The banner background: two thirds of the way from the colour to white.
inline juce::Colour bannerBackground (juce::Colour c) noexcept
{
    const auto lift = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * 0.33333334f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace OverlayMetrics
