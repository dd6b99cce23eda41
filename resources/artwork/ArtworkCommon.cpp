/*
 * Helpers shared by the artwork painters: per-pixel grain on premultiplied ARGB images, rounded
 * outlines and clips, a stepped soft shadow and a slotted screw head. The drawing helpers paint
 * into a Graphics the caller owns. addGrain instead edits pixels directly, so every painter closes
 * its Graphics scope before calling it. Grain consumes one random draw per pixel of the area, so
 * the sizes of the images and the order of the calls fix the output bytes for a given seed.
 */
#include "Artwork.h"

namespace artwork
{
void addGrain (juce::Image& image, juce::Random& random, float amount, juce::Rectangle<int> area)
{
    // Clamped to the image so the bitmap data never reaches outside it; an area that lies entirely
    // outside gives zero rows and changes nothing.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                        juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            // The random draw happens for every pixel, visible or not, so that
            // two images of the same size share their grain pixel for pixel.
            const auto r = random.nextFloat() * 2.0f - 1.0f;
            auto* p = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            const auto a = (int) p->getAlpha();
            if (a == 0)
                continue;
            // The step scales with alpha so that half-transparent pixels get proportionally less
            // grain: amount 3 and r = 0.5 give 2 levels at alpha 255 and round (0.75) = 1 at alpha
            // 128.
            const auto delta = juce::roundToInt (r * amount * (float) a / 255.0f);
            // Clamping each channel to [0, alpha] keeps the premultiplied rule that no colour
            // channel exceeds alpha.
            auto shift = [a, delta] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, a, (int) c + delta); };
            p->setARGB ((juce::uint8) a, shift (p->getRed()), shift (p->getGreen()), shift (p->getBlue()));
        }
    }
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.drawRoundedRectangle (r, corner, thickness);
}

void clipToRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    juce::Path clip;
    clip.addRoundedRectangle (r, corner);
    // The clip stays narrowed until the caller restores its saved state.
    g.reduceClipRegion (clip);
}

void softShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float radius, float alpha, juce::Point<float> offset)
{
    // One ring per pixel of radius, and at least one ring even for a radius below 0.5.
    const auto steps = std::max (1, juce::roundToInt (radius));
    // Rings are drawn from the largest down, so the smaller, darker ones land on top. Their alphas
    // stack where they overlap: with radius 7 and alpha 0.55, the innermost ring adds about 0.157
    // and the outermost about 0.003.
    for (int i = steps; i >= 1; --i)
    {
        const auto grow = (float) i;
        const auto fade = 1.0f - (float) (i - 1) / (float) steps;
        g.setColour (juce::Colours::black.withAlpha (alpha * fade * fade / (float) steps * 2.0f));
        g.fillRoundedRectangle (r.expanded (grow).translated (offset.x, offset.y), corner + grow);
    }
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    // The head is a square of side 2 x radius centred on `centre`, filled as a circle.
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    // Countersink: a dark ring with a light lower lip.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (head.expanded (radius * 0.28f).translated (0.0f, radius * 0.1f));
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (head.expanded (radius * 0.3f).translated (0.0f, radius * 0.15f), radius * 0.12f);

    juce::ColourGradient metal (juce::Colour (0xffd2d4cc), head.getX() + radius * 0.4f, head.getY() + radius * 0.3f,
                                juce::Colour (0xff4a4c45), head.getRight(), head.getBottom(), true);
    metal.addColour (0.55, juce::Colour (0xff8d8f86));
    g.setGradientFill (metal);
    g.fillEllipse (head);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (head, std::max (0.6f, radius * 0.1f));

    // Slot: dark groove with a light edge below it.
    const auto half = radius * 0.8f;
    // The slot runs 0.8 radius each way from the centre, and its width has a floor of 0.9 px so
    // that small screws still show one.
    const auto dir = juce::Point<float> (std::cos (slotAngle), std::sin (slotAngle)) * half;
    const auto width = std::max (0.9f, radius * 0.26f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // The light line is drawn first, 0.6 slot widths lower, and the dark groove is drawn over it,
    // so only its lower edge stays visible.
    g.drawLine ({ centre - dir + juce::Point<float> (0.0f, width * 0.6f), centre + dir + juce::Point<float> (0.0f, width * 0.6f) }, width);
    g.setColour (juce::Colour (0xff1c1d19));
    g.drawLine ({ centre - dir, centre + dir }, width);
}
} // namespace artwork
