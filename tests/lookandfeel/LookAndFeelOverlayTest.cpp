/*
 * Tests the overlay family of look-and-feels included above. It checks which fonts each class
 * maps, which colour table wins for a given id, metrics at three scales, and how alert windows are
 * built. It also checks how buttons, toggles, labels and text editors draw when enabled, disabled,
 * pressed or toggled. Helpers take component snapshots with a look-and-feel attached and then
 * detached again. Other helpers pick the reddest or darkest pixels, so colour checks need not
 * depend on exact anti-aliasing. Tests that build message boxes are skipped when no display is
 * available.
 */
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/LfBubbleTextEditor.h"
#include "lookandfeel/LfTextEditor.h"
#include "lookandfeel/LookAndFeelBigLabel.h"
#include "lookandfeel/LookAndFeelOverlay.h"
#include "lookandfeel/LookAndFeelOverlayButton.h"
#include "lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "lookandfeel/LookAndFeelOverlaySymbol.h"
#include "lookandfeel/LookAndFeelTestSupport.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using vqx::lftest::inkCount;
using vqx::lftest::render;

namespace
{
const float scales[] = { 1.0f, 1.25f, 1.5f };

using OverlayTest = probes::GuiTest;

juce::Image snapshot (juce::Component& c)
{
    // Renders at scale 1 over the component's local bounds, so image pixels line up with component
    // coordinates.
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}

// Snapshots of a component drawn with lf, enabled and then disabled.
std::pair<juce::Image, juce::Image> enabledAndDisabled (juce::Component& c, juce::LookAndFeel& lf)
{
    c.setLookAndFeel (&lf);
    c.setEnabled (true);
    auto enabled = snapshot (c);
    c.setEnabled (false);
    auto disabled = snapshot (c);
    // The look-and-feel is detached before returning, so the caller may destroy lf while the
    // component still exists.
    c.setLookAndFeel (nullptr);
    return { enabled, disabled };
}

// Pixels whose colour is mostly red (the probes' text colour).
int maxRedAlpha (const juce::Image& image)
{
    int alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getRed() > p.getGreen() + 40)
                alpha = juce::jmax (alpha, (int) p.getAlpha());
    return alpha;
}

// The darkest fully opaque pixel: a text's own colour where its strokes are solid.
juce::Colour darkestOpaque (const juce::Image& image)
{
    juce::Colour darkest (0xffffffff);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() == 255 && p.getPerceivedBrightness() < darkest.getPerceivedBrightness())
                darkest = p;
    return darkest;
}
} // namespace

TEST_F (OverlayTest, TheFamilyMapsEveryFontToOpenSansRegularAndTheFlatOnesDoNot)
{
    // The reference face. Mapping is judged by pointer identity with it, not by name.
    const auto regular = EmbeddedFonts::getInstance()->regularTypeface;
    // A bold default font, a named italic font and the family's own semibold font. Mapping classes
    // must turn all three into the regular face, and the other classes must turn none of them into
    // it.
    const juce::Font asked[] = { juce::Font (20.0f, juce::Font::bold), juce::Font ("Comic Sans MS", 12.0f, juce::Font::italic),
                                 EmbeddedFonts::getSemiBoldFont (16.0f) };

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        bool mapsToRegular;
    };
    const Case cases[] = {
        { "overlay", [] { return std::make_unique<LookAndFeelOverlay>(); }, true },
        { "text editor", [] { return std::make_unique<LfTextEditor>(); }, true },
        { "bubble", [] { return std::make_unique<LfBubbleTextEditor>(); }, true },
        { "checkbox", [] { return std::make_unique<LookAndFeelOverlayCheckbox>(); }, true },
        { "symbol", [] { return std::make_unique<LookAndFeelOverlaySymbol>(); }, true },
        { "flat button", [] { return std::make_unique<LookAndFeelOverlayButton>(); }, false },
        { "big label", [] { return std::make_unique<LookAndFeelBigLabel>(); }, false },
    };
    for (const auto& c : cases)
    {
        auto lf = c.make();
        for (const auto& font : asked)
            EXPECT_EQ (lf->getTypefaceForFont (font).get() == regular.get(), c.mapsToRegular) << c.name;
    }
}

TEST_F (OverlayTest, AVariantsColourBeatsItsFamilysAndUnnamedIdsKeepTheLibraryValue)
{
    const juce::LookAndFeel_V4 library;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        int colourId;
        juce::uint32 expected;
    };
    const auto overlay = [] { return std::make_unique<LookAndFeelOverlay>(); };
    const auto field = [] { return std::make_unique<LfTextEditor>(); };
    const auto bubble = [] { return std::make_unique<LfBubbleTextEditor>(); };
    const auto checkbox = [] { return std::make_unique<LookAndFeelOverlayCheckbox>(); };
    const auto symbol = [] { return std::make_unique<LookAndFeelOverlaySymbol>(); };
    const auto flat = [] { return std::make_unique<LookAndFeelOverlayButton>(); };
    const auto big = [] { return std::make_unique<LookAndFeelBigLabel>(); };
    // Its expected value is read from a stock LookAndFeel_V4, the same way as the two library ids
    // further down.
    const auto unnamed = juce::ComboBox::focusedOutlineColourId;
    const auto v4 = [&] (int id) { return library.findColour (id).getARGB(); };

    // A variant's own value wins for an id it sets: the text editor background is e3e3e3 where the
    // overlay has f2f2f2. Ids a variant does not set fall back to the overlay table and then to
    // the library.
    const Case cases[] = {
        { "overlay", overlay, juce::TextEditor::backgroundColourId, 0xfff2f2f2 },
        { "text editor", field, juce::TextEditor::backgroundColourId, 0xffe3e3e3 },
        { "text editor", field, juce::Label::textColourId, 0xff111111 },
        { "bubble", bubble, juce::Label::textColourId, 0xff000000 },
        { "bubble", bubble, juce::TextEditor::textColourId, 0xff000000 },
        { "checkbox", checkbox, juce::AlertWindow::outlineColourId, 0xff666666 },
        { "symbol", symbol, juce::TextEditor::backgroundColourId, 0xfff2f2f2 },
        { "flat button", flat, juce::TextButton::textColourOffId, 0xffffffff },
        { "flat button", flat, juce::PopupMenu::backgroundColourId, 0xff383838 }, // from the overlay table
        { "overlay", overlay, unnamed, v4 (unnamed) },
        { "text editor", field, juce::ToggleButton::tickColourId, v4 (juce::ToggleButton::tickColourId) },
        { "big label", big, juce::TextButton::buttonColourId, v4 (juce::TextButton::buttonColourId) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.make()->findColour (c.colourId).getARGB(), c.expected) << c.name << " " << std::hex << c.colourId;
}

TEST_F (OverlayTest, MetricsAtTheThreeScales)
{
    struct Case
    {
        float scale;
        int separatorWidth, alertButtonHeight;
        juce::Rectangle<int> closeButton;
    };
    // Separator width and alert button height equal 50 x scale and 22 x scale rounded: 62.5 gives
    // 63 and 27.5 gives 28. The close button keeps its 27 x 11 size but moves 1 px left at each
    // step.
    for (const auto& c : { Case { 1.0f, 50, 22, { 364, 10, 27, 11 } }, Case { 1.25f, 63, 28, { 363, 10, 27, 11 } },
                           Case { 1.5f, 75, 33, { 362, 10, 27, 11 } } })
    {
        LookAndFeelOverlay lf;
        lf.setScale (c.scale);

        int w = 0, h = 0;
        // Empty text marked as a separator: 10 px high at every scale. A standard height of 30
        // then gives 15, and 25 gives 12.
        lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (c.separatorWidth, 10)) << c.scale;
        lf.getIdealPopupMenuItemSize ({}, true, 30, w, h);
        EXPECT_EQ (h, 15) << c.scale;
        lf.getIdealPopupMenuItemSize ({}, true, 25, w, h);
        EXPECT_EQ (h, 12) << c.scale;

        EXPECT_EQ (lf.getAlertWindowButtonHeight(), c.alertButtonHeight) << c.scale;

        juce::DocumentWindow window ("Dialog", juce::Colours::grey, 0, false);
        juce::TextButton close;
        // Only a close button is passed; the minimise and maximise slots are null.
        lf.positionDocumentWindowButtons (window, 0, 0, 400, 30, nullptr, nullptr, &close, false);
        EXPECT_EQ (close.getBounds(), c.closeButton) << c.scale;

        // Combo fonts follow the box height only; slider text boxes are 50 x 20 at every scale.
        juce::ComboBox combo;
        for (const auto& [height, fontHeight] : { std::pair { 20, 15.0f }, { 16, 13.6f }, { 10, 8.5f } })
        {
            combo.setSize (80, height);
            EXPECT_FLOAT_EQ (lf.getComboBoxFont (combo).getHeight(), fontHeight) << c.scale;
        }
        juce::Slider slider (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
        // The label is owned here. Its 50 x 20 size comes from the look-and-feel, since the slider
        // itself was never given bounds.
        std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));
        EXPECT_EQ (box->getBounds().getWidth(), 50);
        EXPECT_EQ (box->getBounds().getHeight(), 20);

        // The tooltip stays at the origin even with the mouse at (500, 400) on a large screen.
        const auto tip = lf.getTooltipBounds ("Release time", { 500, 400 }, { 0, 0, 1920, 1080 });
        EXPECT_EQ (tip.getPosition(), juce::Point<int>()) << c.scale;
        EXPECT_GT (tip.getWidth(), 0);
    }
}

TEST_F (OverlayTest, PopupItemsAndSeparatorsTakeTheirSizeFromTheStandardHeight)
{
    LookAndFeelOverlay lf;
    int w = 0, h = 0;
    // A standard height of 0 lets the look-and-feel choose its own. The width is the text width at
    // 14 px, rounded up, plus 36.
    lf.getIdealPopupMenuItemSize ("Copy", false, 0, w, h);
    EXPECT_EQ (h, 18); // rounded (14 x 1.3)
    EXPECT_EQ (w, (int) std::ceil (EmbeddedFonts::getRegularFont (14.0f).getStringWidthFloat ("Copy")) + 36);

    // A standard height of 13 is used as the item height, and the padding added to the text width
    // drops from 36 to 26.
    lf.getIdealPopupMenuItemSize ("Copy", false, 13, w, h);
    EXPECT_EQ (h, 13); // and the font shrinks to 10 so that it fits
    EXPECT_EQ (w, (int) std::ceil (EmbeddedFonts::getRegularFont (10.0f).getStringWidthFloat ("Copy")) + 26);
}

TEST_F (OverlayTest, DialogsGetACloseCrossOnly)
{
    LookAndFeelOverlay lf;
    // Minimise and maximise yield no button, so a window drawn with this look-and-feel can only
    // show the close button.
    for (auto type : { juce::DocumentWindow::minimiseButton, juce::DocumentWindow::maximiseButton })
        EXPECT_EQ (std::unique_ptr<juce::Button> (lf.createDocumentWindowButton (type)), nullptr);

    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "close");
}

TEST_F (OverlayTest, AlertButtonsGetReturnValuesAndShortcutsByCount)
{
    if (! vqx::lftest::hasDisplay())
        GTEST_SKIP() << "message boxes need a display";
    const juce::KeyPress escape (juce::KeyPress::escapeKey), ret (juce::KeyPress::returnKey);
    const auto key = [] (char c) { return juce::KeyPress (c, 0, 0); };
    struct Expect
    {
        int returnValue;
        std::vector<juce::KeyPress> shortcuts;
    };
    struct Case
    {
        std::vector<juce::String> names;
        std::vector<Expect> buttons;
    };
    // The last button always returns 0, and the others count up from 1. Shortcut sets are exact:
    // any probe key not listed must not trigger that button. A lone button takes both escape and
    // return. With three buttons, return goes to none of them and Cancel answers escape but not
    // 'c'.
    const Case cases[] = {
        { { "OK" }, { { 0, { escape, ret } } } },
        { { "Save", "Cancel" }, { { 1, { ret, key ('s') } }, { 0, { escape, key ('c') } } } },
        { { "Save", "skip" }, { { 1, { ret, key ('s') } }, { 0, { escape } } } },
        { { "yes", "Yes" }, { { 1, { ret, key ('y') } }, { 0, { escape } } } },
        { { "Save", "Discard", "Cancel" }, { { 1, { key ('s') } }, { 2, { key ('d') } }, { 0, { escape } } } },
        { { "Delete", "don't", "Cancel" }, { { 1, { key ('d') } }, { 2, {} }, { 0, { escape } } } },
    };

    LookAndFeelOverlay lf;
    const std::vector<juce::KeyPress> probes { escape, ret, key ('s'), key ('c'), key ('d'), key ('y'), key ('o') };
    for (const auto& c : cases)
    {
        // Names past the case's count are passed as empty strings.
        const auto name = [&] (size_t i) { return i < c.names.size() ? c.names[i] : juce::String(); };
        std::unique_ptr<juce::AlertWindow> window (lf.createAlertWindow ("Title", "Message", name (0), name (1), name (2),
                                                                         juce::MessageBoxIconType::NoIcon,
                                                                         (int) c.names.size(), nullptr));
        ASSERT_EQ (window->getNumButtons(), (int) c.names.size());
        EXPECT_FALSE (window->isOpaque());

        for (size_t i = 0; i < c.names.size(); ++i)
        {
            juce::TextButton* button = nullptr;
            for (auto* child : window->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == c.names[i])
                    button = b;
            ASSERT_NE (button, nullptr) << c.names[i];
            EXPECT_EQ (button->getCommandID(), c.buttons[i].returnValue) << c.names[i];
            for (const auto& probe : probes)
            {
                const auto& wanted = c.buttons[i].shortcuts;
                const auto expected = std::find (wanted.begin(), wanted.end(), probe) != wanted.end();
                // Every probe key is tried on every button, so an extra shortcut fails just as a
                // missing one does.
                EXPECT_EQ (button->isRegisteredForShortcut (probe), expected) << c.names[i] << " " << probe.getTextDescription();
            }
        }
    }

    // With a count of 4 the window gets no buttons at all, even though three names are given.
    std::unique_ptr<juce::AlertWindow> none (lf.createAlertWindow ("T", "M", "A", "B", "C", juce::MessageBoxIconType::NoIcon, 4, nullptr));
    EXPECT_EQ (none->getNumButtons(), 0);
}

TEST_F (OverlayTest, AMessageBoxShowsNoFrameAroundItsText)
{
    if (! vqx::lftest::hasDisplay())
        GTEST_SKIP() << "message boxes need a display";
    // The library puts a transparent label over the message for screen readers;
    // the family's labels frame themselves in black, which must not show here.
    LookAndFeelOverlay lf;
    // Set as the default so the alert and its children draw with the family during the snapshot.
    // It is cleared again before lf leaves scope.
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    std::unique_ptr<juce::AlertWindow> alert (lf.createAlertWindow ("Title", "A message", "OK", {}, {},
                                                                    juce::MessageBoxIconType::NoIcon, 1, nullptr));
    const auto image = snapshot (*alert);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    juce::Rectangle<int> labelArea;
    for (auto* child : alert->getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr)
            labelArea = child->getBounds();
    ASSERT_FALSE (labelArea.isEmpty());
    // A frame would darken the label's left edge. A bright pixel there, over the light panel,
    // shows that no frame was drawn.
    const auto edge = image.getPixelAt (labelArea.getX(), labelArea.getCentreY());
    EXPECT_GT (edge.getBrightness(), 0.5f) << edge.toDisplayString (true);
}

TEST_F (OverlayTest, ADisabledButtonIsAtHalfOpacityWithItsTextAlphaHalvedAgain)
{
    LookAndFeelOverlay lf;
    juce::TextButton button ("Save");
    button.setSize (80, 24);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    const auto [enabled, disabled] = enabledAndDisabled (button, lf);

    // Body at the left edge, away from the text: its four fills (two shadows,
    // white, gradient) each at half alpha instead of an opaque body.
    EXPECT_EQ (enabled.getPixelAt (4, 12).getAlpha(), 255);
    EXPECT_NEAR (disabled.getPixelAt (4, 12).getAlpha(), 204, 3);

    // Text alone, in its top ink row where the white copy (one pixel lower)
    // does not reach: a quarter of its colour's alpha when disabled.
    const auto topRowAlpha = [&] (bool isEnabled) {
        button.setEnabled (isEnabled);
        const auto image = render (80, 24, [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
        // Only this top ink row is read, so the white copy drawn one pixel lower cannot raise the
        // maximum.
        const auto top = vqx::lftest::inkBounds (image).getY();
        int alpha = 0;
        for (int x = 0; x < 80; ++x)
            alpha = juce::jmax (alpha, (int) image.getPixelAt (x, top).getAlpha());
        return alpha;
    };
    const auto full = topRowAlpha (true);
    EXPECT_GT (full, 100);
    // If the enabled top row peaks at 200, the disabled one must come out within 3 of 50.
    EXPECT_NEAR (topRowAlpha (false), full / 4, 3);
}

TEST_F (OverlayTest, APressedBodyIsOnePixelTaller)
{
    LookAndFeelOverlay lf;
    const auto lastOpaqueRow = [&] (bool down) {
        const auto image = render (40, 20, [&] (juce::Graphics& g) { lf.drawButtonShape (g, false, down, true, 0, 0, 40, 20); });
        // The last row in column 20 that is fully opaque, or -1 if there is none.
        int row = -1;
        for (int y = 0; y < 20; ++y)
            if (image.getPixelAt (20, y).getAlpha() == 255)
                row = y;
        return row;
    };
    EXPECT_EQ (lastOpaqueRow (true), lastOpaqueRow (false) + 1);

    // Narrower than the insets: the outer shadow stays, the inner shapes vanish.
    const auto narrow = render (10, 20, [&] (juce::Graphics& g) { lf.drawButtonShape (g, false, false, true, 0, 0, 2, 20); });
    // An alpha above 0 and below 128 means only the translucent outer shadow reached this pixel.
    EXPECT_GT (narrow.getPixelAt (1, 10).getAlpha(), 0);
    EXPECT_LT (narrow.getPixelAt (1, 10).getAlpha(), 128);
}

TEST_F (OverlayTest, MessageBoxesHaveFourShadowRowsAtOneAndFiveAtLargerScales)
{
    if (! vqx::lftest::hasDisplay())
        GTEST_SKIP() << "message boxes need a display";
    for (const auto& [scale, expectedRows] : { std::pair { 1.0f, 4 }, { 1.25f, 5 }, { 1.5f, 5 } })
    {
        LookAndFeelOverlay lf;
        lf.setScale (scale);
        juce::AlertWindow alert ("", "", juce::MessageBoxIconType::NoIcon);
        alert.setSize (300, 200);
        juce::TextLayout empty;
        const auto image = render (300, 200, [&] (juce::Graphics& g) { lf.drawAlertBox (g, alert, { 10, 60, 280, 100 }, empty); });

        // In the middle column, from the strip's white line down to the plain panel.
        const auto panel = image.getPixelAt (150, 150);
        // The first strip row is (int) (32 x scale + 2.5): 34 at scale 1, 42 at 1.25 and 50 at
        // 1.5.
        const auto first = (int) (32.0f * scale + 2.5f);
        int rows = 0;
        // Counts rows until the pixel equals the panel colour sampled at (150, 150). The cap of 10
        // stops the loop if that colour never appears.
        while (image.getPixelAt (150, first + rows) != panel && rows < 10)
            ++rows;
        EXPECT_EQ (rows, expectedRows) << scale;
        EXPECT_EQ (image.getPixelAt (150, first), juce::Colours::white) << scale;
    }
}

TEST_F (OverlayTest, OnlyTheFamilysTextEditorShowsABevel)
{
    juce::TextEditor editor;
    editor.setSize (100, 24);
    const auto outline = [&] (juce::LookAndFeel& lf) {
        editor.setLookAndFeel (&lf);
        const auto image = render (100, 26, [&] (juce::Graphics& g) { lf.drawTextEditorOutline (g, 100, 24, editor); });
        editor.setLookAndFeel (nullptr);
        return inkCount (image);
    };
    LookAndFeelOverlay overlay;
    LfTextEditor field;
    LfBubbleTextEditor bubble;
    EXPECT_GT (outline (overlay), 0);
    // The text editor and bubble variants draw no outline at all, even while the editor is
    // enabled.
    EXPECT_EQ (outline (field), 0);
    EXPECT_EQ (outline (bubble), 0);

    editor.setEnabled (false);
    // Once the editor is disabled, the overlay's bevel disappears as well.
    EXPECT_EQ (outline (overlay), 0);
}

TEST_F (OverlayTest, TickBoxesShowTheirMarkOnlyWhenOn)
{
    LookAndFeelOverlay round;
    LookAndFeelOverlayCheckbox check;
    for (auto* lf : { static_cast<juce::LookAndFeel*> (&round), static_cast<juce::LookAndFeel*> (&check) })
    {
        juce::ToggleButton toggle ("Check for updates");
        toggle.setLookAndFeel (lf);
        toggle.setSize (200, 24);
        const auto dark = [&] {
            const auto image = snapshot (toggle);
            int count = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 20; ++x) // the box only, left of the text
                    count += image.getPixelAt (x, y).getBrightness() < 0.3f && image.getPixelAt (x, y).getAlpha() > 200 ? 1 : 0;
            return count;
        };
        const auto off = dark();
        toggle.setToggleState (true, juce::dontSendNotification);
        // For both the round and the checkbox looks, the off state must show no dark pixels and
        // the on state more than five.
        EXPECT_EQ (off, 0);
        EXPECT_GT (dark(), 5);
        toggle.setLookAndFeel (nullptr);
    }
}

TEST_F (OverlayTest, SymbolTogglesDrawArrowsAndTheUpCaretSmaller)
{
    const auto s = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
    struct Case
    {
        juce::String text;
        float height;
    };
    // Three of the lone characters get 10 and the others 11. A two-character string made from one
    // of the 10 px characters also gets 11, so the smaller height applies only to a single
    // character.
    for (const auto& c : { Case { s (0xf060), 10.0f }, Case { s (0xf063), 10.0f }, Case { s (0xf0d8), 10.0f },
                           Case { s (0xf0d7), 11.0f }, Case { s (0xf00d), 11.0f }, Case { s (0xf060) + s (0xf060), 11.0f } })
        EXPECT_EQ (LookAndFeelOverlaySymbol::toggleIconHeight (c.text), c.height);

    // A disabled symbol toggle: half opacity and its colour's alpha halved.
    LookAndFeelOverlaySymbol lf;
    juce::ToggleButton toggle (s (0xf00d));
    toggle.setSize (24, 24);
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    const auto [enabled, disabled] = enabledAndDisabled (toggle, lf);
    EXPECT_EQ (maxRedAlpha (enabled), 255);
    // Enabled, the reddest pixel is fully opaque. Disabled, it sits within 3 of 64, about a
    // quarter of 255.
    EXPECT_NEAR (maxRedAlpha (disabled), 64, 3);
}

TEST_F (OverlayTest, TitleAndBubbleLabelsKeepTheirOwnColours)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { "big label", [] { return std::make_unique<LookAndFeelBigLabel>(); }, 0xff111111 },
        { "bubble", [] { return std::make_unique<LfBubbleTextEditor>(); }, 0xff000000 },
    };
    for (const auto& c : cases)
        for (const auto isEnabled : { true, false })
        {
            auto lf = c.make();
            juce::Label label ({}, "Settings");
            // Red text on white. If the label's own colour were used, the darkest opaque pixel
            // would be red; each class must instead give its fixed text colour, whether enabled or
            // disabled.
            label.setColour (juce::Label::backgroundColourId, juce::Colours::white);
            label.setColour (juce::Label::textColourId, juce::Colours::red);
            label.setEnabled (isEnabled);
            label.setSize (200, 40);
            label.setLookAndFeel (lf.get());
            EXPECT_EQ (darkestOpaque (snapshot (label)).getARGB(), c.expected) << c.name << " " << isEnabled;
            label.setLookAndFeel (nullptr);
        }
}

TEST_F (OverlayTest, ADisabledFlatButtonLooksLikeAnEnabledOne)
{
    LookAndFeelOverlayButton lf;
    juce::TextButton button ("Cancel");
    button.setSize (90, 28);
    const auto [enabled, disabled] = enabledAndDisabled (button, lf);

    EXPECT_GT (inkCount (enabled), 20);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << "," << y;
}

TEST_F (OverlayTest, FlatTogglesAreGreyUntilOnOrHovered)
{
    LookAndFeelOverlayButton lf;
    juce::ToggleButton toggle ("Linear");
    toggle.setSize (100, 24);
    const auto colourOf = [&] (bool on, bool highlighted, bool down) {
        toggle.setToggleState (on, juce::dontSendNotification);
        // The darkest opaque pixel stands in for the text colour.
        return darkestOpaque (render (100, 24, [&] (juce::Graphics& g) { lf.drawToggleButton (g, toggle, highlighted, down); }));
    };
    // Off and not hovered reads grey 999999, even while pressed. Hovering or turning the toggle on
    // gives black.
    EXPECT_EQ (colourOf (false, false, false).getARGB(), 0xff999999);
    EXPECT_EQ (colourOf (false, false, true).getARGB(), 0xff999999); // pressed without hovering
    EXPECT_EQ (colourOf (false, true, false).getARGB(), 0xff000000);
    EXPECT_EQ (colourOf (true, false, false).getARGB(), 0xff000000);
}
