// The product editor's frame update and control states.
#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/ProductParameterTable.h"
#include "product_editor/ControlDimming.h"
#include "product_editor/MeterDisplay.h"

namespace
{
namespace T = ProductParameterTable;
using Id = VqxTesmarZuAudioProcessor::ValueId;

// Interval of the timer that glides the VU scale towards a new makeup offset or a new display
// mode; both followMakeupOffset and followMeterParameters start it.
constexpr int scaleGlideIntervalMs = 30;
// requestValues asks for each of these ids at the end of a frame, so the next frame's exchange or
// serve step has them answered before showThresholdLevel, showGain and updateControlStates read
// them.
constexpr int numRequestedIds = 5; // ids 0 ... 4: the flags, the gain and the detector level
// Taken, and so cleared, by refreshControls and followMeterParameters; each outside change moves a
// control once.
constexpr std::uint32_t editorBit = Parameter::changedEditor;
// Only tested here with isChanged; this file never clears it.
constexpr std::uint32_t defaultBit = Parameter::changedDefault;

// showThresholdLevel calls this every frame, so updateArcs runs only when an end of the arc really
// moved.
void showArc (RotaryVUSlider& knob, float start, float end)
{
    if (knob.arcStart == start && knob.arcEnd == end)
        return;
    knob.arcStart = start;
    knob.arcEnd = end;
    knob.updateArcs();
}
} // namespace

void VqxTesmarZuAudioProcessorEditor::timerThreadCallback()
{
    // With a remote link the values travel through exchangeWithRemote; without one the editor
    // answers pending requests itself as reader. Either way this runs first, so the steps below
    // see the answers to last frame's requests.
    if (product.getRemoteLink() != nullptr)
        product.exchangeWithRemote();
    else
        product.serveRequestsAsReader();

    // followMakeupOffset reads only the makeup, but it also runs when DryMix or Output moved; it
    // returns at once when the makeup did not change.
    if (refreshControls())
        followMakeupOffset();
    followMeterParameters();
    showThresholdLevel();
    showGain();

    // updateView runs only on frames where stepPeakHold reports that the held peak changed.
    if (vuMeter.stepPeakHold())
        vuMeter.updateView();

    moveRulerMarks();
    requestValues();

    // The base's frame runs after moveRulerMarks, so the default-changed bit is still set when the
    // marks are tested.
    VarneskLabsEditor::timerThreadCallback();
}

// Every lambda sets its control with dontSendNotification, so moving it does not write the
// parameter back through the editor.
bool VqxTesmarZuAudioProcessorEditor::refreshControls()
{
    const auto slider = [this] (BetterSlider& s, int index) {
        if (! parameter (index).takeChanged (editorBit))
            return false;
        s.setValue (s.snapValue (parameter (index).getNormalized(), juce::Slider::notDragging), juce::dontSendNotification);
        return true;
    };
    const auto button = [this] (juce::Button& b, int index) {
        if (parameter (index).takeChanged (editorBit))
            b.setToggleState (parameter (index).getBoolValue(), juce::dontSendNotification);
    };
    const auto combo = [this] (juce::ComboBox& c, int index) {
        // getItemId gives 0 for an index without an item: nothing selected.
        if (parameter (index).takeChanged (editorBit))
            c.setSelectedId (c.getItemId (parameter (index).getIntValue()), juce::dontSendNotification);
    };

    slider (thresholdSlider, T::threshold);
    slider (kneeSlider, T::knee);
    slider (ratioSlider, T::ratio);
    slider (attackSlider, T::attack);
    if (slider (alphaSigmaSlider, T::compressorMode))
        legend.setHighlightPosition (parameter (T::compressorMode).getNormalized());
    slider (releaseSlider, T::release);
    // The slider call sits left of || so it always runs and takes its bit. With gainsMoved first,
    // a true value would skip the call and leave that control unmoved.
    bool gainsMoved = slider (makeupSlider, T::makeup);
    gainsMoved = slider (dryMixSlider, T::dryMix) || gainsMoved;
    slider (scHPSlider, T::sideHP);
    gainsMoved = slider (outputSlider, T::output) || gainsMoved;
    button (bypassButton, T::bypass);
    button (scHPButton, T::sideHPOn);
    combo (stereoTypeCombo, T::stereoMode);
    combo (qualityCombo, T::quality);
    combo (scCombo, T::sidechainMode);
    button (deltaButton, T::deltaMode);
    return gainsMoved;
}

void VqxTesmarZuAudioProcessorEditor::followMakeupOffset()
{
    // The scale glides to the makeup in absolute mode; it only starts when needed.
    const double m = parameter (T::makeup).getValue();
    if (m == vuScale.absoluteOffset)
        return;
    vuScale.absoluteOffset = m;
    // When the scale already stands at the new offset, no glide is started.
    if (m != vuScale.offsetPosition)
        vuScale.startTimer (scaleGlideIntervalMs);
}

void VqxTesmarZuAudioProcessorEditor::followMeterParameters()
{
    if (parameter (T::meterRange).takeChanged (editorBit))
    {
        // Clamped to the background's items; jmax keeps the upper bound at 0 when there are none.
        // With 4 items and a value of 7, the index is 3.
        const int index = juce::jlimit (0, juce::jmax (0, meterBackground.items.size() - 1),
                                        parameter (T::meterRange).getIntValue());
        meterBackground.selectedIndex = index;
        const float r = MeterDisplay::rangeDb (index);

        setMeterRange (vuMeter, r);
        vuMeter.repaint();
        vuMeter.updateView();
        setMeterRange (vuScale, r);
        vuScale.repaint();
    }

    if (parameter (T::meterSource).takeChanged (editorBit))
    {
        const int v = parameter (T::meterSource).getIntValue();
        // meterSource is the editor's own copy, since the background keeps none; it repaints only
        // on a real change.
        if (v != meterSource)
        {
            meterSource = v;
            meterBackground.repaint();
        }
    }

    if (parameter (T::meterMode).takeChanged (editorBit))
    {
        const int v = parameter (T::meterMode).getIntValue();
        if (v != vuMeter.displayMode)
        {
            vuMeter.displayMode = v;
            vuMeter.repaint();
        }
        // The scale glides to the new mode on its timer, while the meter and the background just
        // repaint.
        if (v != vuScale.displayMode)
        {
            vuScale.displayMode = v;
            vuScale.startTimer (scaleGlideIntervalMs);
        }
        if (v != meterBackground.modeSelector)
        {
            meterBackground.modeSelector = v;
            meterBackground.repaint();
        }
    }
}

void VqxTesmarZuAudioProcessorEditor::showThresholdLevel()
{
    // Every frame, fresh or not; an empty value (before the first answer) reads 0.
    const auto& threshold = parameter (T::threshold);
    const double level = product.getValue (Id::detectorLevelId);
    showArc (thresholdSlider, 0.0f,
             MeterDisplay::thresholdArcEnd (level, threshold.getMinimum(), threshold.getMaximum()));
}

void VqxTesmarZuAudioProcessorEditor::showGain()
{
    // Without a fresh gain value, the needle and the makeup arc keep last frame's state.
    if (! product.isUpdated (Id::gainId))
        return;

    const double dryMix = parameter (T::dryMix).getDisplayValue();
    // The shown gain depends on the meter source and on the dry mix in display units, not on the
    // raw gain alone.
    const double gainDb = MeterDisplay::shownGainDb (product.getValue (Id::gainId), meterSource, dryMix);

    // May step the range up through grMeterOverRange.
    vuMeter.setValue (MeterDisplay::needleValue (gainDb));

    const auto arc = MeterDisplay::makeupArc (gainDb, parameter (T::makeup));
    showArc (makeupSlider, arc.start, arc.end);
}

void VqxTesmarZuAudioProcessorEditor::moveRulerMarks()
{
    // The default-changed bit is only tested: the base takes it later in this
    // frame when it binds the control again.
    for (auto* s : { (BetterSlider*) &thresholdSlider, (BetterSlider*) &makeupSlider, &kneeSlider, &ratioSlider,
                     (BetterSlider*) &attackSlider, (BetterSlider*) &releaseSlider, &dryMixSlider, &scHPSlider })
    {
        auto& p = parameter (s->parameterIndex);
        if (! p.isChanged (defaultBit))
            continue;
        // The ruler mark is the control default in normalized form, the same form the slider uses.
        const float mark = p.valueToNormalized (p.getControlDefault());
        if (s->ruler.markerValue != mark)
        {
            s->ruler.markerValue = mark;
            s->ruler.repaint();
        }
    }
}

void VqxTesmarZuAudioProcessorEditor::requestValues()
{
    for (int id = 0; id < numRequestedIds; ++id)
        product.requestValue (id);
}

//==============================================================================
void VqxTesmarZuAudioProcessorEditor::updateControlStates()
{
    // hostBypass is read only when the bypass button is off, and forcedMono only when not
    // bypassed. Otherwise they keep their Inputs defaults.
    ControlDimming::Inputs in;
    in.bypassButtonOn = bypassButton.getToggleState();
    if (! in.bypassButtonOn)
        in.hostBypass = (bool) product.getValue (Id::hostBypassId);
    in.delta = parameter (T::deltaMode).getBoolValue();
    const bool bypassed = ControlDimming::isBypassed (in);
    if (! bypassed)
        in.forcedMono = (bool) product.getValue (Id::forcedMonoId);
    in.sideChainActive = (bool) product.getValue (Id::sideChainActiveId);
    in.scHPButtonOn = scHPButton.getToggleState();

    // The fade starts only when its target changes, so a fade already running is not restarted
    // every frame.
    if (vuBackground.fadeTarget != bypassed)
        vuBackground.setDimmed (bypassed);

    using C = ControlDimming::Control;
    // Fifteen pairs. qualityCombo and bypassButton are not listed, so this never changes their
    // alpha.
    const std::pair<juce::Component*, C> controls[] = {
        { &scHPButton, C::scHPButton },       { &thresholdSlider, C::threshold }, { &ratioSlider, C::ratio },
        { &kneeSlider, C::knee },             { &attackSlider, C::attack },       { &releaseSlider, C::release },
        { &dryMixSlider, C::dryMix },         { &deltaButton, C::delta },         { &alphaSigmaSlider, C::alphaSigma },
        { &legend, C::legend },               { &stereoTypeCombo, C::stereoType }, { &makeupSlider, C::makeup },
        { &outputSlider, C::output },         { &scCombo, C::sideChain },         { &scHPSlider, C::scHPSlider },
    };
    const auto dimmed = ControlDimming::dimmedControls (in);
    // dimmed is indexed by the Control enum value.
    for (auto [component, which] : controls)
        component->setAlpha (ControlDimming::alphaFor (dimmed[(size_t) which])); // writes and repaints only a change

    refreshCaptionLabels();
}
