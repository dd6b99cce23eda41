#include "model/VqxTesmarZuAudioProcessor.h"

namespace
{
class PlainEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setSize (400, 200);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.drawText (JucePlugin_Name, getLocalBounds(), juce::Justification::centred);
    }
};
} // namespace

VqxTesmarZuAudioProcessor::VqxTesmarZuAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false))
{
}

VqxTesmarZuAudioProcessor::~VqxTesmarZuAudioProcessor() = default;

const juce::String VqxTesmarZuAudioProcessor::getName() const { return JucePlugin_Name; }

bool VqxTesmarZuAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in != out)
        return false;
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

void VqxTesmarZuAudioProcessor::prepareToPlay (double, int) {}

void VqxTesmarZuAudioProcessor::releaseResources() {}

void VqxTesmarZuAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Pass-through: clear only the outputs that have no matching input.
    const int ins = getMainBusNumInputChannels();
    for (int ch = ins; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

juce::AudioProcessorEditor* VqxTesmarZuAudioProcessor::createEditor() { return new PlainEditor (*this); }

void VqxTesmarZuAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml ("VQXGravik");
    copyXmlToBinary (xml, destData);
}

void VqxTesmarZuAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (getXmlFromBinary (data, sizeInBytes));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new VqxTesmarZuAudioProcessor(); }
