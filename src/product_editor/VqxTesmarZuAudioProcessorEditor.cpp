#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "model/VqxTesmarZuAudioProcessor.h"

#include <cmath>

namespace
{
constexpr double dbPerLn = 8.685889638065037; // 20 / ln 10
constexpr double shownRangeDb = 24.0;
} // namespace

VqxTesmarZuAudioProcessorEditor::VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner)
    : VarneskLabsEditor (owner), product (owner)
{
    for (int id = 0; id < numRequestedIds; ++id)
        product.requestValue (id);
    setScale (scale);
}

VqxTesmarZuAudioProcessorEditor::~VqxTesmarZuAudioProcessorEditor() = default;

void VqxTesmarZuAudioProcessorEditor::timerThreadCallback()
{
    if (product.getRemoteLink() != nullptr)
        product.exchangeWithRemote();
    else
        product.serveRequestsAsReader();

    using Id = VqxTesmarZuAudioProcessor::ValueId;
    if (product.isUpdated (Id::gainId))
    {
        const double gain = static_cast<double> (product.getValue (Id::gainId));
        gainReductionDb = gain > 1.0e-10 ? std::log (gain) * dbPerLn : -200.0;
    }
    if (product.isUpdated (Id::sideChainActiveId))
        sideChainActive = static_cast<bool> (product.getValue (Id::sideChainActiveId));
    if (product.isUpdated (Id::forcedMonoId))
        forcedMono = static_cast<bool> (product.getValue (Id::forcedMonoId));

    for (int id = 0; id < numRequestedIds; ++id)
        product.requestValue (id);

    repaint();
    VarneskLabsEditor::timerThreadCallback();
}

void VqxTesmarZuAudioProcessorEditor::paint (juce::Graphics& g)
{
    VarneskLabsEditor::paint (g);

    const auto s = scale;
    auto area = getLocalBounds().withTrimmedTop (toolbarHeight).reduced (EditorRules::roundedPx (16, s));
    g.setColour (juce::Colour (0xff1b1d21));
    g.fillRect (getLocalBounds().withTrimmedTop (toolbarHeight));

    g.setColour (juce::Colours::white);
    g.setFont (EmbeddedFonts::getSemiBoldFont (18.0f * s));
    g.drawText (product.getName(), area.removeFromTop (EditorRules::roundedPx (28, s)), juce::Justification::centredLeft);

    g.setFont (EmbeddedFonts::getRegularFont (15.0f * s));
    const auto reduction = juce::jmin (0.0, gainReductionDb) + 0.0;   // never "-0.0"
    g.drawText ("Gain reduction " + juce::String (reduction, 1) + " dB", area.removeFromTop (EditorRules::roundedPx (24, s)),
                juce::Justification::centredLeft);

    auto bar = area.removeFromTop (EditorRules::roundedPx (14, s)).toFloat();
    g.setColour (juce::Colour (0xff3a3d44));
    g.fillRect (bar);
    const auto share = static_cast<float> (juce::jlimit (0.0, 1.0, -reduction / shownRangeDb));
    g.setColour (juce::Colour (0xffe0a030));
    g.fillRect (bar.withWidth (bar.getWidth() * share));

    area.removeFromTop (EditorRules::roundedPx (8, s));
    g.setColour (juce::Colours::lightgrey);
    g.setFont (EmbeddedFonts::getRegularFont (13.0f * s));
    juce::String status = forcedMono ? "Mono bus" : "Stereo bus";
    if (sideChainActive)
        status << ", side chain connected";
    g.drawText (status, area.removeFromTop (EditorRules::roundedPx (20, s)), juce::Justification::centredLeft);
}
