// The X11 declarations the library keeps to itself unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/platform/FrameReport.h"

#include <cstdlib>

bool FrameReport::isEnabled()
{
    static const bool enabled = [] {
        const char* value = std::getenv ("VQX_FRAME_REPORT");
        return value != nullptr && *value != '\0';
    }();
    return enabled;
}

void FrameReport::frameDone (juce::Component& editor, bool settled)
{
    if (! isEnabled())
        return;
    ++frames;

   #if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    long values[2] = { (long) frames, settled ? 1L : 0L };

    // An editor the host keeps off the desktop reports on the root window, so
    // a test host can let it run its frames before it closes it.
    if (peer == nullptr)
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        static const ::Atom hidden = x11->xInternAtom (display, hiddenPropertyName, False);
        x11->xChangeProperty (display, x11->xDefaultRootWindow (display), hidden, XA_CARDINAL, 32, PropModeReplace,
                              reinterpret_cast<unsigned char*> (values), 2);
        x11->xFlush (display);
        return;
    }

    // What this frame changed is on screen before the host hears of the
    // frame, in the editor and in its other windows (bubbles, menus, dialogs).
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* p = juce::ComponentPeer::getPeer (i))
            p->performAnyPendingRepaintsNow();

    const auto window = (::Window) peer->getNativeHandle();

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    static const ::Atom property = x11->xInternAtom (display, propertyName, False);
    x11->xChangeProperty (display, window, property, XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*> (values), 2);
    x11->xFlush (display);
   #else
    juce::ignoreUnused (editor, settled);
   #endif
}
