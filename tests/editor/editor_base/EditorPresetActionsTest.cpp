/*
 * Checks how the base editor carries out preset dialog actions, change messages and context menu
 * ids. Actions arrive as strings through actionListenerCallback. Each acts only when its own
 * dialog type is open, calls the preset store, and notifies host listeners, counted by HostCalls,
 * as each step expects. Any change message closes the open dialog. Menu ids open overlays with
 * their titles and prefilled fields, or the "all slots in use" notice when every user slot is
 * full. Menu results that arrive after the editor has closed are dropped. The product settings
 * file is read before and after an action, so any write by the store shows as a change in its
 * text.
 */
#include "editor/overlays/PresetDialogTestSupport.h"

#include "editor/editor_base/EditorMenus.h"
#include "editor/help/HelpToggle.h"
#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/CannotCreatePresetOverlay.h"
#include "editor/overlays/DeleteUserPresetOverlay.h"
#include "editor/overlays/EditInstanceNameOverlay.h"
#include "editor/overlays/OverwriteDefaultPresetOverlay.h"
#include "editor/overlays/OverwriteUserPresetOverlay.h"
#include "editor/overlays/RevertDefaultPresetOverlay.h"
#include "editor/overlays/SharePresetOverlay.h"
#include "model/params/ProductParameterTable.h"
#include "settings/SettingsOverlay.h"

#include <functional>

using namespace vqx::presetdialogtest;
namespace T = ProductParameterTable;

namespace
{
class EditorPresetActionsTest : public PresetDialogTest
{
protected:
    struct Setup
    {
        Processor& p;
        VarneskLabsEditor& e;
        PresetStateManager& store;
        HostCalls host;
    };

    // The user slot of a stored preset with this name, -1 when none.
    static int storedSlotNamed (PresetStateManager& store, const juce::String& name)
    {
        const auto& pm = *store.parameterManager;
        for (int s = pm.numFactorySlots; s < pm.getNumSlots(); ++s)
            if (pm.slots[(size_t) s].stored && store.getPresetName (s) == name)
                return s;
        return -1;
    }

    static int currentSlot (PresetStateManager& store)
    {
        // The current slot is read under the store's own lock.
        const PresetStateManager::StoreLock sl (store);
        return store.parameterManager->currentSlot;
    }

    static Parameter& threshold (PresetStateManager& store) { return store.getParameter (T::threshold); }
};

// Builds an overlay of the named kind. The add and overwrite overlays get their preset name
// prefilled. Any kind not listed falls through to the "all slots in use" notice.
WindowOverlay* makeOverlay (const juce::String& kind, Processor& p, VarneskLabsEditor& e, const juce::String& name = {})
{
    auto* store = &p.presetStateManager;
    if (kind == "add")
    {
        auto* o = new AddUserPresetOverlay ("CREATE USER PRESET", store);
        o->presetName = name;
        return o;
    }
    if (kind == "overwrite")
    {
        auto* o = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", store);
        o->setPresetName (name);
        return o;
    }
    if (kind == "delete")
        return new DeleteUserPresetOverlay ("DELETE USER PRESET");
    if (kind == "settings")
        return new SettingsOverlay ("SETTINGS", (int) p.wrapperType, store, &e);
    return new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE");
}
} // namespace

TEST_F (EditorPresetActionsTest, PresetActionsActOnlyOnTheirOwnDialogType)
{
    struct Case
    {
        const char* action;
        const char* open;    // dialog open when the action arrives
        bool acts;
    };
    // Each action is a dialog-type prefix plus a verb. It must act only when an overlay of that
    // type is open. A mismatched dialog, no dialog, a rename action for the add dialog, or an
    // empty verb must write nothing.
    const Case cases[] = {
        { "addUserPresetOverlay_add", "add", true },
        { "addUserPresetOverlay_add", "delete", false },
        { "addUserPresetOverlay_add", "settings", false },
        { "overwriteUserPresetOverlay_add", "overwrite", true },
        { "overwriteUserPresetOverlay_add", "add", false },
        { "deleteUserPresetOverlay_delete", "delete", true },
        { "deleteUserPresetOverlay_delete", "overwrite", false },
        { "deleteUserPresetOverlay_delete", "none", false },
        { "editInstanceNamerOverlay_rename", "add", false },
        { "addUserPresetOverlay_", "add", false },
    };

    for (const auto& c : cases)
    {
        auto& p = makeProcessor();
        auto& e = openBase (p);
        auto& store = p.presetStateManager;
        ASSERT_TRUE (store.saveAsUserPreset (14, "Bass"));  // current, lowest user slot taken
        // The whole settings file is compared afterwards, so any store write at all counts as
        // acting.
        const auto before = vqx::test::productSettingsFile().loadFileAsString();

        if (juce::String (c.open) != "none")
            e.showDialog (makeOverlay (c.open, p, e, juce::String (c.open) == "add" ? "Kick" : "Bass 2"));
        e.actionListenerCallback (c.action);

        const bool changed = vqx::test::productSettingsFile().loadFileAsString() != before;
        EXPECT_EQ (changed, c.acts) << c.action << " with " << c.open;
        closeEditor (e);
    }
}

TEST_F (EditorPresetActionsTest, EachPresetActionCallsTheStoreAndTellsTheHostAsItsRowSays)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    auto& store = p.presetStateManager;
    HostCalls host;
    p.addListener (&host);

    // New user preset: the lowest free slot, the confirmed name, a display refresh.
    ASSERT_TRUE (store.saveAsUserPreset (14, "Bass"));
    host.reset();
    e.showDialog (makeOverlay ("add", p, e, "Kick"));
    e.actionListenerCallback ("addUserPresetOverlay_add");
    // Slot 14 already holds "Bass", so the lowest free slot is 15.
    EXPECT_EQ (storedSlotNamed (store, "Kick"), 15);
    EXPECT_GT (host.displayUpdates, 0);

    // Overwrite under the same name: saved without a rename step.
    threshold (store).setValue (true, -21.0);
    // The flag is reset and the undo count is noted, so the save can be shown to add no undo step.
    store.undoChanged = false;
    const int undoable = store.undoHistory.numUndoable();
    host.reset();
    e.showDialog (makeOverlay ("overwrite", p, e, "Kick"));
    e.actionListenerCallback ("overwriteUserPresetOverlay_add");
    EXPECT_EQ (store.undoHistory.numUndoable(), undoable);
    EXPECT_EQ (host.displayUpdates, 0);
    // The threshold change to −21 is now stored in the slot, so the preset no longer counts as
    // modified.
    EXPECT_FALSE (store.presetModified.load());

    // Overwrite under a new name: renamed in place (one undo entry), display refreshed.
    e.showDialog (makeOverlay ("overwrite", p, e, "Kick 2"));
    e.actionListenerCallback ("overwriteUserPresetOverlay_add");
    EXPECT_EQ (storedSlotNamed (store, "Kick 2"), 15);
    // The rename adds exactly one undo entry on top of the count taken before the first overwrite.
    EXPECT_EQ (store.undoHistory.numUndoable(), undoable + 1);
    EXPECT_GT (host.displayUpdates, 0);

    // Delete: the slot current when the action arrives.
    e.showDialog (makeOverlay ("delete", p, e));
    e.actionListenerCallback ("deleteUserPresetOverlay_delete");
    // Only the current slot, 15, is removed; "Bass" stays in slot 14.
    EXPECT_EQ (storedSlotNamed (store, "Kick 2"), -1);
    EXPECT_EQ (storedSlotNamed (store, "Bass"), 14);

    // Overwrite the Default, whatever is open: neither tells the host.
    store.selectPreset (0);
    threshold (store).setValue (true, -30.0);
    // The host is brought up to date and the counters zeroed, so only what the action itself
    // causes is counted.
    p.syncAllParametersWithHost();
    host.reset();
    e.actionListenerCallback ("overwriteDefaultPresetOverlay_overwrite");
    EXPECT_EQ (host.parameterChanges + host.displayUpdates, 0);

    // Revert the Default: the host hears the parameters, its display is not refreshed.
    host.reset();
    e.actionListenerCallback ("revertDefaultPresetOverlay_revert");
    // Revert brings the threshold back to its default.
    EXPECT_DOUBLE_EQ (threshold (store).getValue(), threshold (store).getDefault());
    EXPECT_GT (host.parameterChanges, 0);
    EXPECT_EQ (host.displayUpdates, 0);

    p.removeListener (&host);
}

TEST_F (EditorPresetActionsTest, AddWithEveryUserSlotTakenStoresNothingAndTheDialogStillCloses)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    // With every user slot filled, the create button cannot store anything.
    fillUserSlots (p.presetStateManager);
    const auto before = vqx::test::productSettingsFile().loadFileAsString();

    auto* add = new AddUserPresetOverlay ("CREATE USER PRESET", &p.presetStateManager);
    e.showDialog (add);
    type (add->presetNameEditor, "Late");
    add->createButton.triggerClick();
    // The action reaches the editor as a queued message, so it only runs once queued messages are
    // delivered.
    deliverQueuedMessages();

    EXPECT_EQ (vqx::test::productSettingsFile().loadFileAsString(), before);
    EXPECT_EQ (e.dialog, nullptr);
}

TEST_F (EditorPresetActionsTest, TheActionReadsTheLiveOverlayAndTheChangeMessageThenClosesIt)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);

    auto* add = new AddUserPresetOverlay ("CREATE USER PRESET", &p.presetStateManager);
    e.showDialog (add);
    // Return confirms just as the create button does. The spaces around the name are trimmed, and
    // with no user preset yet "Lead" lands in slot 14.
    type (add->presetNameEditor, "  Lead  ");
    press (add->presetNameEditor, juce::KeyPress::returnKey);
    deliverQueuedMessages();

    EXPECT_EQ (storedSlotNamed (p.presetStateManager, "Lead"), 14);
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (e.dialogOverlay, nullptr);
}

TEST_F (EditorPresetActionsTest, SettingsActionsApplyTheDialogsControls)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    auto* settings = new SettingsOverlay ("SETTINGS", (int) p.wrapperType, &p.presetStateManager, &e);
    e.showDialog (settings);
    auto& global = p.globalParams;

    // The slider value maps to a frame interval in ms. 40 gives 25 and 100 gives 10, that is 1000
    // divided by the value, while 1 gives 200 rather than 1000.
    for (const auto& [value, interval] : { std::pair<double, int> { 1.0, 200 }, { 100.0, 10 }, { 40.0, 25 } })
    {
        settings->framerateSlider.setValue (value, juce::dontSendNotification);
        e.actionListenerCallback ("changeSettings_framerate");
        EXPECT_EQ (e.frameThread->intervalMs, interval) << value;
    }

    for (const bool on : { true, false })
    {
        settings->dailyUpdateCheckToggle.setToggleState (on, juce::dontSendNotification);
        e.actionListenerCallback ("changeSettings_checkForUpdate");
        // One toggle sets both global update parameters.
        EXPECT_EQ (global[GlobalParamList::checkForUpdate].getIntValue(), on ? 1 : 0);
        EXPECT_EQ (global[GlobalParamList::showUpdateNotifications].getIntValue(), on ? 1 : 0);

        settings->highestQualityToggle.setToggleState (on, juce::dontSendNotification);
        e.actionListenerCallback ("changeSettings_useHighestQualityRendering");
        EXPECT_EQ (p.alwaysHighestQuality, on);
        EXPECT_EQ (setting ("rendering", "always_highest_quality"), on ? "yes" : "no");

        settings->mouseToggleButton.setToggleState (on, juce::dontSendNotification);
        e.actionListenerCallback ("changeSettings_sliderIncrementMode");
        EXPECT_EQ (setting ("sliderIncrement", "mode"), on ? "0" : "1") << "the toggle on writes 0";
    }

    // Without the settings dialog open a settings action does nothing.
    e.showDialog (makeOverlay ("add", p, e));
    // This only clears the local pointer. The editor now has the add dialog open instead.
    settings = nullptr;
    e.actionListenerCallback ("changeSettings_framerate");
    // 25 ms is left from the last framerate case, 40, so the action changed nothing.
    EXPECT_EQ (e.frameThread->intervalMs, 25);
}

TEST_F (EditorPresetActionsTest, EveryChangeMessageClosesTheOpenDialog)
{
    auto& e = openBase();

    e.showDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
    e.showInfoBanner (juce::Colours::yellowgreen, "Latency", {}, 1, false);
    // The banner's timer sends its change message, which closes both the banner and the dialog
    // once the queued messages are delivered.
    e.infoBanner->timerCallback();
    deliverQueuedMessages();
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (e.infoBanner, nullptr);

    showHelpOverlay (e);
    e.showDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
    e.helpOverlay->sendChangeMessage();
    deliverQueuedMessages();
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (e.helpOverlay, nullptr);

    e.showDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
    juce::ChangeBroadcaster stranger;
    // Called directly with a broadcaster the editor does not know; the dialog still closes, at
    // once.
    e.changeListenerCallback (&stranger);
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (e.dialogOverlay, nullptr);
}

//==============================================================================
TEST_F (EditorPresetActionsTest, MenuItemsOpenTheirDialogsWithTheirTitles)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    // Slot 16 is current and holds "Bass", and the instance is named "Bus 3". The predicates below
    // check that these fill the dialogs.
    ASSERT_TRUE (p.presetStateManager.saveAsUserPreset (16, "Bass"));
    p.setInstanceName ("Bus 3", false);

    struct Case
    {
        int id;
        const char* title;
        std::function<bool (WindowOverlay*)> is;
    };
    const Case cases[] = {
        { PresetComboBox::saveAsNewUserPreset, "CREATE USER PRESET",
          [] (WindowOverlay* o) { auto* a = dynamic_cast<AddUserPresetOverlay*> (o); return a != nullptr && dynamic_cast<OverwriteUserPresetOverlay*> (o) == nullptr && a->presetNameEditor.isEmpty(); } },
        { PresetComboBox::overwriteUserPreset, "OVERWRITE USER PRESET",
          [] (WindowOverlay* o) { auto* w = dynamic_cast<OverwriteUserPresetOverlay*> (o); return w != nullptr && w->presetNameEditor.getText() == "Bass" && w->createButton.isEnabled(); } },
        { PresetComboBox::deleteUserPreset, "DELETE USER PRESET",
          [] (WindowOverlay* o) { auto* d = dynamic_cast<DeleteUserPresetOverlay*> (o); return d != nullptr && d->presetName == "Bass"; } },
        { EditorMenus::shareState, "SHARE PRESET",
          [] (WindowOverlay* o) { auto* s = dynamic_cast<SharePresetOverlay*> (o); return s != nullptr && s->code.startsWith ("<VQXGravik ") && s->presetNameEditor.isEmpty(); } },
        { PresetComboBox::saveAsDefault, "OVERWRITE DEFAULT PRESET", [] (WindowOverlay* o) { return dynamic_cast<OverwriteDefaultPresetOverlay*> (o) != nullptr; } },
        { PresetComboBox::revertDefault, "REVERT DEFAULT PRESET", [] (WindowOverlay* o) { return dynamic_cast<RevertDefaultPresetOverlay*> (o) != nullptr; } },
        { EditorMenus::instanceName, "RENAME INSTANCE",
          [] (WindowOverlay* o) { auto* r = dynamic_cast<EditInstanceNameOverlay*> (o); return r != nullptr && r->nameEditor.getText() == "Bus 3"; } },
    };

    // Each id opens its dialog over the previous one without closing anything in between.
    for (const auto& c : cases)
    {
        e.contextMenuItemChosen (c.id, &e);
        ASSERT_NE (e.dialog, nullptr) << c.title;
        EXPECT_EQ (e.dialog->getName(), c.title);
        EXPECT_TRUE (c.is (e.dialogOverlay)) << c.title;
    }

    // Opening a dialog changes nothing of the store; unknown ids and 0 do nothing.
    EXPECT_EQ (currentSlot (p.presetStateManager), 16);
    e.contextMenuItemChosen (0, &e);
    e.contextMenuItemChosen (1234, &e);
    // Ids 0 and 1234 leave the last dialog, the rename dialog, open.
    EXPECT_EQ (e.dialog->getName(), "RENAME INSTANCE");
}

TEST_F (EditorPresetActionsTest, NewPresetWithAllTwentyFourSlotsUsedShowsTheNotice)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    fillUserSlots (p.presetStateManager);

    // With every user slot taken, the new-preset item opens the notice instead of the add dialog.
    e.contextMenuItemChosen (PresetComboBox::saveAsNewUserPreset, &e);
    ASSERT_NE (e.dialog, nullptr);
    EXPECT_EQ (e.dialog->getName(), "ALL USER PRESET SLOTS IN USE");
    EXPECT_NE (dynamic_cast<CannotCreatePresetOverlay*> (e.dialogOverlay), nullptr);
}

TEST_F (EditorPresetActionsTest, ScaleItemsAndResetReachTheEditorAndTheStore)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);

    e.contextMenuItemChosen (EditorMenus::scale150, &e);
    EXPECT_EQ (e.scale, 1.5f);
    e.contextMenuItemChosen (EditorMenus::scale100, &e);
    EXPECT_EQ (e.scale, 1.0f);

    threshold (p.presetStateManager).setValue (true, -31.0);
    HostCalls host;
    p.addListener (&host);
    // Reset returns the threshold to its default. The host hears both the parameter changes and a
    // display refresh.
    e.contextMenuItemChosen (PresetComboBox::resetToOriginal, &e);
    EXPECT_DOUBLE_EQ (threshold (p.presetStateManager).getValue(), threshold (p.presetStateManager).getDefault());
    EXPECT_GT (host.parameterChanges, 0);
    EXPECT_GT (host.displayUpdates, 0);
    p.removeListener (&host);
}

TEST_F (EditorPresetActionsTest, AMenuResultAfterTheEditorClosedIsDropped)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);

    // The wrapper is bound to the editor before it closes. After the close, both a result through
    // the wrapper and a direct call with a null component must leave the clipboard untouched.
    std::unique_ptr<juce::ModalComponentManager::Callback> late (
        juce::ModalCallbackFunction::forComponent (contextMenuCallback, static_cast<juce::Component*> (&e)));
    closeEditor (e);

    late->modalStateFinished (EditorMenus::copyState);
    contextMenuCallback (EditorMenus::pasteState, nullptr);
    EXPECT_EQ (clipboard.copies, 0);
}

TEST_F (EditorPresetActionsTest, ClosingTheDialogsWithoutConfirmingChangesNothingInTheStore)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    ASSERT_TRUE (p.presetStateManager.saveAsUserPreset (14, "Bass"));
    threshold (p.presetStateManager).setValue (true, -22.0);
    const auto file = vqx::test::productSettingsFile().loadFileAsString();

    struct Case
    {
        int id;
        const char* how;
    };
    // Each dialog is left through its Cancel button, its close button, or both.
    const Case cases[] = {
        { PresetComboBox::deleteUserPreset, "cancel" },       { PresetComboBox::deleteUserPreset, "close" },
        { PresetComboBox::saveAsDefault, "cancel" },          { PresetComboBox::saveAsDefault, "close" },
        { PresetComboBox::revertDefault, "cancel" },          { PresetComboBox::revertDefault, "close" },
        { PresetComboBox::saveAsNewUserPreset, "cancel" },    { PresetComboBox::overwriteUserPreset, "close" },
    };
    for (const auto& c : cases)
    {
        e.contextMenuItemChosen (c.id, &e);
        ASSERT_NE (e.dialog, nullptr);
        if (juce::String (c.how) == "close")
        {
            e.dialog->closeButtonPressed();
        }
        else
        {
            // The Cancel button is found by its text among the overlay's direct children.
            for (auto* child : e.dialogOverlay->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "Cancel")
                    b->triggerClick();
        }
        deliverQueuedMessages();
        EXPECT_EQ (e.dialog, nullptr) << c.id << " " << c.how;
        EXPECT_EQ (vqx::test::productSettingsFile().loadFileAsString(), file) << c.id << " " << c.how;
        // The unsaved threshold of −22 is neither saved nor reverted by leaving a dialog.
        EXPECT_DOUBLE_EQ (threshold (p.presetStateManager).getValue(), -22.0);
    }

    fillUserSlots (p.presetStateManager);
    const auto full = vqx::test::productSettingsFile().loadFileAsString();
    e.contextMenuItemChosen (PresetComboBox::saveAsNewUserPreset, &e);
    // The notice's OK button only closes it; the full slots stay as they were.
    static_cast<CannotCreatePresetOverlay*> (e.dialogOverlay)->okButton.triggerClick();
    deliverQueuedMessages();
    EXPECT_EQ (e.dialog, nullptr);
    EXPECT_EQ (vqx::test::productSettingsFile().loadFileAsString(), full);
}
