/*
 * One character set and one 32-character limit serve both typed names and filtered text.
 */
#include "editor/overlays/NameRules.h"

namespace NameRules
{
const char* const allowedCharacters = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ()-+,";

void restrict (juce::TextEditor& field)
{
    field.setInputRestrictions (maxLength, allowedCharacters);
}

juce::String filter (const juce::String& text)
{
    // Cuts to 32 before trimming, so a result may be shorter.
    return text.retainCharacters (allowedCharacters).substring (0, maxLength).trim();
}
} // namespace NameRules
