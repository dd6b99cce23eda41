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

#include "settings/StandaloneSettingsFile.h"
#include "standalone/AudioSettingsLook.h"
#include "standalone/QuitSignals.h"

#include <memory>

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

    AudioSettingsLook settingsLook;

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
