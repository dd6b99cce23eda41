/*
 * Holds a fixed number of owned parameters and moves their value texts to and from an XML settings
 * file. saveToFile reads the existing file and keeps its root when the tag matches. writeToXml
 * then adds or overwrites one child per saved parameter, and the result is written back.
 * loadFromFile reads the file and lets readFromXml pass each matching child's text to the
 * parameter's setFromText. The slot count is fixed at construction, so setParameter and
 * getParameter only check the index against it.
 */
#include "model/params/ParamList.h"

#include "model/params/SettingsXml.h"

// A negative count gives zero slots. The vector and count always agree, so every check against
// count also bounds the vector.
ParamList::ParamList (std::int32_t countIn)
    : parameters (static_cast<size_t> (juce::jmax (0, countIn))), count (juce::jmax (0, countIn))
{
}

ParamList::~ParamList() = default;

void ParamList::setParameter (std::int32_t index, Parameter* parameter)
{
    if (index < 0 || index >= count)
        return;
    // reset deletes the previous occupant. Passing nullptr empties the slot, and getParameter then
    // returns the invalid fallback for it.
    parameters[static_cast<size_t> (index)].reset (parameter);
}

Parameter& ParamList::getParameter (int index) const
{
    if (index < 0 || index >= count)
        return Parameter::getInvalid();
    auto* p = parameters[static_cast<size_t> (index)].get();
    return p != nullptr ? *p : Parameter::getInvalid();
}

int ParamList::indexOfKey (const juce::String& key) const
{
    // The scan runs in slot order, so with duplicate keys the lowest index wins.
    for (int i = 0; i < count; ++i)
        if (auto* p = parameters[static_cast<size_t> (i)].get(); p != nullptr && p->getKey() == key)
            return i;
    return -1;
}

void ParamList::writeToXml (juce::XmlElement& parent) const
{
    for (const auto& p : parameters)
    {
        if (p == nullptr || (p->getFlags() & Parameter::notSaved) != 0)
            continue;

        const auto key = p->getKey();
        if (auto* child = SettingsXml::findChild (parent, key))
        {
            // Text children are cleared first, so the element holds only the new value instead of
            // having it appended. Its attributes and other children stay.
            child->deleteAllTextElements();
            child->addTextElement (p->getText());
        }
        else
        {
            parent.createNewChildElement (key)->addTextElement (p->getText());
        }
    }
}

void ParamList::readFromXml (const juce::XmlElement& root)
{
    // A root with any other tag is ignored entirely, and every value stays as it is.
    if (! SettingsXml::hasTag (root, rootTag))
        return;

    // Parameters that are not saved are read all the same.
    for (const auto& p : parameters)
        if (p != nullptr)
            if (auto* child = SettingsXml::findChild (root, p->getKey()))
                p->setFromText (child->getAllSubText());
}

bool ParamList::saveToFile (const juce::String& fileName) const
{
    // An empty name asks for the folder itself. An empty path means no data folder is known, and
    // nothing is written.
    const juce::String folderPath = getLocalDataPath ({});
    if (folderPath.isEmpty())
        return false;

    const juce::File folder (folderPath);
    if (! folder.isDirectory())
        folder.createDirectory();
    // The second isDirectory check, not createDirectory's result, decides whether the folder is
    // usable.
    if (! folder.isDirectory())
        return false;

    const juce::File file (getLocalDataPath (fileName));
    auto existing = SettingsXml::readFile (file);

    // Keep whatever else a readable file of ours holds; anything else is replaced.
    std::unique_ptr<juce::XmlElement> root;
    // A missing, unreadable or foreign root is replaced by a fresh root element, so such a file is
    // overwritten with only the parameter values.
    if (existing.root != nullptr && SettingsXml::hasTag (*existing.root, rootTag))
        root = std::move (existing.root);
    else
        root = std::make_unique<juce::XmlElement> (rootTag);

    writeToXml (*root);
    return SettingsXml::writeFile (*root, file);
}

void ParamList::loadFromFile (const juce::String& fileName)
{
    const juce::String path = getLocalDataPath (fileName);
    const juce::File file (path);
    // When there is no path or no file, the current values are written out so the file exists next
    // time.
    if (path.isEmpty() || ! file.exists())
    {
        saveToFile (fileName);
        return;
    }

    const auto result = SettingsXml::readFile (file);
    if (result.root != nullptr)
        readFromXml (*result.root);
}
