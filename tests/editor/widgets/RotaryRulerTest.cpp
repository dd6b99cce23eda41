/*
 * These tests check RotaryRuler's geometry as plain values: the tick angles, the circle bounds and
 * the tick half-width. They render the ruler's marker and RotaryVUSlider's level arc headlessly
 * and probe single pixels. The probes use polar(), where 0° is 12 o'clock and angles run
 * clockwise. One test swaps in a repaint recorder to check which area the arc invalidates.
 */
#include "editor/widgets/RotaryRuler.h"
#include "editor/widgets/RotaryVUSlider.h"
#include "editor/widgets/WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// Draws no knob, so probes see only the ruler and the arc.
struct NoKnobLookAndFeel : juce::LookAndFeel_V4
{
    // An empty override, so the knob body never covers the probed pixels.
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};

using RulerAndArc = GuiTest;
} // namespace

TEST (RotaryRuler, FortyNineTicksFiveAndAHalfDegreesApart)
{
    RotaryRuler ruler;
    // A tickCount of 48 gives 49 ticks, indexed 0 to 48. They run from -132° to -132 + 5.5 × 48 =
    // 132°, symmetric about 12 o'clock.
    EXPECT_EQ (ruler.tickCount, 48);
    for (int i = 0; i <= ruler.tickCount; ++i)
        EXPECT_NEAR (ruler.tickAngle (i), -132.0f + 5.5f * (float) i, 1e-4f) << i;
    EXPECT_NEAR (ruler.tickAngle (48), 132.0f, 1e-4f);
}

TEST (RotaryRuler, CircleSitsCentredAndInsetByTheScaledMargin)
{
    struct Case
    {
        float w, h, scale, margin;
        juce::Rectangle<float> expected;
    };
    // The circle's side is the smaller dimension. At 100x80 it is 80 and centred horizontally at
    // (100 + 0.5 - 80) / 2 = 10.25, while at 80x100 it keeps y 0. The margin is scaled: 4 × 1.5 =
    // 6 per side gives 80 - 12 = 68. A margin larger than half the size yields 0 rather than a
    // negative size.
    const Case cases[] = {
        { 80, 80, 1.0f, 0, { 0, 0, 80, 80 } },
        { 100, 80, 1.0f, 0, { 10.25f, 0, 80, 80 } }, // (w + 0.5 - h) / 2, not rounded
        { 80, 100, 1.0f, 0, { 0, 0, 80, 80 } },
        { 80, 80, 1.5f, 4, { 6, 6, 68, 68 } },
        { 10, 10, 1.0f, 6, { 6, 6, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RotaryRuler::circleBoundsFor (c.w, c.h, c.scale, c.margin), c.expected) << c.w << "x" << c.h;

    // These are compared exactly. Just below 60 px the value is larger than at 60 px, and at 80 px
    // it is smaller again.
    EXPECT_EQ (RotaryRuler::tickHalfWidth (59.9f), 0.0644f);
    EXPECT_EQ (RotaryRuler::tickHalfWidth (60.0f), 0.0552f);
    EXPECT_EQ (RotaryRuler::tickHalfWidth (80.0f), 0.046f);
}

TEST_F (RulerAndArc, MarkerOnlyForAValueAboveZero)
{
    // With the range starting at 0.25, marker 0 would sit at 140 degrees, in the gap below the knob.
    RotaryRuler ruler;
    ruler.setBounds (0, 0, 100, 100);
    ruler.rangeStart = 0.25f;
    const auto centre = ruler.circleBounds.getCentre();
    // A radius of 47 on a 100 px circle places the probe in the outer ring, where the ruler draws.
    const auto probe = polar (centre, 47.0f, 140.0f);

    ruler.markerValue = 0.0f;
    // A marker value of 0 draws nothing, and any value above it does.
    EXPECT_EQ (alphaAt (render (ruler), probe), 0);
    ruler.markerValue = 0.0001f;
    ruler.repaint();
    EXPECT_GT (alphaAt (render (ruler), probe), 0);

    // A collapsed range has no marker position and draws none.
    ruler.rangeEnd = ruler.rangeStart;
    float angle = 0.0f;
    EXPECT_FALSE (ruler.markerAngle (angle));
}

TEST_F (RulerAndArc, ArcDrawsOnlyBetweenDifferentEnds)
{
    NoKnobLookAndFeel lf;
    RotaryVUSlider slider;
    slider.setLookAndFeel (&lf);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setBounds (0, 0, 100, 100);
    // -60° is at about ten o'clock. It lies on the arc from 0 to 0.5 used below, and no arc is
    // drawn there while both ends are equal.
    const auto probe = polar ({ 50, 50 }, 47.0f, -60.0f); // inside the arc's ring

    slider.arcStart = slider.arcEnd = 0.5f;
    slider.updateArcs();
    EXPECT_EQ (alphaAt (render (slider), probe), 0);

    slider.arcStart = 0.0f;
    slider.updateArcs();
    // With no knob drawn, the probe must show the arc's colour fully opaque.
    EXPECT_EQ (render (slider).getPixelAt ((int) probe.x, (int) probe.y), juce::Colour (0xffff0000));
    slider.setLookAndFeel (nullptr);
}

TEST_F (RulerAndArc, ArcRepaintsOnlyTheMovedWedge)
{
    RotaryVUSlider slider;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // With the text box below, the slider is 100x120. Its circle is the 100x100 square at the top,
    // matching circleBoundsFor (100, 100) further down.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 20);
    slider.setBounds (0, 0, 100, 120);
    auto& recorder = recordRepaints (slider);

    slider.arcStart = 0.0f;
    slider.arcEnd = 0.5f;
    slider.updateArcs();
    // The recorder is cleared here so that only the move from 0.5 to 0.6 is recorded.
    recorder.clear();

    slider.arcEnd = 0.6f;
    slider.updateArcs();
    ASSERT_EQ (recorder.areas.size(), 1u);
    EXPECT_FALSE (recorder.everything);

    const auto square = RotaryRuler::circleBoundsFor (100, 100, 1.0f, 0.0f);
    const auto wedge = recorder.areas[0];
    EXPECT_EQ (wedge, RotaryVUSlider::wedgeArea (square, 0.88f, RotaryVUSlider::arcAngle (0.5f), RotaryVUSlider::arcAngle (0.6f)));
    EXPECT_TRUE (wedge.contains (polar ({ 50, 50 }, 47.0f, 13.2f).toInt())) << "the swept wedge";
    EXPECT_FALSE (wedge.contains (juce::Point<int> (50, 50))) << "not the knob";
    // An area under 400 px² shows the slider invalidated only the wedge, not its whole 100x120
    // bounds.
    EXPECT_LT (wedge.getWidth() * wedge.getHeight(), 400) << wedge.toString();

    recorder.clear();
    slider.updateArcs();
    // Calling updateArcs with unchanged ends requests no repaint.
    EXPECT_TRUE (recorder.areas.empty()) << "nothing moved, nothing repainted";
}
