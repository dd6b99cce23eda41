/*
 * Builds the product's editor on top of the base editor. It binds sliders, combos and toggles to
 * the product's parameters with their looks, sets up the VU face, scale and needle, attaches
 * caption labels to the named controls, and lays everything out per UI scale. The constructor's
 * order matters: the base's children are recorded first, then the product's controls are added and
 * named in the stored language, captions are created from those named controls, and setScale last
 * picks the window, rescales every look and part, sizes the editor and stores the scale.
 */
#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/ProductParameterTable.h"
#include "model/preset_store/SettingsKeys.h"
#include "product_editor/ProductCaptions.h"
#include "product_editor/ProductEditorLayout.h"

namespace
{
namespace T = ProductParameterTable;

// Colours are ARGB with alpha in the top byte: 0x4cffffff is white at alpha 76 of 255, about 30 %.
constexpr juce::uint32 needleColour = 0xe6ff2a2a;
constexpr juce::uint32 vuScaleColour = 0xf3dd0000;
constexpr juce::uint32 valueArcColour = 0x4cffffff;
constexpr juce::uint32 rulerTickColour = 0xffadb3ad;
constexpr juce::uint32 rulerShadowColour = 0x66000000;

constexpr float vuSweepDegrees = 120.0f;
// Until the first frame the meter spans -6 to 0 dB.
constexpr float vuStartRangeDb = 6.0f; // replaced by MeterRange at the first frame
// Matches VUBackground's starting fadeLevel of 1, for which linkedAlpha gives 0.2.
constexpr float vuStartAlpha = 0.2f;   // the face starts dark

// A value arc over a knob's ruler; insets are px at scale 1.
struct ArcSetup
{
    float inset;
    float thickness = 0.58f;
};

struct RulerSetup
{
    // The fields go straight onto the ruler's fade mode, tick count and margin; mark puts a marker
    // at the parameter's default.
    int fadeMode;
    int ticks;
    float inset;
    bool mark;
};

void setUpArc (RotaryVUSlider& s, ArcSetup arc)
{
    // Every arc shares the translucent white valueArcColour.
    s.arcColour = juce::Colour (valueArcColour);
    s.arcInset = arc.inset;
    s.arcThickness = arc.thickness;
    s.knobOverArcs = true;
}

void setUpRuler (BetterSlider& s, RulerSetup r)
{
    s.ruler.tickColour = juce::Colour (rulerTickColour);
    s.ruler.shadowColour = juce::Colour (rulerShadowColour);
    s.ruler.fadeMode = r.fadeMode;
    s.ruler.tickCount = r.ticks;
    s.ruler.margin = r.inset;
    // The marker sits at the default's normalized value, so a default halfway through the range
    // puts it at 0.5. It repaints only on a change, and a slider without a parameter gets no
    // marker.
    if (r.mark && s.parameter != nullptr)
    {
        const auto mark = s.parameter->valueToNormalized (s.parameter->getControlDefault());
        if (s.ruler.markerValue != mark)
        {
            s.ruler.markerValue = mark;
            s.ruler.repaint();
        }
    }
}
} // namespace

VqxTesmarZuAudioProcessorEditor::VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner)
    : VarneskLabsEditor (owner), product (owner)
{
    // Snapshot of the base's children, taken before any product control is added, so that
    // createCaptionLabels can tell the two apart.
    const auto baseChildren = getChildren();

    // The background and the logo pass clicks through to whatever lies below them.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    setUpSliders();
    setUpCombos();
    setUpButtons();

    logo.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (logo);
    addAndMakeVisible (legend);

    setUpMeter();

    juce::String stored;
    // The language is read before the caption labels are created, so the controls already carry
    // their names in that language.
    const bool found = presetStore->getSetting (SettingsKeys::languageSection, SettingsKeys::langKey, {}, stored);
    setCaptions (ProductCaptions::languageFromSetting (found, stored));

    // Must follow setCaptions: only children that have a name get a label.
    createCaptionLabels (baseChildren);

    baseWidth = 0;
    baseHeight = 0;
    setScale (scale);
}

VqxTesmarZuAudioProcessorEditor::~VqxTesmarZuAudioProcessorEditor() = default;

void VqxTesmarZuAudioProcessorEditor::setMeterRange (ScalableView& view, float rangeDb)
{
    // A range r maps to minDb -r and maxDb 0, so 6 gives -6 to 0 dB.
    view.minDb = -rangeDb;
    view.maxDb = 0.0f;
    view.rangeDb = rangeDb;
}

Parameter& VqxTesmarZuAudioProcessorEditor::parameter (int index) const { return product.getParameterAt (index); }

void VqxTesmarZuAudioProcessorEditor::sendParameter (int index, double plainValue)
{
    // The processor receives a normalized value, so the plain value is converted through the
    // parameter's own mapping first.
    product.setParameterFromEditor (index, parameter (index).valueToNormalized (plainValue));
}

//==============================================================================
// Construction

void VqxTesmarZuAudioProcessorEditor::setUpSliders()
{
    using Style = juce::Slider::SliderStyle;
    struct Row
    {
        BetterSlider& slider;
        juce::LookAndFeel& look;
        Style style;
        int index;
    };
    // One row per slider: the control, its look, its style and the parameter index it binds to.
    const Row rows[] = {
        { thresholdSlider, chickenHeadLook, juce::Slider::RotaryVerticalDrag, T::threshold },
        { makeupSlider, chickenHeadLook, juce::Slider::RotaryVerticalDrag, T::makeup },
        { outputSlider, customLook, juce::Slider::LinearBarVertical, T::output },
        { kneeSlider, customLook, juce::Slider::LinearBarVertical, T::knee },
        { ratioSlider, smallSliderLook, juce::Slider::RotaryVerticalDrag, T::ratio },
        { attackSlider, chickenHeadLook, juce::Slider::RotaryVerticalDrag, T::attack },
        { releaseSlider, chickenHeadLook, juce::Slider::RotaryVerticalDrag, T::release },
        { dryMixSlider, smallSliderLook, juce::Slider::LinearBarVertical, T::dryMix },
        { alphaSigmaSlider, smallSliderLook, juce::Slider::RotaryVerticalDrag, T::compressorMode },
        { scHPSlider, smallSliderLook, juce::Slider::RotaryVerticalDrag, T::sideHP },
    };

    for (const auto& row : rows)
    {
        auto& s = row.slider;
        s.setLookAndFeel (&row.look);
        s.setSliderStyle (row.style);
        s.setParameter (&parameter (row.index), row.index);
        s.addListener (this);
        // Only rotary sliders carry a ruler as a child.
        if (s.isRotary())
            s.addAndMakeVisible (s.ruler);

        if (&s == &thresholdSlider || &s == &makeupSlider)
        {
            // The cast requires these four sliders to be RotaryVUSlider objects.
            setUpArc (static_cast<RotaryVUSlider&> (s), { 12.7f });
            // Threshold takes fade mode 1 and makeup fade mode 0; both have 48 ticks, a 3-px inset
            // and a default marker.
            setUpRuler (s, { &s == &thresholdSlider ? 1 : 0, 48, 3.0f, true });
        }
        else if (&s == &attackSlider || &s == &releaseSlider)
        {
            setUpArc (static_cast<RotaryVUSlider&> (s), { 10.7f });
            setUpRuler (s, { 0, 40, 3.0f, true });
        }
        else if (&s == &ratioSlider || &s == &scHPSlider)
        {
            setUpRuler (s, { 0, 32, 0.0f, true });
        }
        else if (&s == &alphaSigmaSlider)
        {
            // The style knob has 10 ticks, fade mode 2 and no marker.
            setUpRuler (s, { 2, 10, 0.0f, false });
            // Eleven styles: ten steps of 0.1 whatever range the binding set.
            const int steps = juce::jmax (1, parameter (T::compressorMode).getIntMaximum());
            // An integer maximum of 10 gives an interval of 0.1; jmax keeps a maximum of 0 from
            // dividing by zero.
            s.setRange (0.0, 1.0, (double) (1.0f / (float) steps));
        }

        addAndMakeVisible (s);
        // resized later walks boundControls to size every slider's text box.
        boundControls.add (&s);
    }
}

void VqxTesmarZuAudioProcessorEditor::setUpCombos()
{
    // Naming this combo gives it a caption label in createCaptionLabels.
    stereoTypeCombo.setName ("CHANNELS");
    const std::pair<ComboSlider*, int> combos[] = { { &stereoTypeCombo, T::stereoMode },
                                                    { &qualityCombo, T::quality },
                                                    { &scCombo, T::sidechainMode } };
    for (auto [combo, index] : combos)
    {
        combo->setLookAndFeel (&toolbarLookAndFeel);
        combo->setWantsKeyboardFocus (false);
        combo->setMouseClickGrabsKeyboardFocus (false);
        combo->setJustificationType (juce::Justification::centred);

        const auto& p = parameter (index);
        // Each item id is the value + 1, so values 0 to 2 get ids 1 to 3 and no item has id 0.
        for (int v = p.getIntMinimum(); v <= p.getIntMaximum(); ++v)
            combo->addItem (p.valueToText (v), v + 1);
        // Selecting without notification keeps setup from sending a change to the listener.
        combo->setSelectedId (1, juce::dontSendNotification);
        combo->addListener (this);
        addAndMakeVisible (combo);
    }
}

void VqxTesmarZuAudioProcessorEditor::setUpButtons()
{
    const std::pair<juce::ToggleButton*, juce::LookAndFeel*> buttons[] = { { &bypassButton, &bigButtonLook },
                                                                           { &deltaButton, &greyButtonLook },
                                                                           { &scHPButton, &brightButtonLook } };
    for (auto [button, look] : buttons)
    {
        button->setLookAndFeel (look);
        button->setWantsKeyboardFocus (false);
        button->setClickingTogglesState (true);
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void VqxTesmarZuAudioProcessorEditor::setUpMeter()
{
    vuScale.scaleColour = juce::Colour (vuScaleColour);
    vuScale.mirrored = true;
    // The scale and the needle both start with the 6-dB range and the same 120-degree sweep.
    setMeterRange (vuScale, vuStartRangeDb);
    vuScale.repaint();
    vuScale.sweepDegrees = vuSweepDegrees;
    vuScale.setInterceptsMouseClicks (false, false);

    vuMeter.listeners.add (this);
    vuMeter.needleColour = juce::Colour (needleColour);
    vuMeter.mirrored = true;
    setMeterRange (vuMeter, vuStartRangeDb);
    vuMeter.repaint();
    vuMeter.updateView();
    // The needle starts at 0.
    vuMeter.setValue (0.0f);
    vuMeter.sweepDegrees = vuSweepDegrees;
    vuMeter.setInterceptsMouseClicks (false, false);

    // Once linked, VUBackground's fade drives the alpha of the scale and the needle; the links
    // skip a component that is gone.
    vuBackground.linkedComponent1 = &vuScale;
    vuBackground.linkedComponent2 = &vuMeter;
    vuScale.setAlpha (vuStartAlpha);
    vuMeter.setAlpha (vuStartAlpha);
    vuMeter.wideCentreFade = false;

    meterBackground.listeners.add (this);
    const auto& range = parameter (T::meterRange);
    // One item per meter-range value, from its minimum up to its maximum, as the parameter's value
    // text.
    for (int v = range.getIntMinimum(); v <= range.getIntMaximum(); ++v)
        meterBackground.items.add (range.valueToText (v));

    // Adding order sets the stacking: the face at the bottom, then the scale, the needle and
    // finally meterBackground on top.
    addAndMakeVisible (vuBackground);
    addAndMakeVisible (vuScale);
    addAndMakeVisible (vuMeter);
    addAndMakeVisible (meterBackground);
}

//==============================================================================
// Captions

void VqxTesmarZuAudioProcessorEditor::setCaptions (int newLanguage)
{
    // language is kept for later use outside this method.
    language = newLanguage;
    const auto t = ProductCaptions::forLanguage (newLanguage);

    thresholdSlider.setName (t.threshold);
    makeupSlider.setName (t.makeup);
    kneeSlider.setName (t.knee);
    ratioSlider.setName (t.ratio);
    attackSlider.setName (t.attack);
    releaseSlider.setName (t.release);
    dryMixSlider.setName (t.dryMix);
    outputSlider.setName (t.output);

    // setButtonText repaints only a changed text.
    bypassButton.setButtonText (t.bypass);
    deltaButton.setButtonText (t.delta);
    scHPButton.setButtonText (t.scHP);

    vuScale.unitCaption = t.unit;
    vuScale.relativeCaption = t.relativeTitle;
    vuScale.absoluteCaption = t.absoluteTitle;
    // The background covers the scale: repainting it redraws the scale's texts.
    meterBackground.repaint();

    // The labels re-read their controls' new names.
    refreshCaptionLabels();
}

void VqxTesmarZuAudioProcessorEditor::createCaptionLabels (const juce::Array<juce::Component*>& baseChildren)
{
    // The new labels have no name, so the walk passes over them. The base's
    // toolbar row never gets captions, named or not.
    for (int i = 0; i < getNumChildComponents(); ++i)
    {
        auto* child = getChildComponent (i);
        // Skips the unnamed children, which include labels already made, and anything the base
        // added.
        if (child->getName().isEmpty() || baseChildren.contains (child))
            continue;

        auto* label = controlLabels.add (new ControlLabel (*child));
        label->setLookAndFeel (&nakedButtonLook);
        addAndMakeVisible (label);
    }
}

void VqxTesmarZuAudioProcessorEditor::refreshCaptionLabels()
{
    for (auto* label : controlLabels)
        label->followControl();
}

//==============================================================================
// Painting, layout and scale

void VqxTesmarZuAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void VqxTesmarZuAudioProcessorEditor::resized()
{
    namespace L = ProductEditorLayout;
    const float s = scale;

    // Must be set before the base lays out its toolbar, which uses it.
    maxPresetComboWidth = L::presetComboMaxWidth (s);
    VarneskLabsEditor::resized();

    // Every bound comes from one pure layout function of scale, toolbar height and editor size.
    const auto l = L::layoutEditor (s, toolbarHeight, getWidth(), getHeight());
    background.setBounds (l.background);
    logo.setBounds (l.logo);
    ratioSlider.setBounds (l.ratio);
    thresholdSlider.setBounds (l.threshold);
    makeupSlider.setBounds (l.makeup);
    kneeSlider.setBounds (l.knee);
    dryMixSlider.setBounds (l.dryMix);
    scHPSlider.setBounds (l.scHP);
    scHPButton.setBounds (l.scHPButton);
    attackSlider.setBounds (l.attack);
    releaseSlider.setBounds (l.release);
    alphaSigmaSlider.setBounds (l.alphaSigma);
    legend.setBounds (l.legend);
    outputSlider.setBounds (l.output);
    bypassButton.setBounds (l.bypass);
    deltaButton.setBounds (l.delta);
    qualityCombo.setBounds (l.quality);
    scCombo.setBounds (l.sideChain);
    stereoTypeCombo.setBounds (l.stereoType);
    vuBackground.setBounds (l.vuFace);
    // The three meter layers share one rectangle.
    for (juce::Component* c : { (juce::Component*) &vuScale, (juce::Component*) &vuMeter, (juce::Component*) &meterBackground })
        c->setBounds (l.meter);

    // Margins and face squares must be in place before the explicit resized calls, which lay the
    // dial and needle out from them.
    vuScale.margins = {};
    vuMeter.margins = {};
    vuScale.faceArea = l.dialSquare;
    vuMeter.faceArea = l.needleSquare;
    vuScale.resized();
    vuMeter.resized();

    for (auto* slider : boundControls)
    {
        // setTextBoxStyle restyles only when something differs.
        const auto position = slider == &outputSlider ? juce::Slider::TextBoxAbove : juce::Slider::TextBoxBelow;
        slider->setTextBoxStyle (position, false, l.textBoxWidth, l.textBoxHeight);
    }

    // Labels are placed after their controls, since captionBounds works from the control's new
    // bounds.
    for (auto* label : controlLabels)
    {
        label->scale = s;
        label->repaint();
        label->setBounds (L::captionBounds (label->control->getBounds(), s));
    }
}

void VqxTesmarZuAudioProcessorEditor::setScale (float requested)
{
    // chooseWindow turns the requested scale into the scale actually used, the toolbar height, the
    // window size and the text to store.
    const auto w = ProductEditorLayout::chooseWindow (requested);
    scale = w.scale;
    toolbarHeight = w.toolbarHeight;

    // Looks and parts are rescaled before setSize, so any resized call it triggers already uses
    // the new scale.
    applyScale();

    if (getWidth() != w.width || getHeight() != w.height)
        setSize (w.width, w.height);

    // The chosen scale is stored as text under the UI scale section.
    presetStore->setSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, w.storedText);

    // Only the overlays and the dialog that exist are rescaled.
    if (helpOverlay != nullptr)
        helpOverlay->setScale (scale);
    if (infoBanner != nullptr)
        infoBanner->setScale (scale);
    if (dialog != nullptr)
    {
        dialog->setScale (scale); // only a different scale relays it out
        if (dialogOverlay != nullptr)
            dialogOverlay->setScale (scale);
    }
}

void VqxTesmarZuAudioProcessorEditor::applyScale()
{
    // The base rescales its own parts first.
    VarneskLabsEditor::applyScale();

    for (juce::ScalableLookAndFeel* look : { (juce::ScalableLookAndFeel*) &customLook, (juce::ScalableLookAndFeel*) &smallSliderLook,
                                             (juce::ScalableLookAndFeel*) &bigButtonLook, (juce::ScalableLookAndFeel*) &nakedButtonLook,
                                             (juce::ScalableLookAndFeel*) &chickenHeadLook, (juce::ScalableLookAndFeel*) &brightButtonLook,
                                             (juce::ScalableLookAndFeel*) &redLabelLook, (juce::ScalableLookAndFeel*) &greyButtonLook })
        look->setScale (scale);

    // Every scalable part of the product gets the same scale.
    for (ScalableComp* part : { (ScalableComp*) &background, (ScalableComp*) &vuBackground, (ScalableComp*) &vuMeter,
                                (ScalableComp*) &vuScale, (ScalableComp*) &legend, (ScalableComp*) &logo,
                                (ScalableComp*) &meterBackground })
        part->setScale (scale);
}

// Forwards to the base's import unchanged.
void VqxTesmarZuAudioProcessorEditor::importStateText (const juce::String& text) { VarneskLabsEditor::importStateText (text); }
