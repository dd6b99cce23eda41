/*
 * Drives the editor's toolbar handlers directly against a real processor and counts what reaches
 * the host through the HostCalls listener. The handlers covered are buttonClicked,
 * comboBoxChanged, keyPressed and actionListenerCallback. Each test gets a fresh processor and
 * editor from SetUp. turnThreshold makes one undoable edit and then zeroes the host counters, so
 * any count checked after it covers only the toolbar action that follows. The tests cover undo and
 * redo, preset stepping and the preset box, A/B switching and copying, copy and paste keys, the
 * help overlay, the edition page and the settings dialog.
 */
#include "EditorTestSupport.h"

#include "model/params/ProductParameterTable.h"
#include "editor/help/HelpToggle.h"
#include "settings/SettingsOverlay.h"

using namespace vqx::editortest;

namespace
{
class ToolbarTest : public EditorTest
{
protected:
    // The listener is attached only after the editor is open, so nothing done while building the
    // editor shows up in the host counters.
    void SetUp() override
    {
        EditorTest::SetUp();
        p = &makeProcessor();
        e = &openEditor (*p);
        p->addListener (&host);
    }

    // Undoes SetUp in reverse order: the listener comes off before the base class teardown runs.
    void TearDown() override
    {
        p->removeListener (&host);
        EditorTest::TearDown();
    }

    // Wrapping the change in beginGesture and endGesture makes it a single undo step, as a drag
    // from the UI would. Resetting host afterwards keeps the edit itself out of later counts.
    void turnThreshold (float to)
    {
        auto& s = p->presetStateManager;
        s.beginGesture (ProductParameterTable::threshold);
        p->setParameterFromEditor (ProductParameterTable::threshold, to);
        s.endGesture (ProductParameterTable::threshold);
        host.reset();
    }

    Processor* p = nullptr;
    Editor* e = nullptr;
    HostCalls host;
};

// With an empty history at slot 0, undo, redo and previous preset must not notify the host. After
// one edit, undo must send exactly one display update. Next preset then moves from slot 0 to slot
// 1, also with one update.
TEST_F (ToolbarTest, UndoAndPresetStepsSyncTheHostOnlyWhenSomethingChanged)
{
    e->buttonClicked (&e->undoButton);
    e->buttonClicked (&e->redoButton);
    e->buttonClicked (&e->previousPresetButton);
    EXPECT_EQ (host.displayUpdates, 0) << "empty history and slot 0: nothing";
    EXPECT_EQ (host.parameterChanges, 0);

    turnThreshold (0.3f);
    e->buttonClicked (&e->undoButton);
    // This only checks that undo moved the value away from 0.3, not which value it restored.
    EXPECT_NE (p->getParameterAt (ProductParameterTable::threshold).getNormalized(), 0.3f);
    EXPECT_GT (host.parameterChanges, 0);
    EXPECT_EQ (host.displayUpdates, 1);

    host.reset();
    e->buttonClicked (&e->nextPresetButton);
    EXPECT_EQ (p->presetStateManager.parameterManager->currentSlot, 1);
    EXPECT_EQ (host.displayUpdates, 1);
}

// Switching to A, copying B to A and switching back to B must not refresh the host display. The
// copy leaves A and B equal with linking off.
TEST_F (ToolbarTest, StateButtonsSwitchAndCopyWithSyncOnly)
{
    turnThreshold (0.3f);
    e->buttonClicked (&e->stateAButton);
    EXPECT_TRUE (p->presetStateManager.parameterManager->bActive);
    EXPECT_EQ (host.displayUpdates, 0) << "no host display refresh";

    turnThreshold (0.6f);
    e->buttonClicked (&e->copyBToAButton);
    EXPECT_TRUE (p->presetStateManager.abEqual.load());
    EXPECT_FALSE (p->presetStateManager.parameterManager->linked);
    e->buttonClicked (&e->stateBButton);
    EXPECT_FALSE (p->presetStateManager.parameterManager->bActive);
    EXPECT_EQ (host.displayUpdates, 0);
}

// setSelectedId without notification, followed by a direct comboBoxChanged call, stands in for a
// user's choice. Id 4 lands on slot 3. Choosing the same id again after an edit still reloads and
// sends one update, while id 0 selects nothing.
TEST_F (ToolbarTest, PresetBoxSelectsEvenTheCurrentSlotAgain)
{
    e->presetComboBox.setSelectedId (4, juce::dontSendNotification);
    e->comboBoxChanged (&e->presetComboBox);
    EXPECT_EQ (p->presetStateManager.parameterManager->currentSlot, 3);
    EXPECT_EQ (host.displayUpdates, 1);

    turnThreshold (0.3f);
    e->comboBoxChanged (&e->presetComboBox);
    EXPECT_EQ (p->presetStateManager.parameterManager->currentSlot, 3);
    EXPECT_EQ (host.displayUpdates, 1);

    host.reset();
    e->presetComboBox.setSelectedId (0, juce::dontSendNotification);
    e->comboBoxChanged (&e->presetComboBox);
    EXPECT_EQ (host.displayUpdates, 0) << "id 0 selects nothing";
}

// Ctrl with c or v is handled in both cases, also with shift added. A plain c and ctrl with x are
// not handled.
TEST_F (ToolbarTest, CopyAndPasteKeysNeedTheCommandKey)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case { int key; int mods; bool handled; };
    for (const auto& c : { Case { 'c', ctrl, true }, Case { 'C', ctrl | shift, true }, Case { 'v', ctrl, true },
                           Case { 'V', ctrl | shift, true }, Case { 'c', 0, false }, Case { 'x', ctrl, false } })
        EXPECT_EQ (e->keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.mods), 0), e), c.handled) << c.key << "/" << c.mods;
}

// A few frames are run first so the layout exists. The toggle state is set silently and the
// handler is then called directly, so the handler reads the new state. Showing help disables the
// tooltip window, and hiding help turns it back on.
TEST_F (ToolbarTest, HelpButtonShowsTheHelpOverlayWithTheToolbarRegions)
{
    frames (*e, 4);
    e->helpButton.setToggleState (true, juce::dontSendNotification);
    e->buttonClicked (&e->helpButton);
    auto* help = getHelpOverlay (*e);
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->getBounds(), e->getLocalBounds());
    EXPECT_FALSE (e->tooltipWindow.isEnabled());
    ASSERT_GE (help->getHelpRegions().size(), 6) << "the toolbar's six first, then the product's";
    EXPECT_EQ (help->getHelpRegions()[0].key, "undoRedo");

    // The regions follow the layout at every frame.
    e->setScale (1.5f);
    // After a rescale, one more frame must bring the overlay's first region and its bounds in line
    // with the editor's toolbar layout.
    frames (*e);
    EXPECT_EQ (help->getHelpRegions()[0].area, e->getToolbarHelpRegions()[0].area);
    EXPECT_EQ (help->getBounds(), e->getLocalBounds());

    e->helpButton.setToggleState (false, juce::dontSendNotification);
    e->buttonClicked (&e->helpButton);
    EXPECT_EQ (getHelpOverlay (*e), nullptr);
    EXPECT_TRUE (e->tooltipWindow.isEnabled());
}

// One click must produce exactly one request, for the editor's edition page address over https,
// and the launcher must open it.
TEST_F (ToolbarTest, EditionButtonOpensTheEditionPageOnce)
{
    e->buttonClicked (&e->editionButton);
    ASSERT_EQ (launcher.requested.size(), 1);
    EXPECT_EQ (launcher.requested[0], VarneskLabsEditor::editionPageAddress());
    EXPECT_TRUE (launcher.requested[0].startsWith ("https://"));
    EXPECT_TRUE (launcher.requested[0].endsWith ("/vqx-tesmar-zu/"));
    EXPECT_EQ (launcher.opened.size(), 1) << "passes the launcher's allow-list";
}

// Settings made before the dialog opens must appear in it. Slider mode 1 shows as linear,
// increment mode 1 as stepped, the 1.25 scale as the selected UI scale, and the frame rate as 25.
TEST_F (ToolbarTest, SettingsButtonOpensTheFilledSettingsDialog)
{
    p->presetStateManager.setSetting ("sliderIncrement", "mode", "1");
    auto& global = p->globalParams;
    auto& linear = global[GlobalParamList::sliderMode];
    linear.setNormalized (true, Parameter::changedValue, linear.valueToNormalized (1.0));
    e->setScale (1.25f);

    e->buttonClicked (&e->settingsButton);
    auto* settings = dynamic_cast<SettingsOverlay*> (e->dialogOverlay);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->title, "SETTINGS");
    EXPECT_EQ (e->dialog->getName(), "SETTINGS");
    EXPECT_TRUE (settings->linearButton.getToggleState());
    EXPECT_FALSE (settings->mouseToggleButton.getToggleState()) << "stepped";
    EXPECT_EQ (settings->getSelectedUiScale(), 1.25f);
    EXPECT_EQ (settings->framerateSlider.getValue(), 25.0);

    // The dialog's actions reach the editor while it is open.
    settings->scale150Button.setToggleState (true, juce::dontSendNotification);
    // The dialog's controls are changed silently and the action strings are sent by hand, in the
    // form the dialog reports them.
    e->actionListenerCallback ("changeSettings_scale");
    EXPECT_EQ (e->scale, 1.5f);
    settings->framerateSlider.setValue (100.0, juce::dontSendNotification);
    e->actionListenerCallback ("changeSettings_framerate");
    // 100 on the framerate slider gives a 10 ms frame interval, since 1000 / 100 = 10.
    EXPECT_EQ (e->frameThread->intervalMs, 10);
}
} // namespace
