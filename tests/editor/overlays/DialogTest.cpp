/*
 * Tests the scaled dialog overlay and how the editor hosts it, using CountingOverlay, a 320 by 110
 * WindowOverlay that counts its resized calls. Standalone overlays check four things: setScale
 * relays out only on a real change, the derived metrics, the painted panel shadow, and that
 * presses inside never broadcast. With an open editor, showDialog wraps one overlay in a window
 * that follows the editor's scale and replaces any dialog already shown. That window is torn down
 * by its close button or by any change message from the overlay or from an info banner.
 */
#include "editor/editor_base/EditorTestSupport.h"
#include "settings/SettingsOverlay.h"

using namespace vqx::editortest;

namespace
{
// A dialog content that counts its layouts.
struct CountingOverlay : WindowOverlay
{
    CountingOverlay() : WindowOverlay ("COUNTING") { setSize (320, 110); }
    void resized() override
    {
        WindowOverlay::resized();
        // layouts is raised only here, so it equals the number of resized calls since it was last
        // zeroed.
        ++layouts;
    }
    int layouts = 0;
};

class DialogTest : public EditorTest
{
};

TEST_F (DialogTest, SameScaleLaysOutNothingButTheLooksStillTakeIt)
{
    CountingOverlay o;
    // Zeroed after construction so the setSize in the constructor is not counted.
    o.layouts = 0;
    o.setScale (1.0f);
    EXPECT_EQ (o.layouts, 0);

    o.setScale (1.25f);
    EXPECT_EQ (o.layouts, 1);
    EXPECT_EQ (o.buttonLookAndFeel.scale, 1.25f);

    // The looks are pushed to 3.0 from outside, so the next equal-scale call must still restore
    // them to 1.25 without a relayout.
    o.buttonLookAndFeel.setScale (3.0f);
    o.symbolLookAndFeel.setScale (3.0f);
    o.setScale (1.25f);
    EXPECT_EQ (o.layouts, 1);
    EXPECT_EQ (o.buttonLookAndFeel.scale, 1.25f);
    EXPECT_EQ (o.symbolLookAndFeel.scale, 1.25f);
}

TEST_F (DialogTest, MetricsFollowTheScaleWhateverTheSize)
{
    struct Case { float scale; int margin, contentWidth; };
    // The values are not plain products of the 1.0 ones: 392 times 1.25 is 490, but 489 is
    // expected, and 14 times 1.25 is 17.5 while the expected margin is 18.
    for (const auto& c : { Case { 1.0f, 14, 392 }, Case { 1.25f, 18, 489 }, Case { 1.5f, 21, 588 } })
    {
        CountingOverlay o;
        o.setScale (c.scale);
        EXPECT_EQ (o.margin, c.margin) << c.scale;
        EXPECT_EQ (o.contentX, c.margin) << c.scale;
        EXPECT_EQ (o.contentWidth, c.contentWidth) << c.scale;
        EXPECT_EQ (o.panelInsetX, 0);
    }
}

TEST_F (DialogTest, PanelShadowHasFourLinesAtOneAndFiveOtherwise)
{
    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        CountingOverlay o;
        o.setScale (s);
        // The snapshot is sampled down the middle column, where only the top shadow lines differ
        // from the panel fill.
        const auto image = o.createComponentSnapshot (o.getLocalBounds());
        const int x = o.getWidth() / 2;
        const auto panel = juce::Colour (0xffeeeeeeu);
        // Rows 1 to 3 at scale 1.0, and rows 1 to 4 otherwise, must be darker than the panel, and
        // the row just after them must already be the panel colour.
        const int lines = s == 1.0f ? 4 : 5;
        for (int y = 1; y < lines; ++y)
            EXPECT_LT (image.getPixelAt (x, y).getBrightness(), panel.getBrightness()) << s << " row " << y;
        EXPECT_EQ (image.getPixelAt (x, lines), panel) << s;
        EXPECT_EQ (image.getPixelAt (x, 50), panel) << s;
        // Row 0 carries the highlight over the first shadow line.
        EXPECT_GT (image.getPixelAt (x, 0).getBrightness(), image.getPixelAt (x, 1).getBrightness()) << s;
        // Away from 1.0 the shadow starts at x 1.
        EXPECT_EQ (image.getPixelAt (0, 2) == panel, s != 1.0f) << s;
    }
}

TEST_F (DialogTest, OneDialogPerEditorOffTheTaskBarAtTheEditorScale)
{
    struct Case { float scale; int titleBar; };
    for (const auto& c : { Case { 1.0f, 30 }, Case { 1.25f, 38 }, Case { 1.5f, 45 } })
    {
        auto& e = openEditor();
        e.setScale (c.scale);

        auto* first = new CountingOverlay();
        e.showDialog (first);
        juce::Component::SafePointer<juce::Component> firstPtr (first);
        ASSERT_NE (e.dialog, nullptr);
        EXPECT_EQ (e.dialogOverlay, first);
        EXPECT_EQ (e.dialog->getTitleBarHeight(), c.titleBar) << c.scale;
        EXPECT_EQ (e.dialog->getName(), "COUNTING");
        EXPECT_EQ (first->getScale(), c.scale);
        EXPECT_EQ (e.dialog->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
        EXPECT_FALSE (e.dialog->isResizable());
        EXPECT_TRUE (e.dialog->isAlwaysOnTop());
        EXPECT_TRUE (e.dialog->isCurrentlyModal (false));
        EXPECT_EQ (e.dialog->getContentComponent()->getWidth(), 320);

        auto* second = new CountingOverlay();
        e.showDialog (second);
        EXPECT_EQ (firstPtr, nullptr) << "the open dialog goes first";
        EXPECT_EQ (e.dialogOverlay, second);

        // The editor's scale change reaches the window and its content.
        e.setScale (c.scale == 1.0f ? 1.5f : 1.0f);
        // The switch goes to 1.5 from 1.0 and to 1.0 otherwise, so the expected title bar is 45 or
        // 30.
        EXPECT_EQ (e.dialog->getTitleBarHeight(), c.scale == 1.0f ? 45 : 30);
        EXPECT_EQ (second->getScale(), e.scale);

        // The title bar's close button closes it through the editor.
        e.dialog->closeButtonPressed();
        EXPECT_EQ (e.dialog, nullptr);
        EXPECT_EQ (e.dialogOverlay, nullptr);
        closeEditor (e);
    }
}

TEST_F (DialogTest, AnyChangeMessageClosesTheDialog)
{
    auto& e = openEditor();
    auto* overlay = new CountingOverlay();
    e.showDialog (overlay);
    overlay->sendChangeMessage();
    overlay->dispatchPendingMessages();
    EXPECT_EQ (e.dialog, nullptr);

    // A banner's change message closes an open dialog too.
    e.showDialog (new CountingOverlay());
    // The banner is shown with no timeout, so its timerCallback is called by hand, and the change
    // it sends removes the banner and the dialog together.
    e.showInfoBanner (juce::Colours::yellowgreen, "x", {}, 0, false);
    e.infoBanner->timerCallback();
    e.infoBanner->dispatchPendingMessages();
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (e.infoBanner, nullptr);
}

TEST_F (DialogTest, PressInsideTheContentNeverClosesIt)
{
    CountingOverlay o;
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    o.addChangeListener (&counter);
    // The first two points are the top left and bottom right pixels of the 320 by 110 content, so
    // the edges count as inside.
    for (const auto p : { juce::Point<float> (0, 0), juce::Point<float> (319, 109), juce::Point<float> (100, 50) })
        o.mouseDown (mouseAt (o, p));
    o.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 0);
    o.removeChangeListener (&counter);
}
} // namespace
