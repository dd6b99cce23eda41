#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The desktop window that shows one WindowOverlay. The editor owns it and the
// window owns its content. It draws with the process's default look-and-feel,
// stays off the task bar and tells its listeners when its close button is
// pressed. Message thread only.
class VQXDialog : public juce::DocumentWindow
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dialogCloseButtonPressed (VQXDialog* dialog) = 0;
    };

    explicit VQXDialog (const juce::String& title);
    ~VQXDialog() override;

    int getDesktopWindowStyleFlags() const override;
    // Most recently added listener first; stops as soon as one of them deleted the window.
    void closeButtonPressed() override;

    // The first call always applies; later ones only a different scale.
    void setScale (float newScale);
    std::optional<float> getScale() const noexcept { return scale; }

    void addListener (Listener* listener) { listeners.add (listener); }

private:
    juce::ListenerList<Listener> listeners;
    std::optional<float> scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VQXDialog)
};
