/*
 * Opens whole editors through the EditorTest fixture to check what they read from and write to the
 * settings store: version keys, scale, frame rate, preset list entries and the registry of live
 * editors. Most cases call reset(), optionally seed a value with storeSetting, open an editor, and
 * then read back both its fields and setting(). Loops close their editor before the next reset().
 */
#include "EditorTestSupport.h"

#include <limits>

using namespace vqx::editortest;
using namespace SettingsKeys;

namespace
{
class EditorSettingsTest : public EditorTest
{
};

// A fresh install stores 1.0.5 as both the running and the last-checked version. It also stores 25
// fps, which gives 1000 / 25 = 40 ms per frame. At scale 1.0 the product editor is 669 × 395.
TEST_F (EditorSettingsTest, FreshInstallWritesItsDefaultsAndRunsAt25Fps)
{
    auto& e = openEditor();

    EXPECT_EQ (setting (currentVersionSection, versionKey), "1.0.5");
    EXPECT_EQ (setting (lastUpdateCheckSection, versionKey), "1.0.5");
    // The product editor's first setScale stores the two-decimal text over "1.0".
    EXPECT_EQ (setting (uiScaleSection, scaleKey), "1.00");
    EXPECT_EQ (setting (refreshRateSection, fpsKey), "25");
    EXPECT_EQ (e.scale, 1.0f);
    EXPECT_EQ (e.fps, 25);
    EXPECT_EQ (e.frameThread->intervalMs, 40);
    EXPECT_EQ (e.latestVersion, "1.0.5");
    EXPECT_EQ (e.getWidth(), 669);
    EXPECT_EQ (e.getHeight(), 395);
}

TEST_F (EditorSettingsTest, StoredScaleIsReadLeniently)
{
    struct Case { const char* stored; float scale; };
    // These are the parseStoredScale cases, now reached through a stored setting read by a real
    // editor on open.
    for (const auto& c : { Case { "1,25", 1.25f }, Case { "2", 1.5f }, Case { "0.5", 1.0f }, Case { "abc", 1.0f } })
    {
        reset();
        storeSetting (uiScaleSection, scaleKey, c.stored);
        auto& e = openEditor();
        EXPECT_EQ (e.scale, c.scale) << c.stored;
        closeEditor (e);
    }
}

TEST_F (EditorSettingsTest, StoredFrameRateSetsThePacing)
{
    struct Case { const char* stored; int fps, intervalMs; };
    for (const auto& c : { Case { "120", 100, 10 }, Case { "3", 5, 200 }, Case { "abc", 5, 200 }, Case { "-5", 100, 10 } })
    {
        reset();
        storeSetting (refreshRateSection, fpsKey, c.stored);
        auto& e = openEditor();
        EXPECT_EQ (e.fps, c.fps) << c.stored;
        EXPECT_EQ (e.frameThread->intervalMs, c.intervalMs) << c.stored;
        // Clamping changes only the running rate; the stored text, even "-5" or "abc", stays as
        // written.
        EXPECT_EQ (setting (refreshRateSection, fpsKey), c.stored) << "a stored rate is never rewritten";
        closeEditor (e);
    }
}

// When the stored running version differs from this build, the last-checked version is overwritten
// with this build's version even though 1.0.9 was newer. With a matching running version, the
// stored 1.0.9 survives and becomes latestVersion.
TEST_F (EditorSettingsTest, AnotherRunningVersionResetsTheLastCheck)
{
    storeSetting (currentVersionSection, versionKey, "1.0.4");
    storeSetting (lastUpdateCheckSection, versionKey, "1.0.9");
    auto& e = openEditor();
    EXPECT_EQ (setting (currentVersionSection, versionKey), "1.0.5");
    EXPECT_EQ (setting (lastUpdateCheckSection, versionKey), "1.0.5");
    EXPECT_EQ (e.latestVersion, "1.0.5");
    closeEditor (e);

    // The same version keeps the stored newest version.
    storeSetting (lastUpdateCheckSection, versionKey, "1.0.9");
    EXPECT_EQ (openEditor().latestVersion, "1.0.9");
}

TEST_F (EditorSettingsTest, PresetItemsHoldFactorySlotsAndEnableOnlyStoredUserSlots)
{
    auto& p = makeProcessor();
    auto& pm = *p.presetStateManager.parameterManager;
    const int factory = pm.numFactorySlots;
    const int user = pm.numUserSlots;

    {
        auto& e = openEditor (p);
        auto& box = e.presetComboBox;
        EXPECT_EQ (box.getNumItems(), factory + user);
        for (int slot = 0; slot < factory + user; ++slot)
        {
            // Item ids are slot + 1 because JUCE combo box ids must be non-zero.
            EXPECT_EQ (box.getItemId (slot), slot + 1);
            // Factory slots are enabled, and user slots are enabled only once something is stored
            // in them.
            EXPECT_EQ (box.isItemEnabled (slot + 1), slot < factory) << slot;
        }
        EXPECT_EQ (box.getItemText (0), p.presetStateManager.getPresetName (0));
        EXPECT_EQ (box.getSelectedId(), pm.currentSlot + 1);
        closeEditor (e);
    }

    // Slot factory + 2 is the third user slot, so its item id is factory + 3. That item becomes
    // enabled, selected and named, while the empty slot before it stays disabled.
    ASSERT_TRUE (p.presetStateManager.saveAsUserPreset (factory + 2, "Mine"));
    auto& e = openEditor (p);
    EXPECT_TRUE (e.presetComboBox.isItemEnabled (factory + 3));
    EXPECT_FALSE (e.presetComboBox.isItemEnabled (factory + 2));
    EXPECT_EQ (e.presetComboBox.getItemText (factory + 2), "Mine");
    EXPECT_EQ (e.presetComboBox.getSelectedId(), factory + 3);
}

TEST_F (EditorSettingsTest, TwoEditorsRegisterAndOneClosingLeavesTheOther)
{
    auto& a = openEditor();
    auto& b = openEditor();
    EXPECT_EQ (VarneskLabsEditor::getNumLiveEditors(), 2);

    // Equal tips of two editors: each tooltip window answers for its own
    // components as the library would, and never for the other editor's.
    juce::TooltipWindow library;
    // Each tooltip window returns the library's tip for its own editor's components and empty text
    // for the other editor's.
    EXPECT_EQ (a.tooltipWindow.getTipFor (a.copyAToBButton), library.getTipFor (a.copyAToBButton));
    EXPECT_EQ (a.tooltipWindow.getTipFor (b.copyAToBButton), "");
    EXPECT_EQ (b.tooltipWindow.getTipFor (a.copyAToBButton), "");

    // Only the address is kept, for the isLive check after close.
    VarneskLabsEditor* gone = &a;
    closeEditor (a);
    EXPECT_FALSE (VarneskLabsEditor::isLive (gone));
    EXPECT_TRUE (VarneskLabsEditor::isLive (&b));

    // A frame still queued for the closed editor finds it gone and does nothing.
    VarneskLabsEditor::runFrameMessage (gone);

    frames (b, 4);
    // b still runs all four frames after a has closed.
    EXPECT_EQ (b.frameCounter, 4);
    // The shared default look-and-feel stays while an editor lives.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &b.overlayLookAndFeel);
    closeEditor (b);
    EXPECT_EQ (dynamic_cast<LookAndFeelOverlay*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
} // namespace

namespace
{
TEST_F (EditorSettingsTest, SetScaleSizesTheBaseAndStoresTwoDecimals)
{
    auto& p = makeProcessor();
    // At scale 1.0 the base editor is 400 × 328, and both sides follow the chosen scale (500 ×
    // 410, 600 × 492). A request of 1.2 or NaN falls back to 1.0 and stores "1.00".
    VarneskLabsEditor& e = openBaseEditor (p);
    struct Case { float requested; int width, height; const char* stored; };
    for (const auto& c : { Case { 1.25f, 500, 410, "1.25" }, Case { 1.2f, 400, 328, "1.00" }, Case { 1.5f, 600, 492, "1.50" },
                           Case { std::numeric_limits<float>::quiet_NaN(), 400, 328, "1.00" } })
    {
        e.setScale (c.requested);
        EXPECT_EQ (e.getWidth(), c.width) << c.requested;
        EXPECT_EQ (e.getHeight(), c.height) << c.requested;
        EXPECT_EQ (setting (uiScaleSection, scaleKey), c.stored) << c.requested;
    }
}

TEST_F (EditorSettingsTest, ToolbarHelpRegionsCoverTheirControls)
{
    auto& e = openEditor();
    const auto regions = e.getToolbarHelpRegions();
    // Regions are read by index, so their order is part of what is checked: undo/redo first,
    // preset controls second, A/B third, the edition fifth and help last.
    ASSERT_EQ (regions.size(), 6);
    EXPECT_EQ (regions[0].key, "undoRedo");
    EXPECT_EQ (regions[0].area, e.undoButton.getBounds().getUnion (e.redoButton.getBounds()));
    EXPECT_EQ (regions[1].key, "presetManagement");
    EXPECT_TRUE (regions[1].area.contains (e.presetComboBox.getBounds()));
    EXPECT_TRUE (regions[1].area.contains (e.nextPresetButton.getBounds()));
    EXPECT_EQ (regions[2].area, e.stateAButton.getBounds().getUnion (e.copyAToBButton.getBounds()));
    EXPECT_EQ (regions[4].key, "zuEdition");
    EXPECT_EQ (regions[5].area, e.helpButton.getBounds());
}
} // namespace
