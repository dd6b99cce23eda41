#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class PresetStateManager;

// The state code: the current values as one XML element on one line, named after
// the product's display name without blanks ("VQXGravik"), one attribute per saved
// parameter. It travels through the clipboard, forum posts and e-mails, so the
// reader finds it inside any text and treats everything it reads as hostile: the
// candidate is capped and parsed whole only after the settings files' markup
// check (bounded nesting), values outside a parameter's range are clamped and a
// carried preset name is reduced to what the name field would accept.
//
// No component and no clipboard here; the editor glues these to its menus and keys.
// Message thread (the store locks what it touches).
namespace StateCode
{
// A real code is 1 to 2 KB; a longer candidate is ignored like malformed text.
constexpr int maxCandidateBytes = 64 * 1024;

// The attribute a shared code carries when it should become a user preset.
extern const char* const presetNameAttribute;

// "VQX Gravik" gives "VQXGravik".
juce::String tagFor (const juce::String& productDisplayName);

// The code of the store's current values.
juce::String build (PresetStateManager& store, const juce::String& tag);

// The part of text that should hold a code: from its opening tag (in any letter
// case, or the edition-less or maker-named variants, renamed to the tag) up to and
// with its last "/>", or to the text's end when there is no "/>". Empty when the
// text holds no opening tag or the candidate is longer than maxCandidateBytes.
juce::String findCandidate (const juce::String& text, const juce::String& tag);

// The tag, the tag followed by "ZU" and the tag without its last two characters,
// compared ignoring case.
bool isAcceptedRootName (const juce::String& name, const juce::String& tag);

// The code element found in text, or null when there is none this product reads
// or the candidate does not parse as a whole.
std::unique_ptr<juce::XmlElement> read (const juce::String& text, const juce::String& tag);

// Rewrites every parameter value of code that lies outside its parameter's range
// as the nearest end of that range. Values that do not read as finite numbers are
// left alone: the store counts them as not named.
void limitValues (juce::XmlElement& code, PresetStateManager& store);

// What an import did.
struct Import
{
    bool applied = false;        // the values became the current values
    bool hasPresetName = false;  // the code asked for a user preset
    juce::String presetName;     // filtered by the name rules; may be empty
};

// Reads a code out of text and makes it the current values: parameters the code
// does not name return to their defaults unless it says "_Partial_". The caller
// then tells the host and offers the preset dialog.
Import importText (const juce::String& text, const juce::String& tag, PresetStateManager& store);
} // namespace StateCode
