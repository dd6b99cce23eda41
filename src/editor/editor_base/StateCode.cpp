#include "editor/editor_base/StateCode.h"

#include "editor/overlays/NameRules.h"
#include "model/params/NumberText.h"
#include "model/params/Parameter.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/PresetStateManager.h"

#include <cctype>
#include <cmath>
#include <string>

namespace
{
const juce::String editionSuffix ("ZU");
const juce::String makerTag ("VarneskLabs");

// The text from the first "<" + name (any case, the name is ASCII) on; empty
// when there is none, or when what follows is not UTF-8. Pasted text may be
// anything, and in bytes that are not UTF-8 the library's search and its cut
// count characters differently, so both are done here in bytes.
juce::String fromOpeningTag (const juce::String& text, const juce::String& name)
{
    const auto needle = ("<" + name).toLowerCase().toStdString();
    const char* const bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    for (size_t start = 0; start + needle.size() <= size; ++start)
    {
        size_t matched = 0;
        while (matched < needle.size()
               && std::tolower (static_cast<unsigned char> (bytes[start + matched])) == static_cast<unsigned char> (needle[matched]))
            ++matched;
        if (matched < needle.size())
            continue;

        const auto* from = bytes + start;
        const auto length = size - start;
        if (! juce::CharPointer_UTF8::isValidString (from, static_cast<int> (length)))
            return {};
        return juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (bytes + size));
    }
    return {};
}

bool readsAsFinite (const Parameter& p, const juce::String& text, double& out)
{
    return p.textToValue (text, out) && std::isfinite (out);
}

void limitAttribute (juce::XmlElement& code, const Parameter& p, const juce::String& key)
{
    double v = 0.0;
    if (! code.hasAttribute (key) || ! readsAsFinite (p, code.getStringAttribute (key), v))
        return;

    const double lo = p.getMinimum(), hi = p.getMaximum();
    if (v >= lo && v <= hi)
        return;

    const double limited = juce::jlimit (lo, hi, v);
    auto text = p.valueToText (limited);
    double back = 0.0;
    if (! readsAsFinite (p, text, back) || back < lo || back > hi)
        text = NumberText::formatShortest (limited);
    code.setAttribute (key, text);
}
} // namespace

namespace StateCode
{
const char* const presetNameAttribute = "_preset_name";

juce::String tagFor (const juce::String& productDisplayName)
{
    return productDisplayName.removeCharacters (" ");
}

juce::String build (PresetStateManager& store, const juce::String& tag)
{
    juce::XmlElement element (tag);
    store.storeCurrentValues (element);

    // Without new-line characters the writer neither breaks lines nor wraps attributes.
    const auto format = juce::XmlElement::TextFormat().withoutHeader().singleLine();
    return element.toString (format);
}

juce::String findCandidate (const juce::String& text, const juce::String& tag)
{
    auto candidate = fromOpeningTag (text, tag);

    if (candidate.isEmpty() && tag.endsWith (editionSuffix))
    {
        const auto shortTag = tag.dropLastCharacters (editionSuffix.length());
        candidate = fromOpeningTag (text, shortTag).replace (shortTag, tag);
    }

    if (candidate.isEmpty())
        candidate = fromOpeningTag (text, makerTag).replace (makerTag, tag);

    // Text after the last "/>" is not the code's. A code written with an end tag
    // may have none: it is parsed as it stands, and a cut one fails the parse.
    const int end = candidate.lastIndexOfIgnoreCase ("/>");
    if (end >= 0)
        candidate = candidate.substring (0, end + 2);
    if (candidate.getNumBytesAsUTF8() > (size_t) maxCandidateBytes)
        return {};
    return candidate;
}

bool isAcceptedRootName (const juce::String& name, const juce::String& tag)
{
    const auto shortTag = tag.length() > 2 ? tag.dropLastCharacters (2) : juce::String();
    return name.equalsIgnoreCase (tag) || name.equalsIgnoreCase (tag + editionSuffix)
        || name.equalsIgnoreCase (shortTag);
}

std::unique_ptr<juce::XmlElement> read (const juce::String& text, const juce::String& tag)
{
    const auto candidate = findCandidate (text, tag);
    if (candidate.isEmpty())
        return {};

    // The candidate must parse up to its root's end (an unclosed element makes
    // it malformed); a stray tag after a complete code is not read.
    auto root = SettingsXml::parseText (candidate);
    if (root == nullptr || ! isAcceptedRootName (root->getTagName(), tag))
        return {};
    return root;
}

void limitValues (juce::XmlElement& code, PresetStateManager& store)
{
    for (int i = 0; i < store.getNumParameters(); ++i)
    {
        const auto& p = store.getParameter (i);
        limitAttribute (code, p, p.getKey());
        if (p.hasAltKey())
            limitAttribute (code, p, p.getAltKey());
    }
}

Import importText (const juce::String& text, const juce::String& tag, PresetStateManager& store)
{
    Import result;
    auto code = read (text, tag);
    if (code == nullptr)
        return result;

    limitValues (*code, store);
    store.loadCurrentValues (*code, true);
    result.applied = true;

    if (code->hasAttribute (presetNameAttribute))
    {
        result.hasPresetName = true;
        result.presetName = NameRules::filter (code->getStringAttribute (presetNameAttribute));
    }
    return result;
}
} // namespace StateCode
