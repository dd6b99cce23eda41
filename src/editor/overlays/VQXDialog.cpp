/*
 * Wraps a desktop document window that has only a close button and stays off the task bar; it
 * passes close presses to its listeners and rescales its title bar.
 */
#include "editor/overlays/VQXDialog.h"

#include "editor/overlays/OverlayMetrics.h"

VQXDialog::VQXDialog (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colour (0xffeeeeeeu), juce::DocumentWindow::closeButton, true)
{
}

VQXDialog::~VQXDialog()
{
    juce::PopupMenu::dismissAllActiveMenus();
}

int VQXDialog::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

void VQXDialog::closeButtonPressed()
{
    // Iterates over a copy, newest listener first; the SafePointer becomes null when a listener
    // deletes the window, which ends the loop.
    const auto current = listeners.getListeners();
    const juce::Component::SafePointer<VQXDialog> self (this);
    for (int i = current.size(); --i >= 0;)
    {
        current.getUnchecked (i)->dialogCloseButtonPressed (this);
        if (self == nullptr)
            return;
    }
}

void VQXDialog::setScale (float newScale)
{
    if (scale.has_value() && *scale == newScale)
        return;
    scale = newScale;
    setTitleBarHeight (OverlayMetrics::dialogTitleBarHeight (newScale));
    resized();
}
