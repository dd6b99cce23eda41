// The Standalone's application: JUCE's own, which saves the plug-in's state
// and its settings when the system asks it to quit, with the signals that end
// a program from outside turned into that same request, and its settings file
// read by the product's reader before the library's.
//
// The target sets JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP, which keeps JUCE's
// application class out of JUCE's entry file; it is compiled here instead so
// that this one can derive from it. The build compiles a copy of it whose
// Audio/MIDI Settings dialog is drawn by audioSettingsLook().
#include <juce_core/system/juce_TargetPlatform.h>

namespace juce
{
class LookAndFeel;
}

namespace vqx::standalone
{
juce::LookAndFeel& audioSettingsLook();
}

#undef JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP
#define JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP 0
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterApp.cpp>
#undef JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP
#define JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP 1

#include "model/params/NameBytes.h"
#include "settings/StandaloneSettingsFile.h"
#include "lookandfeel/LibraryComponentLook.h"
#include "standalone/QuitSignals.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace vqx::standalone
{
// Message thread only, as every JUCEApplication.
class StandaloneApp final : public juce::StandaloneFilterApp
{
public:
    void initialise (const juce::String& commandLine) override
    {
        // Before the window: a signal during start-up waits in the pipe for
        // the message loop and then quits as a close would.
        quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
        // The library opens its settings file with the window.
        StandaloneSettingsFile::prepare (appProperties);
        juce::StandaloneFilterApp::initialise (commandLine);
    }

    void shutdown() override
    {
        // Signals stay caught while the state is written; they are no longer acted on.
        juce::StandaloneFilterApp::shutdown();
        quitSignals.reset();
    }

    LibraryComponentLook settingsLook;

private:
    std::unique_ptr<QuitSignals> quitSignals;
};

juce::LookAndFeel& audioSettingsLook()
{
    auto* app = dynamic_cast<StandaloneApp*> (juce::JUCEApplicationBase::getInstance());
    jassert (app != nullptr); // only the application opens the dialog
    return app->settingsLook;
}
} // namespace vqx::standalone

JUCE_CREATE_APPLICATION_DEFINE (vqx::standalone::StandaloneApp)

// The library makes every argument a string before the application starts, and
// overruns the string's buffer on one that is not UTF-8 (a file manager passes file
// names as they are). The Standalone reads no arguments: only those that are text
// are passed on, and the program's own name when it is not is replaced.
//
// The library also reads the home folder unchecked for the settings files it opens
// at start: without a home that is text the Standalone says so and does not start.
extern "C" int main (int argc, char* argv[])
{
    if (! NameBytes::homeIsText())
    {
        std::fputs ("VQX Gravik: the home folder's path (HOME) is not valid UTF-8 text, so no settings "
                    "can be kept; please start the program with a home folder whose name is.\n", stderr);
        return 1;
    }

    static std::vector<const char*> arguments;  // the library keeps them for the program's life
    arguments.push_back (argc > 0 && NameBytes::isPlainText (argv[0]) ? argv[0] : "VQX Gravik");
    for (int i = 1; i < argc; ++i)
        if (NameBytes::isPlainText (argv[i]))
            arguments.push_back (argv[i]);
    arguments.push_back (nullptr);

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (static_cast<int> (arguments.size()) - 1, arguments.data());
}
