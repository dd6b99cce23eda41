/*
 * Paints the button faces, the combo box's display and the grey noise texture. Each face or
 * display is drawn on a cleared ARGB image inside a Graphics scope that closes before addGrain
 * runs, with a fixed seed per routine so that runs repeat byte for byte. drawButtonFace takes its
 * base colour and corner radius from the Face. It then draws either a raised body that casts a
 * shadow downwards or a pressed body sunk below a light lip. The raised body and the display share
 * fillBody for their inner gradient and its two top lines. The noise texture writes opaque grey
 * pixels directly and needs no Graphics.
 */
#include "Artwork.h"

namespace artwork
{
namespace
{
juce::Colour baseColour (Face face)
{
    switch (face)
    {
        case Face::olive: return juce::Colour (0xff363a19);
        case Face::bright: return juce::Colour (0xff757c37);
        case Face::grey: return juce::Colour (0xff3c3d3b);
        case Face::big: return juce::Colour (0xff383937);
    }
    // Reached only for a value outside the four enumerators.
    return juce::Colours::grey;
}

// The inner body: a rounded rectangle in a vertical gradient with two lines
// along its top edge (a highlight or an inner shadow).
void fillBody (juce::Graphics& g, juce::Rectangle<float> inner, float corner, const juce::ColourGradient& gradient,
               juce::Colour topLine, juce::Colour secondLine)
{
    // The gradient fill is not clipped. Only the two lines below are clipped, and the saved state
    // restores the caller's clip when this returns.
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (inner, corner);

    // Clipping to the rounded inner shape makes the two 1-px rows follow its corners instead of
    // showing square ends.
    juce::Graphics::ScopedSaveState state (g);
    clipToRounded (g, inner, corner);
    g.setColour (topLine);
    g.fillRect (inner.withHeight (1.0f));
    g.setColour (secondLine);
    g.fillRect (inner.withTrimmedTop (1.0f).withHeight (1.0f));
}

// Rounded corners stay inside the 10 / 13 / 15-px caps of the slicers.
float cornerRadius (Face face, float s) { return (face == Face::big ? 6.0f : 4.5f) * s; }

void drawRaised (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour base, float corner, float s)
{
    // The number of shadow rows is rounded: 2 at scale 1, floor (3.0) = 3 at 1.25 and floor (3.5)
    // = 3 at 1.5. The face gives up that many rows at its bottom to make room for them.
    const auto shadowRows = std::floor (2.0f * s + 0.5f);
    const auto face = bounds.reduced (0.5f).withTrimmedBottom (shadowRows);
    for (int i = (int) shadowRows; i >= 1; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.3f / (float) i));
        // Copies are drawn farthest first with alpha 0.3 / i, so the row nearest the face is the
        // darkest: 0.3, then 0.15, then 0.1.
        g.fillRoundedRectangle (face.translated (0.0f, (float) i), corner);
    }
    // This dark fill shows as a 1-px outline around the inner body, which is inset by 1 px.
    g.setColour (base.darker (0.9f));
    g.fillRoundedRectangle (face, corner);

    const auto inner = face.reduced (1.0f);
    // The gradient runs bright at the top to darker at the bottom, with a mid stop at 45% to shape
    // the curve of the light.
    juce::ColourGradient body = juce::ColourGradient::vertical (base.brighter (0.45f), inner.getY(), base.darker (0.3f), inner.getBottom());
    body.addColour (0.45, base.brighter (0.12f));
    // The radius drops by 1 with the 1-px inset, so the inner curve stays concentric with the
    // outline.
    fillBody (g, inner, corner - 1.0f, body, juce::Colours::white.withAlpha (0.24f), juce::Colours::white.withAlpha (0.07f));
}

void drawPressed (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour base, float corner, float s)
{
    // No shadow rows are taken here: the pressed face uses the full bounds and sits lower than the
    // raised one.
    const auto face = bounds.reduced (0.5f);
    // Light lip along the bottom of the opening.
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    // The light fill covers the whole face, and the dark fill over it is 1 px shorter, so only a
    // 1-px lip at the bottom stays light.
    g.fillRoundedRectangle (face, corner);
    g.setColour (base.darker (1.3f));
    g.fillRoundedRectangle (face.withTrimmedBottom (1.0f), corner);

    // The inner body is inset 1 px from the outline and trimmed 1 px above the lip.
    const auto inner = face.reduced (1.0f).withTrimmedBottom (1.0f);
    // The gradient is darker at the top than the raised one, which makes the face read as sunken.
    juce::ColourGradient body = juce::ColourGradient::vertical (base.darker (0.45f), inner.getY(), base.darker (0.05f), inner.getBottom());
    body.addColour (0.4, base.brighter (0.16f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (inner, corner - 1.0f);

    juce::Graphics::ScopedSaveState state (g);
    clipToRounded (g, inner, corner - 1.0f);
    // Dark inner rim along the top: the face sits below the panel.
    const auto rim = 5.0f * s;
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.55f), 0.0f, inner.getY(),
                         juce::Colours::black.withAlpha (0.0f), 0.0f, inner.getY() + rim, false });
    // The top rim, each side shade and the bottom highlight all lie inside the clip set above, so
    // they follow the rounded corners.
    g.fillRect (inner.withHeight (rim));
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.3f), inner.getX(), 0.0f,
                         juce::Colours::black.withAlpha (0.0f), inner.getX() + 3.0f * s, 0.0f, false });
    // The left and right shades are 3s wide and fade towards the middle.
    g.fillRect (inner.withWidth (3.0f * s));
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.3f), inner.getRight(), 0.0f,
                         juce::Colours::black.withAlpha (0.0f), inner.getRight() - 3.0f * s, 0.0f, false });
    g.fillRect (inner.withTrimmedLeft (inner.getWidth() - 3.0f * s));
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // The last 1-px row of the inner body is lightened, so the sunken face shows a light lower
    // edge.
    g.fillRect (inner.withTrimmedTop (inner.getHeight() - 1.0f));
}
} // namespace

juce::Image drawButtonFace (int width, int height, float s, Face face, bool pressed)
{
    // The image starts cleared, so pixels outside the rounded shape stay at alpha 0, and addGrain
    // leaves those pixels alone.
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The Graphics lives in this inner scope, so it is gone before addGrain edits the pixels.
        juce::Graphics g (image);
        const auto bounds = image.getBounds().toFloat();
        if (pressed)
            drawPressed (g, bounds, baseColour (face), cornerRadius (face, s), s);
        else
            drawRaised (g, bounds, baseColour (face), cornerRadius (face, s), s);
    }
    // Each call seeds the generator the same way, and addGrain draws once per pixel, so a pressed
    // face and a raised face of the same size get the same grain pattern.
    juce::Random random (0x5eed0003);
    addGrain (image, random, 3.0f, image.getBounds());
    return image;
}

juce::Image drawDisplay (int width, int height, float s)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        // Shrunk by half a pixel on every side before the rounded fills.
        const auto bounds = image.getBounds().toFloat().reduced (0.5f);
        const auto corner = 3.0f * s;

        // The display is set into the panel: a light lip shows under it.
        g.setColour (juce::Colours::white.withAlpha (0.13f));
        // This is the same lip as on a pressed button: a light fill with a 1-px shorter dark glass
        // over it.
        g.fillRoundedRectangle (bounds, corner);
        const auto glass = bounds.withTrimmedBottom (1.0f);
        g.setColour (juce::Colour (0xff050505));
        g.fillRoundedRectangle (glass, corner);

        const auto inner = glass.reduced (1.0f);
        juce::ColourGradient body = juce::ColourGradient::vertical (juce::Colour (0xff2a2a2a), inner.getY(), juce::Colour (0xff0d0d0d), inner.getBottom());
        body.addColour (0.35, juce::Colour (0xff191919));
        body.addColour (0.7, juce::Colour (0xff151515));
        // Here the first top line is dark, an inner shadow, rather than the raised button's
        // highlight.
        fillBody (g, inner, corner - 1.0f, body, juce::Colours::black.withAlpha (0.5f), juce::Colours::white.withAlpha (0.05f));
    }
    juce::Random random (0x5eed0004);
    addGrain (image, random, 2.0f, image.getBounds());
    return image;
}

juce::Image drawNoiseTexture (int side)
{
    // The image is left uncleared because the loop below writes every pixel, each one opaque.
    juce::Image image (juce::Image::ARGB, side, side, false);
    juce::Random random (0x5eed0005);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            // Two uniform draws: levels 72 ... 132, most near the mean of 102.
            const auto level = (juce::uint8) (72 + random.nextInt (31) + random.nextInt (31));
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->setARGB (255, level, level, level);
        }
    }
    return image;
}
} // namespace artwork
