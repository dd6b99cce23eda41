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

// Our documents nest four levels deep; a block that nests far deeper is
// damaged and must not run the parser out of stack.
constexpr int maxNesting = 64;

bool isNameStart (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar (char c) noexcept
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Reads a name at i; false when there is none that XML allows.
bool skipName (const char* text, size_t size, size_t& i) noexcept
{
    if (i >= size || ! isNameStart (text[i]))
        return false;
    while (i < size && isNameChar (text[i]))
        ++i;
    return true;
}

bool skipPast (const char* text, size_t size, size_t& i, const char* end) noexcept
{
    const size_t n = std::strlen (end);
    for (; i + n <= size; ++i)
        if (std::memcmp (text + i, end, n) == 0)
        {
            i += n;
            return true;
        }
    return false;
}

bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A walk over the markup before the library parses it: every element and
// attribute name must be one that XML allows (the parser reads more and
// then complains), and the nesting must stay shallow. Our own documents
// always pass; anything else counts as damaged.
bool isPlainMarkup (const char* text, size_t size)
{
    int depth = 0;
    size_t i = 0;
    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        ++i;
        if (i < size && text[i] == '?')
        {
            if (! skipPast (text, size, i, "?>"))
                return false;
            continue;
        }
        if (i < size && text[i] == '!')
        {
            const bool comment = i + 2 < size && text[i + 1] == '-' && text[i + 2] == '-';
            const bool data = i + 7 < size && std::memcmp (text + i, "![CDATA[", 8) == 0;
            if (! skipPast (text, size, i, comment ? "-->" : (data ? "]]>" : ">")))
                return false;
            continue;
        }
        if (i < size && text[i] == '/')
        {
            ++i;
            if (! skipName (text, size, i))
                return false;
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }

        if (! skipName (text, size, i))
            return false;
        if (++depth > maxNesting)
            return false;

        for (;;)
        {
            while (i < size && isBlank (text[i]))
                ++i;
            if (i >= size)
                return false;
            if (text[i] == '>')
                break;
            if (text[i] == '/')
            {
                --depth;
                break;
            }
            if (! skipName (text, size, i))
                return false;
            while (i < size && isBlank (text[i]))
                ++i;
            if (i >= size || text[i] != '=')
                return false;
            ++i;
            while (i < size && isBlank (text[i]))
                ++i;
            if (i >= size || (text[i] != '"' && text[i] != '\''))
                return false;
            const char quote[2] = { text[i], 0 };
            ++i;
            if (! skipPast (text, size, i, quote))
                return false;
        }
    }
    return true;
}

// The library's block decoding, with two more refusals: text that is not
// valid UTF-8 and markup the parser would choke on count as damaged.
std::unique_ptr<juce::XmlElement> decodeStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return nullptr;

    const auto storedLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (storedLength <= 0)
        return nullptr;

    const int length = juce::jmin (sizeInBytes - headerBytes, static_cast<int> (storedLength));
    const char* text = bytes + headerBytes;
    if (! juce::CharPointer_UTF8::isValidString (text, length)
        || ! isPlainMarkup (text, static_cast<size_t> (length)))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text, length));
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
        paramElement = *param;
        const auto current = getInstanceName();
        const auto stored = param->getStringAttribute ("instance", current);
        if (stored != current)
            setInstanceName (stored, false);
    }

    auto* info = SettingsXml::findChild (*root, "info");
    stateVersion = info != nullptr ? info->getStringAttribute ("version") : juce::String();
}
