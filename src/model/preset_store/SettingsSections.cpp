/*
 * Reads and sets attributes of section elements in a settings document, both through free
 * functions and through SettingsSections. SettingsSections remembers each section it looks up,
 * keyed by the name asked for. find() fills that map on first use, misses included, so later get()
 * and set() calls skip the walk over the root's children. set() creates a missing section and
 * points any remembered misses that now match at it. reset() must be called whenever the root
 * changes, because the map holds raw pointers into the document.
 */
#include "model/preset_store/SettingsSections.h"

#include "model/params/SettingsXml.h"

namespace
{
// The value under `key`, else under `altKey` when one is given.
bool readAttribute (const juce::XmlElement& e, const juce::String& key, const juce::String& altKey, juce::String& out)
{
    // key is tried first. An empty altKey is skipped, so when key is missing and there is no
    // altKey, the result is false and out is untouched.
    for (const auto* name : { &key, &altKey })
    {
        if (name->isNotEmpty() && e.hasAttribute (*name))
        {
            out = e.getStringAttribute (*name);
            return true;
        }
    }
    return false;
}
} // namespace

bool getXmlAttribute (const juce::XmlElement* first, const juce::String& section,
                      const juce::String& key, const juce::String& altKey, juce::String& out)
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        // Tags compare ignoring case, so a "Snap" element answers a request for "snap".
        if (! e->getTagName().equalsIgnoreCase (section))
            continue;

        // Only the first matching section is searched. A later sibling with the same tag is never
        // read, even when the first one lacks the key.
        return readAttribute (*e, key, altKey, out);
    }
    return false;
}

void setXmlAttribute (juce::XmlElement& root, const juce::String& section,
                      const juce::String& key, const juce::String& value)
{
    // Looks up the section without the remembered map. A missing section is appended as the root's
    // last child.
    auto* sectionElement = SettingsXml::findChild (root, section);
    if (sectionElement == nullptr)
        sectionElement = root.createNewChildElement (section);
    sectionElement->setAttribute (key, value);
}

void SettingsSections::reset (juce::XmlElement* newRoot)
{
    root = newRoot;
    found.clear();
}

juce::XmlElement* SettingsSections::find (const juce::String& section)
{
    if (root == nullptr)
        return nullptr;

    // A remembered nullptr also counts as known, so a missing section costs one walk until set()
    // creates it or reset() clears the map.
    if (const auto known = found.find (section); known != found.end())
        return known->second;

    auto* element = SettingsXml::findChild (*root, section);
    // The map key is the name exactly as asked, so "Snap" and "snap" are separate entries that can
    // point to the same element.
    found.emplace (section, element);
    return element;
}

bool SettingsSections::get (const juce::String& section, const juce::String& key,
                            const juce::String& altKey, juce::String& out)
{
    const auto* e = find (section);
    if (e == nullptr)
        return false;

    return readAttribute (*e, key, altKey, out);
}

bool SettingsSections::set (const juce::String& section, const juce::String& key, const juce::String& value)
{
    if (root == nullptr)
        return false;

    auto* e = find (section);
    if (e == nullptr)
    {
        e = root->createNewChildElement (section);
        // Names asked for in another case now find it too.
        for (auto& [name, element] : found)
            if (element == nullptr && SettingsXml::hasTag (*e, name))
                element = e;
    }

    // Checked before setting. The result is true for a new key, and so also when the section was
    // just created. A changed value gives false, since the text may have become shorter.
    const bool added = ! e->hasAttribute (key);
    e->setAttribute (key, value);
    return added;
}
