#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's context menu as plain functions. Every editor menu,
// the preset menu included, shares one id space: the base owns 1 to 9, 20 to 22
// and 99, a derived editor uses 1000 and above. Message thread.
namespace EditorMenus
{
enum Item
{
    copyState = 5,
    pasteState = 6,
    shareState = 7,
    scale100 = 20,
    scale125 = 21,
    scale150 = 22,
    instanceName = 99
};

// The base's context menu after a copy of leadingItems: the scale section with
// exactly the current scale ticked, the instance name, then copy, paste and share.
// Command is Ctrl on this platform, and the copy and paste items say so.
juce::PopupMenu buildContextMenu (const juce::PopupMenu& leadingItems, float scale,
                                  const juce::String& currentInstanceName, juce::LookAndFeel* lookAndFeel);

// Where a menu opened by e appears: the mouse-down point in screen coordinates,
// through the event's component and all its parents.
juce::Point<int> menuPoint (const juce::MouseEvent& e);
} // namespace EditorMenus
