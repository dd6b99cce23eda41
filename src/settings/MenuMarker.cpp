/*
 * Fills the whole bounds with the badge ellipse, then draws the exclamation glyph over it, sized
 * to the bounds' height.
 */
#include "settings/MenuMarker.h"

#include "lookandfeel/IconGlyph.h"

namespace
{
constexpr juce::uint32 badgeArgb = 0xff0084f2;
constexpr juce::uint32 glyphArgb = 0xffffffff;
} // namespace

void MenuMarker::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (badgeArgb));
    g.fillEllipse (area);
    g.setColour (juce::Colour (glyphArgb));
    drawIconGlyph (g, Icons::exclamation, area.getHeight(), area);
}
