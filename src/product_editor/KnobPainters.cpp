/*
 * Turns the numbers from knob:: and the images from ProductImages into pixels. The slice functions
 * map a destination size onto a PNG's corners, edges and centre. The two knob painters stack
 * shadow, cap, lighting, pointer and grain layers in a fixed order, each later layer covering the
 * earlier ones. Both take the pointer angle from knobAngleFor and share drawKnobCap for the body.
 * Both finish by clipping to the knob and laying the rotated noise grain, all inside a saved
 * graphics state.
 */
#include "product_editor/KnobPainters.h"

#include "product_editor/KnobGeometry.h"
#include "product_editor/ProductImages.h"

#include <BinaryData.h>

#include <vector>

namespace
{
// Negative widths or heights clamp to 0, so a border wider than the destination gives an empty
// piece that drawPieces skips rather than a flipped rectangle.
juce::Rectangle<int> piece (int x, int y, int w, int h) { return { x, y, std::max (0, w), std::max (0, h) }; }

// Each source rectangle is stretched into its destination; the final false draws the image's own
// pixels instead of filling its alpha with the current brush, while the context's opacity (0.3 for
// disabled buttons) still applies.
void drawPieces (juce::Graphics& g, const juce::Image& image, const SlicePiece* pieces, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const auto& d = pieces[i].destination;
        const auto& s = pieces[i].source;
        // An empty piece draws nothing (and must not reach the scale factor).
        if (d.isEmpty() || s.isEmpty())
            continue;
        g.drawImage (image, d.getX(), d.getY(), d.getWidth(), d.getHeight(), s.getX(), s.getY(), s.getWidth(),
                     s.getHeight(), false);
    }
}

// At least the top-left side x side of the noise texture; knobs draw no more of it.
juce::Image noiseTexture (int side)
{
    return ProductImages::topLeftFromMemory (BinaryData::noiseTexture_png, BinaryData::noiseTexture_pngSize, side);
}

// Draws the top-left square of the noise texture over the knob, turned with it.
void drawGrain (juce::Graphics& g, int side, float angle, juce::Point<float> centre)
{
    const auto noise = noiseTexture (side);
    // A failed decode or a side of 0 or less draws nothing.
    if (! noise.isValid() || side <= 0)
        return;
    // This opacity stays set in the context; both knob painters call drawGrain last, inside their
    // saved state, so it goes no further.
    g.setOpacity (0.08f);
    // The top-left side x side square is rotated by the knob angle about the knob centre, so the
    // grain turns with the pointer.
    g.drawImageTransformed (noise.getClippedImage ({ 0, 0, side, side }), juce::AffineTransform::rotation (angle, centre.x, centre.y));
}

juce::Point<float> pointOf (juce::Rectangle<float> r, float f, float h) { return { r.getX() + f * r.getWidth(), r.getY() + h * r.getHeight() }; }

juce::Colour whiteAt (float brightness) { return juce::Colours::white.withMultipliedBrightness (brightness); }

// Lighting of the chicken-head faces: 0 ... 1.
float light (float x) { return (std::cos (x) + 1.0f) * 0.5f; }

float degrees (float d) { return juce::degreesToRadians (d); }

// Needs at least one point: the first starts the subpath, and the rest are joined and closed. Each
// coordinate is multiplied by unit, so shapes are given as fractions of the frame side.
juce::Path polygon (std::initializer_list<juce::Point<float>> points, float unit)
{
    juce::Path p;
    auto it = points.begin();
    p.startNewSubPath (it->x * unit, it->y * unit);
    for (++it; it != points.end(); ++it)
        p.lineTo (it->x * unit, it->y * unit);
    p.closeSubPath();
    return p;
}

using Vertices = std::vector<juce::Point<float>>;

const Vertices bodyShape { { -0.04f, -0.49f }, { 0.04f, -0.49f }, { 0.14f, 0.41f }, { 0.12f, 0.45f }, { -0.12f, 0.45f }, { -0.14f, 0.41f } };

// The body with every vertex moved towards the vertical axis by a plain pixel inset.
juce::Path insetBody (float e, float inset)
{
    juce::Path p;
    bool first = true;
    for (const auto& v : bodyShape)
    {
        // Only x moves; e.g. e 100, inset 0.8: the vertex (0.14, 0.41) goes to x 13.2, y 41, and
        // (-0.14, 0.41) goes to x -13.2.
        const auto x = v.x * e + (v.x > 0.0f ? -inset : inset);
        if (first)
            p.startNewSubPath (x, v.y * e);
        else
            p.lineTo (x, v.y * e);
        first = false;
    }
    p.closeSubPath();
    return p;
}
} // namespace

// W x H is the destination and w x h the image. E.g. 100 x 40 onto a 30 x 30 image with borders of
// 10: the centre piece goes to (10, 10, 80, 20) from source (10, 10, 10, 10); the corners stay 10
// x 10.
std::array<SlicePiece, 9> nineSlicePieces (int W, int H, int w, int h, SliceBorders b)
{
    const auto L = b.left, T = b.top, R = b.right, B = b.bottom;
    // The destination's middle height is clamped here; the source's middle height h - T - B is
    // clamped inside piece.
    const auto m = std::max (0, H - T - B);
    return { {
        { piece (0, 0, L, T), piece (0, 0, L, T) },
        { piece (L, 0, W - L - R, T), piece (L, 0, w - L - R, T) },
        { piece (W - R, 0, R, T), piece (w - R, 0, R, T) },
        { piece (0, T, L, m), piece (0, T, L, h - T - B) },
        { piece (L, T, W - L - R, m), piece (L, T, w - L - R, h - T - B) },
        { piece (W - R, T, R, m), piece (w - R, T, R, h - T - B) },
        { piece (0, H - B, L, B), piece (0, h - B, L, B) },
        { piece (L, H - B, W - L - R, B), piece (L, h - B, w - L - R, B) },
        { piece (W - R, H - B, R, B), piece (w - R, h - B, R, B) },
    } };
}

// Splits only horizontally: source and destination pieces both use the image height h, so the face
// is never stretched vertically.
std::array<SlicePiece, 3> threeSlicePieces (int W, int w, int h, int L, int R)
{
    return { {
        { piece (0, 0, L, h), piece (0, 0, L, h) },
        { piece (L, 0, W - L - R, h), piece (L, 0, w - L - R, h) },
        { piece (W - R, 0, R, h), piece (w - R, 0, R, h) },
    } };
}

// The destination is anchored at the context's origin (0, 0).
void drawImageNineSlice (juce::Graphics& g, const void* pngData, int pngSize, int width, int height, SliceBorders borders)
{
    const auto image = ProductImages::fromMemory (pngData, pngSize);
    if (! image.isValid())
        return;
    const auto pieces = nineSlicePieces (width, height, image.getWidth(), image.getHeight(), borders);
    drawPieces (g, image, pieces.data(), pieces.size());
}

void drawImageThreeSlice (juce::Graphics& g, const void* pngData, int pngSize, int width, int /*height*/, int left, int right)
{
    const auto image = ProductImages::fromMemory (pngData, pngSize);
    if (! image.isValid())
        return;
    const auto pieces = threeSlicePieces (width, image.getWidth(), image.getHeight(), left, right);
    drawPieces (g, image, pieces.data(), pieces.size());
}

float knobAngleFor (const juce::Slider& slider)
{
    // E.g. range 0 ... 10, value 2.5: position 0.25, angle 264 x 0.25 - 132 = -66 degrees, about
    // -1.152 radians.
    return knob::pointerAngle (knob::positionInRange (slider.getValue(), slider.getMinimum(), slider.getMaximum()));
}

void drawKnobCap (juce::Graphics& g, juce::Rectangle<float> bounds, float u)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Sizes clamp at 0, so a cap smaller than the shadow offsets still gives valid ellipses.
    auto rect = [] (float rx, float ry, float rw, float rh) { return juce::Rectangle<float> (rx, ry, std::max (0.0f, rw), std::max (0.0f, rh)); };

    // Soft shadow falling to the lower right.
    g.setColour (juce::Colour (0x18000000));
    // A wide faint ellipse, then three darker ones offset by u to 3 u towards the lower right,
    // build the soft shadow before the body covers its centre.
    g.fillEllipse (rect (x - u, y - u, w + 2.0f * u, h + 2.0f * u));
    g.setColour (juce::Colour (0x25000000));
    g.fillEllipse (rect (x + 3.0f * u, y + 3.0f * u, w - 2.0f * u, h - 2.0f * u));
    g.fillEllipse (rect (x + u, y + u, w + 2.0f * u, h + 2.0f * u));
    g.fillEllipse (rect (x + u, y + u, w, h));

    // Three shrinking linear gradients from grey at the top left to near black give the rim its
    // bevel: full size, then reduced by 0.5 u, then by 1.2 u.
    g.setGradientFill ({ juce::Colour (0xffa0a0a0), x, y, juce::Colour (0xff080808), x + 0.6f * w, y + 0.6f * h, false });
    g.fillEllipse (bounds);
    g.setGradientFill ({ juce::Colour (0xff585858), x, y, juce::Colour (0xff060606), x + 0.8f * w, y + 0.8f * h, false });
    g.fillEllipse (bounds.reduced (0.5f * u));
    // This gradient starts at the context's origin, not at the cap's corner.
    g.setGradientFill ({ juce::Colour (0xff535353), 0.0f, 0.0f, juce::Colour (0xff060606), x + 0.9f * w, y + 0.9f * h, false });
    g.fillEllipse (bounds.reduced (1.2f * u));

    // A radial white glow centred at 18 % of the cap and fading out by 45 % puts the highlight at
    // the upper left.
    const auto from = pointOf (bounds, 0.18f, 0.18f), to = pointOf (bounds, 0.45f, 0.45f);
    g.setGradientFill ({ juce::Colour (0x20ffffff), from.x, from.y, juce::Colour (0x00ffffff), to.x, to.y, true });
    g.fillEllipse (bounds);
}

void drawRotaryKnob (juce::Graphics& g, int x, int y, int width, int height, int maxSize, float s, juce::Slider& slider)
{
    // E.g. width 90 at scale 1.25 is 72 px per scale unit, class 1.
    const auto cls = knob::sizeClass (width, s);
    // E.g. x 10, y 5, 100 x 60, maxSize 50: side 60, left 10 + (int) (40.5 x 0.5) = 30; the limit
    // then adds 5 and sets the side to 50.
    const auto square = knob::knobSquare (x, y, width, height, maxSize);
    const auto d = square.getWidth();
    // E.g. a square of 60 at scale 1: cap side 58 - 120 / 11 = 47.09, inset by 1 + 5.45 from the
    // left and 2 + 5.45 from the top.
    const auto cap = knob::rotaryCap (square, s);
    const auto q = cap.getWidth();
    const auto centre = cap.getCentre();
    const auto a = knobAngleFor (slider);
    const auto hw = knob::pointerHalfWidth (cls);
    const auto hub = knob::hubInsets (cls);

    // Callers find their fill, opacity and clip as they left them.
    juce::Graphics::ScopedSaveState callerState (g);
    drawKnobCap (g, cap, s);

    // The inset is taken from the square's side d, not from the cap side.
    const auto glow = cap.reduced (0.098f * d);
    auto radial = [&g] (juce::Colour c1, juce::Point<float> p1, juce::Colour c2, juce::Point<float> p2) {
        g.setGradientFill ({ c1, p1.x, p1.y, c2, p2.x, p2.y, true });
    };
    radial (juce::Colour (0x3bffffff), pointOf (glow, 0.32f, 0.32f), juce::Colour (0x00ffffff), pointOf (glow, 0.75f, 0.75f));
    g.fillEllipse (glow);
    radial (juce::Colour (0xb5ffffff), pointOf (glow, 0.43f, 0.43f), juce::Colour (0x00ffffff), pointOf (glow, 0.69f, 0.69f));
    g.fillEllipse (glow);

    const auto face = cap.reduced (0.18f * d);
    radial (juce::Colour (0xff707070), face.getTopLeft(), juce::Colour (0xff202020), face.getCentre());
    g.fillEllipse (face);

    // Grip ridges, turning with the knob; while k < 35 x scale, not rounded.
    const auto ring = cap.reduced (5.3f * s);
    // The ridge count follows the scale: 35 at 1, 44 at 1.25 (limit 43.75), 53 at 1.5 (limit
    // 52.5), each a step of a full turn over the limit.
    const auto limit = knob::ridgeLimit (s);
    const auto step = juce::MathConstants<float>::twoPi / limit;
    juce::Path ridges;
    for (int k = 0; (float) k < limit; ++k)
        ridges.addPieSegment (ring, a + ((float) k + 0.24f) * step, a + ((float) k + 0.6f) * step, 0.4f);
    radial (juce::Colour (0x84101010), ring.getCentre(), juce::Colour (0x84000000), ring.getBottomRight());
    g.fillPath (ridges);

    const auto white = juce::Colour (0xf2ffffff);
    juce::Path pointer;
    // A ring wedge of width 2 x hw around the angle; the thin class-0 knobs get a wider wedge.
    pointer.addPieSegment (cap.reduced (5.0f * s), a - hw, a + hw, 0.4f);
    g.setColour (white);
    g.fillPath (pointer);

    juce::Path tick;
    // Built upright about the origin, from the cap edge (-0.5 q) inwards by 0.125 q, then rotated
    // by the angle and moved to the centre.
    tick.addRectangle (-0.015f * q, -0.5f * q, 0.03f * q, 0.125f * q);
    g.fillPath (tick, juce::AffineTransform::rotation (a).translated (centre.x, centre.y));

    // The hub gradient runs diagonally between points inset by t from the cap's corners.
    const auto t = 0.18375f * q;
    g.setGradientFill ({ juce::Colour (0x66b3b3b3), cap.getX() + t, cap.getY() + t, juce::Colour (0xff000000),
                         cap.getX() + q - t, cap.getY() + q - t, false });
    // Rim first, then a smaller dark face over it, leaving a lit ring whose width comes from the
    // size class.
    g.fillEllipse (cap.reduced (hub.rim * q));
    g.setColour (juce::Colour (0xff242424));
    g.fillEllipse (cap.reduced (hub.face * q));

    juce::Path outerPointer;
    // Drawn after the hub: a wedge three times as wide and only 24 % deep sits on top near the
    // rim.
    outerPointer.addPieSegment (cap.reduced (9.6f * s), a - 3.0f * hw, a + 3.0f * hw, 0.76f);
    g.setColour (white);
    g.fillPath (outerPointer);

    juce::Path clip;
    clip.addEllipse (cap.expanded (0.5f));
    // The clip is half a pixel beyond the cap, so the grain covers the cap and nothing around it.
    g.reduceClipRegion (clip);
    drawGrain (g, knob::rotaryNoiseSide (q, s), a, centre);
}

void drawChickenHeadKnob (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float s)
{
    // Size limit 0: the chicken-head square is never capped.
    const auto square = knob::knobSquare (x, y, width, height, 0);
    const auto d = square.getWidth();
    const auto cap = knob::chickenHeadCap (square, s);
    const auto e = knob::chickenHeadFrame (d);
    // The frame is centred in the square: d / 50 of margin on each side of a side of d - d / 25.
    const auto frame = juce::Rectangle<float> (square.getX() + d / 50.0f, square.getY() + d / 50.0f, e, e);
    // This is also the cap's centre, since chickenHeadCap insets equally on both sides.
    const auto centre = juce::Point<float> (square.getX() + d * 0.5f, square.getY() + d * 0.5f);
    const auto a = knobAngleFor (slider);
    // Shapes are built about the origin, turned by the angle, then moved to the knob centre.
    const auto toKnob = juce::AffineTransform::rotation (a).translated (centre.x, centre.y);
    // Shadow copies: the turned shape scaled about the centre and pushed down and right by shift x
    // e.
    auto aboutCentre = [&] (float factor, float shift) {
        return toKnob.scaled (factor, factor, centre.x, centre.y).translated (shift * e, shift * e);
    };

    const auto body = insetBody (e, 0.0f);
    const auto tip = polygon ({ { -0.04f, -0.49f }, { 0.04f, -0.49f }, { 0.04f, -0.474f }, { -0.04f, -0.474f } }, e);
    const auto leftFace = polygon ({ { -0.04f, -0.49f }, { 0.0f, -0.49f }, { 0.0f, 0.45f }, { -0.091f, 0.436f }, { -0.128f, 0.436f }, { -0.14f, 0.41f } }, e);
    const auto rightFace = polygon ({ { 0.04f, -0.49f }, { 0.0f, -0.49f }, { 0.0f, 0.45f }, { 0.091f, 0.436f }, { 0.128f, 0.436f }, { 0.14f, 0.41f } }, e);
    const auto leftBevel = polygon ({ { -0.14f, 0.41f }, { -0.128f, 0.41f }, { -0.1f, 0.436f }, { -0.12f, 0.45f } }, e);
    const auto rightBevel = polygon ({ { 0.14f, 0.41f }, { 0.128f, 0.41f }, { 0.1f, 0.436f }, { 0.12f, 0.45f } }, e);
    const auto tailBevel = polygon ({ { 0.12f, 0.45f }, { -0.12f, 0.45f }, { -0.1f, 0.436f }, { 0.1f, 0.436f } }, e);

    juce::Graphics::ScopedSaveState state (g);
    drawKnobCap (g, cap, s);

    const auto shade = cap.reduced (5.0f * s);
    juce::ColourGradient shadeFill (juce::Colour (0x50202020), shade.getCentreX(), shade.getCentreY(), juce::Colour (0x00202020),
                                    shade.getCentreX(), shade.getCentreY() + shade.getHeight() * 0.5f, true);
    // The extra stop holds the dark tone out to 95 % of the radius, so it fades only at the very
    // rim.
    shadeFill.addColour (0.95, juce::Colour (0x50202020));
    g.setGradientFill (shadeFill);
    g.fillEllipse (shade);

    const auto sheen = cap.reduced (0.05f * d);
    const auto sheenFrom = pointOf (sheen, 0.45f, 0.45f), sheenTo = pointOf (sheen, 0.65f, 0.65f);
    g.setGradientFill ({ juce::Colour (0x34ffffff), sheenFrom.x, sheenFrom.y, juce::Colour (0x00ffffff), sheenTo.x, sheenTo.y, true });
    g.fillEllipse (sheen);

    const auto shadow = juce::Colour (0x18000000);
    g.setColour (shadow);
    // Three faint copies, each a little smaller and further down and right, give the pointer's
    // soft contact shadow.
    g.fillPath (body, toKnob.translated (0.008f * e, 0.008f * e));
    g.fillPath (body, aboutCentre (0.98f, 0.03f));
    g.fillPath (body, aboutCentre (0.95f, 0.05f));

    const auto inset1 = insetBody (e, 0.8f);
    // 4 steps at scale 1, 5 at 1.25, 6 at 1.5; below 0.25 there are none.
    const auto steps = knob::castShadowSteps (s);
    for (int i = 1; i <= steps; ++i)
    {
        const auto f = (float) i / (float) steps;
        // Step i grows the slightly inset body by up to 2 % and shifts it by up to 9 % of e,
        // smearing a longer shadow.
        g.fillPath (inset1, aboutCentre (1.0f + 0.02f * f, 0.09f * f));
    }

    auto square2 = [] (float v) { return v * v; };
    // Faces are lit by a fixed light, so shading changes as the knob turns. At angle 0 the left
    // face gets 0.55 x 0.910 squared = 0.455, the right 0.55 x 0.213 squared = 0.025.
    g.setColour (whiteAt (0.55f * square2 (light (a - degrees (35.0f)))));
    g.fillPath (leftFace, toKnob);
    g.setColour (whiteAt (0.55f * square2 (light (a + degrees (125.0f)))));
    g.fillPath (rightFace, toKnob);

    // A brightness factor between 0.75 and 0.97, scaling both ends of the gradient.
    const auto m = 0.75f + 0.22f * square2 (light (a + degrees (45.0f)));
    const auto to = pointOf (frame, 0.9f, 0.9f);
    g.setGradientFill ({ juce::Colour (0xff575757).withMultipliedBrightness (m).withAlpha ((juce::uint8) 0x8c), frame.getX(), frame.getY(),
                         juce::Colour (0xff050505).withMultipliedBrightness (m).withAlpha ((juce::uint8) 0x8c), to.x, to.y, false });
    // Three ever smaller translucent copies darken the middle of the pointer more than its edges.
    for (const auto inset : { 0.8f, 1.6f, 2.4f })
        g.fillPath (insetBody (e, inset), toKnob);

    g.setColour (whiteAt (0.55f * square2 (light (a - degrees (85.0f)))));
    g.fillPath (leftBevel, toKnob);
    g.setColour (whiteAt (0.55f * square2 (light (a - degrees (185.0f)))));
    g.fillPath (rightBevel, toKnob);
    // The tip uses the light unsquared, so it stays brighter across more angles.
    g.setColour (whiteAt (0.55f * light (a + degrees (45.0f))));
    g.fillPath (tip, toKnob);
    g.setColour (whiteAt (0.55f * square2 (light (a - degrees (135.0f)))));
    g.fillPath (tailBevel, toKnob);

    const auto line = knob::chickenHeadLine (e, s);
    // E.g. e 96, scale 1: l 94, outer 47, inner 28.67; the mark is 1.6 wide and 18.3 long, ending
    // at 47 from the centre.
    const auto l = line.outer * 2.0f;
    juce::Path mark;
    mark.addRectangle (-0.0085f * l, -line.outer, 0.017f * l, line.outer - line.inner);
    g.setColour (juce::Colour (0xe9ffffff));
    g.fillPath (mark, toKnob);

    juce::Path capMark;
    // Still in the mark's white; a narrow +-0.025 radian wedge on the cap's rim.
    capMark.addPieSegment (cap, a - 0.025f, a + 0.025f, 0.44f);
    g.fillPath (capMark);

    juce::Path clip;
    // Non-zero winding makes the clip the union of the cap and the pointer, so the grain also
    // covers the pointer where it leaves the cap.
    clip.setUsingNonZeroWinding (true);
    clip.addEllipse (cap.expanded (0.5f));
    clip.addPath (body, toKnob);
    g.reduceClipRegion (clip);
    drawGrain (g, knob::chickenHeadNoiseSide (e, s), a, centre);
}
