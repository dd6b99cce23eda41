// Renders the bound knob with its ruler, a knob with a level arc and the VU
// gain-reduction kit at the three UI scales into PNG files under
// <build>/review/widgets/ for a person to look at; nothing is compared.
#include "editor/meters/GRMeterBackground.h"
#include "editor/meters/GRMeterScaleVU.h"
#include "editor/meters/GRMeterVU.h"
#include "editor/widgets/BetterSlider.h"
#include "editor/widgets/RotaryVUSlider.h"
#include "editor/widgets/WidgetTestSupport.h"

#include "model/params/DecibelParameter.h"
#include "model/params/Parameter.h"

using namespace widgettest;

namespace
{
// Values are rounded half up: 70 at 1.25 is 87.5, which becomes 88, and 20 at 1.5 is exactly 30.
int px (float design, float s) { return (int) std::floor (design * s + 0.5f); }

// Each edge value is rounded on its own. For example, {250, 10, 240, 130} at 1.25 becomes {313,
// 13, 300, 163}.
juce::Rectangle<int> scaled (juce::Rectangle<float> r, float s)
{
    return { px (r.getX(), s), px (r.getY(), s), px (r.getWidth(), s), px (r.getHeight(), s) };
}

juce::File reviewFolder()
{
    // The test program lives in <build>/tests.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getParentDirectory()
        .getChildFile ("review/widgets");
}

void placeKnob (BetterSlider& knob, juce::Rectangle<int> bounds, float s)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // 228° to 492° is the same span as -132° to +132° around 12 o'clock, which is the ruler's tick
    // span.
    knob.setRotaryParameters (juce::degreesToRadians (360.0f - 132.0f), juce::degreesToRadians (360.0f + 132.0f), true);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, px (70, s), px (20, s));
    // Z-order 0 puts the ruler behind the slider's other children.
    knob.addAndMakeVisible (knob.ruler, 0);
    knob.scale = knob.ruler.scale = s;
    knob.ruler.margin = 2.0f;
    knob.setBounds (bounds);
}

struct VuKit
{
    VuKit (juce::Component& parent, juce::Rectangle<int> bounds, float s, int mode)
    {
        // The casts give the braced list a single element type. The needle is added last, so it
        // draws on top of the dial and background, which share the same bounds.
        for (juce::Component* c : { (juce::Component*) &background, (juce::Component*) &dial, (juce::Component*) &needle })
        {
            parent.addAndMakeVisible (c);
            c->setBounds (bounds);
        }
        const auto face = scaled ({ 10, 20, 220, 220 }, s).toFloat();

        background.setScale (s);
        background.items.addArray ({ "3", "6", "9", "12", "18", "24" });
        background.selectedIndex = 1;
        background.hintColour = juce::Colours::white;
        background.mouseMove (mouseAt (background, 20, 10, none)); // upper half: the "-" hint

        dial.setScale (s);
        dial.faceArea = face;
        dial.sweepDegrees = 120.0f;
        dial.mirrored = true;
        dial.rangeDb = 6.0f;
        dial.relativeCaption = "GAIN REDUCTION";
        dial.absoluteCaption = "ABSOLUTE";
        dial.unitCaption = "dB";
        dial.displayMode = mode;
        dial.absoluteOffset = 4.0;
        // Calling timerCallback repeatedly runs the offset animation to its end without a timer:
        // 4.0 in absolute mode (1) and 0 otherwise. This way the image shows the settled dial.
        while (std::abs (dial.offsetPosition - (mode == 1 ? 4.0 : 0.0)) > 0.0)
            dial.timerCallback();

        needle.setScale (s);
        needle.faceArea = face;
        needle.sweepDegrees = 120.0f;
        needle.mirrored = true;
        needle.rangeDb = 6.0f;
        needle.setValue (-2.5f);
        needle.peakValues.set (0, 4.0f);
        needle.updateView();
    }

    GRMeterBackground background;
    GRMeterScaleVU dial;
    GRMeterVU needle;
};

struct Sheet : juce::Component
{
    explicit Sheet (float s)
        : uiScale (s)
    {
        // The sheet is 780x160 in design units, and every child rectangle below is scaled by the
        // same px rounding.
        setSize (px (780, s), px (160, s));

        threshold.setVisibleRange (1, -48.0, 0.0, -20.0);
        threshold.buildDefaultRuler();
        threshold.setValue (true, -18.0);
        placeKnob (knob, scaled ({ 20, 20, 90, 110 }, s), s);
        knob.setParameter (&threshold, 0);
        // The marker sits at -20 dB while the knob shows -18 dB, so the marker and the pointer are
        // drawn apart.
        knob.ruler.markerValue = threshold.valueToNormalized (-20.0);
        addAndMakeVisible (knob);

        level.setValue (true, 40.0);
        placeKnob (levelKnob, scaled ({ 130, 20, 90, 110 }, s), s);
        levelKnob.setParameter (&level, 1);
        levelKnob.arcColour = juce::Colour (0xffff8a00);
        levelKnob.arcInset = 1.0f;
        levelKnob.knobOverArcs = true;
        levelKnob.arcStart = 0.0f;
        levelKnob.arcEnd = 0.65f;
        // The arc shows new ends only after updateArcs.
        levelKnob.updateArcs();
        addAndMakeVisible (levelKnob);
    }

    void paint (juce::Graphics& g) override
    {
        // The background colour is the one the ruler probe in the test must not see.
        g.fillAll (juce::Colour (0xff2b2d31));
        g.setColour (juce::Colour (0xffefe6cf));
        g.fillRect (scaled ({ 250, 10, 240, 130 }, uiScale));
        g.fillRect (scaled ({ 520, 10, 240, 130 }, uiScale));
    }

    // uiScale is declared before relative and absolute because members are initialised in
    // declaration order, and both VuKit initialisers read uiScale.
    float uiScale;
    DecibelParameter threshold { "Threshold", "Threshold", "dB", 1, {}, -48.0, 0.0, -20.0, 0 };
    Parameter level { "Mix", "Mix", "%", 0, {}, 0.0, 100.0, 100.0, 0 };
    BetterSlider knob { "threshold" };
    RotaryVUSlider levelKnob;
    // Mode 0 is the relative kit and mode 1 the absolute kit. Their rectangles are the cream
    // panels filled in paint.
    VuKit relative { *this, scaled ({ 250, 10, 240, 130 }, uiScale), uiScale, 0 };
    VuKit absolute { *this, scaled ({ 520, 10, 240, 130 }, uiScale), uiScale, 1 };
};

using ReviewSheet = GuiTest;
} // namespace

TEST_F (ReviewSheet, WidgetsAtThreeScales)
{
    const auto folder = reviewFolder();
    ASSERT_TRUE (folder.createDirectory());

    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        Sheet sheet (s);
        // The scale factor is 1 because the sizes are already scaled by s.
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);

        // The knob's ruler shows left of the knob, the needle on the face.
        const auto knobArea = sheet.knob.getBounds();
        // The ruler's circle is in knob-local coordinates, so the knob's position is added. The
        // probe sits at 0.47 of the diameter toward 9 o'clock, just inside the circle's edge.
        const auto rulerProbe = polar (knobArea.toFloat().getPosition() + sheet.knob.ruler.circleBounds.getCentre(),
                                       sheet.knob.ruler.circleBounds.getWidth() * 0.47f, -90.0f);
        EXPECT_NE (image.getPixelAt ((int) rulerProbe.x, (int) rulerProbe.y), juce::Colour (0xff2b2d31)) << s;

        // juce::String (s, 2) gives names such as widgets_1.25.png.
        const auto file = folder.getChildFile ("widgets_" + juce::String (s, 2) + ".png");
        // FileOutputStream appends to an existing file, so the old picture is deleted first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
