/*
 * Tests the help overlay's hover timing and its bubble without a real mouse or real screens. A
 * ScriptedPointer supplies position, clicks, wheel moves, button and focus state, FakeDisplays
 * stands in for the screens, and help texts come from in-memory JSON resources. Each tick sets the
 * pointer and calls timerCallback directly, then reads the bubble's visibility and the index of
 * the shown region. switchOn registers five regions: three with texts, one key with no text
 * anywhere, and one titled *BLIND* that counts as shown but is never drawn. Error messages are
 * captured through showError, and the local data folder is removed around each test so a user help
 * file cannot carry over.
 */
#include "editor/help/DynamicHelpOverlay.h"

#include "HelpTestSupport.h"
#include "lookandfeel/EmbeddedFonts.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace helptest;

namespace
{
// There are two resources. help_json holds keys a, c and the silenced blind. defaultHelp_json
// holds b, whose description keeps a backslash-n backslash-r pair that the text check reads back
// as a line break pair.
std::map<std::string, juce::String> builtInTexts()
{
    return { { "help_json",
               "{\"help\":{"
               "\"a\":{\"title\":\"Title A\",\"description\":\"About A.\"},"
               "\"c\":{\"title\":\"Title C\",\"description\":\"About C.\"},"
               "\"blind\":{\"title\":\"*BLIND*\",\"description\":\"Nobody reads this.\"}}}" },
             { "defaultHelp_json",
               "{\"help\":{\"b\":{\"title\":\"Title B\",\"description\":\"About B.\\n\\rSecond paragraph.\"}}}" } };
}

// The editor's place on the screen; the overlay covers it.
const juce::Point<int> editorOnScreen { 50, 30 };

// Overlay points by name; "A2" lies in the same region as "A".
const std::map<std::string, juce::Point<int>> places = {
    { "A", { 20, 15 } },   { "A2", { 45, 25 } }, { "B", { 60, 15 } },   { "B2", { 85, 25 } },
    { "C", { 320, 220 } }, { "U", { 320, 320 } }, { "X", { 80, 120 } }, { "GAP", { 150, 60 } },
    { "OUT", { 500, 380 } },
};

// With the registered regions, A and A2 fall in region 0, B and B2 in 1, C in 2, U in the textless
// 3 and X in the silenced 4. GAP and OUT lie in no region.
class HelpOverlayTest : public ::testing::Test
{
protected:
    // The editor is 600 × 400 at (50, 30) on the screen. An overlay point is therefore the
    // editor-local point shifted by editorOnScreen.
    void SetUp() override
    {
        removeLocalDataFolder();
        editor.setBounds (juce::Rectangle<int> (600, 400).withPosition (editorOnScreen));
    }

    // The overlay is destroyed before the font singleton is deleted, and the data folder is
    // cleared again so the next test starts without a user file.
    void TearDown() override
    {
        overlay.reset();
        removeLocalDataFolder();
        EmbeddedFonts::deleteInstance();
    }

    // Every overlay shares the same fakes. bubbleOnDesktop is false so the bubble needs no real
    // window, except in the tests that turn it on.
    HelpOverlayEnvironment environment()
    {
        HelpOverlayEnvironment env;
        env.resources = lookupFrom (builtInTexts());
        env.pointer = pointer;
        env.displays = displays;
        // Each message is recorded with the component passed along, so a test can tell which
        // overlay reported it.
        env.showError = [this] (const juce::String& message, juce::Component* associated)
        {
            errors.add (message);
            errorOwners.push_back (associated);
        };
        env.bubbleOnDesktop = false;
        return env;
    }

    // What the editor does when help goes on: regions, scale, bounds, top-most child.
    void switchOn (float scale = 1.0f)
    {
        // A new overlay is built each time help is switched on. The error tests show that
        // construction is where a bad user file is reported.
        overlay = std::make_unique<DynamicHelpOverlay> (environment());
        overlay->addHelpRegion ({ 10, 10, 40, 20 }, "a", 0);
        overlay->addHelpRegion ({ 50, 10, 40, 20 }, "b", 0);
        overlay->addHelpRegion ({ 300, 200, 60, 40 }, "c", 3);
        // Registration order fixes the indices that getShownRegion and getHoveredRegion report: a
        // is 0 and blind is 4.
        overlay->addHelpRegion ({ 300, 300, 60, 40 }, "nowhere", 0);
        overlay->addHelpRegion ({ 60, 100, 40, 40 }, "blind", 0);
        overlay->setScale (scale);
        overlay->setBounds (editor.getLocalBounds());
        editor.addAndMakeVisible (*overlay);
    }

    // Converts the named overlay point to screen coordinates and runs one timer tick.
    void tickAt (const std::string& place)
    {
        pointer->position = (places.at (place) + editorOnScreen).toFloat();
        overlay->timerCallback();
    }

    bool bubbleVisible() const { return overlay->getTip().isVisible(); }

public:
    // One tick of a script: where the pointer is, whether the bubble should be visible, and which
    // region index should count as shown. It also carries the clicks, wheel moves, button state
    // and focus for that tick.
    struct Step
    {
        const char* place;
        bool visible;
        int shown;
        int clicks = 0, wheels = 0;
        bool buttonDown = false, focused = true;
    };

    // Runs the steps one tick each and checks the bubble after every tick.
    void run (const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& step = steps[i];
            // Clicks and wheel moves are added to the pointer's running counts. Button and focus
            // are set outright as the state for this tick.
            pointer->clicks += step.clicks;
            pointer->wheels += step.wheels;
            pointer->buttonDown = step.buttonDown;
            pointer->focused = step.focused;
            tickAt (step.place);
            EXPECT_EQ (bubbleVisible(), step.visible) << "tick " << i + 1 << " at " << step.place;
            EXPECT_EQ (overlay->getShownRegion(), step.shown) << "tick " << i + 1 << " at " << step.place;
        }
    }

protected:
    static std::vector<Step> repeat (Step step, int times) { return std::vector<Step> ((size_t) times, step); }

    static std::vector<Step> join (std::initializer_list<std::vector<Step>> parts)
    {
        std::vector<Step> all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    std::shared_ptr<ScriptedPointer> pointer = std::make_shared<ScriptedPointer>();
    std::shared_ptr<FakeDisplays> displays = std::make_shared<FakeDisplays>();
    juce::StringArray errors;
    std::vector<juce::Component*> errorOwners;
    juce::Component editor;
    std::unique_ptr<DynamicHelpOverlay> overlay;
};

// Three ticks outside every region. That is the shortest gap after which the next region needs the
// full delay again.
const std::vector<HelpOverlayTest::Step> restOutside (3, { "OUT", false, -1 });
} // namespace

// These cases pin down the timing. A new overlay shows at once. After a rest outside, a region
// shows on its seventh tick, and moving within the region does not restart the count. A gap of two
// ticks keeps the next region immediate. A click or wheel move hides the bubble until the pointer
// reaches another region, and a held button or lost focus hides it too.
TEST_F (HelpOverlayTest, TickSequences)
{
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };

    const Case cases[] = {
        { "just after construction a region shows at once", { { "A", true, 0 } } },
        { "after a rest outside, the 7th tick shows; moving inside does not restart",
          join ({ restOutside,
                  { { "A", false, -1 }, { "A2", false, -1 }, { "A", false, -1 }, { "A2", false, -1 },
                    { "A", false, -1 }, { "A2", false, -1 }, { "A", true, 0 } } }) },
        { "a gap of two ticks shows the next region at once",
          { { "A", true, 0 }, { "OUT", false, -1 }, { "OUT", false, -1 }, { "B", true, 1 } } },
        { "a gap of three ticks needs the rest",
          join ({ { { "A", true, 0 } }, restOutside, repeat ({ "B", false, -1 }, 6), { { "B", true, 1 } } }) },
        { "from a shown region straight into another switches at once",
          join ({ restOutside, repeat ({ "A", false, -1 }, 6),
                  { { "A", true, 0 }, { "B", true, 1 }, { "C", true, 2 } } }) },
        { "a click hides; stays hidden in the region; a neighbour shows at once",
          { { "A", true, 0 }, { "A", false, 0, 1 }, { "A2", false, 0 }, { "A", false, 0 }, { "B", true, 1 } } },
        { "a wheel move hides like a click",
          { { "A", true, 0 }, { "A2", false, 0, 0, 1 }, { "A", false, 0 }, { "B", true, 1 } } },
        { "hidden by a click, out and back in: the rest again",
          join ({ { { "A", true, 0 }, { "A", false, 0, 1 }, { "A", false, 0 }, { "OUT", false, -1 } },
                  repeat ({ "A", false, -1 }, 6), { { "A", true, 0 } } }) },
        { "a button held while moving into another region hides",
          { { "A", true, 0 }, { "B", false, -1, 0, 0, true }, { "B", false, -1 } } },
        { "lost focus hides and forgets the regions",
          { { "A", true, 0 }, { "A", false, -1, 0, 0, false, false }, { "A", false, -1 } } },
        { "between regions", { { "A", true, 0 }, { "GAP", false, -1 } } },
        // Resting over a silenced region counts as a shown bubble, not as hidden ticks.
        { "a silenced region shows no bubble, yet a short gap after it shows the next at once",
          join ({ { { "A", true, 0 } }, repeat ({ "X", false, 4 }, 4), { { "OUT", false, -1 }, { "OUT", false, -1 } },
                  { { "B", true, 1 } } }) },
        { "a click over a silenced region ends its turn like any bubble's",
          join ({ { { "A", true, 0 }, { "X", false, 4 }, { "X", false, 4, 1 }, { "X", false, 4 }, { "X", false, 4 },
                    { "OUT", false, -1 } },
                  repeat ({ "B", false, -1 }, 6), { { "B", true, 1 } } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        *pointer = ScriptedPointer();
        // switchOn replaces the previous case's overlay, so each case starts right after
        // construction.
        switchOn();
        run (c.steps);
    }
}

// The description keeps the raw line break pair. The target area is region b as registered, on
// side 0, fully opaque.
TEST_F (HelpOverlayTest, BubbleShowsTheTextsOfItsRegion)
{
    switchOn();
    tickAt ("B");
    const auto& tip = overlay->getTip();
    ASSERT_TRUE (tip.isVisible());
    EXPECT_EQ (tip.title, "Title B");
    EXPECT_EQ (tip.descriptionEditor.getText(), "About B.\n\rSecond paragraph.");
    EXPECT_EQ (tip.targetArea, juce::Rectangle<int> (50, 10, 40, 20));
    EXPECT_EQ (tip.side, 0);
    EXPECT_EQ (tip.getAlpha(), 1.0f);

    // A key found nowhere keeps the bubble as it was.
    tickAt ("U");
    EXPECT_TRUE (tip.isVisible());
    EXPECT_EQ (overlay->getShownRegion(), 3);
    EXPECT_EQ (tip.title, "Title B");

    // "*BLIND*": tracked as shown, but no bubble window at all (the window
    // system may ignore a window's transparency).
    tickAt ("X");
    EXPECT_FALSE (tip.isVisible());
    EXPECT_EQ (overlay->getShownRegion(), 4);
    EXPECT_TRUE (overlay->isBubbleShown());
    EXPECT_TRUE (overlay->isBubbleSilenced());
    EXPECT_NE (tip.title, "*BLIND*");

    // Straight into a neighbour: its bubble at once, as from any shown bubble.
    tickAt ("C");
    EXPECT_TRUE (tip.isVisible());
    EXPECT_FALSE (overlay->isBubbleSilenced());
    EXPECT_EQ (tip.title, "Title C");

    // Clearing must leave the region list empty.
    overlay->clearHelpRegions();
    EXPECT_TRUE (overlay->getHelpRegions().isEmpty());
}

// Where regions overlap, the point goes to the lowest index that contains it, which is the first
// registered.
TEST_F (HelpOverlayTest, FirstRegisteredOfOverlappingRegionsWins)
{
    switchOn();
    overlay->clearHelpRegions();
    overlay->addHelpRegion ({ 0, 0, 100, 100 }, "a", 0);
    overlay->addHelpRegion ({ 50, 50, 100, 100 }, "b", 0);
    overlay->addHelpRegion ({ 0, 0, 300, 300 }, "c", 0);

    tickAt ("X"); // (80, 120): only in the second and third
    EXPECT_EQ (overlay->getHoveredRegion(), 1);
    tickAt ("B2"); // (85, 25): in the first and third
    EXPECT_EQ (overlay->getHoveredRegion(), 0);
    EXPECT_EQ (overlay->getTip().title, "Title A");
}

// Resizing resets the hovered and shown indices to -1. The limits follow width / 2.4 truncated, so
// 600 gives 250 and 239 gives 99. 1000 gives 360 rather than 416, which shows an upper bound.
TEST_F (HelpOverlayTest, ResizedClearsBothIndicesAndSetsTheWidthLimit)
{
    switchOn();
    tickAt ("A");
    ASSERT_EQ (overlay->getShownRegion(), 0);
    EXPECT_EQ (overlay->getTip().maxWidth, 250); // 600 / 2.4

    overlay->setSize (1000, 400);
    EXPECT_EQ (overlay->getHoveredRegion(), -1);
    EXPECT_EQ (overlay->getShownRegion(), -1);
    EXPECT_EQ (overlay->getTip().maxWidth, 360);

    overlay->setSize (239, 400);
    EXPECT_EQ (overlay->getTip().maxWidth, 99);
}

TEST_F (HelpOverlayTest, BubbleWindowAddsItsMarginAndStaysOnTheScreen)
{
    // Region A lies near the screen's left edge: the body is pulled right to x = 0,
    // below the region (screen y 74, 78, 81); the window adds trunc(14.5 × scale).
    struct Case
    {
        float scale;
        int x, y, width, shift;
    };
    // Width is trunc(250 × scale) plus twice trunc(14.5 × scale), and x is minus that margin. At
    // 1.25 that is 312 + 2 × 18 = 348 wide at x = -18.
    const Case cases[] = {
        { 1.0f, -14, 60, 250 + 28, 45 },
        { 1.25f, -18, 60, 312 + 36, 76 },
        { 1.5f, -21, 60, 375 + 42, 107 },
    };

    for (const auto& c : cases)
    {
        *pointer = ScriptedPointer();
        // A fresh pointer and overlay for each scale make the first tick show at once.
        switchOn (c.scale);
        tickAt ("A");
        const auto bounds = overlay->getTip().getBounds();
        EXPECT_EQ (bounds.getX(), c.x) << c.scale;
        EXPECT_EQ (bounds.getY(), c.y) << c.scale;
        EXPECT_EQ (bounds.getWidth(), c.width) << c.scale;
        EXPECT_EQ (overlay->getTip().arrowOffset, juce::Point<int> (c.shift, 0)) << c.scale;
    }
}

// writeUserFile is given text that is not JSON. Each switch-on reports the parse error exactly
// once, whatever number of ticks follow, and the report names the overlay that raised it.
TEST_F (HelpOverlayTest, BadUserFileShowsTheBoxOncePerSwitchingOn)
{
    ASSERT_TRUE (writeUserFile ("help"));

    switchOn();
    auto* first = overlay.get();
    tickAt ("A"); // help still works from the other sources
    EXPECT_EQ (overlay->getTip().title, "Title A");
    for (int i = 0; i < 3; ++i)
        tickAt ("A");

    switchOn();
    ASSERT_EQ (errors.size(), 2);
    EXPECT_EQ (errors[0], "1:1: error: Expected '{' or '['");
    EXPECT_EQ (errors[1], errors[0]);
    EXPECT_EQ (errorOwners[0], first);
    EXPECT_EQ (errorOwners[1], overlay.get());
}

TEST_F (HelpOverlayTest, UserFileOverridesABuiltInKey)
{
    // A user file entry for key a replaces both the built-in title and the description, and raises
    // no error.
    ASSERT_TRUE (writeUserFile (jsonWith ("a", "Mine", "My text")));
    switchOn();
    tickAt ("A");
    EXPECT_TRUE (errors.isEmpty());
    EXPECT_EQ (overlay->getTip().title, "Mine");
    EXPECT_EQ (overlay->getTip().descriptionEditor.getText(), "My text");
}

// Uses the real showHelpFileError instead of the recording lambda. The alert is modal and
// asynchronous, so it is found through the modal manager right after construction and deleted by
// hand.
TEST_F (HelpOverlayTest, RealErrorBoxIsAnAsyncAlertWithOneOkButton)
{
    ASSERT_TRUE (writeUserFile ("[1,"));
    auto env = environment();
    env.showError = showHelpFileError;
    overlay = std::make_unique<DynamicHelpOverlay> (env);

    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    auto* box = dynamic_cast<juce::AlertWindow*> (modal);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Help.json Error");
    ASSERT_EQ (box->getNumButtons(), 1);

    juce::StringArray buttons;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button->getButtonText());
    EXPECT_EQ (buttons, juce::StringArray ("Ok"));
    delete box;
}

// With the bubble on the desktop, resting on the silenced region keeps region 0 shown for ten
// ticks while the window never becomes visible or showing. Moving to c shows it.
TEST_F (HelpOverlayTest, SilencedRegionNeverShowsTheBubbleWindowWhileOthersDo)
{
    auto env = environment();
    env.bubbleOnDesktop = true;
    overlay = std::make_unique<DynamicHelpOverlay> (env);
    overlay->addHelpRegion ({ 60, 100, 40, 40 }, "blind", 0);
    overlay->addHelpRegion ({ 300, 200, 60, 40 }, "c", 3);
    overlay->setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (*overlay);

    const auto& tip = overlay->getTip();
    ASSERT_NE (tip.getPeer(), nullptr);
    for (int i = 0; i < 10; ++i)
    {
        tickAt ("X");
        EXPECT_EQ (overlay->getShownRegion(), 0);
        EXPECT_FALSE (tip.isVisible());
        EXPECT_FALSE (tip.isShowing());
    }
    tickAt ("C");
    EXPECT_TRUE (tip.isShowing());
    EXPECT_EQ (tip.title, "Title C");
}

// Right after construction the bubble must already be on the desktop: a temporary, always-on-top
// window with no title bar that ignores clicks and keys. It must start hidden, have no parent and
// take no mouse input.
TEST_F (HelpOverlayTest, BubbleIsItsOwnTopMostWindowThatTakesNoInput)
{
    auto env = environment();
    env.bubbleOnDesktop = true;
    overlay = std::make_unique<DynamicHelpOverlay> (env);

    const auto& tip = overlay->getTip();
    ASSERT_TRUE (tip.isOnDesktop());
    auto* peer = tip.getPeer();
    ASSERT_NE (peer, nullptr);
    const int wanted = juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                     | juce::ComponentPeer::windowIgnoresKeyPresses;
    EXPECT_EQ (peer->getStyleFlags() & wanted, wanted);
    EXPECT_EQ (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_TRUE (tip.isAlwaysOnTop());
    EXPECT_FALSE (tip.isVisible());
    bool clicks = true, childClicks = true;
    overlay->getTip().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_EQ (tip.getParentComponent(), nullptr);
}
