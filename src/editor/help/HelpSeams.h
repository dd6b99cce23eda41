#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the help overlay's tick asks of the desktop. The real one reads the
// overlay's peer and juce::Desktop; tests hand in a scripted one so that the
// tick runs as a pure sequence of states. Message thread only.
class HelpPointerSource
{
public:
    virtual ~HelpPointerSource() = default;

    // Whether the window holding the component has a peer with keyboard focus.
    virtual bool hasKeyboardFocus (const juce::Component& component) const = 0;
    // Main mouse position in screen coordinates.
    virtual juce::Point<float> getScreenPosition() const = 0;
    // The desktop's running counts of clicks and wheel moves.
    virtual int getClickCounter() const = 0;
    virtual int getWheelCounter() const = 0;
    // Any button down on the main mouse source.
    virtual bool isButtonDown() const = 0;
};

// The user areas of all displays, in the desktop's list order.
class HelpDisplayAreas
{
public:
    virtual ~HelpDisplayAreas() = default;
    virtual juce::Array<juce::Rectangle<int>> getUserAreas() const = 0;
};

class DesktopPointerSource final : public HelpPointerSource
{
public:
    bool hasKeyboardFocus (const juce::Component& component) const override;
    juce::Point<float> getScreenPosition() const override;
    int getClickCounter() const override;
    int getWheelCounter() const override;
    bool isButtonDown() const override;
};

class DesktopDisplayAreas final : public HelpDisplayAreas
{
public:
    juce::Array<juce::Rectangle<int>> getUserAreas() const override;
};
