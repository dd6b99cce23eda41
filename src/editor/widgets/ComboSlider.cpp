#include "editor/widgets/ComboSlider.h"

namespace
{
constexpr int dragStepPx = 51; // more than 50 pixels steps once
}

ComboSlider::ComboSlider()
    : juce::ComboBox (juce::String())
{
    setRepaintsOnMouseActivity (false);
    setPaintingIsUnclipped (true);
}

void ComboSlider::selectItem (int k) { setSelectedId (getItemId (k), juce::sendNotificationAsync); }

// Moves one item down (+1) or up (-1); nothing wraps, nothing moves past an end.
void ComboSlider::stepBy (int delta)
{
    const int index = getSelectedItemIndex();
    if (delta > 0 && index + 1 < getNumItems())
        selectItem (index + 1);
    else if (delta < 0 && index > 0)
        selectItem (index - 1);
}

void ComboSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
    {
        selectItem (0);
        altClicked = true;
    }
    listOpenedByClick = false;
    mouseIsDown = true;
    dragChangedItem = false;
    dragAnchor = lastMousePosition = e.getPosition();
}

void ComboSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        const int index = getSelectedItemIndex();
        const int dy = e.getPosition().y - dragAnchor.y;

        // At the first or last item the anchor stays, so the pointer must come
        // back past it before the other direction steps.
        const bool down = dy >= dragStepPx && index + 1 < getNumItems();
        const bool up = dy <= -dragStepPx && index > 0;
        if (down || up)
        {
            stepBy (down ? 1 : -1);
            dragAnchor = e.getPosition();
            dragChangedItem = true;
        }
    }
    lastMousePosition = e.getPosition();
}

void ComboSlider::mouseUp (const juce::MouseEvent& e)
{
    mouseIsDown = false;
    if (! dragChangedItem && ! listOpenedByClick && ! altClicked)
    {
        // The library's press handler opens the list (asynchronously).
        juce::ComboBox::mouseDown (e);
        listOpenedByClick = true;
    }
    else
    {
        listOpenedByClick = false;
    }
    altClicked = false;
}

void ComboSlider::mouseExit (const juce::MouseEvent&)
{
    if (! hasKeyboardFocus (true))
        listOpenedByClick = false;
}

void ComboSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only events passed up from the label act; smooth scrolling never steps.
    if (! isEnabled() || wheel.deltaY == 0.0f || e.eventComponent == e.originalComponent || wheel.isSmooth)
        return;

    // A plain wheel turned upwards moves up the list.
    const int d = (wheel.deltaY > 0.0f ? 1 : -1) * (wheel.isReversed ? 1 : -1);
    stepBy (d);
}
