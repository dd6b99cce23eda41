#pragma once

#include "editor/widgets/ParamManagerComponent.h"
#include "editor/widgets/RotaryRuler.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A library slider bound to one parameter: it works in normalized units over
// the parameter's visible range and takes its step, double-click value and
// texts from it. It snaps to the ruler ticks while a button is down in stepped
// mode, and every wheel event is one gesture of its own (drag start, one value,
// drag end), so the editor makes one host gesture and one undo entry of it.
//
// Message thread only. The editor listens through juce::Slider::Listener and
// writes scale and stepped; the owner adds the ruler as a child when it gives
// the slider a rotary style. The parameter is read directly, never written.
class BetterSlider : public juce::Slider, public ParamManagerComponent
{
public:
    explicit BetterSlider (const juce::String& name);

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override {}
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void resized() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    double snapValue (double value, DragMode) override;

    void setParameter (Parameter* newParameter, int index) override;

    RotaryRuler ruler;
    float scale = 1.0f;
    double wheelStep = 0.05; // normalized size of one wheel notch
    bool stepped = false;    // the editor's stepped slider-increment mode
    bool mouseIsDown = false;
    int lastModifiers = 0; // juce::ModifierKeys flags of the latest press or drag

private:
    bool hasRuler() const;
    bool isInvertedAndStepped() const;
    double wheelTarget (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterSlider)
};
