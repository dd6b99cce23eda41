// The host's project state: the store's XML, the state version and the
// "param" element in the library's binary block ("VC2!", length, one-line
// XML, a terminating zero).
#include "model/processor_base/VarneskLabsAudioProcessor.h"

#include "model/params/SettingsXml.h"

#include <cstring>

namespace
{
const char* const stateRootTag = "VQXGravik";
constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"
constexpr int headerBytes = 8;

// The library's block decoding (the text ends at the stored length, the
// block's end or a zero byte), with more refusals, each counting as damaged: a
// block larger than any text the reader takes (refused before anything is
// looked at or copied), text that is not UTF-8, and markup the reader refuses.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;
    // The text and its terminating zero.
    if (sizeInBytes - headerBytes > SettingsXml::maxFileSize + 1)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return nullptr;

    const auto storedLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (storedLength <= 0)
        return nullptr;

    const char* text = bytes + headerBytes;
    auto length = static_cast<size_t> (juce::jmin (sizeInBytes - headerBytes, static_cast<int> (storedLength)));
    if (const auto* zero = std::memchr (text, 0, length))
        length = static_cast<size_t> (static_cast<const char*> (zero) - text);
    // A byte order mark is no part of the markup, as in a settings file.
    if (length >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        length -= 3;
    }
    if (! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length)))
        return nullptr;

    return SettingsXml::readMarkup (text, length).root;
}

// Of a loaded "param" element only what the product writes there: its
// attributes. Text and child elements are dropped, as the one-line writer of
// the next save cannot write every mix of them (it crashes on an element
// with children that follows a text).
juce::XmlElement paramElementOf (const juce::XmlElement& loaded)
{
    juce::XmlElement param ("param");
    for (int i = 0; i < loaded.getNumAttributes(); ++i)
        param.setAttribute (loaded.getAttributeName (i), loaded.getAttributeValue (i));
    return param;
}
} // namespace

void VarneskLabsAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    updateInstanceNameFromHost();

    juce::XmlElement root (stateRootTag);
    presetStateManager.writeState (root);
    root.createNewChildElement ("info")->setAttribute ("version", stateVersion);

    auto* param = new juce::XmlElement (paramElement);
    param->setAttribute ("instance", getInstanceName());
    root.addChildElement (param);

    destData.reset();
    copyXmlToBinary (root, destData);
}

void VarneskLabsAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    updateInstanceNameFromHost();

    const auto root = decodeStateBlock (data, sizeInBytes);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (stateRootTag))
    {
        presetStateManager.resetToDefaultPreset();
        return;
    }

    presetStateManager.restoreState (*root);

    if (auto* param = SettingsXml::findChild (*root, "param"))
    {
        paramElement = paramElementOf (*param);
        const auto current = getInstanceName();
        const auto stored = param->getStringAttribute ("instance", current);
        if (stored != current)
            setInstanceName (stored, false);
    }

    auto* info = SettingsXml::findChild (*root, "info");
    stateVersion = info != nullptr ? info->getStringAttribute ("version") : juce::String();
}
