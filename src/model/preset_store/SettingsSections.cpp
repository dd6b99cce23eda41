#include "model/preset_store/SettingsSections.h"

#include "model/params/SettingsXml.h"

bool getXmlAttribute (const juce::XmlElement* first, const juce::String& section,
                      const juce::String& key, const juce::String& altKey, juce::String& out)
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        if (! e->getTagName().equalsIgnoreCase (section))
            continue;

        if (e->hasAttribute (key))
        {
            out = e->getStringAttribute (key);
            return true;
        }
        if (altKey.isNotEmpty() && e->hasAttribute (altKey))
        {
            out = e->getStringAttribute (altKey);
            return true;
        }
        return false;
    }
    return false;
}

void setXmlAttribute (juce::XmlElement& root, const juce::String& section,
                      const juce::String& key, const juce::String& value)
{
    auto* sectionElement = SettingsXml::findChild (root, section);
    if (sectionElement == nullptr)
        sectionElement = root.createNewChildElement (section);
    sectionElement->setAttribute (key, value);
}

