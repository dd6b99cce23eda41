/*
 * Paints the panel bitmap that sits below the editor's toolbar, and the VU meter face in its lit
 * and unlit forms. drawBackground lays down the olive panel, the VU well and the knob scales, then
 * the dark strip, the screws and finally the grain. PanelLayout turns editor coordinates at a
 * scale into bitmap pixels with the editor's own rounding and places the knob scales through the
 * same knob geometry calls as the knob painters. One generator seeded once feeds the strip's
 * streaks and then the grain, so the drawing order fixes the output bytes.
 */
#include "Artwork.h"

#include "product_editor/KnobGeometry.h"

namespace artwork
{
namespace
{
// Panel colours.
const juce::Colour oliveTop (0xff6b7038);
const juce::Colour oliveBottom (0xff53572a);
const juce::Colour stripTop (0xff2e2f2c);
const juce::Colour stripBottom (0xff1f201e);
// The light layer of every engraved scale mark is drawn in this colour.
const juce::Colour scaleInk (0xffe3e6cc);

// Where the editor puts the knobs and the VU face, in editor pixels at a scale;
// the panel bitmap starts below the toolbar row, so y is moved up by it.
struct PanelLayout
{
    float scale;
    // The toolbar's height in pixels at this scale, roundedPx (28, s): 28 at 1.0, floor (35.5) =
    // 35 at 1.25 and 42 at 1.5.
    int toolbar;

    // Every layout value is rounded once through the same formula the editor uses, so marks land
    // on the same pixels as the editor's components.
    int r (float v) const { return roundedPx (v, scale); }
    // Doubling a rounded half-height keeps the value even: 24 at 1.0, 28 at 1.25 (r = 14) and 34
    // at 1.5 (r = 17).
    int textBoxHeight() const { return 2 * r (11.5f); }

    // The knob area of a slider: its bounds less the value box below it.
    juce::Rectangle<int> knobArea (int x, int editorY, int w, int h) const
    {
        // The value box is clamped to [0, h − 15], so the knob area keeps at least 15 px when h is
        // 15 or more. At scale 1 a small knob has h = 80 and a box of 24, which leaves an area
        // 70×56.
        const auto box = std::max (0, std::min (textBoxHeight(), h - 15));
        return { x, editorY - toolbar, w, h - box };
    }

    juce::Rectangle<int> smallKnob (float x, float y) const
    {
        // The toolbar is added here and removed again in knobArea, so the bitmap's y is simply r
        // (y).
        return knobArea (r (x), toolbar + r (y), 2 * r (35.0f), 2 * r (39.5f));
    }

    juce::Rectangle<int> bigKnob (float x, float y, float halfSide) const
    {
        // The height is the square plus twice r (7): at scale 1 with half-side 54 that is 108 + 14
        // = 122, which gives an area of 108×98 after the 24-px box.
        return knobArea (r (x), toolbar + r (y), 2 * r (halfSide), 2 * r (halfSide) + 2 * r (7.0f));
    }

    juce::Rectangle<float> vuFace() const
    {
        // The rounded size matches the vuFace family's bitmaps: 288×198, 360×248 and 432×297, the
        // last from r (198) = floor (297.5) = 297.
        return juce::Rectangle<int> (r (129.0f), r (20.0f), r (288.0f), r (198.0f)).toFloat();
    }

    // The strip starts at 544, 680 or 816 px, and everything to the left of it is olive panel.
    float stripX() const { return (float) r (544.0f); }
};

// Scale marks are printed twice: a dark engraving a little lower, then the
// light ink; draw (offset) lays one layer.
template <typename Draw>
void engraved (juce::Graphics& g, float s, Draw draw)
{
    // The dark copy goes down first, 0.9s lower, and the light ink is drawn over it, so only a
    // dark lower edge shows.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    draw (juce::Point<float> (0.0f, 0.9f * s));
    g.setColour (scaleInk.withAlpha (0.8f));
    draw (juce::Point<float> {});
}

juce::Point<float> direction (int i, int count)
{
    // Mark i of count sits at fraction i / (count − 1) along the pointer's travel; this needs a
    // count of at least 2.
    const auto a = knob::pointerAngle ((double) i / (double) (count - 1));
    // In screen coordinates, where y grows downwards, this is the unit vector for angle a measured
    // clockwise from straight up: 0 points up and π/2 points right.
    return { std::sin (a), -std::cos (a) };
}

// Tick marks along the 264-degree sweep of a knob, longer at both ends and in
// the middle; with minor ticks between the major ones.
void drawKnobScale (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, int ticks, bool minorTicks, float s)
{
    // With minor ticks, 11 ticks give 21 marks, and the even indices are the major ones.
    const auto count = minorTicks ? 2 * ticks - 1 : ticks;
    engraved (g, s, [&] (juce::Point<float> offset) {
        for (int i = 0; i < count; ++i)
        {
            const auto major = ! minorTicks || i % 2 == 0;
            // The first, last and middle marks reach 1.5s farther; with 21 marks these are indices
            // 0, 20 and 10.
            const auto end = i == 0 || i == count - 1 || i == count / 2 ? outer + 1.5f * s : outer;
            // Minor ticks start 40% of the way out from the inner radius, so they are shorter.
            const auto start = major ? inner : inner + 0.4f * (outer - inner);
            const auto dir = direction (i, count);
            g.drawLine ({ centre + dir * start + offset, centre + dir * end + offset }, (major ? 1.3f : 0.9f) * s);
        }
    });
}

// Dots along the sweep of a small knob, the two ends a little larger.
void drawKnobDots (juce::Graphics& g, juce::Point<float> centre, float radius, int dots, float s)
{
    engraved (g, s, [&] (juce::Point<float> offset) {
        for (int i = 0; i < dots; ++i)
        {
            // The two end dots are 1.35 times the radius of the others.
            const auto dot = 1.1f * s * (i == 0 || i == dots - 1 ? 1.35f : 1.0f);
            const auto at = centre + direction (i, dots) * radius + offset;
            g.fillEllipse (juce::Rectangle<float> (2.0f * dot, 2.0f * dot).withCentre (at));
        }
    });
}

void drawOlivePanel (juce::Graphics& g, juce::Rectangle<float> panel, float s)
{
    // The vertical olive gradient is the base, and the light and the vignettes are blended over
    // it.
    g.setGradientFill (juce::ColourGradient::vertical (oliveTop, panel.getY(), oliveBottom, panel.getBottom()));
    g.fillRect (panel);

    // Broad light from the upper left, falling off towards the corners.
    juce::ColourGradient light (juce::Colours::white.withAlpha (0.09f), panel.getX() + panel.getWidth() * 0.3f,
                                panel.getY() + panel.getHeight() * 0.15f, juce::Colours::white.withAlpha (0.0f),
                                panel.getX() + panel.getWidth() * 0.95f, panel.getBottom(), true);
    // A radial gradient centred at 30% of the width and 15% of the height, fading out by the lower
    // right.
    g.setGradientFill (light);
    g.fillRect (panel);

    // Vignette along the edges.
    const auto edge = 22.0f * s;
    const auto dark = juce::Colours::black.withAlpha (0.2f);
    const auto clear = juce::Colours::black.withAlpha (0.0f);
    g.setGradientFill ({ dark, panel.getX(), 0.0f, clear, panel.getX() + edge, 0.0f, false });
    g.fillRect (panel.withWidth (edge));
    // The bottom edge is darkest (0.26) and the top lightest (0.12). The right edge gets no
    // vignette because the strip's cast shadow darkens it.
    g.setGradientFill ({ dark.withMultipliedAlpha (1.3f), 0.0f, panel.getBottom(), clear, 0.0f, panel.getBottom() - edge, false });
    g.fillRect (panel.withTrimmedTop (panel.getHeight() - edge));
    g.setGradientFill ({ dark.withMultipliedAlpha (0.6f), 0.0f, panel.getY(), clear, 0.0f, panel.getY() + edge, false });
    g.fillRect (panel.withHeight (edge));

    // Top lip catching the light, under the toolbar row.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // The lip is at least 1 px tall even at scales below 1.
    g.fillRect (panel.getX(), panel.getY(), panel.getWidth(), std::max (1.0f, s));

    // Engraved frame: a dark groove with a light lower edge.
    const auto frame = panel.reduced (7.0f * s);
    // The light line is drawn 1s lower first and the dark groove over it, so a light edge shows
    // below the groove.
    strokeRounded (g, frame.translated (0.0f, 1.0f * s), 6.0f * s, juce::Colours::white.withAlpha (0.1f), 1.0f * s);
    strokeRounded (g, frame, 6.0f * s, juce::Colours::black.withAlpha (0.3f), 1.0f * s);
}

void drawStrip (juce::Graphics& g, juce::Rectangle<float> strip, juce::Random& random, float s)
{
    // Shadow that the raised strip casts on the panel.
    const auto reach = 9.0f * s;
    // The shadow lies over the panel's last 9s pixels, transparent at its far end and darkest
    // against the strip.
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.0f), strip.getX() - reach, 0.0f,
                         juce::Colours::black.withAlpha (0.42f), strip.getX(), 0.0f, false });
    g.fillRect (strip.getX() - reach, strip.getY(), reach, strip.getHeight());

    g.setGradientFill (juce::ColourGradient::vertical (stripTop, strip.getY(), stripBottom, strip.getBottom()));
    g.fillRect (strip);

    // Brushed finish: faint horizontal streaks of varying brightness.
    for (int y = (int) strip.getY(); y < (int) strip.getBottom(); ++y)
    {
        // One draw per pixel row of the strip. These draws come from the same generator the final
        // grain uses, so the strip's height shifts the grain that follows.
        const auto v = random.nextFloat() * 2.0f - 1.0f;
        // Each row gets white or black at an alpha of at most 0.022.
        g.setColour ((v > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (v) * 0.022f));
        g.fillRect (strip.getX(), (float) y, strip.getWidth(), 1.0f);
    }

    // Light from the left across the plate.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.06f), strip.getX(), 0.0f,
                         juce::Colours::white.withAlpha (0.0f), strip.getRight(), 0.0f, false });
    g.fillRect (strip);

    // Edge: dark seam, then a light bevel.
    g.setColour (juce::Colour (0xff101110));
    // The seam, the bevel and the top edge are each at least 1 px wide.
    g.fillRect (strip.getX(), strip.getY(), std::max (1.0f, s), strip.getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.fillRect (strip.getX() + std::max (1.0f, s), strip.getY(), std::max (1.0f, s), strip.getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.fillRect (strip.getX(), strip.getY(), strip.getWidth(), std::max (1.0f, s));

    // Two recessed rails that frame the buttons and the output display.
    for (const auto y : { 204.0f, 320.0f })
    {
        // The rails are placed at y × s directly, not through PanelLayout's rounding or toolbar
        // offset.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (strip.getX() + 10.0f * s, y * s, strip.getWidth() - 20.0f * s, std::max (1.0f, s));
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (strip.getX() + 10.0f * s, y * s + std::max (1.0f, s), strip.getWidth() - 20.0f * s, std::max (1.0f, s));
    }
}

void drawVuWell (juce::Graphics& g, juce::Rectangle<float> face, float s)
{
    // The shadow is cast by the face shrunk by 2s, spreads 7s and is offset 2.5s downwards; at
    // scale 1 that is 7 rings.
    softShadow (g, face.reduced (2.0f * s), 12.0f * s, 7.0f * s, 0.55f, { 0.0f, 2.5f * s });
    // Light lip along the lower edge of the cut-out.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // The light lip is drawn first, lower and wider, then the dark edge at the cut-out.
    g.drawRoundedRectangle (face.expanded (1.5f * s).translated (0.0f, 1.0f * s), 13.0f * s, 1.0f * s);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (face.expanded (0.5f * s), 12.5f * s, 1.0f * s);
}
} // namespace

juce::Image drawBackground (int width, int height, float s)
{
    // The image starts cleared; the panel and the strip together cover the full width.
    juce::Image image (juce::Image::ARGB, width, height, true);
    // Seeded once for the whole image: the strip's streaks draw from it first and the grain
    // afterwards.
    juce::Random random (0x5eed0001);
    // The toolbar uses the same roundedPx as every other layout value, so both stay consistent
    // with the editor.
    const PanelLayout layout { s, roundedPx (28.0f, s) };
    {
        juce::Graphics g (image);
        const auto stripX = layout.stripX();
        // The olive panel spans from 0 to the strip's start, and the strip fills the rest.
        const auto panel = juce::Rectangle<float> (0.0f, 0.0f, stripX, (float) height);
        drawOlivePanel (g, panel, s);
        drawVuWell (g, layout.vuFace(), s);

        // Knob scales, placed exactly where the knob painters put the knobs.
        for (const auto& area : { layout.smallKnob (39.0f, 52.0f), layout.smallKnob (436.0f, 52.0f),
                                  layout.smallKnob (237.0f, 272.0f) })
        {
            // The small-knob limit passed here bounds the square, while the big knobs below pass
            // 0.
            const auto square = knob::knobSquare (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                  knob::smallKnobLimit (s));
            const auto cap = knob::rotaryCap (square, s);
            // Eleven dots are placed 5s beyond the cap's radius.
            drawKnobDots (g, cap.getCentre(), cap.getWidth() * 0.5f + 5.0f * s, 11, s);
        }
        const auto attackY = s == 1.0f ? 250.0f : 248.0f;
        for (const auto& [area, small] : { std::pair { layout.bigKnob (19.0f, 168.0f, 54.0f), false },
                                           std::pair { layout.bigKnob (418.0f, 168.0f, 54.0f), false },
                                           std::pair { layout.bigKnob (137.0f, attackY, 44.0f), true },
                                           std::pair { layout.bigKnob (319.0f, attackY, 44.0f), true } })
        {
            const auto square = knob::knobSquare (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0);
            // The scale starts 1.5s beyond half the knob's frame width, so the ticks clear the
            // knob.
            const auto reach = knob::chickenHeadFrame (square.getWidth()) * 0.5f;
            const auto inner = reach + 1.5f * s;
            // 11 ticks with minor ticks give 21 marks per big knob, 3.5s long on the two smaller
            // knobs and 4s on the larger.
            drawKnobScale (g, square.getCentre(), inner, inner + (small ? 3.5f : 4.0f) * s, 11, true, s);
        }

        // The strip is drawn after the panel features, so its cast shadow lies over the panel's
        // right edge.
        drawStrip (g, { stripX, 0.0f, (float) width - stripX, (float) height }, random, s);

        // Screws go on last, over the panel, the strip and the vignettes: one in each corner of
        // the olive panel, inset 16s, and two smaller ones centred on the strip.
        const auto screw = 4.2f * s;
        const auto inset = 16.0f * s;
        drawScrew (g, { inset, inset }, screw, 0.6f);
        drawScrew (g, { inset, (float) height - inset }, screw, 2.1f);
        drawScrew (g, { stripX - inset, inset }, screw, 1.2f);
        drawScrew (g, { stripX - inset, (float) height - inset }, screw, 0.2f);
        const auto stripCentre = stripX + ((float) width - stripX) * 0.5f;
        drawScrew (g, { stripCentre, 13.0f * s }, screw * 0.9f, 0.9f);
        drawScrew (g, { stripCentre, (float) height - 9.0f * s }, screw * 0.9f, 2.6f);
    }
    // The grain covers the whole image, and the streaks have already advanced the generator.
    addGrain (image, random, 5.0f, image.getBounds());
    return image;
}

juce::Image drawVuFace (int width, int height, float s, bool lit)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        const auto bounds = image.getBounds().toFloat();
        const auto bezel = bounds.reduced (0.5f);
        const auto corner = 12.0f * s;

        // Bezel: dark satin metal, lit from above.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff3a3b36), bezel.getY(), juce::Colour (0xff141512), bezel.getBottom()));
        g.fillRoundedRectangle (bezel, corner);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.28f), bezel.getY(),
                                                           juce::Colours::white.withAlpha (0.0f), bezel.getCentreY()));
        g.drawRoundedRectangle (bezel.reduced (0.5f), corner, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawRoundedRectangle (bezel, corner, 1.0f);

        // The screen sits in a recess; the needle pivot lies under the lower bezel.
        const auto screen = juce::Rectangle<float> (10.0f * s, 9.0f * s, bounds.getWidth() - 20.0f * s, bounds.getHeight() - 19.0f * s);
        // The lip runs 3s around the screen, dark at the top and light at the bottom, so the
        // screen reads as recessed.
        const auto lip = screen.expanded (3.0f * s);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff080807), lip.getY(), juce::Colour (0xff4a4b45), lip.getBottom()));
        g.fillRoundedRectangle (lip, 10.0f * s);

        const auto screenCorner = 8.0f * s;
        // A radial glow centred low, at 72% of the screen's height, spreads out to the top-left
        // corner; the unlit colours are darker versions of the same layout.
        juce::ColourGradient glow = lit ? juce::ColourGradient (juce::Colour (0xfff2643f), screen.getCentreX(), screen.getY() + screen.getHeight() * 0.72f,
                                                                juce::Colour (0xff84170e), screen.getX(), screen.getY(), true)
                                        : juce::ColourGradient (juce::Colour (0xff4f251b), screen.getCentreX(), screen.getY() + screen.getHeight() * 0.72f,
                                                                juce::Colour (0xff1d0b08), screen.getX(), screen.getY(), true);
        glow.addColour (0.5, lit ? juce::Colour (0xffd23b24) : juce::Colour (0xff3a1811));
        g.setGradientFill (glow);
        g.fillRoundedRectangle (screen, screenCorner);

        {
            // The clip holds for the shade and the sheen only; the outline after this block is
            // drawn unclipped.
            juce::Graphics::ScopedSaveState state (g);
            clipToRounded (g, screen, screenCorner);

            // Shade cast by the bezel into the screen, deepest at the top.
            const auto shade = juce::Colours::black.withAlpha (lit ? 0.5f : 0.6f);
            const auto none = juce::Colours::black.withAlpha (0.0f);
            // The shade is deepest at the top (14s) and shallower on the sides (10s at 0.6) and
            // the bottom (8s at 0.45).
            g.setGradientFill ({ shade, 0.0f, screen.getY(), none, 0.0f, screen.getY() + 14.0f * s, false });
            g.fillRect (screen.withHeight (14.0f * s));
            g.setGradientFill ({ shade.withMultipliedAlpha (0.6f), screen.getX(), 0.0f, none, screen.getX() + 10.0f * s, 0.0f, false });
            g.fillRect (screen.withWidth (10.0f * s));
            g.setGradientFill ({ shade.withMultipliedAlpha (0.6f), screen.getRight(), 0.0f, none, screen.getRight() - 10.0f * s, 0.0f, false });
            g.fillRect (screen.withTrimmedLeft (screen.getWidth() - 10.0f * s));
            g.setGradientFill ({ shade.withMultipliedAlpha (0.45f), 0.0f, screen.getBottom(), none, 0.0f, screen.getBottom() - 8.0f * s, false });
            g.fillRect (screen.withTrimmedTop (screen.getHeight() - 8.0f * s));

            // Glass: a faint diagonal reflection over the upper left.
            juce::Path sheen;
            // The sheen is a four-sided patch: the top edge runs to 58% of the width, and the
            // slanted side reaches 30% at the bottom.
            sheen.startNewSubPath (screen.getX(), screen.getY());
            sheen.lineTo (screen.getX() + screen.getWidth() * 0.58f, screen.getY());
            sheen.lineTo (screen.getX() + screen.getWidth() * 0.3f, screen.getBottom());
            sheen.lineTo (screen.getX(), screen.getBottom());
            sheen.closeSubPath();
            g.setGradientFill ({ juce::Colours::white.withAlpha (lit ? 0.08f : 0.05f), screen.getX(), screen.getY(),
                                 juce::Colours::white.withAlpha (0.0f), screen.getX() + screen.getWidth() * 0.45f, screen.getBottom(), false });
            g.fillPath (sheen);
        }
        // Drawn after the clipped block, so the outline is not cut by the clip.
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (screen, screenCorner, 1.0f * s);
    }
    // Same seed for both faces: the bezel grain matches, so a blend between
    // them changes the screen only.
    juce::Random random (0x5eed0002);
    // Both lit and unlit faces use the same image size and seed; addGrain's draw per pixel then
    // gives identical grain.
    addGrain (image, random, 3.5f, image.getBounds());
    return image;
}
} // namespace artwork
