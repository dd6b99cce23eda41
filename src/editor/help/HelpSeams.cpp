/*
 * Implements the pointer and display interfaces on juce::Desktop and the component's peer; each
 * call reads live state and nothing is cached.
 */
#include "editor/help/HelpSeams.h"

bool DesktopPointerSource::hasKeyboardFocus (const juce::Component& component) const
{
    // On X11 an embedded window that was never focused reports false here.
    const auto* peer = component.getPeer();
    // A component without a peer counts as unfocused, which makes the overlay hide its bubble.
    return peer != nullptr && peer->isFocused();
}

juce::Point<float> DesktopPointerSource::getScreenPosition() const
{
    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
}

int DesktopPointerSource::getClickCounter() const
{
    return juce::Desktop::getInstance().getMouseButtonClickCounter();
}

int DesktopPointerSource::getWheelCounter() const
{
    return juce::Desktop::getInstance().getMouseWheelMoveCounter();
}

bool DesktopPointerSource::isButtonDown() const
{
    // The main source's dragging state answers the button-down question.
    return juce::Desktop::getInstance().getMainMouseSource().isDragging();
}

juce::Array<juce::Rectangle<int>> DesktopDisplayAreas::getUserAreas() const
{
    juce::Array<juce::Rectangle<int>> areas;
    // true asks for user areas only, not whole display bounds.
    for (const auto& area : juce::Desktop::getInstance().getDisplays().getRectangleList (true))
        areas.add (area);
    return areas;
}
