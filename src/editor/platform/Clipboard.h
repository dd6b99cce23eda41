#pragma once

#include <juce_core/juce_core.h>

// The plain-text clipboard that the state code travels through. Message thread.
// The editor and the share dialog reach it through this interface so that tests
// can put a fake in its place; the default one is the system clipboard.
//
// On X11 copied text is served only while this process lives, a paste falls back
// to the last selected text, and without a display a copy is dropped and a paste
// gives "".
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's contents with one plain-text item.
    virtual void copyText (const juce::String& text) = 0;
    // The clipboard's plain text; "" when it holds none.
    virtual juce::String getText() = 0;

    // The process-wide system clipboard (juce::SystemClipboard).
    static Clipboard& getDefault();
};

// juce::SystemClipboard behind the interface; it keeps no state of its own.
class SystemClipboard : public Clipboard
{
public:
    void copyText (const juce::String& text) override;
    juce::String getText() override;
};
