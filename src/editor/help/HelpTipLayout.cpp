#include "editor/help/HelpTipLayout.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace
{
int resolveAutomaticSide (juce::Rectangle<int> target, juce::Rectangle<int> top)
{
    const auto tx = target.getX(), ty = target.getY();
    if ((int) (0.18f * (float) top.getWidth()) <= tx && tx <= (int) (0.82f * (float) top.getWidth()))
        return ty < top.getY() + top.getHeight() / 2 ? helpSideAbove : helpSideBelow;
    return tx >= top.getX() + top.getWidth() / 2 ? helpSideRight : helpSideLeft;
}

bool isOnScreens (juce::Rectangle<int> body, const juce::Array<juce::Rectangle<int>>& screens)
{
    if (screens.isEmpty())
        return true;
    juce::RectangleList<int> all;
    for (const auto& u : screens)
        all.addWithoutMerging (u);
    return all.containsRectangle (body);
}

// What pulls the body back onto the screens it touches; a later screen or edge
// overrides an earlier one. Nothing when it touches none.
juce::Point<int> shiftOntoScreens (juce::Rectangle<int> body, const juce::Array<juce::Rectangle<int>>& screens)
{
    juce::Point<int> shift;
    for (const auto& u : screens)
    {
        if (u.isEmpty() || body.isEmpty() || ! u.intersects (body))
            continue;
        if (body.getY() < u.getY())
            shift.y = u.getY() - body.getY();
        if (u.getBottom() < body.getBottom())
            shift.y = u.getBottom() - body.getBottom();
        if (body.getX() < u.getX())
            shift.x = u.getX() - body.getX();
        if (u.getRight() < body.getRight())
            shift.x = u.getRight() - body.getRight();
    }
    return shift;
}

bool touchesAScreen (juce::Rectangle<int> body, const juce::Array<juce::Rectangle<int>>& screens)
{
    for (const auto& u : screens)
        if (! u.isEmpty() && ! body.isEmpty() && u.intersects (body))
            return true;
    return false;
}
} // namespace

HelpTipPlacement placeHelpTip (const HelpTipGeometry& g)
{
    const auto s = g.scale;
    const auto F = [s] (float k) { return helpRoundedPx (k, s); };

    const auto w = juce::jmax (F (180.0f), juce::jmin (g.editorWidth + 2 * F (9.0f), F ((float) g.maxWidth)));
    const auto h = g.editorHeight + F (20.0f) + 3 * F (9.0f);

    HelpTipPlacement result;
    result.editorPosition = { F (9.0f) + F (14.0f), F (18.0f) + F (20.0f) + F (14.0f) };

    const auto tx = g.targetArea.getX(), ty = g.targetArea.getY();
    const auto tw = g.targetArea.getWidth(), th = g.targetArea.getHeight();
    const auto gap = F (14.0f);

    const auto centreX = tx + tw / 2 - w / 2;
    const auto centreY = ty + th / 2 - h / 2;

    // The body's own place on each side of the region.
    const auto placeAt = [&] (int side) -> juce::Point<int>
    {
        switch (side)
        {
            case helpSideBelow:       return { centreX, ty + th + gap };
            case helpSideLeft:        return { tx - w - gap, centreY };
            case helpSideAbove:       return { centreX, ty - h - gap + 1 };
            case helpSideRight:       return { tx + tw + gap, centreY };
            case helpSideBelowCentre: return { centreX, ty + th / 2 + gap };
            default:                  return {};
        }
    };

    const auto side = g.side == helpSideAutomatic ? resolveAutomaticSide (g.targetArea, g.topLevel) : g.side;
    result.side = side;

    const auto screenBody = [&] (juce::Point<int> pos)
    { return juce::Rectangle<int> (pos.x + g.ownerOnScreen.x, pos.y + g.ownerOnScreen.y, w, h); };

    auto pos = placeAt (side);
    result.body = { pos.x, pos.y, w, h };

    // The side below the centre overlaps its region by design and never moves.
    const bool flips = side == helpSideBelow || side == helpSideLeft || side == helpSideAbove || side == helpSideRight;
    if (! flips || isOnScreens (screenBody (pos), g.userAreas))
        return result;

    const auto isBesideHorizontally = [] (int c) { return c == helpSideLeft || c == helpSideRight; };

    // The body at a side's own place, moved along the region's edge (never
    // towards or away from it) to stay on the screens.
    const auto alongEdge = [&] (int c)
    {
        const auto p = placeAt (c);
        const auto body = screenBody (p);
        if (isOnScreens (body, g.userAreas))
            return std::make_pair (p, juce::Point<int>());
        const auto shift = shiftOntoScreens (body, g.userAreas);
        return std::make_pair (p, isBesideHorizontally (c) ? juce::Point<int> (0, shift.y) : juce::Point<int> (shift.x, 0));
    };

    // The given side first, then the opposite one, then the other two: each at
    // its own place, so that no shift computed for one side carries the body of
    // another away from the region.
    const int order[] = { side, (side + 2) % 4, isBesideHorizontally (side) ? helpSideBelow : helpSideRight,
                          isBesideHorizontally (side) ? helpSideAbove : helpSideLeft };
    for (const auto c : order)
    {
        const auto [p, shift] = alongEdge (c);
        if (isOnScreens (screenBody (p + shift), g.userAreas))
        {
            result.side = c;
            result.arrowOffset = shift;
            result.body = { p.x + shift.x, p.y + shift.y, w, h };
            return result;
        }
    }

    // Room nowhere beside the region: the side of the two that sticks out less
    // across the gap, pulled fully onto the screen even if it covers the region.
    const auto acrossOverflow = [&] (int c)
    {
        const auto body = screenBody (placeAt (c));
        if (! touchesAScreen (body, g.userAreas))
            return std::numeric_limits<int>::max();
        const auto shift = shiftOntoScreens (body, g.userAreas);
        return std::abs (isBesideHorizontally (c) ? shift.x : shift.y);
    };
    const auto chosen = acrossOverflow (order[1]) < acrossOverflow (side) ? order[1] : side;
    pos = placeAt (chosen);
    const auto shift = shiftOntoScreens (screenBody (pos), g.userAreas);
    result.side = chosen;
    result.arrowOffset = shift;
    result.body = { pos.x + shift.x, pos.y + shift.y, w, h };
    return result;
}

HelpArrow findHelpArrow (juce::Rectangle<int> window, juce::Point<int> targetCentre, juce::Point<int> arrowOffset)
{
    const auto w = (float) window.getWidth(), h = (float) window.getHeight();
    const auto dx = (float) arrowOffset.x, dy = (float) arrowOffset.y;

    if (targetCentre.x < window.getX() || targetCentre.x > window.getRight())
    {
        if (targetCentre.x < window.getX() + window.getWidth() / 2)
            return { HelpArrow::left, { 0.0f, h / 2 - dy } };
        return { HelpArrow::right, { w, h / 2 - dy } };
    }
    if (targetCentre.y < window.getY() + window.getHeight() / 2)
        return { HelpArrow::top, { w / 2 - dx, 0.0f } };
    return { HelpArrow::bottom, { w / 2 - dx, h } };
}
