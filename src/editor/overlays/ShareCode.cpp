/*
 * Text helpers for sharing a preset. withPresetName puts a name attribute into a share code right
 * after its first word, replacing an earlier insertion. mailUrl wraps a code in a mailto link with
 * a subject and an explanatory body.
 */
#include "editor/overlays/ShareCode.h"

namespace ShareCode
{
juce::String withPresetName (const juce::String& code, const juce::String& name)
{
    const int firstBlank = code.indexOfChar (' ');
    // With no blank, or a blank at index 0, the head is empty and the insertion leads the whole
    // code.
    const auto head = firstBlank >= 1 ? code.substring (0, firstBlank) : juce::String();

    // An earlier insertion always stands first after the tag, so its value ends at
    // the code's second double quote.
    const auto tail = code.contains (" _preset_name=\"")
                          ? code.fromFirstOccurrenceOf ("\"", false, false).fromFirstOccurrenceOf ("\"", false, false)
                          : code.substring (head.length());

    // For code "X Y" and name "N": head "X", tail " Y". An empty name gives "X Y", which drops any
    // earlier name.
    if (name.isEmpty())
        return head + tail;
    // Continuing the example: "X _preset_name="N" Y". Running it again with "M" yields "X
    // _preset_name="M" Y", since the tail starts after the second quote.
    return head + " _preset_name=\"" + name + "\"" + tail;
}

juce::URL mailUrl (const juce::String& code, const juce::String& productDisplayName)
{
    const auto body = "This e-mail contains a " + productDisplayName
                    + " Preset. To load it, just copy and paste the code below into a " + productDisplayName
                    + " instance.\n\n-------- copy code below this line --------\n\n" + code
                    + "\n\n-------- copy code above this line --------\n\n\n";

    // The subject and body go in as URL parameters; the code sits between two marker lines so the
    // reader copies only it.
    return juce::URL ("mailto:")
        .withParameter ("subject", productDisplayName + " Preset")
        .withParameter ("body", body);
}
} // namespace ShareCode
