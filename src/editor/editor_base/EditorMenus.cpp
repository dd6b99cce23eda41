/*
 * Builds the base editor's context menu and works out the screen point where a menu opens.
 */
#include "editor/editor_base/EditorMenus.h"

namespace EditorMenus
{
juce::PopupMenu buildContextMenu (const juce::PopupMenu& leadingItems, float scale,
                                  const juce::String& currentInstanceName, juce::LookAndFeel* lookAndFeel)
{
    juce::PopupMenu menu (leadingItems);
    menu.setLookAndFeel (lookAndFeel);

    menu.addSectionHeader ("User Interface Scale");
    // Each tick compares the scale exactly, so a scale such as 1.2 ticks no item.
    menu.addItem (scale100, "100%", true, scale == 1.0f);
    menu.addItem (scale125, "125%", true, scale == 1.25f);
    menu.addItem (scale150, "150%", true, scale == 1.5f);
    menu.addSeparator();

    // The instance name is an enabled item with id 99; the name is part of its label.
    menu.addItem (instanceName, "Instance: " + currentInstanceName);
    menu.addSeparator();

    menu.addItem (copyState, "Copy State (Ctrl+C)");
    menu.addItem (pasteState, "Paste State (Ctrl+V)");
    menu.addItem (shareState, "Share State...");
    return menu;
}

juce::Point<int> menuPoint (const juce::MouseEvent& e)
{
    // With no event component, the mouse-down position the event recorded on screen is used.
    if (e.eventComponent == nullptr)
        return e.getMouseDownScreenPosition();
    return e.eventComponent->localPointToGlobal (e.mouseDownPosition).roundToInt();
}
} // namespace EditorMenus
