// Writes a review sheet of the toolbar and menu looks at the three UI scales:
// toolbar buttons in their states, the icon and A/B buttons, the preset combo
// box, both tooltips and both popup menus. For looking at, not for comparing.
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/LookAndFeelToolbar.h"
#include "lookandfeel/LookAndFeelToolbarAB.h"
#include "lookandfeel/LookAndFeelToolbarBA.h"
#include "lookandfeel/LookAndFeelToolbarSymbol.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Rounds to the nearest value: 70 at 1.25 gives floor (88.0) = 88, and 24 at 1.25 gives floor
// (30.5) = 30.
int px (int designPx, float scale) { return (int) std::floor ((float) designPx * scale + 0.5f); }

// A popup menu painted item by item, as the menu window would.
class MenuPanel : public juce::Component
{
public:
    // The field order matches the column comment above the item list in Sheet.
    struct Item
    {
        juce::String text, shortcut;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false,
             header = false;
    };

    // Item heights are measured once here and reused by paint, so layout and painting agree. The
    // extra 12 px of height is the 2 px top offset plus the 10 px arrow strip; the extra 40 px of
    // width is a margin.
    MenuPanel (juce::LookAndFeel& menuLook, std::vector<Item> menuItems)
        : lf (menuLook), items (std::move (menuItems))
    {
        int width = 0, height = 0;
        for (const auto& item : items)
        {
            int w = 0, h = 0;
            // A standard height of 0, so each look-and-feel's own item height is measured.
            lf.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
            heights.push_back (h);
            width = juce::jmax (width, w);
            height += h;
        }
        setSize (width + 40, height + 12);
    }

    void paint (juce::Graphics& g) override
    {
        lf.drawPopupMenuBackground (g, getWidth(), getHeight());
        int y = 2;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const juce::Rectangle<int> area (2, y, getWidth() - 4, heights[i]);
            // Each item paints in its own saved state, so clipping or colour changes do not carry
            // over to the next item.
            juce::Graphics::ScopedSaveState state (g);
            if (item.header)
                lf.drawPopupMenuSectionHeader (g, area, item.text);
            else
                lf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked,
                                      item.subMenu, item.text, item.shortcut, nullptr, nullptr);
            y += heights[i];
        }
        juce::Graphics::ScopedSaveState state (g);
        // The up/down arrow strip fills the last 10 px, below the items.
        g.setOrigin (2, getHeight() - 10);
        lf.drawPopupMenuUpDownArrow (g, getWidth() - 4, 10, false);
    }

private:
    juce::LookAndFeel& lf;
    std::vector<Item> items;
    std::vector<int> heights;
};

// A tooltip at the size its look-and-feel asks for.
class TipPanel : public juce::Component
{
public:
    TipPanel (juce::LookAndFeel& tipLook, juce::String tipText) : lf (tipLook), tip (std::move (tipText))
    {
        // A 2000 by 2000 area, so the available space does not limit the size; only the width and
        // height are kept.
        const auto bounds = lf.getTooltipBounds (tip, {}, { 0, 0, 2000, 2000 });
        setSize (bounds.getWidth(), bounds.getHeight());
    }

    void paint (juce::Graphics& g) override { lf.drawTooltip (g, tip, getWidth(), getHeight()); }

private:
    juce::LookAndFeel& lf;
    juce::String tip;
};

class Sheet : public juce::Component
{
public:
    explicit Sheet (float s) : scale (s)
    {
        // In the plug-in a default look-and-feel of ours sets every plain font in
        // the Regular face; the toolbar's does the same here.
        juce::LookAndFeel::setDefaultLookAndFeel (&toolbar);
        // Clears cached typefaces so fonts are looked up again through the new default
        // look-and-feel.
        juce::Typeface::clearTypefaceCache();

        // All five share the sheet's scale, so the rows compare at the same size.
        for (auto* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &toolbar, &symbol, &ab, &ba, &menu })
            lf->setScale (scale);

        // Row height in scaled px, also used by addButton for every button.
        const int h = px (24, scale);
        // Row 1: text buttons and the copy toggles.
        addButton (std::make_unique<juce::TextButton> ("Presets"), toolbar, px (70, scale), juce::Button::buttonNormal);
        addButton (std::make_unique<juce::TextButton> ("Pressed"), toolbar, px (70, scale), juce::Button::buttonDown);
        addButton (std::make_unique<juce::TextButton> ("Disabled"), toolbar, px (70, scale), juce::Button::buttonNormal,
                   false);
        addToggle ("A > B", toolbar, px (50, scale), false, juce::Button::buttonNormal);
        addToggle ("A > B", toolbar, px (50, scale), true, juce::Button::buttonNormal);
        addToggle ("A < B", toolbar, px (50, scale), false, juce::Button::buttonDown);
        addToggle ("A < B", toolbar, px (50, scale), false, juce::Button::buttonNormal, false);
        // Moves the cursor down by the row height or the tallest widget, whichever is larger, plus
        // one gap.
        nextRow (h);

        // Row 2: the icon buttons, then help on, held and disabled.
        for (const juce::juce_wchar icon : { 0xf060, 0xf061, 0xf0d8, 0xf0d7, 0xf128, 0xf013, 0xf004 })
            addToggle (juce::String::charToString (icon), symbol, px (26, scale), false, juce::Button::buttonNormal);
        addToggle (juce::String::charToString (0xf128), symbol, px (26, scale), true, juce::Button::buttonNormal);
        addToggle (juce::String::charToString (0xf128), symbol, px (26, scale), false, juce::Button::buttonDown);
        addToggle (juce::String::charToString (0xf013), symbol, px (26, scale), false, juce::Button::buttonNormal,
                   false);
        nextRow (h);

        // Row 3: the A/B pair (normal, held, disabled) and the preset combo box.
        addToggle ({}, ab, px (40, scale), true, juce::Button::buttonNormal);
        addToggle ({}, ba, px (40, scale), false, juce::Button::buttonNormal);
        addToggle ({}, ab, px (40, scale), false, juce::Button::buttonDown);
        addToggle ({}, ab, px (40, scale), false, juce::Button::buttonNormal, false);
        addToggle ({}, ba, px (40, scale), false, juce::Button::buttonNormal, false);
        for (const bool enabled : { true, false })
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->addItem ("Default", 1);
            box->setSelectedId (1, juce::dontSendNotification);
            box->setEnabled (enabled);
            place (*box, toolbar, px (150, scale), h);
            owned.push_back (std::move (box));
        }
        // Eight extra design px before the tooltips.
        nextRow (h + px (8, scale));

        // Row 4: the two tooltips, then row 5: the two menus.
        placePanel (std::make_unique<TipPanel> (toolbar, "Undo the last change"));
        placePanel (std::make_unique<TipPanel> (toolbar, "Copies the current settings as text, so that they can "
                                                         "be pasted into another instance"));
        placePanel (std::make_unique<TipPanel> (menu, "A tooltip in the light menu scheme"));
        // rowHeight is the tallest panel, so the next row starts below all of them.
        nextRow (rowHeight);

        //    text, shortcut, separator, active, highlighted, ticked, sub-menu, header
        const std::vector<MenuPanel::Item> items = {
            { "Factory", {}, false, true, false, false, false, true },
            { "Undo", "Ctrl+Z", false, true, false, false, false, false },
            { "Redo", "Ctrl+Y", false, false, false, false, false, false },
            { {}, {}, true, true, false, false, false, false },
            { "Scale 125 %", {}, false, true, false, true, false, false },
            { "Presets", {}, false, true, false, false, true, false },
            { "Copy State", {}, false, true, true, false, false, false },
            { "Paste State (inactive)", {}, false, false, true, false, false, false },
            { "Default", {}, false, true, false, false, false, false },
        };
        // The same items in both schemes, so the two menus can be compared line by line.
        placePanel (std::make_unique<MenuPanel> (toolbar, items));
        placePanel (std::make_unique<MenuPanel> (menu, items));
        nextRow (rowHeight);

        // width and y now hold the right edge and the bottom of everything placed.
        setSize (width, y);
    }

    // Everything placed went through owned, so this loop detaches every child. The default is
    // reset while the member look-and-feels still exist, since members are destroyed only after
    // this body.
    ~Sheet() override
    {
        for (auto& c : owned)
            c->setLookAndFeel (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff8a8f94)); }

private:
    const float scale;
    LookAndFeelToolbar toolbar;
    LookAndFeelToolbarSymbol symbol;
    LookAndFeelToolbarAB ab;
    LookAndFeelToolbarBA ba;
    LookAndFeelContextMenu menu;
    std::vector<std::unique_ptr<juce::Component>> owned;
    int x = 0, y = 0, rowHeight = 0, width = 0;

    // At 1.25 this is floor (7.5 + 0.5) = 8 px.
    int gap() const { return px (6, scale); }

    // The widget sits one gap in from the cursor, and the cursor then moves by its width plus a
    // gap. With x = 0, w = 88 and a gap of 8, the bounds start at 8, the cursor moves to 96 and
    // width becomes 104.
    void place (juce::Component& c, juce::LookAndFeel& lf, int w, int h)
    {
        c.setLookAndFeel (&lf);
        addAndMakeVisible (c);
        c.setBounds (x + gap(), y + gap(), w, h);
        x += w + gap();
        rowHeight = juce::jmax (rowHeight, h);
        width = juce::jmax (width, x + gap());
    }

    void placePanel (std::unique_ptr<juce::Component> panel)
    {
        // Panels size themselves in their constructors; their painting uses their own
        // look-and-feel, not the toolbar one set here.
        place (*panel, toolbar, panel->getWidth(), panel->getHeight());
        owned.push_back (std::move (panel));
    }

    void nextRow (int h)
    {
        // jmax lets a caller ask for more room than the row used, as row 3 does.
        y += juce::jmax (h, rowHeight) + gap();
        x = 0;
        rowHeight = 0;
    }

    void addButton (std::unique_ptr<juce::Button> button, juce::LookAndFeel& lf, int w, juce::Button::ButtonState state,
                    bool enabled = true)
    {
        // The button is disabled before it is placed; the forced state is set after placing.
        button->setEnabled (enabled);
        place (*button, lf, w, px (24, scale));
        button->setState (state);
        owned.push_back (std::move (button));
    }

    void addToggle (const juce::String& text, juce::LookAndFeel& lf, int w, bool on, juce::Button::ButtonState state,
                    bool enabled = true)
    {
        // The toggle state is set without notification before the button gets its forced state.
        auto toggle = std::make_unique<juce::ToggleButton> (text);
        toggle->setToggleState (on, juce::dontSendNotification);
        addButton (std::move (toggle), lf, w, state, enabled);
    }
};
} // namespace

// Adds nothing to GuiTest; it is used only for that fixture's setup and teardown.
class ToolbarReviewSheet : public probes::GuiTest
{
};

TEST_F (ToolbarReviewSheet, WritesTheToolbarAndMenuLooksAtEveryScale)
{
    const auto folder = probes::reviewFolder();

    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        Sheet sheet (scale);
        // Scale 1, so the PNG has the sheet's scaled pixel size.
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
        // Scale 1.5 gives toolbar_150.png.
        const auto file = folder.getChildFile ("toolbar_" + juce::String (juce::roundToInt (scale * 100)) + ".png");
        // Deleted first, because FileOutputStream writes at the end of an existing file.
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        // More than 1000 bytes shows that a PNG was written, not an empty file.
        EXPECT_GT (file.getSize(), 1000) << file.getFullPathName();
    }
}
