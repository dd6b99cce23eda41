/*
 * Tests copying the parameter state as text and pasting it back, using the fixture's clipboard,
 * which holds the text and counts copies. Copying goes through the context menu, Ctrl+C or
 * StateCode::build. Pasting goes through the menu, Ctrl+V or pasteState. Each test checks the
 * resulting parameter values, the host notifications and any dialog that a carried preset name
 * opens.
 */
#include "editor/overlays/PresetDialogTestSupport.h"

#include "editor/editor_base/EditorMenus.h"
#include "editor/editor_base/StateCode.h"
#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/CannotCreatePresetOverlay.h"
#include "model/params/ProductParameterTable.h"

using namespace vqx::presetdialogtest;
namespace T = ProductParameterTable;

namespace
{
using EditorStateCodeTest = PresetDialogTest;

// Threshold is the one parameter these tests set and read back.
Parameter& threshold (Processor& p) { return p.presetStateManager.getParameter (T::threshold); }
} // namespace

TEST_F (EditorStateCodeTest, CopyFromEitherMenuOrCtrlCAndPasteIntoAnotherInstance)
{
    auto& a = makeProcessor();
    auto& b = makeProcessor();
    auto& ea = openBase (a);
    auto& eb = openBase (b);

    threshold (a).setValue (true, -27.5);
    // Copying with the editor or its preset combo box as the source gives the same text as
    // buildStateCode.
    ea.contextMenuItemChosen (EditorMenus::copyState, &ea);
    const auto viaContextMenu = clipboard.text;
    ea.contextMenuItemChosen (EditorMenus::copyState, &ea.presetComboBox);
    EXPECT_EQ (clipboard.text, viaContextMenu);
    EXPECT_EQ (clipboard.text, ea.buildStateCode());

    eb.contextMenuItemChosen (EditorMenus::pasteState, &eb);
    EXPECT_DOUBLE_EQ (threshold (b).getValue(), -27.5);

    // Ctrl+C arrives as 'c', with Shift as 'C'; without Ctrl it is no shortcut.
    using M = juce::ModifierKeys;
    struct Case
    {
        int keyCode, modifiers;
        bool handled;
        int copies;
    };
    // Ctrl+V is handled but copies nothing, Ctrl+X is no shortcut, and Shift changes only the
    // letter case.
    const Case cases[] = {
        { 'c', M::ctrlModifier, true, 1 },  { 'C', M::ctrlModifier | M::shiftModifier, true, 1 },
        { 'c', 0, false, 0 },               { 'C', M::shiftModifier, false, 0 },
        { 'v', M::ctrlModifier, true, 0 },  { 'V', M::ctrlModifier | M::shiftModifier, true, 0 },
        { 'x', M::ctrlModifier, false, 0 },
    };
    for (const auto& c : cases)
    {
        clipboard.copies = 0;
        threshold (b).setValue (true, -3.0);
        // Before each case b is set to -3 and the clipboard is reloaded with a's code, so -27.5
        // afterwards proves a paste ran.
        clipboard.text = StateCode::build (a.presetStateManager, "VQXGravik");
        EXPECT_EQ (eb.keyPressed (juce::KeyPress (c.keyCode, M (c.modifiers), 0), &eb), c.handled) << (char) c.keyCode;
        EXPECT_EQ (clipboard.copies, c.copies) << (char) c.keyCode;
        const bool pasted = c.handled && c.copies == 0;
        EXPECT_DOUBLE_EQ (threshold (b).getValue(), pasted ? -27.5 : -3.0) << (char) c.keyCode;
    }
}

TEST_F (EditorStateCodeTest, PastedValuesReachTheHostAndTheEngine)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    HostCalls host;
    p.addListener (&host);

    // The element is found inside surrounding words.
    clipboard.text = "Here: <VQXGravik Threshold=\"-19.0\" Makeup=\"3.0\" _Partial_=\"1\"/> enjoy";
    e.pasteState();

    EXPECT_DOUBLE_EQ (threshold (p).getValue(), -19.0);
    EXPECT_GT (host.parameterChanges, 0);
    // A cleared changedDsp flag shows the value reached the engine at once rather than being left
    // pending.
    EXPECT_FALSE (threshold (p).isChanged (Parameter::changedDsp)) << "applied at once while the callback lock was free";
    EXPECT_EQ (e.dialog, nullptr);
    p.removeListener (&host);
}

TEST_F (EditorStateCodeTest, EmptyOrForeignClipboardChangesNothing)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    threshold (p).setValue (true, -5.0);
    HostCalls host;
    p.addListener (&host);

    // Empty text, plain words, another product's tag and an unclosed tag each leave the value
    // unchanged and send no host change or display update.
    for (const auto* text : { "", "just words", "<VQXOther Threshold=\"-20\"/>", "<VQXGravik Threshold=\"-20\"" })
    {
        clipboard.text = text;
        e.pasteState();
        EXPECT_DOUBLE_EQ (threshold (p).getValue(), -5.0) << text;
    }
    EXPECT_EQ (host.parameterChanges + host.displayUpdates, 0);
    p.removeListener (&host);
}

TEST_F (EditorStateCodeTest, ACarriedPresetNameOpensTheCreateDialogFilledAfterTheValuesApplied)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    const auto before = vqx::test::productSettingsFile().loadFileAsString();

    clipboard.text = "<VQXGravik _preset_name=\"Warm/Bus_1\" Threshold=\"-18.0\" _Partial_=\"1\"/>";
    e.pasteState();

    EXPECT_DOUBLE_EQ (threshold (p).getValue(), -18.0);
    ASSERT_NE (e.dialog, nullptr);
    EXPECT_EQ (e.dialog->getName(), "CREATE USER PRESET");
    auto* add = dynamic_cast<AddUserPresetOverlay*> (e.dialogOverlay);
    ASSERT_NE (add, nullptr);
    // The slash and underscore are dropped from the carried name: Warm/Bus_1 becomes WarmBus1.
    EXPECT_EQ (add->presetNameEditor.getText(), "WarmBus1");
    EXPECT_TRUE (add->createButton.isEnabled());
    // The settings file stays unchanged until Create is clicked and the queued messages run.
    EXPECT_EQ (vqx::test::productSettingsFile().loadFileAsString(), before) << "nothing stored until confirmed";

    add->createButton.triggerClick();
    deliverQueuedMessages();
    EXPECT_EQ (p.presetStateManager.getPresetName (14), "WarmBus1");
    EXPECT_EQ (e.dialog, nullptr);
}

TEST_F (EditorStateCodeTest, ACarriedPresetNameWithAllSlotsTakenShowsTheNoticeAfterApplying)
{
    auto& p = makeProcessor();
    auto& e = openBase (p);
    fillUserSlots (p.presetStateManager);

    clipboard.text = "<VQXGravik _preset_name=\"Late\" Threshold=\"-17.0\" _Partial_=\"1\"/>";
    e.pasteState();

    // With every user slot full the values still apply, and the all-slots-in-use notice opens
    // instead of the create dialog.
    EXPECT_DOUBLE_EQ (threshold (p).getValue(), -17.0);
    ASSERT_NE (e.dialog, nullptr);
    EXPECT_EQ (e.dialog->getName(), "ALL USER PRESET SLOTS IN USE");
    EXPECT_NE (dynamic_cast<CannotCreatePresetOverlay*> (e.dialogOverlay), nullptr);
}
