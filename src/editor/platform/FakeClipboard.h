#pragma once

#include "editor/platform/Clipboard.h"

// A clipboard for tests: holds the text in memory and counts the copies.
class FakeClipboard : public Clipboard
{
public:
    void copyText (const juce::String& newText) override
    {
        text = newText;
        ++copies;
    }

    juce::String getText() override { return text; }

    juce::String text;
    int copies = 0;
};
