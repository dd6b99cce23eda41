#pragma once

#include "editor/help/DynamicHelpOverlay.h"
#include "editor/help/HelpSeams.h"
#include "editor/help/HelpSources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace helptest
{
// Resource texts by name; a name not in the map is missing.
inline HelpResourceLookup lookupFrom (std::map<std::string, juce::String> texts)
{
    return [texts = std::move (texts)] (const char* name) -> juce::String
    {
        const auto found = texts.find (name);
        return found != texts.end() ? found->second : juce::String();
    };
}

// One JSON help source holding one entry.
inline juce::String jsonWith (const juce::String& key, const juce::String& title, const juce::String& description)
{
    return "{\n\t\"help\": {\n\t\t\"" + key + "\": { \"title\": \"" + title + "\", \"description\": \"" + description
         + "\" }\n\t}\n}\n";
}

inline juce::String xmlWith (const juce::String& key, const juce::String& title, const juce::String& description)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<helpResources>\n  <" + key + " title=\"" + title
         + "\"><![CDATA[" + description + "]]></" + key + ">\n</helpResources>\n";
}

inline bool writeUserFile (const juce::String& text)
{
    const auto file = getUserHelpFile();
    return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText (text, false, false, "\n");
}

// The whole local data folder, so that tests after ours find none, as at a first start.
// Sockets and other special files included, which the library's recursive delete leaves.
inline void removeLocalDataFolder()
{
    std::error_code ec;
    std::filesystem::remove_all (getUserHelpFile().getParentDirectory().getFullPathName().toStdString(), ec);
}

// The desktop as a test scripts it.
struct ScriptedPointer final : HelpPointerSource
{
    bool focused = true;
    juce::Point<float> position;
    int clicks = 0, wheels = 0;
    bool buttonDown = false;

    bool hasKeyboardFocus (const juce::Component&) const override { return focused; }
    juce::Point<float> getScreenPosition() const override { return position; }
    int getClickCounter() const override { return clicks; }
    int getWheelCounter() const override { return wheels; }
    bool isButtonDown() const override { return buttonDown; }
};

struct FakeDisplays final : HelpDisplayAreas
{
    juce::Array<juce::Rectangle<int>> areas { juce::Rectangle<int> (0, 0, 1920, 1080) };
    juce::Array<juce::Rectangle<int>> getUserAreas() const override { return areas; }
};
} // namespace helptest
