#include "PluginHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace vqx::host
{
namespace
{
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;

juce::AudioChannelSet mainSet (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioPluginInstance& p, int mainChannels, bool sideChain)
{
    auto layout = p.getBusesLayout();
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = mainSet (mainChannels);
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = mainSet (mainChannels);
    for (int i = 1; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = sideChain ? juce::AudioChannelSet::stereo()
                                                       : juce::AudioChannelSet::disabled();
    return layout;
}

class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow() : juce::DocumentWindow ("Plug-in", juce::Colours::black, 0, true) {}
    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

Session::Session()
{
    if (juceInit == nullptr)
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

Session::~Session()
{
    juceInit.reset();
}

void Session::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

struct HostedPlugin::Impl : public juce::AudioProcessorListener
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::atomic<int> latencyChanges { 0 };
    std::unique_ptr<HostWindow> window;
    bool isLv2 = false;

    ~Impl() override
    {
        if (instance != nullptr)
            instance->removeListener (this);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }

    juce::AudioProcessorParameter* param (int index) const
    {
        const auto& params = instance->getParameters();
        return juce::isPositiveAndBelow (index, params.size()) ? params[index] : nullptr;
    }
};

HostedPlugin::HostedPlugin (std::unique_ptr<Impl> i) : impl (std::move (i)) {}

HostedPlugin::~HostedPlugin()
{
    closeEditor();
    if (impl->instance != nullptr)
        impl->instance->releaseResources();
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (Format format,
                                                  const std::string& bundlePath,
                                                  double sampleRate,
                                                  int blockSize,
                                                  std::string& error)
{
    std::unique_ptr<juce::AudioPluginFormat> fmt;
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (bundlePath.c_str()));
    juce::String identifier = bundle.getFullPathName();

    if (format == Format::vst3)
    {
        fmt = std::make_unique<juce::VST3PluginFormat>();
    }
    else
    {
        // LV2 plug-ins are named by URI: take it from the bundle's manifest.
        fmt = std::make_unique<juce::LV2PluginFormat>();
        fmt->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
        const auto head = manifest.upToFirstOccurrenceOf ("a lv2:Plugin", false, false);
        identifier = head.fromLastOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (">", false, false);
        if (identifier.isEmpty())
        {
            error = "no LV2 plug-in found in " + bundlePath;
            return nullptr;
        }
    }

    juce::OwnedArray<juce::PluginDescription> types;
    fmt->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
    {
        error = "no plug-in found in " + bundlePath;
        return nullptr;
    }

    juce::String message;
    auto instance = fmt->createInstanceFromDescription (*types[0], sampleRate, blockSize, message);
    if (instance == nullptr)
    {
        error = message.toStdString();
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->instance = std::move (instance);
    impl->isLv2 = format == Format::lv2;
    if (impl->isLv2)
        impl->instance->enableAllBuses();
    impl->instance->addListener (impl.get());
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (impl)));
}

std::string HostedPlugin::getName() const { return impl->instance->getName().toStdString(); }

static std::vector<BusInfo> busInfo (const juce::AudioPluginInstance& p, bool input)
{
    std::vector<BusInfo> result;
    for (int i = 0; i < p.getBusCount (input); ++i)
        if (auto* bus = p.getBus (input, i))
            result.push_back ({ bus->getName().toStdString(), bus->getNumberOfChannels(), bus->isEnabled() });
    return result;
}

std::vector<BusInfo> HostedPlugin::getInputBuses() const { return busInfo (*impl->instance, true); }
std::vector<BusInfo> HostedPlugin::getOutputBuses() const { return busInfo (*impl->instance, false); }

// VST3 has no arrangement for a switched-off bus: the plug-in checks such a
// bus with the layout it had last. Hosts therefore give the side chain the
// main bus's width before they switch it off.
static juce::AudioProcessor::BusesLayout sideChainAsWideAsMain (const juce::AudioPluginInstance& p, int mainChannels)
{
    auto layout = makeLayout (p, mainChannels, false);
    for (int i = 1; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = mainSet (mainChannels);
    return layout;
}

bool HostedPlugin::supportsLayout (int mainChannels, bool sideChain) const
{
    const auto& p = *impl->instance;
    return p.checkBusesLayoutSupported (sideChain ? makeLayout (p, mainChannels, true) : sideChainAsWideAsMain (p, mainChannels));
}

bool HostedPlugin::setLayout (int mainChannels, bool sideChain)
{
    // LV2 ports are fixed; a side chain switched off leaves its optional
    // ports unconnected, as hosts do.
    auto& p = *impl->instance;
    if (impl->isLv2 && mainChannels != p.getMainBusNumInputChannels())
        return false;
    if (! sideChain && ! impl->isLv2)
        p.setBusesLayout (sideChainAsWideAsMain (p, mainChannels));
    return p.setBusesLayout (makeLayout (p, mainChannels, sideChain));
}

void HostedPlugin::prepare (double sampleRate, int maxBlockSize)
{
    auto& p = *impl->instance;
    p.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    impl->buffer.setSize (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), maxBlockSize);
    impl->midi.ensureSize (256);
    p.prepareToPlay (sampleRate, maxBlockSize);
}

void HostedPlugin::release() { impl->instance->releaseResources(); }

int HostedPlugin::getTotalInputChannels() const { return impl->instance->getTotalNumInputChannels(); }
int HostedPlugin::getTotalOutputChannels() const { return impl->instance->getTotalNumOutputChannels(); }

void HostedPlugin::process (std::vector<std::vector<float>>& channels, int offset, int numFrames)
{
    auto& p = *impl->instance;
    auto& buffer = impl->buffer;
    // No reallocation here: the buffer was sized in prepare().
    buffer.setSize (buffer.getNumChannels(), numFrames, false, false, true);
    const int ins = p.getTotalNumInputChannels();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        if (ch < ins && ch < (int) channels.size())
            buffer.copyFrom (ch, 0, channels[(size_t) ch].data() + offset, numFrames);
        else
            buffer.clear (ch, 0, numFrames);
    }

    impl->midi.clear();
    p.processBlock (buffer, impl->midi);

    const int outs = juce::jmin (p.getTotalNumOutputChannels(), (int) channels.size());
    for (int ch = 0; ch < outs; ++ch)
        std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + numFrames, channels[(size_t) ch].data() + offset);
}

int HostedPlugin::getLatencySamples() const { return impl->instance->getLatencySamples(); }
int HostedPlugin::getLatencyChangeCount() const { return impl->latencyChanges.load(); }

int HostedPlugin::getNumParameters() const { return impl->instance->getParameters().size(); }

std::string HostedPlugin::getParameterName (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getName (1024).toStdString() : std::string();
}

int HostedPlugin::findParameter (const std::string& name) const
{
    for (int i = 0; i < getNumParameters(); ++i)
        if (getParameterName (i) == name)
            return i;
    return -1;
}

float HostedPlugin::getParameter (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getValue() : 0.0f;
}

void HostedPlugin::setParameter (int index, float normalised)
{
    if (auto* p = impl->param (index))
        p->setValue (normalised);
}

std::string HostedPlugin::getParameterText (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getCurrentValueAsText().toStdString() : std::string();
}

bool HostedPlugin::setParameterFromText (int index, const std::string& text)
{
    auto* p = impl->param (index);
    if (p == nullptr)
        return false;
    p->setValue (p->getValueForText (juce::String::fromUTF8 (text.c_str())));
    return true;
}

int HostedPlugin::getNumPrograms() const { return impl->instance->getNumPrograms(); }
std::string HostedPlugin::getProgramName (int index) const { return impl->instance->getProgramName (index).toStdString(); }
void HostedPlugin::setCurrentProgram (int index) { impl->instance->setCurrentProgram (index); }

std::vector<std::uint8_t> HostedPlugin::getState()
{
    juce::MemoryBlock block;
    impl->instance->getStateInformation (block);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

void HostedPlugin::setState (const std::vector<std::uint8_t>& state)
{
    impl->instance->setStateInformation (state.data(), (int) state.size());
}

bool HostedPlugin::openEditor()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    auto* editor = impl->instance->createEditorIfNeeded();
    if (editor == nullptr)
        return false;
    impl->window = std::make_unique<HostWindow>();
    impl->window->setUsingNativeTitleBar (true);
    impl->window->setContentOwned (editor, true);
    impl->window->setTopLeftPosition (40, 40);
    impl->window->setVisible (true);
    return true;
}

bool HostedPlugin::isEditorOpen() const { return impl->window != nullptr && impl->window->isVisible(); }

int HostedPlugin::getEditorWidth() const
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    return c != nullptr ? c->getWidth() : 0;
}

int HostedPlugin::getEditorHeight() const
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    return c != nullptr ? c->getHeight() : 0;
}

bool HostedPlugin::saveEditorSnapshot (const std::string& pngPath)
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    if (c == nullptr)
        return false;
    const auto image = c->createComponentSnapshot (c->getLocalBounds());
    juce::File file (pngPath);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void HostedPlugin::closeEditor()
{
    // The window owns the editor; the instance forgets it on deletion.
    impl->window.reset();
}
} // namespace vqx::host
