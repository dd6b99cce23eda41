// Renders sheets of every product look and image part at the three scales into
// the build tree (review/product_editor/*.png) for people to look at. What must
// hold is checked by the other tests; this one only fails when nothing renders.
#include "product_editor/AlphaBetaSigma.h"
#include "product_editor/Background.h"
#include "product_editor/LookAndFeelBigButton.h"
#include "product_editor/LookAndFeelBrightButton.h"
#include "product_editor/LookAndFeelChickenHead.h"
#include "product_editor/LookAndFeelCustom.h"
#include "product_editor/LookAndFeelGreyButton.h"
#include "product_editor/LookAndFeelNakedButton.h"
#include "product_editor/LookAndFeelRedLabel.h"
#include "product_editor/LookAndFeelSmallSlider.h"
#include "product_editor/TesmarLogo.h"
#include "product_editor/VUBackground.h"

#include "ProductGuiTest.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
// Goes two directories up from the test executable and then into review/product_editor.
juce::File reviewFolder()
{
    // product_tests lives in <build>/tests.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getParentDirectory()
        .getChildFile ("review/product_editor");
}

// Rounds v × s half up: r(71, 1.25) = floor(88.75 + 0.5) = 89, and r(11.5, 1.0) = 12.
int r (float v, float s) { return (int) std::floor (v * s + 0.5f); }

// Holds one instance of each look, so a single setScale call reaches all of them.
struct Looks
{
    LookAndFeelCustom custom;
    LookAndFeelNakedButton naked;
    LookAndFeelBigButton big;
    LookAndFeelRedLabel red;
    LookAndFeelBrightButton bright;
    LookAndFeelGreyButton grey;
    LookAndFeelSmallSlider small;
    LookAndFeelChickenHead chicken;

    void setScale (float s)
    {
        // Goes through ScalableLookAndFeel, the common base of all eight looks.
        for (juce::ScalableLookAndFeel* l : std::initializer_list<juce::ScalableLookAndFeel*> { &custom, &naked, &big, &red, &bright, &grey, &small, &chicken })
            l->setScale (s);
    }
};

// A stand-in of the product window: the parts and controls at their places,
// drawn with the product looks, so that the artwork can be judged in place.
struct FaceMockup : juce::Component
{
    FaceMockup (Looks& looks, float s)
    {
        // t is the height of the top strip that everything sits below: 28, 35 or 42.
        const auto t = r (28.0f, s);
        // Window sizes are fixed per scale; any scale other than 1.25 or 1.5 gets 669 × 395.
        setSize (s == 1.25f ? 837 : s == 1.5f ? 1004 : 669, s == 1.25f ? 495 : s == 1.5f ? 593 : 395);
        for (ScalableComp* c : std::initializer_list<ScalableComp*> { &background, &vu, &logo, &legend })
        {
            c->setScale (s);
            addAndMakeVisible (c);
        }
        background.setBounds (0, t, getWidth(), getHeight());
        vu.setBounds (r (129, s), t + r (20, s), r (288, s), r (198, s));
        // A fade level of 0 draws the VU face in its fully lit state.
        vu.fadeLevel = 0.0f;
        logo.setBounds (r (564, s), t + r (8, s), r (84, s), r (115, s));

        // All knobs share a value box of r(64, s) by 2 × r(11.5, s), which is 24 px tall at 1.0,
        // 28 at 1.25 and 34 at 1.5.
        auto knob = [&] (juce::Slider& k, juce::LookAndFeel& lf, juce::Rectangle<int> b, double v, const char* name, const char* suffix) {
            k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            k.setTextBoxStyle (juce::Slider::TextBoxBelow, false, r (64, s), 2 * r (11.5f, s));
            k.setRange (0.0, 100.0, 0.1);
            k.setValue (v, juce::dontSendNotification);
            k.setTextValueSuffix (suffix);
            k.setName (name);
            k.setLookAndFeel (&lf);
            k.setBounds (b);
            addAndMakeVisible (k);
        };
        // The attack/release row sits at 250 at 1.0 but at 248 at the larger scales.
        const auto a = s == 1.0f ? 250.0f : 248.0f;
        knob (ratio, looks.small, { r (436, s), t + r (52, s), 2 * r (35, s), 2 * r (39.5f, s) }, 30, "RATIO", "");
        knob (scHP, looks.small, { r (39, s), t + r (52, s), 2 * r (35, s), 2 * r (39.5f, s) }, 10, "", " Hz");
        knob (style, looks.small, { r (237, s), t + r (272, s), 2 * r (35, s), 2 * r (39.5f, s) }, 50, "", "");
        // Chicken-head knobs are 2 × r(7, s) taller than they are wide, which leaves room below
        // the dial.
        knob (threshold, looks.chicken, { r (19, s), t + r (168, s), 2 * r (54, s), 2 * r (54, s) + 2 * r (7, s) }, 35, "THRESHOLD", " dB");
        knob (makeup, looks.chicken, { r (418, s), t + r (168, s), 2 * r (54, s), 2 * r (54, s) + 2 * r (7, s) }, 60, "MAKEUP", " dB");
        knob (attack, looks.chicken, { r (137, s), t + r (a, s), 2 * r (44, s), 2 * r (44, s) + 2 * r (7, s) }, 0, "ATTACK", " ms");
        knob (release, looks.chicken, { r (319, s), t + r (a, s), 2 * r (44, s), 2 * r (44, s) + 2 * r (7, s) }, 100, "RELEASE", " ms");
        // The legend is placed from style's bounds, so it must come after the knob calls.
        legend.setBounds (style.getX() + r (11, s), style.getY() - r (29, s), r (50, s), r (22, s));
        legend.setHighlightPosition (0.5);

        // Vertical bars in the custom look with a ±24 dB range; pos puts the value box above or
        // below.
        auto bar = [&] (juce::Slider& k, juce::Rectangle<int> b, const char* name, juce::Slider::TextEntryBoxPosition pos) {
            k.setSliderStyle (juce::Slider::LinearBarVertical);
            k.setTextBoxStyle (pos, false, r (64, s), 2 * r (11.5f, s));
            k.setRange (-24.0, 24.0, 0.1);
            k.setTextValueSuffix (" dB");
            k.setName (name);
            k.setLookAndFeel (&looks.custom);
            k.setBounds (b);
            addAndMakeVisible (k);
        };
        // At 1.0 the width is 70 − 6 = 64.
        bar (knee, { r (41, s), t + r (328, s), 2 * r (35, s) - r (6, s), r (23, s) }, "KNEE", juce::Slider::TextBoxBelow);
        bar (dryMix, { r (441, s), t + r (328, s), 2 * r (35, s) - r (6, s), r (23, s) }, "DRY MIX", juce::Slider::TextBoxBelow);
        bar (output, { r (564, s), t + r (328, s), r (80, s), r (23, s) }, "OUT GAIN", juce::Slider::TextBoxAbove);

        // Toggles keep their state without notifying, so nothing reacts while the mockup is built.
        auto toggle = [&] (juce::ToggleButton& b, juce::LookAndFeel& lf, juce::Rectangle<int> area, const char* text, bool on) {
            b.setButtonText (text);
            b.setToggleState (on, juce::dontSendNotification);
            b.setLookAndFeel (&lf);
            b.setBounds (area);
            addAndMakeVisible (b);
        };
        // The extra pixel widens the SC HP toggle beyond the two knob radii.
        toggle (scHPButton, looks.bright, { r (39, s), t + r (20, s), 2 * r (35, s) + 1, r (29, s) }, "SC HP", true);
        toggle (bypass, looks.big, { r (564, s), t + r (211, s), r (84, s), r (54, s) }, "BYPASS", false);
        toggle (delta, looks.grey, { r (564, s), t + r (264, s), r (84, s), r (29, s) }, "DELTA", false);

        // Captions above the named controls.
        for (auto* c : { &threshold, &makeup, &output, &knee, &ratio, &attack, &release, &dryMix })
        {
            // Caption text comes from the control's name; captions owns each label.
            auto* label = captions.add (new juce::Label ({}, c->getName()));
            label->setJustificationType (juce::Justification::centred);
            label->setColour (juce::Label::textColourId, juce::Colours::white.withMultipliedBrightness (0.9f));
            label->setLookAndFeel (&looks.naked);
            // These values are truncated toward zero, not rounded: at 1.25, m = 13, d = −31 (from
            // −31.875) and h = 25.
            const auto m = (int) (10.5f * s), d = (int) (-25.5f * s), h = (int) (20.5f * s);
            // The width is clamped at 0, so a narrow control cannot give a negative width.
            label->setBounds (c->getX() - m, c->getY() + d, std::max (0, c->getWidth() + 2 * m), h);
            addAndMakeVisible (label);
        }
    }

    // Clears the look-and-feel on each child before the members are destroyed.
    ~FaceMockup() override
    {
        for (auto* c : getChildren())
            c->setLookAndFeel (nullptr);
    }

    // Fills the ground under the background part, which starts t pixels down.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1b1b)); }

    Background background;
    VUBackground vu;
    TesmarLogo logo;
    AlphaBetaSigma legend;
    juce::Slider ratio, scHP, style, threshold, makeup, attack, release, knee, dryMix, output;
    juce::ToggleButton scHPButton, bypass, delta;
    // Declared last, so the caption labels are destroyed before the controls above them.
    juce::OwnedArray<juce::Label> captions;
};

// Every look in its states on a neutral ground.
juce::Image renderLooksGrid (Looks& looks, float s)
{
    // Cells are 120 × 110 at 1.0 and scale with r.
    const auto cell = juce::Point<int> (r (120, s), r (110, s));
    // Eight columns, five rows of cells, and a strip r(220, s) tall for the VU faces.
    juce::Image image (juce::Image::ARGB, cell.x * 8, cell.y * 5 + r (220, s), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff5f6330));

    // Each draw gets its own saved graphics state, moved to the cell plus a margin of r(10, s),
    // and the state is restored when the lambda returns.
    auto place = [&] (juce::Component& c, int col, int row, int w, int h) {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (col * cell.x + r (10, s), row * cell.y + r (10, s));
        c.setSize (w, h);
        c.paintEntireComponent (g, true);
    };

    // Row 0 to 1: toggles of every face class: off, on, pressed, disabled.
    struct ToggleLook
    {
        juce::LookAndFeel* lf;
        int w, h;
    };
    // At 1.25 the toggle sizes are 89 × 36, or 105 × 68 for the big one.
    const ToggleLook toggleLooks[] = { { &looks.custom, r (71, s), r (29, s) }, { &looks.bright, r (71, s), r (29, s) },
                                       { &looks.grey, r (84, s), r (29, s) }, { &looks.big, r (84, s), r (54, s) } };
    // i % 2 picks columns 0–3 or 4–7 and i / 2 the row: custom and bright share row 0, grey and
    // big row 1.
    for (int i = 0; i < 4; ++i)
    {
        for (int state = 0; state < 4; ++state)
        {
            juce::ToggleButton b ("STATE " + juce::String (state));
            b.setButtonText (state == 0 ? "OFF" : state == 1 ? "ON" : state == 2 ? "DOWN" : "DISABLED");
            b.setToggleState (state == 1, juce::dontSendNotification);
            b.setEnabled (state != 3);
            b.setLookAndFeel (toggleLooks[i].lf);
            // Forces the pressed look without any mouse input.
            b.setState (state == 2 ? juce::Button::buttonDown : juce::Button::buttonNormal);
            place (b, state + (i % 2) * 4, i / 2, toggleLooks[i].w, toggleLooks[i].h);
            // Detached before the button is destroyed at the end of the iteration.
            b.setLookAndFeel (nullptr);
        }
    }

    // Row 2: text button, combo box, value boxes, captions and red label.
    juce::TextButton text ("PRESS");
    text.setLookAndFeel (&looks.custom);
    place (text, 0, 2, r (84, s), r (29, s));
    text.setLookAndFeel (nullptr);

    juce::ComboBox combo;
    combo.addItem ("Precise", 1);
    combo.setSelectedId (1, juce::dontSendNotification);
    combo.setLookAndFeel (&looks.custom);
    combo.setSize (r (65, s), r (23, s));
    place (combo, 1, 2, r (65, s), r (23, s));
    combo.setLookAndFeel (nullptr);

    juce::Label editable ({}, "-18.0 dB"), fixed ({}, "4.0:1"), caption ({}, "THRESHOLD"), red ({}, "OVER");
    editable.setEditable (true);
    editable.setJustificationType (juce::Justification::centred);
    fixed.setJustificationType (juce::Justification::centred);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colour (0xffe6e6e6));
    editable.setLookAndFeel (&looks.custom);
    fixed.setLookAndFeel (&looks.custom);
    caption.setLookAndFeel (&looks.naked);
    red.setLookAndFeel (&looks.red);
    place (editable, 2, 2, r (64, s), 2 * r (11.5f, s));
    place (fixed, 3, 2, r (64, s), 2 * r (11.5f, s));
    // Height is truncated like the mockup's captions.
    place (caption, 4, 2, r (108, s), (int) (20.5f * s));
    place (red, 5, 2, r (64, s), r (24, s));
    for (auto* l : { &editable, &fixed, &caption, &red })
        l->setLookAndFeel (nullptr);

    {
        // The popup background is drawn straight into the sheet in column 6, with no menu
        // component.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (6 * cell.x + r (10, s), 2 * cell.y + r (10, s));
        looks.custom.drawPopupMenuBackground (g, r (100, s), r (80, s));
    }
    juce::TextButton plain ("plain");
    plain.setButtonText ("Reset");
    plain.setLookAndFeel (&looks.naked);
    // This height stays 20 at every scale.
    place (plain, 7, 2, r (90, s), 20);
    plain.setLookAndFeel (nullptr);

    // Rows 3 and 4: the knobs at the minimum, the middle and the maximum.
    for (int i = 0; i < 3; ++i)
    {
        // Columns 0–2 show the small knob at 0, 0.5 and 1; columns 3–5 show the chicken head.
        for (int kind = 0; kind < 2; ++kind)
        {
            juce::Slider k (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            k.setRange (0.0, 1.0);
            k.setValue (i * 0.5);
            k.setLookAndFeel (kind == 0 ? static_cast<juce::LookAndFeel*> (&looks.small) : &looks.chicken);
            const auto side = kind == 0 ? 2 * r (35, s) : 2 * r (44, s);
            place (k, i + kind * 3, 3, side, side);
            k.setLookAndFeel (nullptr);
        }
    }
    {
        // One slider at 0.3 drawn by the plain look and then by the chicken head, for comparison.
        juce::Slider k (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        k.setRange (0.0, 1.0);
        k.setValue (0.3);
        k.setLookAndFeel (&looks.custom);
        place (k, 0, 4, r (100, s), r (100, s));
        k.setLookAndFeel (&looks.chicken);
        place (k, 1, 4, r (100, s), r (100, s));
        k.setLookAndFeel (nullptr);
    }

    // The legend at both ends, the logo, then the VU face dark, half faded and lit.
    for (int i = 0; i < 2; ++i)
    {
        AlphaBetaSigma legend;
        legend.setScale (s);
        // Positions 0 and 1 are the two ends of the legend.
        legend.highlightPosition = i;
        place (legend, 2 + i, 4, r (50, s), r (22, s));
    }
    {
        TesmarLogo logo;
        logo.setScale (s);
        // Only the top three quarters of the logo's height are drawn, so it fits the cell.
        place (logo, 4, 4, r (84, s), r (115, s) * 3 / 4);
    }
    for (int i = 0; i < 3; ++i)
    {
        VUBackground vu;
        vu.setScale (s);
        // Fade levels 1, 0.5 and 0 give the dark, half-faded and lit faces.
        vu.fadeLevel = 1.0f - 0.5f * (float) i;
        juce::Graphics::ScopedSaveState state (g);
        // Placed below the five cell rows, with a step of r(315, s) between faces.
        g.setOrigin (r (10, s) + i * r (315, s), 5 * cell.y);
        vu.setSize (r (288, s), r (198, s));
        vu.paintEntireComponent (g, true);
    }
    return image;
}
} // namespace

class ProductLookReview : public ProductGuiTest
{
};

TEST_F (ProductLookReview, RendersTheSheetsAtThreeScales)
{
    const auto folder = reviewFolder();
    // Fails early when the folder cannot be created, before any files are written.
    ASSERT_TRUE (folder.createDirectory());
    juce::PNGImageFormat png;
    {
        // The three vector paths, on the light dialog ground and on the strip.
        juce::Image paths (juce::Image::ARGB, 520, 260, true);
        juce::Graphics g (paths);
        g.fillAll (juce::Colour (0xffeeeeee));
        g.setColour (juce::Colour (0xff2a2b29));
        g.fillRect (340, 0, 180, 260);
        // Each named resource is filled, scaled to fit its area with its proportions kept.
        for (const auto& [name, area, colour] : { std::tuple { "varneskLogoPathData", juce::Rectangle<float> (20, 20, 140, 140), juce::Colour (0xff000000) },
                                                  std::tuple { "mousePathData", juce::Rectangle<float> (180, 10, 140, 240), juce::Colour (0xff202020) },
                                                  std::tuple { "tesmarLogoPathData", juce::Rectangle<float> (350, 60, 160, 140), juce::Colour (0xff878787) } })
        {
            int size = 0;
            // getNamedResource also sets size, which the loader below uses.
            const auto* data = BinaryData::getNamedResource (name, size);
            juce::Path path;
            path.loadPathFromData (data, (size_t) size);
            g.setColour (colour);
            g.fillPath (path, path.getTransformToScaleToFit (area, true));
        }
        const auto file = folder.getChildFile ("paths.png");
        // JUCE's FileOutputStream appends to an existing file, so the old sheet is deleted first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (png.writeImageToStream (paths, out));
    }
    Looks looks;
    for (const auto s : { 1.0f, 1.25f, 1.5f })
    {
        looks.setScale (s);
        // The suffix is "100", "125" or "150".
        const auto suffix = juce::String (juce::roundToInt (s * 100.0f));

        FaceMockup face (looks, s);
        // The snapshot is taken at scale factor 1, so its pixels are the mockup's own scaled
        // layout.
        const auto faceImage = face.createComponentSnapshot (face.getLocalBounds(), true, 1.0f);
        auto looksImage = renderLooksGrid (looks, s);

        for (const auto& [name, image] : { std::pair { juce::String ("face"), faceImage }, std::pair { juce::String ("looks"), looksImage } })
        {
            // Gives file names such as face125.png and looks150.png.
            const auto file = folder.getChildFile (name + suffix + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            EXPECT_TRUE (png.writeImageToStream (image, out));
        }
    }
}
