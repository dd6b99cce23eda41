/*
 * Checks the product looks by drawing into a RecordingContext and comparing what was recorded with
 * the expected values at each scale: which face image was used, the width of its left cap, its
 * opacity, and the caption alpha and font height. Other tests call the productlook geometry
 * helpers directly, or check popup item sizes, the colour table, slider text boxes and rotary knob
 * pixels. Recorded gives each draw a fresh target, renderer and Graphics. toggleClasses gives each
 * toggle look with its on and off image families, and the toggle test iterates over them.
 */
#include "product_editor/LookAndFeelBigButton.h"
#include "product_editor/LookAndFeelBrightButton.h"
#include "product_editor/LookAndFeelChickenHead.h"
#include "product_editor/LookAndFeelCustom.h"
#include "product_editor/LookAndFeelGreyButton.h"
#include "product_editor/LookAndFeelNakedButton.h"
#include "product_editor/LookAndFeelRedLabel.h"
#include "product_editor/LookAndFeelSmallSlider.h"

#include "ProductGuiTest.h"
#include "RecordingContext.h"
#include "lookandfeel/EmbeddedFonts.h"

#include <gtest/gtest.h>

namespace
{
using productlook::PngFamily;

// Members are initialised in declaration order: the renderer needs target and g needs the
// renderer, so this order must stay. They are destroyed in reverse, so g goes before the renderer
// it draws through.
struct Recorded
{
    juce::Image target;
    std::unique_ptr<RecordingContext> context;
    std::unique_ptr<juce::Graphics> g;

    // Both sizes are clamped to at least 1, so a zero or negative size still gives a 1 x 1 image.
    Recorded (int w, int h)
        : target (juce::Image::ARGB, std::max (1, w), std::max (1, h), true),
          context (std::make_unique<RecordingContext> (target)),
          g (std::make_unique<juce::Graphics> (*context))
    {
    }
};

// Decodes the embedded PNG bytes through JUCE's image cache, so a later call with the same data
// can return the cached image.
juce::Image decoded (productlook::Png png) { return juce::ImageCache::getFromMemory (png.data, png.size); }

// Which of two faces a recorded left-cap piece came from.
bool pieceShows (const RecordingContext::ImageDraw& piece, const juce::Image& face)
{
    // All three sample points have x below 10, the narrowest cap width asserted below (faceCap at
    // 1.0 and 1.3), so they fall inside any recorded left cap.
    for (const auto& p : { juce::Point<int> (3, 4), { 5, 7 }, { 8, 9 } })
        if (piece.image.getPixelAt (p.x, p.y) != face.getPixelAt (p.x, p.y))
            return false;
    return true;
}

// The factory makes a fresh look, so each scale starts from its own instance; height is the button
// height the face is drawn at.
struct ToggleClass
{
    const char* name;
    std::function<std::unique_ptr<LookAndFeelCustom>()> make;
    PngFamily on, off;
    int height;
};

// Only the big toggle is 54 px tall; the other three use 29.
std::vector<ToggleClass> toggleClasses()
{
    return {
        { "custom", [] { return std::make_unique<LookAndFeelCustom>(); }, productlook::buttonOn(), productlook::buttonOff(), 29 },
        { "big", [] { return std::make_unique<LookAndFeelBigButton>(); }, productlook::bigButtonOn(), productlook::bigButtonOff(), 54 },
        { "bright", [] { return std::make_unique<LookAndFeelBrightButton>(); }, productlook::brightButtonOn(), productlook::brightButtonOff(), 29 },
        { "grey", [] { return std::make_unique<LookAndFeelGreyButton>(); }, productlook::greyButtonOn(), productlook::greyButtonOff(), 29 },
    };
}
} // namespace

// Empty fixture; it only inherits the GUI set-up of ProductGuiTest.
class ProductLooks : public ProductGuiTest
{
};

// Tries four classes × four scales × seven states; 1.3 sits between the steps and is expected to
// use the 1.0 cap width (10).
TEST_F (ProductLooks, ToggleFacesCaptionsAndDisabledOpacity)
{
    struct State
    {
        const char* what;
        bool enabled, on, down, highlighted;
        bool onFace;
        juce::uint8 captionAlpha;
        float faceOpacity;
    };
    // The table encodes the rules: a pressed but not-on button already shows the on face yet keeps
    // the 0x99 caption; only toggled-on gives 0xff; disabled only drops the face opacity to 0.3;
    // hovering changes nothing.
    const State states[] = {
        { "off", true, false, false, false, false, 0x99, 1.0f },
        { "on", true, true, false, false, true, 0xff, 1.0f },
        { "pressed, not yet on", true, false, true, false, true, 0x99, 1.0f },
        { "disabled off", false, false, false, false, false, 0x99, 0.3f },
        { "disabled on", false, true, false, false, true, 0xff, 0.3f },
        { "hovered off", true, false, false, true, false, 0x99, 1.0f },
        { "hovered on", true, true, false, true, true, 0xff, 1.0f },
    };
    for (const auto& cls : toggleClasses())
    {
        for (const auto scale : { 1.0f, 1.25f, 1.5f, 1.3f })
        {
            // One look per scale, reused across all seven states.
            auto lf = cls.make();
            lf->setScale (scale);
            for (const auto& st : states)
            {
                // The button and the recorded target have the same size, so the face fills exactly
                // the drawn area.
                juce::ToggleButton button ("x");
                button.setButtonText ("BYPASS");
                button.setSize (84, cls.height);
                button.setEnabled (st.enabled);
                button.setToggleState (st.on, juce::dontSendNotification);
                Recorded r (84, cls.height);
                // Arguments are (highlighted, down), in that order, taken from the state row.
                lf->drawToggleButton (*r.g, button, st.highlighted, st.down);

                const auto where = std::string (cls.name) + " " + st.what + " at " + std::to_string (scale);
                // ASSERT stops the test here, so front() below is never called on an empty list.
                ASSERT_FALSE (r.context->images.empty()) << where;
                // The first recorded image is taken to be the face's left cap.
                const auto& cap = r.context->images.front();
                const auto expectedFace = decoded ((st.onFace ? cls.on : cls.off).forScale (scale));
                EXPECT_TRUE (pieceShows (cap, expectedFace)) << where;
                // E.g. 10 px at 1.0 and 1.3, 13 at 1.25, 15 at 1.5 (see
                // TextRectanglesAndCapsPerScale).
                EXPECT_EQ (cap.image.getWidth(), productlook::faceCap (scale)) << where;
                EXPECT_NEAR (cap.opacity, st.faceOpacity, 0.003f) << where;

                ASSERT_FALSE (r.context->glyphs.empty()) << where;
                for (const auto& glyph : r.context->glyphs)
                {
                    EXPECT_EQ (glyph.colour.getAlpha(), st.captionAlpha) << where;
                    // Caption height scales linearly: 12.5 at 1.0, 15.625 at 1.25, 18.75 at 1.5.
                    EXPECT_NEAR (glyph.fontHeight, 12.5f * scale, 0.01f) << where;
                }
            }
        }
    }
}

// Checks whether faces are stretched, by finding the lowest edge of any recorded piece.
TEST_F (ProductLooks, NineSliceOnlyForTheBigFaceAndTheDisplayAt125)
{
    // The big toggle stretches its face to the button's height; the others
    // keep the image's height.
    LookAndFeelBigButton big;
    LookAndFeelGreyButton grey;
    // Both looks draw into a 54 px button; only the big face must reach 54, while grey stops at
    // its image height of 29.
    for (auto* lf : { static_cast<LookAndFeelCustom*> (&big), static_cast<LookAndFeelCustom*> (&grey) })
    {
        juce::ToggleButton button;
        button.setSize (84, 54);
        Recorded r (84, 54);
        lf->drawToggleButton (*r.g, button, false, false);
        // The bottom is the largest destination bottom over all pieces, so it does not depend on
        // the order they were drawn in.
        float bottom = 0.0f;
        for (const auto& piece : r.context->images)
            bottom = std::max (bottom, piece.destination().getBottom());
        EXPECT_FLOAT_EQ (bottom, lf == &big ? 54.0f : 29.0f);
    }

    // Editable value boxes: nine pieces only at 1.25.
    struct Case
    {
        float scale;
        size_t pieces;
        float bottom;
    };
    // At 1.25, nine pieces fill the 28 px label exactly; at 1.0 and 1.5, three pieces keep the
    // image height, so the bottom is 21, or 31, which is past the 28 px label.
    for (const auto& c : { Case { 1.0f, 3, 21.0f }, Case { 1.25f, 9, 28.0f }, Case { 1.5f, 3, 31.0f } })
    {
        LookAndFeelCustom lf;
        lf.setScale (c.scale);
        juce::Label label ({}, "12.0 dB");
        label.setEditable (true);
        label.setSize (80, 28);
        Recorded r (80, 28);
        lf.drawLabel (*r.g, label);
        EXPECT_EQ (r.context->images.size(), c.pieces) << c.scale;
        float bottom = 0.0f;
        for (const auto& piece : r.context->images)
            bottom = std::max (bottom, piece.destination().getBottom());
        EXPECT_FLOAT_EQ (bottom, c.bottom) << c.scale;
    }
}

// Calls the productlook geometry helpers directly for a 100 × 40 area at each scale.
TEST_F (ProductLooks, TextRectanglesAndCapsPerScale)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> toggle, button, editable, shadow;
        int faceCap, displayCap;
    };
    const int w = 100, h = 40;
    // E.g. at 1.0 the toggle text sits 5 px in and 1 px down and is 90 × 37; at 1.3 the face cap
    // stays 10 while the display cap is already 13.
    for (const auto& c : { Case { 1.0f, { 5, 1, w - 10, h - 3 }, { 5, 4, w - 10, h - 8 }, { 0, -1, w, h }, { 0, 1, w, h - 4 }, 10, 10 },
                           Case { 1.25f, { 6, 1, w - 13, h - 4 }, { 6, 5, w - 13, h - 10 }, { 0, -1, w, h }, { 0, 1, w, h - 5 }, 13, 13 },
                           Case { 1.5f, { 8, 2, w - 15, h - 5 }, { 8, 6, w - 15, h - 12 }, { 0, -2, w, h }, { 0, 2, w, h - 6 }, 15, 15 },
                           Case { 1.3f, { 7, 1, w - 13, h - 4 }, { 7, 5, w - 13, h - 11 }, { 0, -1, w, h }, { 0, 1, w, h - 5 }, 10, 13 } })
    {
        EXPECT_EQ (productlook::toggleTextArea (w, h, c.scale), c.toggle) << c.scale;
        EXPECT_EQ (productlook::buttonTextArea (w, h, c.scale), c.button) << c.scale;
        EXPECT_EQ (productlook::editableTextArea (w, h, c.scale), c.editable) << c.scale;
        EXPECT_EQ (productlook::labelShadowArea (w, h, c.scale), c.shadow) << c.scale;
        EXPECT_EQ (productlook::faceCap (c.scale), c.faceCap) << c.scale;
        EXPECT_EQ (productlook::displayCap (c.scale), c.displayCap) << c.scale;
    }

    // Caption labels with the library's default border (1, 5, 1, 5).
    const juce::BorderSize<int> border (1, 5, 1, 5);
    // The caption shadow is the caption text area moved by (1, 1): (5, 1) becomes (6, 2).
    EXPECT_EQ (productlook::captionShadowArea (w, h, border), juce::Rectangle<int> (6, 2, w - 10, h - 2));
    EXPECT_EQ (productlook::captionTextArea (w, h, border), juce::Rectangle<int> (5, 1, w - 10, h - 2));
    // The naked indent depends only on the height passed in: 20 gives 4, 10 gives 3.
    EXPECT_EQ (productlook::nakedTextIndent (20), 4);
    EXPECT_EQ (productlook::nakedTextIndent (10), 3);
}

// Item height grows with scale, and width is the text width plus one item height on each side.
TEST_F (ProductLooks, PopupMenuSizes)
{
    struct Case
    {
        float scale;
        int itemHeight;
    };
    // Item heights are 21, 26 and 32 at the three scales.
    for (const auto& c : { Case { 1.0f, 21 }, Case { 1.25f, 26 }, Case { 1.5f, 32 } })
    {
        LookAndFeelCustom lf;
        lf.setScale (c.scale);
        int width = 0, height = 0;
        lf.getIdealPopupMenuItemSize ("Precise", false, 25, width, height);
        EXPECT_EQ (height, c.itemHeight) << c.scale;
        // The expected width is recomputed from the regular embedded font at 14 × scale, rounded
        // up, so it follows the font's real metrics.
        const auto text = (int) std::ceil (EmbeddedFonts::getRegularFont (14.0f * c.scale).getStringWidthFloat ("Precise"));
        EXPECT_EQ (width, text + 2 * c.itemHeight) << c.scale;
    }
    LookAndFeelCustom lf;
    int width = 0, height = 0;
    // Separators ignore the scale: width 50, and height 10 with a standard height of 0 but 12 with
    // 25.
    lf.getIdealPopupMenuItemSize ({}, true, 0, width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (50, 10));
    lf.getIdealPopupMenuItemSize ({}, true, 25, width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (50, 12));
}

// Reading the colours before applyColourTable shows that construction already applied the table;
// applying it again must change nothing.
TEST_F (ProductLooks, ColourTableIsStableAndKeepsTheLibraryDefaults)
{
    LookAndFeelCustom lf;
    const juce::LookAndFeel_V4 library;
    std::vector<juce::Colour> before;
    // before[i] pairs with colourTable[i] by index, which the loop below relies on.
    for (const auto& pair : LookAndFeelCustom::colourTable)
        before.push_back (lf.findColour (pair.id));
    lf.applyColourTable();
    for (size_t i = 0; i < LookAndFeelCustom::colourTable.size(); ++i)
    {
        EXPECT_EQ (lf.findColour (LookAndFeelCustom::colourTable[i].id), before[i]) << i;
        EXPECT_EQ (before[i].getARGB(), LookAndFeelCustom::colourTable[i].argb) << i;
    }
    // Two spot values pin the table against accidental edits.
    EXPECT_EQ (lf.findColour (juce::Slider::rotarySliderFillColourId).getARGB(), 0x7F0000FFu);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xFF151515u);
    // An id outside the table keeps the library's value.
    EXPECT_EQ (lf.findColour (juce::ToggleButton::tickColourId), library.findColour (juce::ToggleButton::tickColourId));
}

// Uses a caption look at 1.25, enabled and disabled.
TEST_F (ProductLooks, CaptionLabelsDrawAShadowThenTheText)
{
    LookAndFeelNakedButton lf;
    lf.setScale (1.25f);
    for (const auto enabled : { true, false })
    {
        juce::Label label ({}, "RATIO");
        label.setColour (juce::Label::textColourId, juce::Colour (0xE6E6E6E6));
        label.setEnabled (enabled);
        label.setSize (90, 25);
        Recorded r (90, 25);
        lf.drawLabel (*r.g, label);
        const auto& glyphs = r.context->glyphs;
        // "RATIO" has 5 letters drawn twice: glyphs 0–4 are the shadow and glyphs 5–9 are the
        // text.
        ASSERT_EQ (glyphs.size(), 10u);
        // The shadow is black at 0x80, halved to 0x40 when disabled.
        EXPECT_EQ (glyphs.front().colour.getARGB(), enabled ? 0x80000000u : 0x40000000u);
        // Disabled halves the label's own alpha: 0xE6 = 230, and half of that is 115 = 0x73.
        EXPECT_EQ (glyphs.back().colour.getAlpha(), enabled ? 0xE6 : 0x73);
        // 14 px × 1.25 = 17.5.
        EXPECT_NEAR (glyphs.front().fontHeight, 17.5f, 0.01f);
        // The shadow sits one pixel right of and below the text.
        EXPECT_NEAR (glyphs.front().transform.getTranslationX() - glyphs[5].transform.getTranslationX(), 1.0f, 0.01f);
        // Glyph 0 and glyph 5 are both the "R", so their offset is the shadow offset.
        EXPECT_NEAR (glyphs.front().transform.getTranslationY() - glyphs[5].transform.getTranslationY(), 1.0f, 0.01f);
    }

    // A red label ignores its own colour and state.
    LookAndFeelRedLabel red;
    // The label is blue and disabled, yet the glyph must still come out in the fixed red.
    juce::Label label ({}, "OVER");
    label.setColour (juce::Label::textColourId, juce::Colours::blue);
    label.setEnabled (false);
    label.setSize (60, 20);
    Recorded r (60, 20);
    red.drawLabel (*r.g, label);
    ASSERT_FALSE (r.context->glyphs.empty());
    // The red is also recorded at full strength although the label is disabled.
    EXPECT_EQ (r.context->glyphs.front().colour.getARGB(), 0xE6FF2A2Au);
}

// The text box size follows the scale (50 × 20, about 63 × 25, 75 × 30), while the thumb radius
// stays 8.
TEST_F (ProductLooks, SliderValueBoxesAndThumb)
{
    struct Case
    {
        float scale;
        int w, h;
    };
    // 62.5 at 1.25 is expected to round up to 63.
    for (const auto& c : { Case { 1.0f, 50, 20 }, Case { 1.25f, 63, 25 }, Case { 1.5f, 75, 30 } })
    {
        LookAndFeelChickenHead lf;
        lf.setScale (c.scale);
        for (const auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical, juce::Slider::RotaryHorizontalVerticalDrag })
        {
            juce::Slider slider (style, juce::Slider::TextBoxBelow);
            // The look is attached before createSliderTextBox so that the box picks up its
            // colours.
            slider.setLookAndFeel (&lf);
            // The caller owns the returned box; unique_ptr deletes it before the slider goes out
            // of scope.
            std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));
            EXPECT_EQ (box->getWidth(), c.w) << c.scale;
            EXPECT_EQ (box->getHeight(), c.h) << c.scale;
            const auto bar = style == juce::Slider::LinearBar;
            // Only the horizontal bar gets a transparent label and a 0xB2-alpha editor ground; the
            // other styles are opaque white.
            EXPECT_EQ (box->findColour (juce::Label::backgroundColourId).getARGB(), bar ? 0x00000000u : 0xFFFFFFFFu);
            EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId).getAlpha(), bar ? 0xB2 : 0xFF);
            EXPECT_EQ (box->findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);
            EXPECT_EQ (box->findColour (juce::TextEditor::textColourId).getARGB(), 0xFF000000u);
            EXPECT_EQ (lf.getSliderThumbRadius (slider), 8);
            // Detaches the look before the slider is destroyed at the end of this iteration.
            slider.setLookAndFeel (nullptr);
        }
    }
}

// The knobs must draw from the slider's own value (7 of 0–10) and ignore the position and angles
// passed in.
TEST_F (ProductLooks, KnobLooksIgnoreTheLibrarysAnglesAndCapTheSmallKnob)
{
    juce::Slider slider;
    slider.setRange (0.0, 10.0);
    slider.setValue (7.0);
    // Renders into a real image, not a RecordingContext, so whole pixels are compared.
    auto render = [&] (juce::LookAndFeel& lf, float pos, float start, float end, int w, int h) {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        lf.drawRotarySlider (g, 0, 0, w, h, pos, start, end, slider);
        return image;
    };
    // Compares pixel by pixel over a's size; both images here are 90 × 90.
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    LookAndFeelSmallSlider small;
    LookAndFeelChickenHead chicken;
    LookAndFeelCustom custom;
    // Two calls with unrelated pos/start/end values must give identical pixels.
    for (auto* lf : std::initializer_list<LookAndFeelCustom*> { &small, &chicken, &custom })
        EXPECT_TRUE (same (render (*lf, 0.7f, -2.0f, 2.0f, 90, 90), render (*lf, 0.1f, 0.5f, 5.0f, 90, 90)));

    // The small knob is at most 54 px at 1.0: its drawing stays inside the
    // capped square (plus the cap's shadow), the plain look fills the area.
    const auto capped = render (small, 0.0f, 0.0f, 0.0f, 90, 90);
    // With all-zero angles the output still depends only on the slider value.
    const auto plain = render (custom, 0.0f, 0.0f, 0.0f, 90, 90);
    // Both sample points fall outside the small knob's capped drawing, so they stay transparent;
    // the plain look paints the first one almost opaque.
    EXPECT_EQ (capped.getPixelAt (45, 70).getAlpha(), 0);
    EXPECT_GT (plain.getPixelAt (45, 70).getAlpha(), 200);
    EXPECT_EQ (capped.getPixelAt (10, 30).getAlpha(), 0);
}

// The face does not depend on the pressed state; only the text alpha does.
TEST_F (ProductLooks, TextButtonsAlwaysShowTheRaisedFace)
{
    LookAndFeelCustom lf;
    // The off face at 1.0 is expected whether the button is down or not.
    const auto off = decoded (productlook::buttonOff().forScale (1.0f));
    for (const auto down : { false, true })
    {
        juce::TextButton button ("x");
        button.setButtonText ("COPY");
        button.setSize (70, 29);
        Recorded r (70, 29);
        // The red background colour passed in does not choose the face.
        lf.drawButtonBackground (*r.g, button, juce::Colours::red, true, down);
        ASSERT_FALSE (r.context->images.empty());
        EXPECT_TRUE (pieceShows (r.context->images.front(), off)) << down;
        lf.drawButtonText (*r.g, button, true, down);
        ASSERT_FALSE (r.context->glyphs.empty());
        // Text alpha is 0xFF while pressed and 0x99 otherwise.
        EXPECT_EQ (r.context->glyphs.front().colour.getAlpha(), down ? 0xFF : 0x99) << down;
    }
}
