#include "editor/help/HelpTipLayout.h"

namespace
{
int resolveAutomaticSide (juce::Rectangle<int> target, juce::Rectangle<int> top)
{
    const auto tx = target.getX(), ty = target.getY();
    if ((int) (0.18f * (float) top.getWidth()) <= tx && tx <= (int) (0.82f * (float) top.getWidth()))
        return ty < top.getY() + top.getHeight() / 2 ? helpSideAbove : helpSideBelow;
    return tx >= top.getX() + top.getWidth() / 2 ? helpSideRight : helpSideLeft;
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
    const auto belowY = ty + th + gap;
    const auto aboveY = ty - h - gap + 1;
    const auto leftX = tx - w - gap;
    const auto rightX = tx + tw + gap;

    const auto side = g.side == helpSideAutomatic ? resolveAutomaticSide (g.targetArea, g.topLevel) : g.side;
    result.side = side;

    juce::Point<int> pos;
    switch (side)
    {
        case helpSideBelow:       pos = { centreX, belowY }; break;
        case helpSideLeft:        pos = { leftX, centreY }; break;
        case helpSideAbove:       pos = { centreX, aboveY }; break;
        case helpSideRight:       pos = { rightX, centreY }; break;
        case helpSideBelowCentre: pos = { centreX, ty + th / 2 + gap }; break;
        default:                  break;
    }

    const juce::Rectangle<int> onScreen (pos.x + g.ownerOnScreen.x, pos.y + g.ownerOnScreen.y, w, h);

    juce::RectangleList<int> screens;
    for (const auto& u : g.userAreas)
        screens.addWithoutMerging (u);

    if (screens.containsRectangle (onScreen))
    {
        result.body = { pos.x, pos.y, w, h };
        return result;
    }

    // An axis fits only when the body fits on it within every screen.
    bool fitsV = true, fitsH = true;
    int dx = 0, dy = 0;
    for (const auto& u : g.userAreas)
    {
        fitsV = fitsV && u.getY() <= onScreen.getY() && onScreen.getBottom() <= u.getBottom();
        fitsH = fitsH && u.getX() <= onScreen.getX() && onScreen.getRight() <= u.getRight();
    }
    for (const auto& u : g.userAreas)
    {
        if (u.isEmpty() || onScreen.isEmpty() || ! u.intersects (onScreen))
            continue;
        if (onScreen.getY() < u.getY())
            dy = u.getY() - onScreen.getY();
        if (u.getBottom() < onScreen.getBottom())
            dy = u.getBottom() - onScreen.getBottom();
        if (onScreen.getX() < u.getX())
            dx = u.getX() - onScreen.getX();
        if (u.getRight() < onScreen.getRight())
            dx = u.getRight() - onScreen.getRight();
    }
    result.arrowOffset = { dx, dy };

    // Not fitting vertically flips below and above; not fitting horizontally flips
    // left and right; the shift pulls the body back onto the screen.
    if (! (fitsH && fitsV))
    {
        switch (side)
        {
            case helpSideBelow:
                pos = { centreX + dx, fitsV ? belowY : aboveY };
                break;
            case helpSideAbove:
                pos = { centreX + dx, fitsV ? aboveY : belowY + dy };
                break;
            case helpSideLeft:
                pos = { (fitsH ? leftX : rightX) + dx, centreY + dy };
                break;
            case helpSideRight:
                pos = { (fitsH ? rightX : leftX) + dx, centreY + dy };
                break;
            default:
                break;
        }
    }

    result.body = { pos.x, pos.y, w, h };
    return result;
}
