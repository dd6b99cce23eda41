#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include "model/VqxTesmarZuAudioProcessor.h"

#include <cmath>

namespace
{
constexpr double dbPerLn = 8.685889638065037; // 20 / ln 10
constexpr double shownRangeDb = 24.0;
} // namespace

VqxTesmarZuAudioProcessorEditor::VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    setSize (360, 160);
    for (int id = 0; id < numRequestedIds; ++id)
        processor.requestValue (id);
    startTimerHz (framesPerSecond);
}

VqxTesmarZuAudioProcessorEditor::~VqxTesmarZuAudioProcessorEditor()
{
    stopTimer();
}

void VqxTesmarZuAudioProcessorEditor::runFrame()
{
    if (processor.getRemoteLink() != nullptr)
    {
        processor.exchangeWithRemote();
    }
    else
    {
        processor.serveRequestsAsReader();

        // Changes that found the callback lock busy are applied here.
        for (int i = 0; i < processor.getNumStoreParameters(); ++i)
        {
            if (processor.getParameterAt (i).isChanged (Parameter::changedDsp))
            {
                processor.tryApplyPendingParameterChanges();
                break;
            }
        }
    }

    using Id = VqxTesmarZuAudioProcessor::ValueId;
    if (processor.isUpdated (Id::gainId))
    {
        const double gain = static_cast<double> (processor.getValue (Id::gainId));
        gainReductionDb = gain > 1.0e-10 ? std::log (gain) * dbPerLn : -200.0;
    }
    if (processor.isUpdated (Id::sideChainActiveId))
        sideChainActive = static_cast<bool> (processor.getValue (Id::sideChainActiveId));
    if (processor.isUpdated (Id::forcedMonoId))
        forcedMono = static_cast<bool> (processor.getValue (Id::forcedMonoId));

    // A latency change waits for the host's next prepare; a prepare with the
    // editor open has reported it.
    if (processor.latencyChangePending.exchange (false))
        latencyNotice = true;
    if (processor.preparedWithEditorOpen.exchange (false))
        latencyNotice = false;

    for (int id = 0; id < numRequestedIds; ++id)
        processor.requestValue (id);

    repaint();
}

void VqxTesmarZuAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1d21));
    auto area = getLocalBounds().reduced (16);

    g.setColour (juce::Colours::white);
    g.setFont (18.0f);
    g.drawText ("VQX Gravik", area.removeFromTop (28), juce::Justification::centredLeft);

    g.setFont (15.0f);
    const auto reduction = juce::jmin (0.0, gainReductionDb);
    g.drawText ("Gain reduction " + juce::String (reduction, 1) + " dB", area.removeFromTop (24),
                juce::Justification::centredLeft);

    auto bar = area.removeFromTop (14).toFloat();
    g.setColour (juce::Colour (0xff3a3d44));
    g.fillRect (bar);
    const auto share = static_cast<float> (juce::jlimit (0.0, 1.0, -reduction / shownRangeDb));
    g.setColour (juce::Colour (0xffe0a030));
    g.fillRect (bar.withWidth (bar.getWidth() * share));

    area.removeFromTop (8);
    g.setColour (juce::Colours::lightgrey);
    g.setFont (13.0f);
    juce::String status = forcedMono ? "Mono bus" : "Stereo bus";
    if (sideChainActive)
        status << ", side chain connected";
    g.drawText (status, area.removeFromTop (20), juce::Justification::centredLeft);
    if (latencyNotice)
        g.drawText ("Latency changed: restart playback to apply it", area.removeFromTop (20),
                    juce::Justification::centredLeft);
}
