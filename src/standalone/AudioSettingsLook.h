#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vqx::standalone
{
// The plain light look of the Standalone's Audio/MIDI Settings dialog. That
// dialog is the library's own component, laid out for the library's look; the
// process-wide default (the editor's overlay look) boxes its labels and cuts
// its combo box texts. Texts are set in the plug-in's Open Sans.
// Message thread only.
class AudioSettingsLook final : public juce::LookAndFeel_V4
{
public:
    AudioSettingsLook();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
};

// The application's instance, which outlives every dialog it draws (the
// application closes its dialogs before it quits).
juce::LookAndFeel& audioSettingsLook();
} // namespace vqx::standalone
