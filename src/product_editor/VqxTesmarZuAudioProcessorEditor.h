#pragma once

#include "editor/editor_base/VarneskLabsEditor.h"
#include "editor/meters/GRMeterBackground.h"
#include "editor/meters/GRMeterScaleVU.h"
#include "editor/meters/GRMeterVU.h"
#include "editor/widgets/BetterSlider.h"
#include "editor/widgets/ComboSlider.h"
#include "editor/widgets/RotaryVUSlider.h"
#include "product_editor/AlphaBetaSigma.h"
#include "product_editor/Background.h"
#include "product_editor/ControlLabel.h"
#include "product_editor/LookAndFeelBigButton.h"
#include "product_editor/LookAndFeelBrightButton.h"
#include "product_editor/LookAndFeelChickenHead.h"
#include "product_editor/LookAndFeelCustom.h"
#include "product_editor/LookAndFeelGreyButton.h"
#include "product_editor/LookAndFeelNakedButton.h"
#include "product_editor/LookAndFeelRedLabel.h"
#include "product_editor/LookAndFeelSmallSlider.h"
#include "product_editor/ProductImages.h"
#include "product_editor/TesmarLogo.h"
#include "product_editor/VUBackground.h"

#include <vector>

class VqxTesmarZuAudioProcessor;
class Parameter;

// The compressor's face on the maker's editor base: sixteen controls bound to
// the parameters, captions in English or Russian, the panel artwork and the VU
// gain-reduction meter with its own menu, at 100, 125 and 150 %.
//
// Message thread only. Each frame (timerThreadCallback, posted by the base's
// frame thread; tests call VarneskLabsEditor::runFrameMessage) it collects the
// meter values requested at the end of the previous frame, moves the controls
// whose parameter changed elsewhere, shows the meter and requests the values
// again, then runs the base's frame. Controls write parameters only through
// the processor's setParameterFromEditor; nothing here blocks on the audio
// thread except the value interface's bounded wait.
class VqxTesmarZuAudioProcessorEditor : public VarneskLabsEditor,
                                        public MeterBackground::Listener,
                                        public GRMeter::Listener
{
public:
    explicit VqxTesmarZuAudioProcessorEditor (VqxTesmarZuAudioProcessor& owner);
    ~VqxTesmarZuAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerThreadCallback() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void showContextMenu (const juce::MouseEvent& e, const juce::PopupMenu& leadingItems) override;
    void setScale (float requested) override;
    void applyScale() override;
    void importStateText (const juce::String& text) override;
    void updateControlStates() override;
    bool isAnimating() const override { return vuBackground.isFading(); }
    void contextMenuItemChosen (int itemId, juce::Component* source) override;
    void addHelpRegions (DynamicHelpOverlay* overlay) override;

    void grMeterOverRange (GRMeter* meter) override;
    void meterBackgroundIndexChanged (MeterBackground* background) override;
    void meterBackgroundModeChanged (MeterBackground* background) override;
    void meterBackgroundMenuRequested (MeterBackground* background, const juce::MouseEvent& e) override;

    // What the product puts before the base's own section of a context menu.
    juce::PopupMenu contextMenuItems (const juce::PopupMenu& leadingItems) const;

    // The meter's own items, ticked from the meter background and MeterSpeed.
    juce::PopupMenu buildMeterMenu() const;

    // 1 Russian, anything else English (the value is kept as given).
    void setCaptions (int newLanguage);

    // The product's help regions in the order the overlay takes them.
    struct HelpArea
    {
        juce::Rectangle<int> area;
        juce::String key;
        int side;
    };
    std::vector<HelpArea> productHelpAreas() const;

    // The control whose help key (and member name) is key; null for none.
    const juce::Component* findControl (const juce::String& key) const;

    //==========================================================================
    VqxTesmarZuAudioProcessor& product;
    ProductImages::Holder images; // decoded artwork, kept until the last editor goes

    LookAndFeelCustom customLook;
    LookAndFeelSmallSlider smallSliderLook;
    LookAndFeelBigButton bigButtonLook;
    LookAndFeelNakedButton nakedButtonLook;
    LookAndFeelChickenHead chickenHeadLook;
    LookAndFeelBrightButton brightButtonLook;
    LookAndFeelRedLabel redLabelLook; // kept at the editor's scale, set on nothing
    LookAndFeelGreyButton greyButtonLook;

    Background background;
    TesmarLogo logo;
    AlphaBetaSigma legend;

    GRMeterBackground meterBackground;
    GRMeterScaleVU vuScale;
    GRMeterVU vuMeter;
    VUBackground vuBackground;

    RotaryVUSlider thresholdSlider, makeupSlider;
    BetterSlider kneeSlider { {} }, ratioSlider { {} };
    RotaryVUSlider attackSlider, releaseSlider;
    BetterSlider dryMixSlider { {} }, scHPSlider { {} }, outputSlider { {} };
    ComboSlider stereoTypeCombo, qualityCombo, scCombo;
    juce::ToggleButton bypassButton, deltaButton, scHPButton;
    BetterSlider alphaSigmaSlider { {} };

    int language = 0;    // 0 English, 1 Russian
    int meterSource = 0; // 0 internal, 1 effective (MeterSource); the background keeps none

    juce::OwnedArray<ControlLabel> controlLabels; // deleted first, before their controls

private:
    // The meters show -rangeDb ... 0 dB.
    static void setMeterRange (ScalableView& view, float rangeDb);
    Parameter& parameter (int index) const;
    void sendParameter (int index, double plainValue);

    void setUpSliders();
    void setUpCombos();
    void setUpButtons();
    void setUpMeter();
    void createCaptionLabels (const juce::Array<juce::Component*>& baseChildren);
    void refreshCaptionLabels();

    // Frame steps.
    bool refreshControls(); // true when Makeup, DryMix or Output moved
    void followMakeupOffset();
    void followMeterParameters();
    void showThresholdLevel();
    void showGain();
    void moveRulerMarks();
    void requestValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VqxTesmarZuAudioProcessorEditor)
};
