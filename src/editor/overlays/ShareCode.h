#pragma once

#include <juce_core/juce_core.h>

// The texts of the share dialog as plain functions: the code with its optional
// preset name, and the e-mail that carries it. Any thread.
namespace ShareCode
{
// code with the attribute "_preset_name" inserted right after the root tag name,
// its value replaced, or, for an empty name, removed again. The name comes from
// a restricted field and needs no escaping.
juce::String withPresetName (const juce::String& code, const juce::String& name);

// A new message without recipient: subject "<product> Preset", the code in the
// body between two marker lines. Every parameter is percent-encoded by the library.
juce::URL mailUrl (const juce::String& code, const juce::String& productDisplayName);
} // namespace ShareCode
