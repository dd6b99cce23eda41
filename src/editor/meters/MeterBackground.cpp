/*
 * Turns presses and wheel steps on a meter's back into listener calls: a right press asks for the
 * menu, a left press in the top caption band toggles modeSelector, and other left presses and
 * wheel steps move selectedIndex through changeIndex(). Every call goes through notify(), which
 * stops calling listeners once one of them has deleted the component. With stepMode 0, left
 * presses (caption ones too) and wheel steps do nothing.
 */
#include "editor/meters/MeterBackground.h"

#include "editor/meters/MeterDrawing.h"

namespace
{
// Design values, px at scale 1.
constexpr float captionZoneShare = 0.23f;
constexpr float captionInsetX = 20.0f;
constexpr float captionInsetY = 10.0f;
} // namespace

template <typename Callback>
void MeterBackground::notify (Callback&& callback)
{
    // The checker lets callChecked stop before the next listener if an earlier one deleted this
    // component.
    const juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this, &callback] (Listener& l) { callback (l, this); });
}

int MeterBackground::itemLimit() const { return maxItems > 0 ? maxItems : items.size(); }

void MeterBackground::changeIndex (int newIndex)
{
    // The upper bound is items.size() itself, not itemLimit(): with 3 items, 5 becomes 3.
    // Listeners are told even when the index did not change.
    selectedIndex = juce::jlimit (0, items.size(), newIndex);
    notify ([] (Listener& l, MeterBackground* b) { l.meterBackgroundIndexChanged (b); });
}

void MeterBackground::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        notify ([&e] (Listener& l, MeterBackground* b) { l.meterBackgroundMenuRequested (b, e); });
        return;
    }
    if (! e.mods.isLeftButtonDown() || stepMode == 0)
        return;

    const auto pos = e.getPosition();
    // The caption band is the top 23% of the height: at height 100 it is 23 px, so rows 0 to 22
    // count as caption.
    const int band = juce::jmax (0, (int) (captionZoneShare * (float) getHeight()));
    if (getLocalBounds().contains (pos) && pos.y < band)
    {
        const int bx = MeterDrawing::roundedPx (captionInsetX, scale);
        const int by = MeterDrawing::roundedPx (captionInsetY, scale);
        // The hit area is the band inset by 20 px left and right and 10 px top and bottom, scaled.
        // At scale 1 and height 100 it is 3 px tall (23 - 20). Presses in the band but outside it
        // are swallowed by the return below.
        const juce::Rectangle<int> inner (bx, by, juce::jmax (0, getWidth() - 2 * bx), juce::jmax (0, band - 2 * by));
        if (inner.contains (pos))
        {
            modeSelector = modeSelector == 0 ? 1 : 0;
            repaint();
            notify ([] (Listener& l, MeterBackground* b) { l.meterBackgroundModeChanged (b); });
        }
        return;
    }

    const int m = itemLimit();
    if (stepMode == 2)
    {
        // The left half steps up, the right half (and anything outside) down.
        const bool leftHalf = pos.x >= 0 && pos.y >= 0 && pos.x < getWidth() / 2 && pos.y < getHeight();
        // At the last index a left-half press keeps the index but still notifies. With no items, m
        // - 1 is -1, which changeIndex() raises to 0.
        changeIndex (leftHalf ? juce::jmin (selectedIndex + 1, m - 1) : juce::jmax (0, selectedIndex - 1));
    }
    else
    {
        // With no items there is nothing to cycle through: the index stays.
        changeIndex (m > 0 ? (selectedIndex + 1) % m : selectedIndex);
    }
}

void MeterBackground::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || wheel.deltaY == 0.0f)
        return;

    // A plain wheel turned upwards gives -1; smooth and stepped wheels step once per event.
    const int d = (wheel.deltaY > 0.0f ? 1 : -1) * (wheel.isReversed ? 1 : -1);
    const int m = itemLimit();

    if (stepMode == 2)
    {
        // Bounded wheel steps only call changeIndex() when the index can move, so the ends make no
        // call.
        if (d < 0 && selectedIndex + 1 < m)
            changeIndex (selectedIndex + 1);
        else if (d > 0 && selectedIndex > 0)
            changeIndex (selectedIndex - 1);
    }
    else if (stepMode == 1)
    {
        // With no items the cyclic wheel step still notifies at the same index. Stepping down from
        // 0 wraps to m - 1.
        if (m <= 0)
            changeIndex (selectedIndex);
        else if (d < 0)
            changeIndex ((selectedIndex + 1) % m);
        else
            changeIndex (selectedIndex <= 0 ? m - 1 : selectedIndex - 1);
    }
}
