#pragma once

#include <juce_core/juce_core.h>

// The Standalone's own settings file ("~/.config/VQX Gravik.settings": its
// audio set-up and the plug-in's state) is read by the library's properties
// file, which parses it with no bound on its nesting, writes the element of
// each value again on one line and parses every value once more when it
// saves. keepAsideIfUnreadable runs before the library opens the file: a
// file that would crash one of these steps, or that the library would not
// read and then write over, is renamed as an unreadable settings file is
// (SettingsXml::setAside, told once by the editor's banner), and the
// Standalone starts with its defaults. Message thread, before the library
// opens the file.
namespace StandaloneSettingsFile
{
void keepAsideIfUnreadable (const juce::File& file);
} // namespace StandaloneSettingsFile
