#pragma once

#include "editor/editor_base/EditorTestSupport.h"
#include "model/params/ProductParameterTable.h"

#include <map>

namespace vqx::producteditortest
{
using namespace vqx::editortest;
namespace T = ProductParameterTable;
using Id = VqxTesmarZuAudioProcessor::ValueId;

// A processor whose meter values are set by the test: every value id the
// editor requests is served from the script, whatever the audio side does.
class ScriptedProcessor : public VqxTesmarZuAudioProcessor
{
public:
    juce::var getDataValue (int id) override
    {
        const auto it = script.find (id);
        return it != script.end() ? it->second : juce::var();
    }

    std::map<int, juce::var> script { { Id::sideChainActiveId, true },
                                      { Id::forcedMonoId, false },
                                      { Id::hostBypassId, false },
                                      { Id::gainId, 1.0 },
                                      { Id::detectorLevelId, -200.0 } };
};

class ProductEditorTest : public EditorTest
{
protected:
    ScriptedProcessor& makeScripted()
    {
        auto owned = std::make_unique<ScriptedProcessor>();
        auto& p = *owned;
        processors.push_back (std::move (owned));
        return p;
    }

    // A scripted processor's editor after the frames that serve its first values.
    Editor& openScripted (ScriptedProcessor*& out)
    {
        out = &makeScripted();
        auto& e = openEditor (*out);
        frames (e, 2);
        return e;
    }

    static void setHostValue (Processor& p, int index, double plain)
    {
        // What a wrapper does: the host parameter's setValue, no listener call.
        auto* hostParameter = p.getParameters()[p.storeToHostIndex (index)];
        hostParameter->setValue (p.getParameterAt (index).valueToNormalized (plain));
    }

    // Where this test's screenshots go for review: beside the test program.
    static juce::File productScreenshotFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("screenshots")
                          .getChildFile ("product_editor");
        folder.createDirectory();
        return folder;
    }
};
} // namespace vqx::producteditortest
