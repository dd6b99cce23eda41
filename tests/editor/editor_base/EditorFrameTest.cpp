/*
 * Drives opened editors one frame at a time through frames(e, n) and checks the work done on each
 * frame. That work covers the start-up curtain fade, the delayed update check, and toolbar and
 * preset box updates from flags that the store raises and the frame consumes. It also covers
 * pending parameter changes that wait when the callback lock is busy, served value bits, and a UI
 * scale shared between editors through the settings. A second part replaces the pacer's clock with
 * a fake one. That shows how one editor's frame is spaced after another's, through the end time
 * the pacers share.
 */
#include "EditorTestSupport.h"

#include "model/params/ProductParameterTable.h"

#include <thread>

using namespace vqx::editortest;
using namespace SettingsKeys;

namespace
{
class EditorFrameTest : public EditorTest
{
protected:
    // Both helpers reach through the editor's presetStore pointer, so the test acts on the very
    // store the editor reads.
    static PresetStateManager& store (Editor& e) { return *e.presetStore; }
    static ParamManager& manager (Editor& e) { return *e.presetStore->parameterManager; }

    // One undoable step on a parameter, as a knob drag makes it.
    static void turn (Editor& e, int index, float to)
    {
        store (e).beginGesture (index);
        store (e).setNormalizedValue (index, to);
        store (e).endGesture (index);
    }
};

TEST_F (EditorFrameTest, CurtainHalvesAtTheThirdFrameAndGoesAtTheFourth)
{
    auto& e = openEditor();
    ASSERT_EQ (e.curtain.getParentComponent(), &e);
    // Being the last child keeps the curtain above every other component while it fades.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.curtain), e.getNumChildComponents() - 1) << "the last child";

    // Frames 1 and 2 keep the curtain opaque. The third halves it, within one 8-bit alpha step.
    // The fourth detaches it from the editor.
    frames (e, 2);
    EXPECT_EQ (e.curtain.getAlpha(), 1.0f);
    frames (e, 1);
    EXPECT_NEAR (e.curtain.getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_EQ (e.curtain.getParentComponent(), &e);
    frames (e, 1);
    EXPECT_EQ (e.curtain.getParentComponent(), nullptr);

    // By now 104 frames have run, yet the counter reads 50, so it stops counting there.
    frames (e, 100);
    EXPECT_EQ (e.frameCounter, 50) << "the counter stops at 50";
}

TEST_F (EditorFrameTest, UpdateCheckStartsAtFrameThirtyOnlyWhenSwitchedOn)
{
    // Nothing listens there: the fetch fails and waits for the message thread.
    VarneskLabsEditor::versionServerAddress() = "http://127.0.0.1:9/";
    // Each setting gets a fresh processor and editor, so the 30-frame count starts from zero both
    // times.
    for (const bool on : { false, true })
    {
        auto& p = makeProcessor();
        auto& check = p.globalParams[GlobalParamList::checkForUpdate];
        // The checkbox value 1 or 0 is converted to its normalised form and marked as a changed
        // value, as a user edit would be.
        check.setNormalized (true, Parameter::changedValue, check.valueToNormalized (on ? 1.0 : 0.0));
        auto& e = openEditor (p);

        frames (e, 29);
        EXPECT_FALSE (e.versionFetcher.isThreadRunning()) << on;
        frames (e, 1);
        EXPECT_EQ (e.versionFetcher.isThreadRunning(), on) << on;
        // The editor is closed before the next pass so its fetcher thread does not outlive the
        // iteration.
        closeEditor (e);
    }
}

TEST_F (EditorFrameTest, ToolbarFollowsTheStoreAndEachFlagIsTakenOnce)
{
    auto& e = openEditor();
    // The first frame takes the store's initial state: nothing to undo, slot 0 selected, and A and
    // B linked.
    frames (e);
    EXPECT_FALSE (e.undoButton.isEnabled());
    EXPECT_FALSE (e.redoButton.isEnabled());
    EXPECT_FALSE (e.previousPresetButton.isEnabled()) << "slot 0 has nothing below";
    EXPECT_TRUE (e.nextPresetButton.isEnabled());
    EXPECT_FALSE (e.stateAButton.isEnabled()) << "linked states";
    EXPECT_TRUE (e.stateAButton.isVisible());
    EXPECT_FALSE (e.stateBButton.isVisible());

    // Undo and redo with their tooltips.
    turn (e, ProductParameterTable::threshold, 0.25f);
    frames (e);
    EXPECT_TRUE (e.undoButton.isEnabled());
    EXPECT_FALSE (e.redoButton.isEnabled());
    EXPECT_TRUE (e.undoButton.getTooltip().isNotEmpty());
    // The frame has already consumed the undo flag, so the tooltips were rewritten once.
    EXPECT_FALSE (store (e).undoChanged.load());
    EXPECT_TRUE (e.presetComboBox.canReset);
    ASSERT_TRUE (store (e).undo());
    frames (e);
    EXPECT_FALSE (e.undoButton.isEnabled());
    EXPECT_TRUE (e.redoButton.isEnabled());
    EXPECT_TRUE (e.undoButton.getTooltip().isEmpty());
    EXPECT_TRUE (e.redoButton.getTooltip().isNotEmpty());

    // The tooltips are rewritten only when the history changed.
    e.redoButton.setTooltip ("kept");
    frames (e);
    EXPECT_EQ (e.redoButton.getTooltip(), "kept");

    // A/B: B active shows the B buttons; a copy unlinks the states.
    store (e).switchToB();
    frames (e);
    EXPECT_TRUE (e.stateBButton.isVisible());
    EXPECT_TRUE (e.copyBToAButton.isVisible());
    EXPECT_FALSE (e.stateAButton.isVisible());
    EXPECT_FALSE (e.copyAToBButton.isVisible());
    store (e).copyBToA();
    frames (e);
    EXPECT_TRUE (e.stateBButton.isEnabled());
    // After the copy, the copy button is enabled exactly when A and B still differ.
    EXPECT_EQ (e.copyBToAButton.isEnabled(), ! store (e).abEqual.load());

    // Names: taken once; a text changed by hand stays until the names change again.
    const int userSlot = manager (e).numFactorySlots;
    ASSERT_TRUE (store (e).saveAsUserPreset (userSlot, "Round"));
    frames (e);
    EXPECT_FALSE (manager (e).namesChanged.load());
    EXPECT_EQ (e.presetComboBox.getItemText (userSlot), "Round");
    EXPECT_TRUE (e.presetComboBox.isItemEnabled (userSlot + 1));
    EXPECT_EQ (e.presetComboBox.getSelectedId(), userSlot + 1);
    EXPECT_TRUE (e.presetComboBox.isUserSlot);
    EXPECT_TRUE (e.presetComboBox.isStoredUserSlot);
    EXPECT_TRUE (e.presetComboBox.hasUserSlots);
    EXPECT_TRUE (e.previousPresetButton.isEnabled());
    EXPECT_FALSE (e.nextPresetButton.isEnabled()) << "no stored user slot above";

    // This edits by id, userSlot + 1, while getItemText reads by index, userSlot. Both refer to
    // the same entry.
    e.presetComboBox.changeItemText (userSlot + 1, "by hand");
    frames (e);
    EXPECT_EQ (e.presetComboBox.getItemText (userSlot), "by hand");

    // Selection: taken under the store mutex, once.
    ASSERT_TRUE (store (e).selectPreset (3));
    frames (e);
    EXPECT_EQ (e.presetComboBox.getSelectedId(), 4);
    // The frame clears selectionChanged. A later manual setSelectedId is therefore not overridden
    // by the store's selection.
    EXPECT_FALSE (manager (e).selectionChanged);
    e.presetComboBox.setSelectedId (2, juce::dontSendNotification);
    frames (e);
    EXPECT_EQ (e.presetComboBox.getSelectedId(), 2);

    EXPECT_FALSE (e.presetComboBox.hasStoredDefault);
    ASSERT_TRUE (store (e).saveAsDefaultPreset());
    frames (e);
    EXPECT_TRUE (e.presetComboBox.hasStoredDefault);
}

TEST_F (EditorFrameTest, PendingParameterWaitsWhileAnotherThreadHoldsTheCallbackLock)
{
    // The base editor: the product's readout would wait for the lock itself.
    auto& p = makeProcessor();
    // The knee is marked changed so a DSP update is pending for the frame to apply.
    auto& e = openBaseEditor (p);
    frames (e);

    auto& knee = p.getParameterAt (ProductParameterTable::knee);
    knee.setNormalized (true, Parameter::changedValue, 0.9f);
    ASSERT_TRUE (knee.isChanged (Parameter::changedDsp));

    juce::WaitableEvent locked, release;
    // This thread holds the callback lock until release is signalled. Waiting on locked ensures
    // the lock is held before the frame runs.
    std::thread audio ([&] {
        const juce::ScopedLock sl (p.getCallbackLock());
        locked.signal();
        release.wait (-1);
    });
    locked.wait (-1);
    // The frame must not block on the busy lock; it leaves the pending change in place.
    frames (e);
    EXPECT_TRUE (knee.isChanged (Parameter::changedDsp)) << "left to the audio thread";
    release.signal();
    audio.join();

    // With the lock free, the next frame applies the change and clears its DSP flag.
    frames (e);
    EXPECT_FALSE (knee.isChanged (Parameter::changedDsp));
}

TEST_F (EditorFrameTest, ServedValueBitsAreClearedAtTheEndOfEachFrame)
{
    auto& p = makeProcessor();
    auto& e = openBaseEditor (p);
    // The value is served under the callback lock, as the audio thread would. Its updated bit then
    // stays set until a frame ends.
    p.requestValue (Processor::ValueId::gainId);
    using Id = Processor::ValueId;
    {
        const juce::ScopedLock sl (p.getCallbackLock());
        p.serveAllRequests();
    }
    ASSERT_TRUE (p.isUpdated (Id::gainId));
    frames (e);
    EXPECT_FALSE (p.isUpdated (Id::gainId));
}

TEST_F (EditorFrameTest, ScaleChosenInOneEditorReachesTheOtherAtItsNextFrame)
{
    auto& a = openEditor();
    auto& b = openEditor();
    frames (a);
    frames (b);

    // The new scale is written to the shared settings with two decimals. The other editor keeps
    // 1.0 until its own next frame reads that setting.
    a.setScale (1.5f);
    EXPECT_EQ (a.getWidth(), 1004);
    EXPECT_EQ (a.getHeight(), 593);
    EXPECT_EQ (setting (uiScaleSection, scaleKey), "1.50");
    EXPECT_EQ (b.scale, 1.0f);

    frames (b);
    EXPECT_EQ (b.scale, 1.5f);
    EXPECT_EQ (b.getWidth(), 1004);

    // A stored scale beyond the three falls back to 1.0 everywhere.
    storeSetting (uiScaleSection, scaleKey, "1.75");
    // Each editor falls back on its own frame, and the setting is rewritten as "1.00".
    frames (a);
    frames (b);
    EXPECT_EQ (a.scale, 1.0f);
    EXPECT_EQ (b.scale, 1.0f);
    EXPECT_EQ (setting (uiScaleSection, scaleKey), "1.00");
}
} // namespace

namespace
{
// Two editors' pacers on one fake millisecond clock: a frame takes 3 ms, a wait
// moves the clock on. Frames are counted, no time passes.
struct FakePacer : VarneskLabsEditor::TimerThread
{
    // Both pacers hold a reference to one clock, so a wait or a frame in either moves the time the
    // other sees.
    explicit FakePacer (juce::uint32& sharedClock) : clock (sharedClock) {}
    juce::uint32 nowMs() const override { return clock; }
    // The wait only advances the fake clock, so paceFrame returns without sleeping.
    void waitMs (int ms) override { clock += (juce::uint32) ms; }
    void deliverFrame() override
    {
        // Each frame records its start time and then takes 3 ms of fake time.
        starts.add (clock);
        clock += 3;
    }
    juce::uint32& clock;
    juce::Array<juce::uint32> starts;
};

TEST (FramePacing, ASecondEditorsFrameKeepsTwoMillisecondsFromTheFirstsEnd)
{
    struct Case { juce::uint32 gapAfterEnd, expectedStartAfterEnd; };
    // The first frame starts at 1000 and ends at 1003. The cases then trace as follows. A gap of 0
    // starts the second at 1005, a gap of 1 at 1006, a gap of 2 at 1005, and a gap of 7 at 1010.
    for (const auto& c : { Case { 0, 2 }, Case { 1, 3 }, Case { 2, 2 }, Case { 7, 7 } })
    {
        juce::uint32 clock = 1000;
        FakePacer first (clock), second (clock);
        first.paceFrame();
        // lastFrameMillis is static and shared by every pacer. This is how the second pacer learns
        // where the first frame ended.
        const auto firstEnd = VarneskLabsEditor::TimerThread::lastFrameMillis.load();
        ASSERT_EQ (firstEnd, 1003u);

        clock = firstEnd + c.gapAfterEnd;
        second.paceFrame();
        ASSERT_EQ (second.starts.size(), 1);
        EXPECT_EQ (second.starts[0] - firstEnd, c.expectedStartAfterEnd) << c.gapAfterEnd;
        // The second frame's own end time, start + 3, becomes the new shared stamp.
        EXPECT_EQ (VarneskLabsEditor::TimerThread::lastFrameMillis.load(), second.starts[0] + 3) << "its end is stamped";
    }
}
} // namespace
