#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plain light look of the library's own dialogs the product shows: the
// Standalone's Audio/MIDI Settings and the file browser of Import and Export.
// They are laid out for the library's look; the process-wide default (the
// editor's overlay look) boxes their labels, cuts their combo box texts and
// sets those texts white on light grey. Texts are set in the plug-in's Open
// Sans. Message thread only; it must outlive every component it draws.
class LibraryComponentLook final : public juce::LookAndFeel_V4
{
public:
    LibraryComponentLook();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
};
