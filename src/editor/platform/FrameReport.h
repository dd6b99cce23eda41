#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells a test or benchmark host which editor frame has reached the screen, so
// that it counts frames instead of waiting on the clock. Only when the process
// runs with VQX_FRAME_REPORT set: after every frame update the pending repaints
// of the process's windows are painted and the property "_VQX_EDITOR_FRAME" (CARDINAL, two
// values: frame number from 1, and 1 once the opening cover is gone and nothing
// moves on a clock of its own) is set on
// the editor's window. The paint goes out on the same display connection before
// the property, so a host that reads frame n sees at least that frame's pixels.
//
// Message thread only. Without the variable it does nothing at all.
class FrameReport
{
public:
    // Read once per process.
    static bool isEnabled();

    // After a frame update of `editor`; `settled`: the opening cover is gone
    // and no fade runs.
    void frameDone (juce::Component& editor, bool settled);

    // The X property's name, for hosts that read it; an editor without a
    // window of its own sets the second one on the root window.
    static constexpr const char* propertyName = "_VQX_EDITOR_FRAME";
    static constexpr const char* hiddenPropertyName = "_VQX_HIDDEN_EDITOR_FRAME";

private:
    unsigned long frames = 0;
};
