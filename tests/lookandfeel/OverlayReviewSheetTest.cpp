// Writes review sheets of the overlay look-and-feels at the three UI scales:
// an overlay panel with its widgets in their states, a message box and a dialog
// title bar. They are for looking at, not for comparison:
// <build>/review/lookandfeel/overlay_<percent>.png
#include "lookandfeel/EmbeddedFonts.h"
#include "lookandfeel/IconGlyph.h"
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

#include <memory>
#include <vector>

namespace
{
// Overlay sizes and positions: a design value plus 0.5, scaled and truncated.
int px (int designValue, float scale) { return (int) (((float) designValue + 0.5f) * scale); }

// Holds every look-and-feel the sheet uses. In the test it is declared before the panel, alert and
// window, so it outlives each component that points to it.
struct LookAndFeels
{
    LookAndFeelOverlay overlay;
    LfTextEditor field;
    LfBubbleTextEditor bubble;
    LookAndFeelOverlayCheckbox checkbox;
    LookAndFeelOverlaySymbol symbol;
    LookAndFeelOverlayButton flat;
    LookAndFeelBigLabel bigLabel;

    // All seven get the same scale, so the fonts and metrics agree across the widgets of one
    // sheet.
    explicit LookAndFeels (float scale)
    {
        for (juce::ScalableLookAndFeel* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &overlay, &field, &bubble, &checkbox, &symbol, &flat, &bigLabel })
            lf->setScale (scale);
    }
};

// A dialog panel without menus: every overlay widget in the states that look different.
class Panel : public juce::Component
{
public:
    // Every position is a design value at scale 1 passed through px; at 1.25 the title's x of 12
    // lands at (int) (12.5 * 1.25) = 15.
    Panel (LookAndFeels& lfs, float s)
    {
        setLookAndFeel (&lfs.overlay);
        // Sets the look-and-feel before sizing and showing, so the child is laid out and painted
        // with it from the start.
        const auto place = [&] (juce::Component& c, juce::LookAndFeel& lf, int x, int y, int w, int h) {
            c.setLookAndFeel (&lf);
            c.setBounds (px (x, s), px (y, s), px (w, s), px (h, s));
            addAndMakeVisible (c);
        };
        const auto icon = [] (juce::juce_wchar c) { return juce::String::charToString (c); };

        title.setText ("SETTINGS", juce::dontSendNotification);
        place (title, lfs.bigLabel, 12, 8, 300, 34);

        fieldLabel.setText ("Preset name", juce::dontSendNotification);
        place (fieldLabel, lfs.field, 12, 50, 100, 22);
        nameField.setText ("Warm bus");
        // nameField and plainField differ only in look-and-feel: the field look on one, the
        // overlay's on the other.
        place (nameField, lfs.field, 120, 50, 180, 22);
        plainField.setText ("overlay field");
        place (plainField, lfs.overlay, 310, 50, 150, 22);

        const char* pushNames[] = { "Normal", "Hover", "Pressed", "Disabled" };
        for (int i = 0; i < 4; ++i)
        {
            auto* b = push.add (std::make_unique<juce::TextButton> (pushNames[i]));
            // The buttons start 90 design px apart and are 82 wide, leaving 8 px between them.
            place (*b, lfs.overlay, 12 + i * 90, 84, 82, 24);
        }
        // setState forces the hover and pressed looks without any mouse.
        push[1]->setState (juce::Button::buttonOver);
        push[2]->setState (juce::Button::buttonDown);
        push[3]->setEnabled (false);

        const char* toggleNames[] = { "Off", "On", "Disabled" };
        for (int i = 0; i < 3; ++i)
        {
            auto* round = roundToggles.add (std::make_unique<juce::ToggleButton> (toggleNames[i]));
            place (*round, lfs.overlay, 12 + i * 100, 120, 95, 22);
            auto* box = checkToggles.add (std::make_unique<juce::ToggleButton> (toggleNames[i]));
            place (*box, lfs.checkbox, 12 + i * 100, 148, 95, 22);
            // i > 0 and i < 2 give three states: off and enabled, on and enabled, on and disabled.
            round->setToggleState (i > 0, juce::dontSendNotification);
            box->setToggleState (i > 0, juce::dontSendNotification);
            round->setEnabled (i < 2);
            box->setEnabled (i < 2);
        }

        for (auto c : { Icons::trash, Icons::folderOpen, Icons::globe, Icons::facebook, Icons::twitter, Icons::remove })
        {
            auto* b = symbols.add (std::make_unique<juce::TextButton> (icon (c)));
            // symbols.size() - 1 is the index of the button just added, so the six icons sit at
            // 12, 46, ..., 182 design px; the last ends at 210, before symbolToggle at 220.
            place (*b, lfs.symbol, 12 + (symbols.size() - 1) * 34, 182, 28, 24);
        }
        // Only the last symbol button is disabled, so the strip shows that look once.
        symbols.getLast()->setEnabled (false);
        symbolToggle.setButtonText (icon (Icons::arrowLeft));
        place (symbolToggle, lfs.symbol, 220, 182, 28, 24);

        flatButton.setButtonText ("Reset all");
        place (flatButton, lfs.flat, 260, 182, 90, 24);
        flatOff.setButtonText ("Linear");
        place (flatOff, lfs.flat, 360, 182, 70, 24);
        flatOn.setButtonText ("Rotary");
        // flatOff and flatOn form a pair that differs only in toggle state.
        flatOn.setToggleState (true, juce::dontSendNotification);
        place (flatOn, lfs.flat, 430, 182, 70, 24);

        // Item ids start at 1, so id 2 selects the second entry, "125 %".
        combo.addItemList ({ "100 %", "125 %", "150 %" }, 1);
        combo.setSelectedId (2, juce::dontSendNotification);
        place (combo, lfs.overlay, 12, 218, 110, 22);
        slider.setSliderStyle (juce::Slider::LinearBar);
        slider.setRange (5.0, 100.0, 1.0);
        slider.setValue (25.0, juce::dontSendNotification);
        place (slider, lfs.overlay, 134, 218, 120, 22);

        bubbleText.setText ("Bubble label: black whatever its colour", juce::dontSendNotification);
        // A red text colour, so the sheet shows whether the bubble look keeps to black as its text
        // says.
        bubbleText.setColour (juce::Label::textColourId, juce::Colours::red);
        place (bubbleText, lfs.bubble, 264, 218, 236, 22);

        // The design size is 512 by 250, scaled the same way as the children.
        setSize (px (512, s), px (250, s));
    }

    // Detaches every child and the panel itself, so no component still refers to the
    // look-and-feels in LookAndFeels when they are destroyed.
    ~Panel() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffeeeeee)); }

private:
    juce::Label title, fieldLabel, bubbleText;
    juce::TextEditor nameField, plainField;
    juce::OwnedArray<juce::TextButton> push, symbols;
    juce::OwnedArray<juce::ToggleButton> roundToggles, checkToggles;
    juce::ToggleButton symbolToggle, flatOff, flatOn;
    juce::TextButton flatButton;
    juce::ComboBox combo;
    juce::Slider slider { juce::Slider::LinearBar, juce::Slider::TextBoxLeft };
};

// Scale factor 1, so the image has the component's size in already scaled pixels.
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f); }

// Each part gets 16 px below it and the sheet an 8 px margin on each side: parts 100 and 50 high
// give a height of 116 + 66 = 182, with the parts drawn at y 8 and 124.
juce::Image stackVertically (const std::vector<juce::Image>& parts)
{
    int w = 0, h = 0;
    for (const auto& part : parts)
    {
        w = juce::jmax (w, part.getWidth());
        h += part.getHeight() + 16;
    }
    juce::Image sheet (juce::Image::ARGB, w + 16, h, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808890)); // a mid backdrop shows the shadows and transparent corners
    int y = 8;
    for (const auto& part : parts)
    {
        g.drawImageAt (part, 8, y);
        y += part.getHeight() + 16;
    }
    return sheet;
}
} // namespace

TEST (OverlayReviewSheet, WritesPanelMessageBoxAndTitleBarAtEachScale)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = probes::reviewFolder();
    ASSERT_TRUE (folder.isDirectory());

    for (const auto s : { 1.0f, 1.25f, 1.5f })
    {
        // Made fresh for each scale, so no scale carries over from the previous pass.
        LookAndFeels lfs (s);
        // Message boxes draw with the default look-and-feel, as in the editor.
        juce::LookAndFeel::setDefaultLookAndFeel (&lfs.overlay);

        std::vector<juce::Image> parts;
        {
            // The inner block destroys the panel right after its snapshot.
            Panel panel (lfs, s);
            parts.push_back (snapshot (panel));
        }
        if (vqx::lftest::hasDisplay()) // message boxes are desktop windows
        {
            // Two buttons, Delete and Cancel, and no associated component; the unique_ptr owns the
            // returned window.
            std::unique_ptr<juce::AlertWindow> alert (lfs.overlay.createAlertWindow (
                "Delete preset", "Do you really want to delete the preset \"Warm bus\"?", "Delete", "Cancel", {},
                juce::MessageBoxIconType::WarningIcon, 2, nullptr));
            parts.push_back (snapshot (*alert));
            // The longest message of the local data: an export that left files out.
            std::unique_ptr<juce::AlertWindow> exported (lfs.overlay.createAlertWindow (
                "Local data export complete",
                "The local data package has been exported.\n\nThese files were left out, because their names "
                "cannot be stored in a package:\npresets/Bass \\xe9t\\xe9 2019.xml\nhelp/n\\xafn/m\n"
                "a folder with a rather long name from another program/and a long file name\\xff.conf",
                "Ok", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
            parts.push_back (snapshot (*exported));
        }
        {
            // The last argument keeps the window off the desktop, so this part runs without a
            // display.
            juce::DocumentWindow window ("SETTINGS", juce::Colour (0xffeeeeee), juce::DocumentWindow::allButtons, false);
            window.setLookAndFeel (&lfs.overlay);
            window.setTitleBarTextCentred (false); // as the editor's dialogs ask
            window.setTitleBarHeight (px (34, s));
            window.setSize (px (400, s), px (80, s));
            parts.push_back (snapshot (window));
            // Detached before the window goes out of scope at the end of this block.
            window.setLookAndFeel (nullptr);
        }
        // Reset before lfs is destroyed at the end of the iteration, so the default never points
        // at a destroyed look-and-feel.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Scale 1.25 gives overlay_125.png.
        const auto file = folder.getChildFile ("overlay_" + juce::String (juce::roundToInt (s * 100.0f)) + ".png");
        // Deleted first, because FileOutputStream writes at the end of an existing file.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (stackVertically (parts), out));
    }
    // Frees the shared typefaces while the GUI library is still initialised, as the GuiTest
    // fixture does in its destructor.
    EmbeddedFonts::deleteInstance();
}
