#include "model/preset_store/SettingsSections.h"

#include <limits>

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

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

void setXmlAttribute (juce::XmlElement& root, const juce::String& section,
                      const juce::String& key, const juce::String& value)
{
    auto* sectionElement = findChildIgnoringCase (root, section);
    if (sectionElement == nullptr)
        sectionElement = root.createNewChildElement (section);
    sectionElement->setAttribute (key, value);
}

juce::int64 readLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::int64 result = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<juce::int64> (*p - '0');
        result = (result > (limit - digit) / 10) ? limit : result * 10 + digit;
    }
    return negative ? -result : result;
}
