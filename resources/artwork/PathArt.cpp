/*
 * Builds the three vector drawings out of closed contours made of straight and cubic segments.
 * Each drawing function fills a juce::Path set to non-zero winding and hands every contour to add.
 * add measures the contour's turning direction with orientation and swaps in reversed when the
 * direction does not match the shape or hole it was asked for. polygon, ellipse, arcBand and
 * mirrored only produce contours; nothing reaches the path until add appends one as a closed
 * sub-path. The product logo is then stretched to a fixed extent, while the other two drawings
 * keep their own coordinates.
 */
#include "Artwork.h"

#include <vector>

// The three vector drawings, built from closed contours whose winding is set
// explicitly: shapes run one way and holes the other, so the non-zero rule
// unites overlapping strokes and opens the counters.
namespace artwork
{
namespace
{
using P = juce::Point<float>;

// One step of a contour, starting from the previous end point; c1 and c2 are read only when cubic
// is set.
struct Segment
{
    bool cubic;
    P c1, c2, end;
};

// The edge from the last end back to start is never stored: closeSubPath in add supplies it, so a
// contour that already ends on its start gets a zero-length close.
struct Contour
{
    P start;
    std::vector<Segment> segments;

    // line and curve return the contour itself so that calls chain, as the drawings below do.
    Contour& line (P p)
    {
        segments.push_back ({ false, {}, {}, p });
        return *this;
    }

    Contour& curve (P c1, P c2, P p)
    {
        segments.push_back ({ true, c1, c2, p });
        return *this;
    }

    // Shoelace sum over the end and control points: positive when the contour
    // runs clockwise on the y-down surface.
    float orientation() const
    {
        // Control points enter the list as vertices, so the sign comes from the control polygon
        // rather than from the curve itself.
        std::vector<P> points { start };
        for (const auto& s : segments)
        {
            if (s.cubic)
            {
                points.push_back (s.c1);
                points.push_back (s.c2);
            }
            points.push_back (s.end);
        }
        float sum = 0.0f;
        // Example: (0,0),(1,0),(1,1),(0,1) gives 0 + 1 + 1 + 0 = 2, which is twice the area; this
        // path goes right, then down on screen.
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            sum += a.x * b.y - b.x * a.y;
        }
        return sum;
    }

    Contour reversed() const
    {
        Contour r;
        // The reversed contour starts where the original ends; an empty contour keeps its start.
        r.start = segments.empty() ? start : segments.back().end;
        for (size_t i = segments.size(); i-- > 0;)
        {
            // Each reversed segment runs to the end of the segment before it, or to start for the
            // first one, with c1 and c2 swapped so that the curve keeps its shape.
            const auto from = i == 0 ? start : segments[i - 1].end;
            const auto& s = segments[i];
            r.segments.push_back ({ s.cubic, s.c2, s.c1, from });
        }
        return r;
    }
};

// The first point becomes start and every later point becomes a line, so at least one point is
// expected.
Contour polygon (std::initializer_list<P> points)
{
    Contour c;
    auto it = points.begin();
    c.start = *it++;
    for (; it != points.end(); ++it)
        c.line (*it);
    return c;
}

// Ellipse of four cubic quarters, starting at the top.
Contour ellipse (P centre, float rx, float ry)
{
    // The usual factor for drawing a quarter circle as a single cubic.
    const auto k = 0.5522847f;
    Contour c;
    // The quarters run top, right, bottom, left, which is clockwise on a y-down surface, and the
    // last one ends exactly on start.
    c.start = centre + P (0.0f, -ry);
    c.curve (centre + P (k * rx, -ry), centre + P (rx, -k * ry), centre + P (rx, 0.0f));
    c.curve (centre + P (rx, k * ry), centre + P (k * rx, ry), centre + P (0.0f, ry));
    c.curve (centre + P (-k * rx, ry), centre + P (-rx, k * ry), centre + P (-rx, 0.0f));
    c.curve (centre + P (-rx, -k * ry), centre + P (-k * rx, -ry), centre + P (0.0f, -ry));
    return c;
}

// Band between two concentric elliptic arcs; angles in degrees, 0 at the right,
// growing anticlockwise on screen.
Contour arcBand (P centre, float rx, float ry, float thickness, float fromDeg, float toDeg)
{
    // y is negated so that growing angles turn upward on screen.
    auto at = [centre] (float ax, float ay, float deg) {
        const auto a = juce::degreesToRadians (deg);
        return centre + P (ax * std::cos (a), -ay * std::sin (a));
    };
    // The outer arc takes 28 steps and the inner arc walks back in 29 points, giving 58 points in
    // all; with a 320-degree span each step is about 11.4 degrees.
    constexpr int steps = 28;
    Contour c;
    c.start = at (rx, ry, fromDeg);
    for (int i = 1; i <= steps; ++i)
        c.line (at (rx, ry, fromDeg + (toDeg - fromDeg) * (float) i / (float) steps));
    for (int i = steps; i >= 0; --i)
        c.line (at (rx - thickness, ry - thickness, fromDeg + (toDeg - fromDeg) * (float) i / (float) steps));
    return c;
}

void add (juce::Path& path, const Contour& contour, bool hole)
{
    // Shapes end up with positive orientation and holes with non-positive orientation; a zero sum
    // counts as a hole's direction.
    const auto& c = (contour.orientation() > 0.0f) == ! hole ? contour : contour.reversed();
    path.startNewSubPath (c.start);
    for (const auto& s : c.segments)
    {
        if (s.cubic)
            path.cubicTo (s.c1, s.c2, s.end);
        else
            path.lineTo (s.end);
    }
    path.closeSubPath();
}

// Reflecting about x = axisX maps x to 2·axisX − x, which flips the turning direction; add
// corrects this, so no reversal is needed here.
Contour mirrored (const Contour& c, float axisX)
{
    auto m = [axisX] (P p) { return P (2.0f * axisX - p.x, p.y); };
    Contour r;
    r.start = m (c.start);
    for (const auto& s : c.segments)
        r.segments.push_back ({ s.cubic, m (s.c1), m (s.c2), m (s.end) });
    return r;
}
} // namespace

juce::Path makeProductLogo()
{
    juce::Path path;
    // Non-zero winding lets overlapping clockwise shapes stay filled, and an anticlockwise hole
    // cancels one layer beneath it.
    path.setUsingNonZeroWinding (true);

    // "VQX" in heavy strokes.
    add (path, polygon ({ { 0, 0 }, { 8, 0 }, { 13.5f, 27 }, { 19, 0 }, { 27, 0 }, { 18, 40 }, { 9, 40 } }), false);
    // The hole shares the ring's centre, leaving a stroke 7.4 wide at the sides and 7 at top and
    // bottom.
    add (path, ellipse ({ 44, 20 }, 15, 20), false);
    add (path, ellipse ({ 44, 20 }, 7.6f, 13), true);
    // The tail overlaps the ring and is united with it rather than cutting it.
    add (path, polygon ({ { 45, 29 }, { 51, 25 }, { 61, 37 }, { 56, 40 } }), false);
    // The two bars cross in the middle, and the crossing stays filled because both are clockwise.
    add (path, polygon ({ { 61, 0 }, { 69, 0 }, { 87, 40 }, { 79, 40 } }), false);
    add (path, polygon ({ { 79, 0 }, { 87, 0 }, { 69, 40 }, { 61, 40 } }), false);

    // A soft-knee transfer curve as the rule between the two lines.
    {
        Contour rule;
        auto top = [] (float x) {
            const auto knee = 38.0f;
            // The slope is 0.13 up to x = 38 and 0.035 after it, so top(0) = 49, top(38) = 44.06
            // and top(87) = 42.345.
            const auto rise = x < knee ? 0.13f * x : 0.13f * knee + 0.035f * (x - knee);
            return 49.0f - rise;
        };
        rule.start = { 0, top (0) };
        // The upper edge runs forward through x = 0, 3, …, 87, then the lower edge returns 2.2
        // lower, making a closed band.
        for (int i = 1; i <= 29; ++i)
            rule.line ({ 3.0f * (float) i, top (3.0f * (float) i) });
        for (int i = 29; i >= 0; --i)
            rule.line ({ 3.0f * (float) i, top (3.0f * (float) i) + 2.2f });
        add (path, rule, false);
    }

    // "GRAVIK" in light strokes.
    const auto t = 3.6f;
    // The band spans 40 to 360 degrees, leaving the sector from 0 to 40 open at the upper right;
    // the bar below starts at the centre height 64.
    add (path, arcBand ({ 7, 64 }, 7, 9, t, 40, 360), false);
    add (path, polygon ({ { 8, 64 }, { 14, 64 }, { 14, 67.6f }, { 8, 67.6f } }), false);

    add (path, polygon ({ { 17, 55 }, { 20.6f, 55 }, { 20.6f, 73 }, { 17, 73 } }), false);
    {
        Contour bowl;
        bowl.start = { 17, 55 };
        // The bowl closes from (17, 65.4) back up to (17, 55), overlapping the stem drawn just
        // above.
        bowl.line ({ 24, 55 }).curve ({ 27.5f, 55 }, { 30, 57 }, { 30, 60.2f }).curve ({ 30, 63.4f }, { 27.5f, 65.4f }, { 24, 65.4f }).line ({ 17, 65.4f });
        add (path, bowl, false);
        Contour counter;
        // The counter lies inside the bowl, 3.6 in from its straight edges, and is cut out as a
        // hole.
        counter.start = { 20.6f, 58.6f };
        counter.line ({ 24, 58.6f }).curve ({ 25.6f, 58.6f }, { 26.4f, 59.3f }, { 26.4f, 60.2f }).curve ({ 26.4f, 61.1f }, { 25.6f, 61.8f }, { 24, 61.8f }).line ({ 20.6f, 61.8f });
        add (path, counter, true);
        add (path, polygon ({ { 22, 63.5f }, { 25.8f, 63.5f }, { 30.5f, 73 }, { 26.7f, 73 } }), false);
    }

    // The inner vertices (36.8, 73), (40.8, 60.5) and (44.8, 73) cut the notch between the legs;
    // the crossbar below fills across it.
    add (path, polygon ({ { 33, 73 }, { 39, 55 }, { 42.6f, 55 }, { 48.6f, 73 }, { 44.8f, 73 }, { 40.8f, 60.5f }, { 36.8f, 73 } }), false);
    add (path, polygon ({ { 36.5f, 66.2f }, { 45, 66.2f }, { 45, 69.2f }, { 36.5f, 69.2f } }), false);

    add (path, polygon ({ { 51, 55 }, { 54.8f, 55 }, { 58, 67.2f }, { 61.2f, 55 }, { 65, 55 }, { 60, 73 }, { 56, 73 } }), false);
    add (path, polygon ({ { 68, 55 }, { 71.6f, 55 }, { 71.6f, 73 }, { 68, 73 } }), false);

    add (path, polygon ({ { 74.5f, 55 }, { 78.1f, 55 }, { 78.1f, 73 }, { 74.5f, 73 } }), false);
    add (path, polygon ({ { 77, 64.5f }, { 83.2f, 55 }, { 87.4f, 55 }, { 79.4f, 67.3f } }), false);
    add (path, polygon ({ { 79.3f, 62.4f }, { 87.4f, 73 }, { 83, 73 }, { 77.2f, 65.6f } }), false);

    // Fit the drawing to its fixed extent.
    const auto b = path.getBounds();
    // The bounds move to the origin and are scaled separately in x and y to a width of 85.52 −
    // 0.125 = 85.395 and a height of 73, then shifted right by 0.125, so x spans 0.125 to 85.52
    // and y spans 0 to 73.
    path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled ((85.52f - 0.125f) / b.getWidth(), 73.0f / b.getHeight())
                             .translated (0.125f, 0.0f));
    return path;
}

juce::Path makeMakerLogo()
{
    // A ring holding a V-shaped flask with two bubbles rising from it.
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    // Outer radius 50 with a hole of radius 43 leaves a ring 7 wide.
    add (path, ellipse ({ 50, 50 }, 50, 50), false);
    add (path, ellipse ({ 50, 50 }, 43, 43), true);
    add (path, polygon ({ { 21, 24 }, { 33, 24 }, { 50, 63 }, { 67, 24 }, { 79, 24 }, { 55.5f, 77 }, { 44.5f, 77 } }), false);
    add (path, ellipse ({ 50, 31 }, 5.5f, 5.5f), false);
    add (path, ellipse ({ 50, 44 }, 3, 3), false);
    return path;
}

juce::Path makeMouse()
{
    // A mouse seen from above: the outline, then wheel, left button, lower
    // body and right button as holes, so that only the rim and the strips
    // between the parts are painted.
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    // Midpoint of the outline's sides at x = 0.36 and 254.36: (0.36 + 254.36) / 2 = 127.36.
    constexpr float axis = 127.36f;

    Contour outline;
    // The top starts 7 left of the axis and the first line ends 7 right of it, so the outline is
    // symmetric about the axis.
    outline.start = { 120.36f, -0.02f };
    outline.line ({ 134.36f, -0.02f })
        .curve ({ 180.0f, -0.02f }, { 220.0f, 15.0f }, { 240.0f, 50.0f })
        .curve ({ 250.0f, 68.0f }, { 254.36f, 90.0f }, { 254.36f, 127.36f })
        .line ({ 254.36f, 240.0f })
        .line ({ 254.36f, 340.0f })
        .curve ({ 254.36f, 400.0f }, { 235.0f, 440.0f }, { 200.0f, 460.0f })
        .curve ({ 180.0f, 471.0f }, { 155.0f, 474.73f }, { 134.36f, 474.73f })
        .line ({ 120.36f, 474.73f })
        .curve ({ 99.72f, 474.73f }, { 74.72f, 471.0f }, { 54.72f, 460.0f })
        .curve ({ 19.72f, 440.0f }, { 0.36f, 400.0f }, { 0.36f, 340.0f })
        .line ({ 0.36f, 240.0f })
        .line ({ 0.36f, 127.36f })
        .curve ({ 0.36f, 90.0f }, { 4.72f, 68.0f }, { 14.72f, 50.0f })
        .curve ({ 34.72f, 15.0f }, { 74.72f, -0.02f }, { 120.36f, -0.02f });
    // The outline is the only shape; every later contour is a hole inside it.
    add (path, outline, false);

    Contour wheel;
    // The wheel spans 116.36 to 138.36, which is 11 either side of the axis.
    wheel.start = { 116.36f, 139.36f };
    wheel.curve ({ 116.36f, 133.28f }, { 121.28f, 128.36f }, { axis, 128.36f })
        .curve ({ 133.44f, 128.36f }, { 138.36f, 133.28f }, { 138.36f, 139.36f })
        .line ({ 138.36f, 172.36f })
        .curve ({ 138.36f, 178.44f }, { 133.44f, 183.36f }, { axis, 183.36f })
        .curve ({ 121.28f, 183.36f }, { 116.36f, 178.44f }, { 116.36f, 172.36f })
        .line ({ 116.36f, 156.0f })
        .line ({ 116.36f, 139.36f });
    add (path, wheel, true);

    // The left button steps around the wheel so the two holes never overlap.
    Contour leftButton;
    // The step to x = 108.36 keeps the button 8 clear of the wheel's left edge at 116.36.
    // Overlapping holes would reach a winding of −1 and be painted again.
    leftButton.start = { 117.36f, 94.36f };
    leftButton.line ({ 117.36f, 120.36f })
        .line ({ 108.36f, 128.36f })
        .line ({ 108.36f, 186.36f })
        .line ({ 117.36f, 194.36f })
        .line ({ 117.36f, 214.36f })
        .line ({ 40.36f, 214.36f })
        .curve ({ 29.36f, 214.36f }, { 20.36f, 205.36f }, { 20.36f, 194.36f })
        .curve ({ 20.36f, 150.36f }, { 30.36f, 110.36f }, { 60.36f, 100.36f })
        .curve ({ 80.36f, 94.36f }, { 100.36f, 94.36f }, { 117.36f, 94.36f });
    add (path, leftButton, true);

    Contour body;
    // The body hole begins 20 below the buttons' lower edge at 214.36, leaving the strip between
    // them painted.
    body.start = { 20.36f, 234.36f };
    body.line ({ 234.36f, 234.36f })
        .line ({ 234.36f, 340.0f })
        .curve ({ 234.36f, 400.0f }, { 190.0f, 454.73f }, { axis, 454.73f })
        .curve ({ 64.72f, 454.73f }, { 20.36f, 400.0f }, { 20.36f, 340.0f })
        .line ({ 20.36f, 234.36f });
    add (path, body, true);

    // Mirroring maps 117.36 to 137.36 and 108.36 to 146.36, so the right button clears the wheel's
    // right edge at 138.36 by the same 8.
    add (path, mirrored (leftButton, axis), true);
    return path;
}
} // namespace artwork
