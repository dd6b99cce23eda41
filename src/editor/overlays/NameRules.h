#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The rules of every name field (preset name, instance name, the share dialog's
// preset name): at most 32 characters, only digits, unaccented letters, blank,
// parentheses, hyphen, plus and comma; a name is used trimmed. None of these
// characters means anything in XML, a file name or an e-mail address.
namespace NameRules
{
extern const char* const allowedCharacters;
constexpr int maxLength = 32;

// Typing and pasting into the field drop every other character and stop at the
// length limit; text set by code is not filtered.
void restrict (juce::TextEditor& field);

// What the field would keep of text pasted into it when empty, trimmed: the form
// in which a name from outside (a pasted state code) may reach a name field.
juce::String filter (const juce::String& text);
} // namespace NameRules
