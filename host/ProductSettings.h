#pragma once

// The product's settings file as a test or the host program prepares it
// before a plug-in starts: written with the product's own XML writer, so the
// plug-in reads exactly what it would have written itself.

#include <optional>
#include <string>

namespace vqx::host::settings
{
// The file under the given home folder; empty means this process's HOME.
std::string filePath (const std::string& home = {});

// Sets section/key to value, keeping everything else in the file. False when
// the file is damaged (it is left as it is) or cannot be written.
bool write (const std::string& section, const std::string& key, const std::string& value,
            const std::string& home = {});
std::optional<std::string> read (const std::string& section, const std::string& key,
                                 const std::string& home = {});

// The editor's scale as the product stores it: two decimals ("1.25").
std::string formatScale (double scale);
bool writeUiScale (double scale, const std::string& home = {});

// The Standalone's own settings file ("~/.config/VQX Gravik.settings"), which
// holds the plug-in's state as the library's Standalone stores it: written
// anew with a state block of that XML text, and the XML text of the stored
// block (empty when there is none).
bool writeStandaloneState (const std::string& stateXml, const std::string& home);
std::string readStandaloneState (const std::string& home);
} // namespace vqx::host::settings
