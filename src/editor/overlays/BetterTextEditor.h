#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The single-line name field of the preset, rename and share dialogs. Gaining the
// focus is handled as losing it: the text is never selected on focus and the
// window is not asked for text input, so a dialog that opens with the field
// focused keeps its text as it stands; listeners hear textEditorFocusLost both
// times. Message thread only.
class BetterTextEditor : public juce::TextEditor
{
public:
    explicit BetterTextEditor (const juce::String& fieldName = {});

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterTextEditor)
};
