/*
 * These tests check ComboSlider's mouse behaviour by calling its mouse handlers directly with
 * synthetic events, with no window or message loop involved. A vertical drag steps the selection
 * by one item each time the pointer has moved more than 50 px from an anchor. A release after a
 * drag that stepped leaves the list closed, while a plain click opens it. Alt-click jumps to the
 * first item. A wheel changes the selection only when the event arrives through the child label.
 */
#include "editor/widgets/ComboSlider.h"
#include "editor/widgets/WidgetTestSupport.h"

using namespace widgettest;

namespace
{
struct Combo : GuiTest
{
    Combo()
    {
        // The IDs are 10 to 50 while the tests check indexes 0 to 4, so an index and its ID never
        // match.
        for (int id = 1; id <= 5; ++id)
            box.addItem ("Item " + juce::String (id), id * 10);
        box.setBounds (0, 0, 120, 24);
        // Every test starts at index 0, and no change is announced.
        box.setSelectedItemIndex (0, juce::dontSendNotification);
    }

    // The plain-click test leaves the list open, so it is hidden here before the box is destroyed.
    ~Combo() override { box.hidePopup(); }

    // Only y matters for stepping, so x is fixed. A press defaults to the left button, and a
    // release to no buttons, as a real mouse-up carries.
    void press (int y, juce::ModifierKeys mods = left) { box.mouseDown (mouseAt (box, 10, y, mods)); }
    void dragTo (int y) { box.mouseDrag (mouseAt (box, 10, y, left)); }
    void release (int y, juce::ModifierKeys mods = none) { box.mouseUp (mouseAt (box, 10, y, mods)); }

    ComboSlider box;
};
} // namespace

TEST_F (Combo, DragStepsOneItemPerFiftyPixels)
{
    press (0);
    dragTo (50);
    // A move of exactly 50 px does not step; 51 px does.
    EXPECT_EQ (box.getSelectedItemIndex(), 0) << "50 px is not enough";
    dragTo (51);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    release (51);

    // A motion event at every pixel: steps at 51, 102 and 153 px from the press.
    box.setSelectedItemIndex (0, juce::dontSendNotification);
    press (0);
    std::vector<int> stepsAt;
    for (int y = 1; y <= 160; ++y)
    {
        const int before = box.getSelectedItemIndex();
        dragTo (y);
        if (box.getSelectedItemIndex() != before)
            stepsAt.push_back (y);
    }
    // After each step the anchor moves to the pointer, so the next step needs another 51 px: 51,
    // then 51 + 51 = 102, then 102 + 51 = 153.
    EXPECT_EQ (stepsAt, (std::vector<int> { 51, 102, 153 }));
    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    release (160);
}

TEST_F (Combo, AnchorStaysAtTheLastItem)
{
    box.setSelectedItemIndex (4, juce::dontSendNotification);
    press (0);
    dragTo (120);
    EXPECT_EQ (box.getSelectedItemIndex(), 4);
    // Pressing down on the last item cannot step, and the anchor stays at the press.
    EXPECT_EQ (box.dragAnchor.y, 0);
    dragTo (49);
    dragTo (-50);
    // A move to -50 is exactly 50 px above the anchor at 0, so it still does not step.
    EXPECT_EQ (box.getSelectedItemIndex(), 4) << "still within 50 px of the anchor";
    dragTo (-51);
    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    release (-51);
}

TEST_F (Combo, OnlyAPlainClickOpensTheList)
{
    press (0);
    dragTo (60);
    release (60);
    // The drag changed the selection, so the release does not open the list.
    EXPECT_FALSE (box.isPopupActive()) << "a drag that stepped";

    press (5);
    release (5);
    EXPECT_TRUE (box.isPopupActive()) << "a plain click";
    EXPECT_TRUE (box.listOpenedByClick);
    box.hidePopup();

    box.setSelectedItemIndex (3, juce::dontSendNotification);
    press (5, left.withFlags (juce::ModifierKeys::altModifier));
    release (5, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (box.getSelectedItemIndex(), 0) << "alt-click selects the first item";
    EXPECT_FALSE (box.isPopupActive());
    // The alt flag is cleared again by the release.
    EXPECT_FALSE (box.altClicked);
}

TEST_F (Combo, OnlyWheelEventsRelayedByTheLabelStep)
{
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    box.setSelectedItemIndex (2, juce::dontSendNotification);

    box.mouseWheelMove (mouseAt (box, 10, 10, none), wheel (0.2f));
    EXPECT_EQ (box.getSelectedItemIndex(), 2) << "over the box's own area";

    struct Case
    {
        const char* what;
        juce::MouseWheelDetails w;
        int expected;
    };
    // The cases run in order, and each expected index follows from the previous case. Upwards goes
    // 2→1, downwards 1→2, and a reversed upward wheel moves down 2→3. A smooth wheel is ignored.
    // Even a delta of -5 moves only one item (3→4), and the selection stays at the last item.
    const Case cases[] = {
        { "upwards moves up the list", wheel (0.2f), 1 },
        { "downwards moves down", wheel (-0.2f), 2 },
        { "reversed", wheel (0.2f, false, true), 3 },
        { "smooth scrolling does nothing", wheel (0.05f, true), 3 },
        { "one item per event", wheel (-5.0f), 4 },
        { "nothing past the last item", wheel (-0.2f), 4 },
    };
    for (const auto& c : cases)
    {
        label->mouseWheelMove (mouseAt (*label, 10, 10, none), c.w);
        EXPECT_EQ (box.getSelectedItemIndex(), c.expected) << c.what;
    }

    box.setEnabled (false);
    label->mouseWheelMove (mouseAt (*label, 10, 10, none), wheel (0.2f));
    // A disabled box ignores a wheel relayed by its label.
    EXPECT_EQ (box.getSelectedItemIndex(), 4) << "disabled";
}
