#include "Artwork.h"

namespace artwork
{
namespace
{
// A lobe of light around an angle (radians): 1 there, gone about 40 degrees away.
float lobe (float angle, float centre)
{
    const auto c = std::cos (angle - centre);
    return c > 0.0f ? std::pow (c, 10.0f) : 0.0f;
}
} // namespace

juce::Image drawKnobHighlight (int side)
{
    // The library has no conic gradient: every pixel takes the light of its
    // angle around the centre, as a turned metal cap reflects a lamp above left.
    juce::Image image (juce::Image::ARGB, side, side, true);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const auto radius = (float) side * 0.5f;
    const auto pi = juce::MathConstants<float>::pi;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const auto dx = (float) x + 0.5f - radius, dy = (float) y + 0.5f - radius;
            const auto distance = std::sqrt (dx * dx + dy * dy);
            // Coverage of a disc half a pixel inside the image: the rim fades over one pixel.
            const auto edge = juce::jlimit (0.0f, 1.0f, radius - distance);
            const auto angle = std::atan2 (dy, dx);
            const auto light = 0.62f * lobe (angle, -0.75f * pi) + 0.42f * lobe (angle, 0.25f * pi)
                               + 0.14f * lobe (angle, -0.25f * pi) + 0.14f * lobe (angle, 0.75f * pi);
            const auto a = (juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, light) * edge);
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->setARGB (a, a, a, a); // premultiplied white
        }
    }
    return image;
}

juce::Image drawDottedTexture (int side)
{
    // Raised dots on a 5-px grid, centred in their cells so that none crosses
    // the tile's edge: the tile repeats without a seam.
    constexpr int pitch = 5;
    juce::Image image (juce::Image::ARGB, side, side, false);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff191a18));
        for (int row = 0; row < side / pitch; ++row)
        {
            for (int column = 0; column < side / pitch; ++column)
            {
                const juce::Point<float> centre ((float) (column * pitch) + 2.5f, (float) (row * pitch) + 2.5f);
                const auto dot = juce::Rectangle<float> (2.4f, 2.4f).withCentre (centre);
                g.setColour (juce::Colours::black.withAlpha (0.55f));
                g.fillEllipse (dot.translated (0.5f, 0.6f));
                g.setColour (juce::Colour (0xff34352f));
                g.fillEllipse (dot);
                g.setColour (juce::Colours::white.withAlpha (0.1f));
                g.fillEllipse (dot.reduced (0.6f).translated (-0.3f, -0.3f));
            }
        }
    }
    return image;
}
} // namespace artwork
