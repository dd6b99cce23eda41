#pragma once

#include <juce_core/juce_core.h>

// A settings file is a root element with one child per section; each setting is
// an attribute of its section. Tags compare ignoring case, attribute names exactly.

// Walks the siblings from `first` to the first element whose tag is `section`; the
// attribute `key`, or else `altKey`, gives `out`. False (out unchanged) when missing.
bool getXmlAttribute (const juce::XmlElement* first, const juce::String& section,
                      const juce::String& key, const juce::String& altKey, juce::String& out);

// Sets section/key = value, appending the section as the root's last child when missing.
void setXmlAttribute (juce::XmlElement& root, const juce::String& section,
                      const juce::String& key, const juce::String& value);

