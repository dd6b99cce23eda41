#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look-and-feel of the plug-in: the library's V4 look plus one UI
// scale. Only the owner (editor, overlay, combo box) writes the scale, on the
// message thread, and repaints afterwards; overrides read it directly.
// It lives in namespace juce but is ours.
namespace juce
{
class ScalableLookAndFeel : public LookAndFeel_V4
{
public:
    ScalableLookAndFeel() = default;

    void setScale (float newScale) noexcept { scale = newScale; }

    float scale = 1.0f;
};
} // namespace juce
