/*
 * Routes the clipboard interface to juce::SystemClipboard and keeps one process-wide instance.
 */
#include "editor/platform/Clipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

void SystemClipboard::copyText (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String SystemClipboard::getText()
{
    return juce::SystemClipboard::getTextFromClipboard();
}

Clipboard& Clipboard::getDefault()
{
    // Created on the first call.
    static SystemClipboard instance;
    return instance;
}
