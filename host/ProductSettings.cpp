/*
 * Reads and writes the product's settings from outside a running plug-in. One XML settings file is
 * kept per home folder, and a separate standalone-host properties file holds a binary filter-state
 * block. write reads the current file, sets one attribute, writes the whole tree back and then
 * makes sure the file's time stamp moved. read returns nothing when the file or the attribute is
 * absent. An empty home selects the library's own local-data location.
 */
#include "ProductSettings.h"

#include "model/params/NumberText.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/preset_store/SettingsSections.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace vqx::host::settings
{
namespace
{
const char* const settingsFileName = "VQX Gravik.conf";
const char* const rootTag = "VarneskLabs";
const char* const stateKey = "filterState";
constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"

juce::File settingsFile (const std::string& home)
{
    if (home.empty())
        return juce::File (getLocalDataPath (settingsFileName));
    // The same place under another home: the library's application-data folder.
    return juce::File (juce::String::fromUTF8 (home.c_str()))
        .getChildFile (".config")
        .getChildFile (getLocalDataFolder().getFileName())
        .getChildFile (settingsFileName);
}

// Unlike settingsFile, this has no separate case for an empty home: the path is always built from
// home plus .config.
juce::File standaloneFile (const std::string& home)
{
    return juce::File (juce::String::fromUTF8 (home.c_str())).getChildFile (".config/VQX Gravik.settings");
}

// A running plug-in re-reads the file when its time stamp moved; two writes
// within one millisecond would look like one.
void moveTimeStampPast (const juce::File& file, juce::int64 previousMillis)
{
    // Only acts when the new write left the stamp at its old value, as happens when both writes
    // fall within the same millisecond.
    if (SettingsXml::getModificationMillis (file) != previousMillis)
        return;
    const auto next = previousMillis + 1;
    // The first entry keeps the access time (UTIME_OMIT); the second sets the modification time to
    // previous plus 1 ms, so 5999 ms becomes 6 s and 0 ns.
    const timespec times[2] = { { 0, UTIME_OMIT }, { (time_t) (next / 1000), (long) (next % 1000) * 1000000L } };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}
} // namespace

std::string filePath (const std::string& home) { return settingsFile (home).getFullPathName().toStdString(); }

bool write (const std::string& section, const std::string& key, const std::string& value, const std::string& home)
{
    const auto file = settingsFile (home);
    if (! file.getParentDirectory().createDirectory())
        return false;

    // Taken before writing, so moveTimeStampPast can tell whether this write changed the stamp.
    const auto previousMillis = SettingsXml::getModificationMillis (file);
    auto result = SettingsXml::readFile (file);
    // A file that exists but cannot be parsed is left untouched rather than replaced by a tree
    // holding only this key; any other non-ok status starts from a fresh root element.
    if (result.status == SettingsXml::ReadStatus::damaged)
        return false;
    auto root = result.status == SettingsXml::ReadStatus::ok ? std::move (result.root)
                                                             : std::make_unique<juce::XmlElement> (rootTag);
    setXmlAttribute (*root, juce::String::fromUTF8 (section.c_str()), juce::String::fromUTF8 (key.c_str()),
                     juce::String::fromUTF8 (value.c_str()));
    if (! SettingsXml::writeFile (*root, file))
        return false;
    moveTimeStampPast (file, previousMillis);
    return true;
}

std::optional<std::string> read (const std::string& section, const std::string& key, const std::string& home)
{
    const auto result = SettingsXml::readFile (settingsFile (home));
    juce::String value;
    // A missing file and an absent key both give nullopt; the section and key are looked up from
    // the root's first child element, not the root itself.
    if (result.root == nullptr
        || ! getXmlAttribute (result.root->getFirstChildElement(), juce::String::fromUTF8 (section.c_str()),
                              juce::String::fromUTF8 (key.c_str()), {}, value))
        return std::nullopt;
    return value.toStdString();
}

bool writeStandaloneState (const std::string& stateXml, const std::string& home)
{
    // The host state block: magic, length, the text, a zero byte.
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        // MemoryOutputStream writes these ints little-endian, which is what readStandaloneState
        // checks; a 5-byte text gives 4 + 4 + 5 + 1 = 14 bytes.
        out.writeInt ((int) stateMagic);
        out.writeInt ((int) stateXml.size());
        out.write (stateXml.data(), stateXml.size());
        out.writeByte (0);
    }
    // One VALUE element named by stateKey holds the block base64-encoded in val; writeTo replaces
    // the whole file.
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", stateKey);
    value->setAttribute ("val", block.toBase64Encoding());
    const auto file = standaloneFile (home);
    return file.getParentDirectory().createDirectory() && properties.writeTo (file);
}

std::string readStandaloneState (const std::string& home)
{
    const auto result = SettingsXml::readFile (standaloneFile (home));
    if (result.root == nullptr)
        return {};
    const auto* value = result.root->getChildByAttribute ("name", stateKey);
    juce::MemoryBlock block;
    // Anything under 9 bytes (the 8-byte header plus the closing zero) or with another magic
    // yields an empty string.
    if (value == nullptr || ! block.fromBase64Encoding (value->getStringAttribute ("val")) || block.getSize() < 9
        || juce::ByteOrder::littleEndianInt (block.getData()) != stateMagic)
        return {};
    // Skips the header and drops the final zero byte without reading the stored length, so a
    // 14-byte block yields 5 characters.
    return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
}

std::string formatScale (double scale) { return NumberText::formatFixed (scale, 2).toStdString(); }

bool writeUiScale (double scale, const std::string& home)
{
    // Going through write means the folder is created and the time stamp moved here too.
    return write (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, formatScale (scale), home);
}
} // namespace vqx::host::settings
