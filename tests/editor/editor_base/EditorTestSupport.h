#pragma once

#include "editor/platform/RecordingLauncher.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/preset_store/SettingsTestSupport.h"
#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vqx::editortest
{
using Editor = VqxTesmarZuAudioProcessorEditor;
using Processor = VqxTesmarZuAudioProcessor;

// What reaches the host: display refreshes and parameter notifications.
struct HostCalls : juce::AudioProcessorListener
{
    int displayUpdates = 0;
    int latencyUpdates = 0;
    int parameterChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
    {
        ++displayUpdates;
        // setLatencySamples reports the latency alone; a display refresh reports all.
        latencyUpdates += (d.latencyChanged && ! d.programChanged) ? 1 : 0;
    }
    void reset() { displayUpdates = latencyUpdates = parameterChanges = 0; }
};

// A fresh settings folder, the library's GUI and processors made on demand.
// Frames are driven by hand through the frame-message hook, never by time.
class EditorTest : public vqx::test::SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        VarneskLabsEditor::framePacing = false;
    }

    void TearDown() override
    {
        editors.clear();
        processors.clear();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        VarneskLabsEditor::framePacing = true;
        // Text drawn without a processor made the shared typefaces; the last
        // processor releases them in the plug-in.
        EmbeddedFonts::deleteInstance();
        SettingsFolderTest::TearDown();
    }

    Processor& makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        processors.push_back (std::make_unique<Processor>());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return *processors.back();
    }

    Editor& openEditor (Processor& p)
    {
        editors.push_back (std::make_unique<Editor> (p));
        editors.back()->launcher = &launcher;
        return static_cast<Editor&> (*editors.back());
    }

    // The base alone: no product readout in its frames.
    VarneskLabsEditor& openBaseEditor (Processor& p)
    {
        editors.push_back (std::make_unique<VarneskLabsEditor> (p));
        editors.back()->launcher = &launcher;
        return *editors.back();
    }

    Editor& openEditor() { return openEditor (makeProcessor()); }

    void closeEditor (VarneskLabsEditor& e)
    {
        for (auto it = editors.begin(); it != editors.end(); ++it)
            if (it->get() == &e)
            {
                editors.erase (it);
                return;
            }
    }

    // A mouse event on c at a point (press and event at the same place).
    static juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, now, at, now, 1, false);
    }

    static void frames (VarneskLabsEditor& e, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            VarneskLabsEditor::runFrameMessage (&e);
    }

    static juce::String setting (const char* section, const char* key)
    {
        auto root = juce::XmlDocument::parse (vqx::test::productSettingsFile());
        if (root == nullptr)
            return "<no file>";
        if (auto* e = root->getChildByName (section))
            if (e->hasAttribute (key))
                return e->getStringAttribute (key);
        return "<missing>";
    }

    static void storeSetting (const char* section, const char* key, const juce::String& value)
    {
        // Through a store of its own, as another instance would write it.
        SettingsStore other ("VQX Gravik.conf");
        ASSERT_TRUE (other.setSetting (section, key, value));
    }

    // Where screenshots for review go: beside the test program.
    static juce::File screenshotFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("screenshots")
                          .getChildFile ("editor_base");
        folder.createDirectory();
        return folder;
    }

    static bool writePng (const juce::Image& image, const juce::String& name)
    {
        auto file = screenshotFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<Processor>> processors;
    std::vector<std::unique_ptr<VarneskLabsEditor>> editors;
    RecordingLauncher launcher;
};
} // namespace vqx::editortest
