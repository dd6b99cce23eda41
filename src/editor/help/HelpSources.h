#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The texts of the context help: two built-in XML texts, two built-in JSON
// texts and the user's own JSON file, looked up by help key. A later source that
// holds a key replaces what the earlier ones gave.
//
// Made once when the help overlay is made, on the message thread; read-only
// afterwards. The resource lookup is passed in, so tests can hand in their own
// texts; the real one reads the embedded resources by name.
struct HelpText
{
    juce::String title;       // empty when no source holds the key
    juce::String description;
};

// Returns the text of the embedded resource with that name, empty when missing.
using HelpResourceLookup = std::function<juce::String (const char* name)>;

// The lookup of the embedded resources compiled into the plug-in.
juce::String readEmbeddedHelpResource (const char* name);

// What became of the user's help file.
struct UserHelpFile
{
    juce::var json;       // void unless the file parsed
    juce::String error;   // the message for the user; empty when none is due
};

// The user's help file: "VQX Gravik_help.json" in the maker's local data folder.
juce::File getUserHelpFile();

// Reads and parses the user's help file. A missing path, anything that is not a
// regular file (a folder, a pipe, a device) and a file that cannot be opened or read
// give nothing and no error; so does an empty or blank file.
// Files above maxUserFileBytes or nested deeper than maxUserFileDepth are refused
// before parsing: the JSON reader recurses once per level.
UserHelpFile readUserHelpFile (const juce::File& file);

constexpr juce::int64 maxUserFileBytes = 1024 * 1024;
constexpr int maxUserFileDepth = 64;

// Deepest nesting of arrays and objects in JSON text, counting brackets outside
// quoted strings the way the JSON reader reads them.
int jsonNestingDepth (const juce::String& text);

class HelpSources
{
public:
    // Built-ins from the lookup ("help_xml", "defaultHelp_xml", "help_json",
    // "defaultHelp_json"); user is the already read user file.
    HelpSources (const HelpResourceLookup& lookup, juce::var userJson);
    ~HelpSources();

    // The texts for a key; the title stays empty when no source has the key.
    HelpText find (const juce::String& key) const;

private:
    std::unique_ptr<juce::XmlDocument> productHelpXmlDocument, defaultHelpXmlDocument;
    std::unique_ptr<juce::XmlElement> productHelpXml, defaultHelpXml;
    juce::var defaultHelpJson, userHelpJson, productHelpJson;

    JUCE_DECLARE_NON_COPYABLE (HelpSources)
};
