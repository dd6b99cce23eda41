/*
 * Lays out and paints the common dialog panel: resized derives the margin and content width from
 * the scale, paintWindow fills the background and draws a fading shadow under the title bar, and a
 * press outside the panel insets sends the change message.
 */
#include "editor/overlays/WindowOverlay.h"

#include "editor/overlays/OverlayMetrics.h"

namespace
{
struct ShadowLine
{
    float y;
    juce::uint32 argb;
};

// Under the window's title bar; at 1.0 the shadow is shorter and starts at x 0.
constexpr ShadowLine shadowAtOne[] = { { 0.5f, 0x99000000u }, { 1.5f, 0x55000000u }, { 2.5f, 0x22000000u }, { 3.5f, 0x11000000u } };
// At any scale other than 1.0, five rows fade out instead of four.
constexpr ShadowLine shadowScaled[] = { { 0.5f, 0x99000000u }, { 1.5f, 0x50000000u }, { 2.5f, 0x20000000u },
                                        { 3.5f, 0x10000000u }, { 4.5f, 0x09000000u } };
} // namespace

WindowOverlay::WindowOverlay (const juce::String& newTitle) : title (newTitle)
{
}

void WindowOverlay::resized()
{
    // The insets are reset to zero here, so the panel covers the whole component.
    panelInsetX = panelInsetY = 0;
    margin = OverlayMetrics::windowMargin (scale);
    contentWidth = OverlayMetrics::windowContentWidth (scale);
    contentX = margin;
    contentY = 0;
}

void WindowOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
}

void WindowOverlay::paintWindow (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xffeeeeeeu));
    g.fillRoundedRectangle (0.0f, -10.0f, w, h + 10.0f, 0.0f);

    const bool atOne = scale == 1.0f;
    const float startX = atOne ? 0.0f : 1.0f;
    const auto draw = [&] (const auto& lines) {
        for (const auto& line : lines)
        {
            g.setColour (juce::Colour (line.argb));
            // Each row sits at a half-pixel y, so a 1-pixel line covers exactly one pixel row.
            g.drawLine (startX, line.y, w - 0.5f, line.y, 1.0f);
        }
    };
    if (atOne)
        draw (shadowAtOne);
    else
        draw (shadowScaled);

    // Drawn last, on top of the darkest shadow row at the same y.
    g.setColour (juce::Colour (0xeeffffffu));
    g.drawLine (0.0f, 0.5f, w, 0.5f, 1.0f);
}

void WindowOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (p.x < panelInsetX || p.x > getWidth() - panelInsetX || p.y < panelInsetY || p.y > getHeight() - panelInsetY)
        sendChangeMessage();
}

void WindowOverlay::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    buttonLookAndFeel.setScale (newScale);
    symbolLookAndFeel.setScale (newScale);
}
