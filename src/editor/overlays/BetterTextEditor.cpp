/*
 * A plain-text TextEditor whose focus gain runs the focus-lost handling.
 */
#include "editor/overlays/BetterTextEditor.h"

// A password character of 0 shows the text as typed.
BetterTextEditor::BetterTextEditor (const juce::String& fieldName) : juce::TextEditor (fieldName, 0)
{
}

void BetterTextEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}

void BetterTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}
