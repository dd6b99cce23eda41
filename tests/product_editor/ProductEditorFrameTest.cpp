/*
 * Drives a real editor on a scripted processor frame by frame and checks what its meter, knobs,
 * dimming, menus and help regions show. The fixture opens one editor per test. serve puts a value
 * into the script and runs a frame so the editor reads it. setParameter sets a host parameter and
 * runs a frame. The worked values mirror the MeterDisplay helpers: the VU meter stores the negated
 * shown decibels, and the makeup arc uses the -12..+12 dB scale. Separate fixtures cover dimming,
 * the meter menu, help regions, and a subclassed editor that records the context menus it would
 * show.
 */
#include "ProductEditorTestSupport.h"

#include "editor/help/DynamicHelpOverlay.h"
#include "editor/help/HelpToggle.h"
#include "product_editor/ProductHelpRegions.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace vqx::producteditortest;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class ProductEditorFrame : public ProductEditorTest
{
public:
    // The base SetUp runs first, so the scripted editor opens on a ready environment.
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        e = &openScripted (p);
    }

    void TearDown() override
    {
        // The raw pointer is cleared before the base tears down, because the base's teardown may
        // destroy the editor it points to.
        e = nullptr;
        ProductEditorTest::TearDown();
    }

    // One frame with the given value served.
    void serve (int id, juce::var value)
    {
        // The scripted value takes effect only once a frame runs, so every serve is followed by
        // one frame.
        p->script[id] = value;
        frames (*e, 1);
    }

    void setParameter (int index, double plain)
    {
        setHostValue (*p, index, plain);
        frames (*e, 1);
    }

    ScriptedProcessor* p = nullptr;
    Editor* e = nullptr;
};

// A second scripted processor and editor are opened here, so the very first frame can be seen.
TEST_F (ProductEditorFrame, FirstFrameShowsAFullThresholdArcUntilTheLevelIsServed)
{
    auto& q = makeScripted();
    auto& fresh = openEditor (q);
    frames (fresh, 1);
    // Before any level has been served, the arc is full, because an empty level reads as 0 dB.
    EXPECT_EQ (fresh.thresholdSlider.arcEnd, 1.0f) << "an empty level reads 0 dB";
    frames (fresh, 1);
    EXPECT_EQ (fresh.thresholdSlider.arcEnd, 0.0f) << "-200 dB served";
    closeEditor (fresh);
}

TEST_F (ProductEditorFrame, ThresholdArcShowsTheDetectorLevel)
{
    struct Case
    {
        double detectorDb;
        float arcEnd;
    };
    const Case cases[] = { { -60.0, 0.0f }, { -51.01, 0.0f }, { -27.5, 0.4898f }, { -3.01, 1.0f },
                           { 0.0, 1.0f },   { nan, 0.0f } };
    for (const auto& c : cases)
    {
        serve (Id::detectorLevelId, c.detectorDb);
        EXPECT_EQ (e->thresholdSlider.arcStart, 0.0f);
        EXPECT_NEAR (e->thresholdSlider.arcEnd, c.arcEnd, 1.0e-4) << c.detectorDb;
    }
}

TEST_F (ProductEditorFrame, NeedleAndMakeupArcShowTheGainAndNeverANaN)
{
    // Internal source and range 8 (32 dB) are set so that no range step or dry blend changes the
    // stored values.
    setParameter (T::meterSource, 0.0);
    setParameter (T::meterRange, 8.0);
    struct Case
    {
        double gain;
        float storedReductionDb; // the meter stores -setValue
        float arcStart, arcEnd;
    };
    // In an order where every row moves the needle by more than 0.01 dB.
    const Case cases[] = {
        { 0.5, 6.0206f, 0.2491f, 0.5f },  { nan, 0.0f, 0.5f, 0.5f },       { 0.0, 120.0f, 0.0f, 0.5f },
        { 1.0e-7, 120.0f, 0.0f, 0.5f },   { 1.413, -0.01f, 0.5f, 0.6251f }, { 0.5, 6.0206f, 0.2491f, 0.5f },
        { 1.0, 0.0f, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        serve (Id::gainId, c.gain);
        EXPECT_NEAR (e->vuMeter.valueAt (0), c.storedReductionDb, 1.0e-3) << c.gain;
        EXPECT_NEAR (e->makeupSlider.arcStart, c.arcStart, 1.0e-3) << c.gain;
        EXPECT_NEAR (e->makeupSlider.arcEnd, c.arcEnd, 1.0e-3) << c.gain;
        // The peak is checked after every row, so a NaN passing through the hold logic would fail
        // here.
        EXPECT_FALSE (std::isnan (e->vuMeter.peakAt (0)));
    }
}

TEST_F (ProductEditorFrame, EffectiveSourceRestsTheNeedleWithAllDryAndEqualsInternalWithNone)
{
    setParameter (T::meterRange, 8.0);
    setParameter (T::meterSource, 1.0);
    setParameter (T::dryMix, 100.0);
    // At 100 % dry the blended gain is 1, and the stored reduction is 0.
    serve (Id::gainId, 0.25);
    EXPECT_NEAR (e->vuMeter.valueAt (0), 0.0f, 1.0e-3);

    setParameter (T::dryMix, 0.0);
    // At 0 % dry the raw gain is shown: 20·log10(0.25) = -12.0412 dB, stored as +12.0412. Changing
    // only the parameter, with no new serve, already updates the needle.
    EXPECT_NEAR (e->vuMeter.valueAt (0), 12.0412f, 1.0e-3);

    setParameter (T::meterSource, 0.0);
    setParameter (T::dryMix, 100.0);
    serve (Id::gainId, 0.25);
    EXPECT_NEAR (e->vuMeter.valueAt (0), 12.0412f, 1.0e-3) << "the internal source ignores the dry share";
}

TEST_F (ProductEditorFrame, PeakIsHeldEightyFramesThenFallsToTheValue)
{
    setParameter (T::meterRange, 8.0);
    setParameter (T::meterSource, 0.0);
    serve (Id::gainId, 0.5);
    const float peak = e->vuMeter.peakAt (0);
    EXPECT_NEAR (peak, 6.0206f, 1.0e-3);

    // The frame run by this serve is the first held frame, so 79 more frames make 80.
    serve (Id::gainId, 1.0);
    frames (*e, 79);
    EXPECT_EQ (e->vuMeter.peakAt (0), peak) << "held for 80 frames";
    frames (*e, 1);
    // After the hold ends, the peak falls 0.075 dB per frame. Eleven falling frames take 11·0.075
    // = 0.825 dB off the peak.
    EXPECT_NEAR (e->vuMeter.peakAt (0), peak - 0.075f, 1.0e-5);
    frames (*e, 10);
    EXPECT_NEAR (e->vuMeter.peakAt (0), peak - 11 * 0.075f, 1.0e-4);

    // A new maximum restarts the hold.
    serve (Id::gainId, 0.25);
    const float newPeak = e->vuMeter.peakAt (0);
    EXPECT_NEAR (newPeak, 12.0412f, 1.0e-3);
    serve (Id::gainId, 1.0);
    frames (*e, 79);
    EXPECT_EQ (e->vuMeter.peakAt (0), newPeak);

    // The fall stops at the value.
    frames (*e, 200);
    // After 200 more frames the fall would pass the value, so the peak clamps to it.
    EXPECT_EQ (e->vuMeter.peakAt (0), e->vuMeter.valueAt (0));
}

TEST_F (ProductEditorFrame, RangeStepsUpAtOnceAndAgainAboutTwentySixUpdatesLater)
{
    auto& range = p->getParameterAt (T::meterRange);
    setParameter (T::meterSource, 0.0);
    setParameter (T::meterRange, 3.0); // 6 dB
    ASSERT_EQ (e->vuMeter.rangeDb, 6.0f);

    // A reduction of 10 dB exceeds the 6 dB range. The parameter moves to index 4 (9 dB) within
    // the serve's frame, and the meter parts follow one frame later.
    serve (Id::gainId, std::pow (10.0, -10.0 / 20.0)); // 10 dB of reduction
    EXPECT_EQ (range.getIntValue(), 4) << "9 dB at once";
    frames (*e, 1);
    EXPECT_EQ (e->vuMeter.rangeDb, 9.0f);
    EXPECT_EQ (e->vuScale.rangeDb, 9.0f);
    EXPECT_EQ (e->meterBackground.selectedIndex, 4);

    int updates = 1;
    // 10 dB also exceeds 9 dB. The loop counts frames until the next step to index 5 (12 dB), and
    // gives up after 100 frames.
    while (range.getIntValue() == 4 && updates < 100)
    {
        frames (*e, 1);
        ++updates;
    }
    EXPECT_EQ (range.getIntValue(), 5) << "12 dB";
    EXPECT_GE (updates, 24);
    EXPECT_LE (updates, 28);

    // At 32 dB an over-range changes nothing.
    setParameter (T::meterRange, 8.0);
    // A gain of 0 is shown as -120 dB, far past 32 dB. Index 8 is the last range, so nothing
    // changes.
    serve (Id::gainId, 0.0);
    frames (*e, 60);
    EXPECT_EQ (range.getIntValue(), 8);
}

TEST_F (ProductEditorFrame, MeterPartsFollowTheMeterParametersAndOnlyTheMakeupMovesTheScale)
{
    setParameter (T::meterMode, 1.0);
    EXPECT_EQ (e->vuMeter.displayMode, 1);
    EXPECT_EQ (e->vuScale.displayMode, 1);
    EXPECT_EQ (e->meterBackground.modeSelector, 1);
    setParameter (T::meterSource, 1.0);
    EXPECT_EQ (e->meterSource, 1);

    // The scale timer is stopped first, so the test can see whether a parameter change restarts
    // it.
    e->vuScale.stopTimer();
    setParameter (T::output, 6.0);
    EXPECT_EQ (e->vuScale.absoluteOffset, 0.0) << "Output alone leaves the offset";
    EXPECT_FALSE (e->vuScale.isTimerRunning());

    setParameter (T::makeup, 4.5);
    EXPECT_EQ (e->vuScale.absoluteOffset, 4.5);
    EXPECT_TRUE (e->vuScale.isTimerRunning());
}

TEST_F (ProductEditorFrame, RulerMarksFollowAChangedDefault)
{
    auto& knee = p->getParameterAt (T::knee);
    const float before = e->kneeSlider.ruler.markerValue;
    // The visible range is rebuilt with a new default of 0.8 and the same limits. The
    // changed-default flag makes the editor pick it up.
    knee.setVisibleRange (knee.getDecimals(), knee.getMinimum(), knee.getMaximum(), 0.8);
    knee.markChanged (Parameter::changedDefault);
    frames (*e, 1);
    EXPECT_NE (e->kneeSlider.ruler.markerValue, before);
    EXPECT_NEAR (e->kneeSlider.ruler.markerValue, knee.valueToNormalized (0.8), 1.0e-6);
    EXPECT_FALSE (knee.isChanged (Parameter::changedDefault)) << "the base takes the bit in the same frame";
}

//==============================================================================
class ProductEditorDimming : public ProductEditorFrame
{
};

TEST_F (ProductEditorDimming, ControlsWithoutEffectAreDimmedAndTheirCaptionsFollow)
{
    struct Case
    {
        const char* name;
        std::function<void (ProductEditorDimming&)> set, undo;
        std::vector<juce::Component*> dimmed;
        bool faceDark;
    };
    // The set and undo lambdas receive the fixture, and they run frames through its serve and
    // setParameter.
    auto& d = *this;
    Editor& x = *e;
    const std::vector<juce::Component*> bypassGroup { &x.scHPButton,  &x.thresholdSlider, &x.ratioSlider,     &x.kneeSlider,
                                                      &x.attackSlider, &x.releaseSlider,  &x.dryMixSlider,    &x.deltaButton,
                                                      &x.alphaSigmaSlider, &x.legend,    &x.stereoTypeCombo, &x.makeupSlider,
                                                      &x.outputSlider, &x.scHPSlider };
    const Case cases[] = {
        { "bypass button", [] (auto& t) { t.setParameter (T::bypass, 1.0); }, [] (auto& t) { t.setParameter (T::bypass, 0.0); },
          bypassGroup, true },
        { "host bypass", [] (auto& t) { t.serve (Id::hostBypassId, true); }, [] (auto& t) { t.serve (Id::hostBypassId, false); },
          bypassGroup, true },
        { "delta", [] (auto& t) { t.setParameter (T::deltaMode, 1.0); }, [] (auto& t) { t.setParameter (T::deltaMode, 0.0); },
          { &x.makeupSlider, &x.outputSlider }, false },
        { "no side-chain bus", [] (auto& t) { t.serve (Id::sideChainActiveId, false); },
          [] (auto& t) { t.serve (Id::sideChainActiveId, true); }, { &x.scCombo }, false },
        { "forced mono", [] (auto& t) { t.serve (Id::forcedMonoId, true); }, [] (auto& t) { t.serve (Id::forcedMonoId, false); },
          { &x.stereoTypeCombo }, false },
        { "filter off", [] (auto& t) { t.setParameter (T::sideHPOn, 0.0); }, [] (auto& t) { t.setParameter (T::sideHPOn, 1.0); },
          { &x.scHPSlider }, false },
    };
    // All the bypass-group controls plus scCombo, qualityCombo and bypassButton. The last three
    // are never in a case's dimmed list, so they must stay fully opaque in every case.
    const std::vector<juce::Component*> all { &x.scHPButton,   &x.thresholdSlider, &x.ratioSlider,  &x.kneeSlider,  &x.attackSlider,
                                              &x.releaseSlider, &x.dryMixSlider,   &x.deltaButton,  &x.alphaSigmaSlider,
                                              &x.legend,       &x.stereoTypeCombo, &x.makeupSlider, &x.outputSlider,
                                              &x.scCombo,      &x.scHPSlider,      &x.qualityCombo, &x.bypassButton };

    // The filter is switched on first, so the baseline leaves scHPSlider undimmed and the "filter
    // off" case has something to change.
    setParameter (T::sideHPOn, 1.0);
    for (const auto& c : cases)
    {
        c.set (d);
        EXPECT_EQ (x.vuBackground.fadeTarget, c.faceDark) << c.name;
        for (auto* component : all)
        {
            const bool dimmed = std::find (c.dimmed.begin(), c.dimmed.end(), component) != c.dimmed.end();
            // 0.3 is stored as the transparency 178 of 255.
            EXPECT_EQ (juce::roundToInt (component->getAlpha() * 255.0f), dimmed ? 77 : 255) << c.name;
        }
        // Each caption label must copy the alpha of the control it belongs to.
        for (auto* label : x.controlLabels)
            EXPECT_EQ (label->getAlpha(), label->control->getAlpha()) << c.name;

        c.undo (d);
        // Every undo must return all controls to an alpha of exactly 1.
        for (auto* component : all)
            EXPECT_EQ (component->getAlpha(), 1.0f) << c.name << " undone";
    }
}

TEST_F (ProductEditorDimming, BypassChangeStartsTheVuFaceFade)
{
    // The face starts dark and glows up while processing.
    EXPECT_FALSE (e->vuBackground.fadeTarget);
    setParameter (T::bypass, 1.0);
    EXPECT_TRUE (e->vuBackground.fadeTarget);
    EXPECT_TRUE (e->vuBackground.isFading());
    // The loop steps the fade by hand, with at most 200 steps, until it reports done. After that
    // the meter sits at its dark alpha of about 0.2.
    for (int i = 0; i < 200 && e->vuBackground.isFading(); ++i)
        e->vuBackground.fadeStep();
    EXPECT_NEAR (e->vuMeter.getAlpha(), 0.2f, 0.01f);
}

//==============================================================================
class ProductEditorMenus : public ProductEditorFrame
{
protected:
    // Reads the ticked ids from a freshly built meter menu, searching its sub-menus too.
    std::vector<int> ticked() const
    {
        std::vector<int> ids;
        const auto menu = e->buildMeterMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().isTicked)
                ids.push_back (it.getItem().itemID);
        return ids;
    }
};

TEST_F (ProductEditorMenus, MeterChoicesTickAtOnceAndReachTheParameters)
{
    setParameter (T::meterSource, 0.0);
    setParameter (T::meterMode, 0.0);
    setParameter (T::meterRange, 3.0);
    setParameter (T::meterSpeed, 0.0);
    EXPECT_EQ (ticked(), (std::vector<int> { 2000, 3000, 1004, 4000 }));

    // Effective is ticked before the next frame.
    e->contextMenuItemChosen (3001, &e->meterBackground);
    EXPECT_EQ (ticked(), (std::vector<int> { 2000, 3001, 1004, 4000 }));
    EXPECT_EQ (p->getParameterAt (T::meterSource).getIntValue(), 1);

    e->contextMenuItemChosen (2001, &e->meterBackground);
    EXPECT_EQ (p->getParameterAt (T::meterMode).getIntValue(), 1);
    e->contextMenuItemChosen (1007, &e->meterBackground);
    EXPECT_EQ (p->getParameterAt (T::meterRange).getIntValue(), 6);
    // Range ids past the last label clamp to index 8, as decode does.
    e->contextMenuItemChosen (1500, &e->meterBackground);
    EXPECT_EQ (p->getParameterAt (T::meterRange).getIntValue(), 8) << "limited to the last label";
    e->contextMenuItemChosen (4001, &e->meterBackground);
    EXPECT_EQ (p->getParameterAt (T::meterSpeed).getIntValue(), 1);
    frames (*e, 1);
    // Range index 8 is ticked as 1009.
    EXPECT_EQ (ticked(), (std::vector<int> { 2001, 3001, 1009, 4001 }));

    // A dismissed menu changes nothing.
    e->contextMenuItemChosen (0, &e->meterBackground);
    EXPECT_EQ (ticked(), (std::vector<int> { 2001, 3001, 1009, 4001 }));

    // A click on the meter background picks a range the same way.
    e->meterBackground.selectedIndex = 2;
    // A range picked on the background by index goes through the same parameter as the menu.
    e->meterBackgroundIndexChanged (&e->meterBackground);
    EXPECT_EQ (p->getParameterAt (T::meterRange).getIntValue(), 2);
}

TEST_F (ProductEditorMenus, HelpRegionsCoverTheControlsAndTheKnobCaptions)
{
    // Every area is checked at two scales. The fixed caption offsets scale too: 28 and 4 px at
    // scale 1 become 42 and 6 px at scale 1.5.
    for (float s : { 1.0f, 1.5f })
    {
        e->setScale (s);
        const auto areas = e->productHelpAreas();
        ASSERT_EQ (areas.size(), ProductHelpRegions::entries.size());
        for (size_t i = 0; i < areas.size(); ++i)
        {
            const auto& entry = ProductHelpRegions::entries[i];
            EXPECT_EQ (areas[i].key, entry.key);
            EXPECT_EQ (areas[i].side, (int) entry.side);
            // Knob areas extend above the control bounds to take in the caption, and end slightly
            // above the control's bottom. Other controls use their bounds as they are.
            const auto bounds = e->findControl (entry.key)->getBounds();
            if (entry.knob)
            {
                EXPECT_EQ (bounds.getY() - areas[i].area.getY(), s == 1.0f ? 28 : 42) << entry.key;
                EXPECT_EQ (bounds.getBottom() - areas[i].area.getBottom(), s == 1.0f ? 4 : 6) << entry.key;
            }
            else
            {
                EXPECT_EQ (areas[i].area, bounds) << entry.key;
            }
        }
        EXPECT_EQ (areas.back().area, e->vuBackground.getBounds());
    }

    // The help overlay gets them after the toolbar's, again at every frame.
    frames (*e, 4);
    // The toggle state is set without notification and buttonClicked is then called directly,
    // which opens the help overlay the same way a click would.
    e->helpButton.setToggleState (true, juce::dontSendNotification);
    e->buttonClicked (&e->helpButton);
    auto* help = getHelpOverlay (*e);
    ASSERT_NE (help, nullptr);
    // After a change of scale and one frame, the overlay's regions must match the areas recomputed
    // at 1.25.
    e->setScale (1.25f);
    frames (*e, 1);
    const auto toolbar = e->getToolbarHelpRegions();
    const auto product = e->productHelpAreas();
    const auto& regions = help->getHelpRegions();
    // The overlay holds the toolbar regions first, then the product areas, each in its own order.
    ASSERT_EQ (regions.size(), toolbar.size() + (int) product.size());
    for (int i = 0; i < regions.size(); ++i)
    {
        const bool ours = i >= toolbar.size();
        const auto key = ours ? product[(size_t) (i - toolbar.size())].key : toolbar[i].key;
        const auto area = ours ? product[(size_t) (i - toolbar.size())].area : toolbar[i].area;
        EXPECT_EQ (regions[i].key, key) << i;
        EXPECT_EQ (regions[i].area, area) << i;
    }
}
} // namespace

namespace
{
// Records the product's part of every context menu it is asked to show.
struct MenuRecordingEditor : Editor
{
    using Editor::Editor;
    // Records instead of showing: it stores the menu that contextMenuItems builds from the leading
    // items.
    void showContextMenu (const juce::MouseEvent&, const juce::PopupMenu& leadingItems) override
    {
        shown.push_back (contextMenuItems (leadingItems));
    }
    std::vector<juce::PopupMenu> shown;
};

juce::StringArray sectionsOf (const juce::PopupMenu& menu)
{
    juce::StringArray headers;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (it.getItem().isSectionHeader)
            headers.add (it.getItem().text);
    return headers;
}

class ProductEditorContextMenu : public ProductEditorTest
{
};

TEST_F (ProductEditorContextMenu, RightClickOnTheMeterLeadsWithTheMeterSectionElsewhereWithout)
{
    auto& p = makeProcessor();
    editors.push_back (std::make_unique<MenuRecordingEditor> (p));
    auto& e = static_cast<MenuRecordingEditor&> (*editors.back());
    frames (e, 1);

    const auto rightClick = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // A right click on the meter background gives the Meter section before the editor's section. A
    // right click elsewhere on the editor gives only the editor's section.
    e.meterBackground.mouseDown (mouseAt (e.meterBackground, { 50.0f, 120.0f }, rightClick));
    e.mouseDown (mouseAt (e, { 600.0f, 200.0f }, rightClick));
    e.mouseDown (mouseAt (e, { 600.0f, 200.0f })); // a left click shows nothing

    // The left click must not add a third recorded menu.
    ASSERT_EQ (e.shown.size(), 2u);
    EXPECT_EQ (sectionsOf (e.shown[0]), juce::StringArray ({ "Meter", "User Interface" }));
    EXPECT_EQ (sectionsOf (e.shown[1]), juce::StringArray ({ "User Interface" }));
}
} // namespace
