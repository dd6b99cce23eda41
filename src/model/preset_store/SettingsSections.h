#pragma once

#include <juce_core/juce_core.h>

#include <map>

// A settings file is a root element with one child per section; each setting is
// an attribute of its section. Tags compare ignoring case, attribute names exactly.

// Walks the siblings from `first` to the first element whose tag is `section`; the
// attribute `key`, or else `altKey`, gives `out`. False (out unchanged) when missing.
bool getXmlAttribute (const juce::XmlElement* first, const juce::String& section,
                      const juce::String& key, const juce::String& altKey, juce::String& out);

// Sets section/key = value, appending the section as the root's last child when missing.
void setXmlAttribute (juce::XmlElement& root, const juce::String& section,
                      const juce::String& key, const juce::String& value);

// The two operations above on one document whose root may have very many
// children: each section name is looked for by one walk, on its first use, and
// remembered. Every change of the document goes through set() until reset().
class SettingsSections
{
public:
    // Forgets every section found: the root is another document, or none.
    void reset (juce::XmlElement* newRoot);

    // The first child of the root whose tag is `section`; nullptr when none.
    juce::XmlElement* find (const juce::String& section);

    // As getXmlAttribute on the root's children.
    bool get (const juce::String& section, const juce::String& key, const juce::String& altKey, juce::String& out);

    // As setXmlAttribute on the root. True when it only added to the document (a
    // new attribute, or a new section), so the document's text did not get shorter.
    bool set (const juce::String& section, const juce::String& key, const juce::String& value);

private:
    juce::XmlElement* root = nullptr;
    // By the name asked for; nullptr when the root has no such section.
    std::map<juce::String, juce::XmlElement*> found;
};
