#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The Standalone's own settings file ("~/.config/VQX Gravik.settings": its
// audio set-up and the plug-in's state) is read by the library's properties
// file, which parses it with no bound on its nesting, writes the element of
// each value again on one line and parses every value once more when it
// saves. keepAsideIfUnreadable runs before the library opens the file: a
// file that would crash one of these steps or hold them up (more than
// maxValues values), or that the library would not load (its own load of the
// same bytes is tried) and then write over, is renamed as an unreadable
// settings file is (SettingsXml::setAside, told once by the editor's banner),
// and the Standalone starts with its defaults. So is a named pipe, a device or
// a link to one in the file's place: the library would open it and wait on a
// pipe for good, or read a device without end. Message thread, before the
// library opens the file.
namespace StandaloneSettingsFile
{
// The library keeps the values in a list that it searches by name for each
// value it loads, and writes them again as a list of elements that it walks
// to its end for each one it adds: both grow with the square of their count
// (40,000 values took 20 s to load). The Standalone writes six.
constexpr int maxValues = 1000;

// False when such a file could not be renamed and stays: the library must
// then not open the path.
bool keepAsideIfUnreadable (const juce::File& file);

// keepAsideIfUnreadable on the file the properties name. When the library
// must not open it, the properties are set to open no file and save none:
// the Standalone runs on its defaults and leaves the file as it is.
void prepare (juce::ApplicationProperties& properties);
} // namespace StandaloneSettingsFile
