/*
 * Tests the dialogs built around one name field: create and overwrite user preset, rename instance
 * and share. They cover which characters the fields keep and the 32-character cap. They check how
 * the confirm button follows the typed name against stored preset or instance names, and what
 * confirming by button or Return broadcasts: an action string followed by a change message. They
 * also cover BetterTextEditor's focus handling and the placement of children at each scale. After
 * each edit the queued messages are delivered, because the enabled state only updates once the
 * text-change notification runs.
 */
#include "PresetDialogTestSupport.h"

#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/EditInstanceNameOverlay.h"
#include "editor/overlays/OverwriteUserPresetOverlay.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "editor/overlays/SharePresetOverlay.h"

using namespace vqx::presetdialogtest;

namespace
{
using PresetNameOverlayTest = PresetDialogTest;
// Exactly 32 characters, so appending one more shows the cap cutting the extra character off.
const juce::String thirtyTwo ("abcdefghijklmnopqrstuvwxyz012345");
} // namespace

TEST_F (PresetNameOverlayTest, EveryNameFieldKeepsOnlyAllowedCharactersUpToThirtyTwo)
{
    auto& p = makeProcessor();
    AddUserPresetOverlay add ("CREATE USER PRESET", &storeOf (p));
    EditInstanceNameOverlay instance ("RENAME INSTANCE", &p);
    SharePresetOverlay share ("SHARE PRESET");
    // The instance field's first text settles through the message loop before anyone types.
    deliverQueuedMessages();

    struct Case
    {
        juce::String typed, kept;
    };
    // The expected results show underscores and slashes removed while brackets, spaces, minus,
    // plus, comma and digits stay; the second case's trailing bytes are dropped to leave "Bass".
    const Case cases[] = {
        { thirtyTwo + "x", thirtyTwo },
        { juce::String::fromUTF8 ("Bass\xc3\xa9"), "Bass" },
        { "Bass_Drum", "BassDrum" },
        { "Bass/Drum", "BassDrum" },
        { "(Bass) -+, 9", "(Bass) -+, 9" },
    };

    // The casts give the braced list one element type, so the three fields can be walked by the
    // same loop.
    for (auto* field : { (juce::TextEditor*) &add.presetNameEditor, (juce::TextEditor*) &instance.nameEditor,
                         (juce::TextEditor*) &share.presetNameEditor })
    {
        for (const auto& c : cases)
        {
            replaceText (*field, c.typed);
            EXPECT_EQ (field->getText(), c.kept) << c.typed;
        }

        field->clear();
        // The check makes the paste case run only where the system clipboard actually holds the
        // copied text.
        juce::SystemClipboard::copyTextToClipboard ("ab/cd");
        if (juce::SystemClipboard::getTextFromClipboard() == "ab/cd")
        {
            field->paste();
            // Pasted text goes through the same filter as typed text, so the slash is removed.
            EXPECT_EQ (field->getText(), "abcd");
        }
    }
}

TEST_F (PresetNameOverlayTest, CreateButtonFollowsTheTrimmedNameAndTheStoreIgnoringCase)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (storeOf (p).saveAsUserPreset (20, "Bass"));
    AddUserPresetOverlay add ("CREATE USER PRESET", &storeOf (p));

    EXPECT_TRUE (add.presetNameEditor.isEmpty());
    // Before any edit the button is enabled even with an empty field; a later test shows that
    // clicking it then stores nothing.
    EXPECT_TRUE (add.createButton.isEnabled()) << "a fresh dialog, before its first edit";

    struct Case
    {
        juce::String typed;
        bool enabled;
    };
    // Matching trims and ignores case: "bass" and "  Bass  " both collide with the stored "Bass",
    // a blank name disables, and "Bass 2" is free.
    for (const auto& c : { Case { "Kick", true }, Case { "Bass", false }, Case { "bass", false }, Case { "  Bass  ", false },
                           Case { "   ", false }, Case { "Bass 2", true }, Case { "", false } })
    {
        replaceText (add.presetNameEditor, c.typed);
        deliverQueuedMessages();
        EXPECT_EQ (add.createButton.isEnabled(), c.enabled) << "\"" << c.typed << "\"";
    }
}

TEST_F (PresetNameOverlayTest, ReturnConfirmsATakenNameTrimmedWithOneActionThenOneChange)
{
    auto& p = makeProcessor();
    ASSERT_TRUE (storeOf (p).saveAsUserPreset (20, "Bass"));
    AddUserPresetOverlay add ("CREATE USER PRESET", &storeOf (p));
    Broadcasts heard (add);

    // The padded lowercase name collides with "Bass", so the button is disabled before Return is
    // pressed.
    replaceText (add.presetNameEditor, "  bass  ");
    deliverQueuedMessages();
    ASSERT_FALSE (add.createButton.isEnabled());

    // Return confirms even while the button is disabled, and the stored name is trimmed to "bass".
    press (add.presetNameEditor, juce::KeyPress::returnKey);
    deliverQueuedMessages();

    EXPECT_EQ (add.presetName, "bass");
    EXPECT_EQ (heard.received, juce::StringArray ("addUserPresetOverlay_add", "<change>"));
}

TEST_F (PresetNameOverlayTest, BlankNamesEscapeAndAFreshEmptyClickConfirmNothing)
{
    auto& p = makeProcessor();
    AddUserPresetOverlay add ("CREATE USER PRESET", &storeOf (p));
    Broadcasts heard (add);

    // The button is enabled before the first edit, but an empty name is never stored.
    add.createButton.triggerClick();
    deliverQueuedMessages();
    EXPECT_TRUE (heard.received.isEmpty());

    // Spaces only: Return confirms nothing and Escape broadcasts nothing either, so presetName
    // stays empty.
    type (add.presetNameEditor, "   ");
    press (add.presetNameEditor, juce::KeyPress::returnKey);
    press (add.presetNameEditor, juce::KeyPress::escapeKey);
    deliverQueuedMessages();
    EXPECT_TRUE (heard.received.isEmpty());
    EXPECT_TRUE (add.presetName.isEmpty());

    // Cancel broadcasts only the change message, with no action string before it.
    add.cancelButton.triggerClick();
    deliverQueuedMessages();
    EXPECT_EQ (heard.received, juce::StringArray ("<change>"));
}

TEST_F (PresetNameOverlayTest, OverwriteKeepsTheCurrentPresetsOwnExactNameEnabled)
{
    auto& p = makeProcessor();
    auto& store = storeOf (p);
    ASSERT_TRUE (store.saveAsUserPreset (30, "Kick"));
    // Saving the second preset makes it the current one, so "Bass" is the name the overwrite
    // dialog exempts.
    ASSERT_TRUE (store.saveAsUserPreset (20, "Bass"));  // now current
    ASSERT_EQ (currentPresetName (store), "Bass");

    OverwriteUserPresetOverlay overwrite ("OVERWRITE USER PRESET", &store);
    overwrite.setPresetName (currentPresetName (store));
    EXPECT_EQ (overwrite.presetNameEditor.getText(), "Bass");
    EXPECT_EQ (overwrite.createButton.getButtonText(), "Overwrite preset");
    EXPECT_TRUE (overwrite.createButton.isEnabled());

    struct Case
    {
        juce::String typed;
        bool enabled;
    };
    // The own-name exemption is exact after trimming ("Bass " stays enabled), but "bass" differs
    // from it and still collides case-insensitively with the stored "Bass"; "Kick" belongs to
    // another slot.
    for (const auto& c : { Case { "Bass ", true }, Case { "bass", false }, Case { "Kick", false }, Case { "Snare", true },
                           Case { "  ", false }, Case { "Bass", true } })
    {
        replaceText (overwrite.presetNameEditor, c.typed);
        deliverQueuedMessages();
        EXPECT_EQ (overwrite.createButton.isEnabled(), c.enabled) << "\"" << c.typed << "\"";
    }

    Broadcasts heard (overwrite);
    overwrite.createButton.triggerClick();
    deliverQueuedMessages();
    EXPECT_EQ (heard.received, juce::StringArray ("overwriteUserPresetOverlay_add", "<change>"));
    EXPECT_EQ (overwrite.presetName, "Bass");
}

TEST_F (PresetNameOverlayTest, FocusGainSelectsNothingAndIsHeardAsAFocusLoss)
{
    // The overlay's field type is tested alone, with no dialog around it.
    BetterTextEditor field ("presetNameEditor");
    struct FocusEars : juce::TextEditor::Listener
    {
        void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
        int losses = 0;
    } ears;
    field.addListener (&ears);
    field.setSelectAllWhenFocused (true);
    field.setText ("Bass", false);
    field.setCaretPosition (2);

    // Calling focusGained directly stands in for a mouse click, so selectAllWhenFocused would
    // normally select all of "Bass".
    field.focusGained (juce::Component::focusChangedByMouseClick);
    deliverQueuedMessages();

    EXPECT_TRUE (field.getHighlightedRegion().isEmpty());
    EXPECT_EQ (field.getCaretPosition(), 2);
    // The single focus-lost callback only arrives once the queued messages are delivered.
    EXPECT_EQ (ears.losses, 1);
    EXPECT_EQ (field.getName(), "presetNameEditor");
}

//==============================================================================
TEST_F (PresetNameOverlayTest, InstanceDialogOpensWithTheNameAndDisablesItOnceTheCheckRuns)
{
    // Rename opens with the processor's current instance name in the field.
    auto& p = makeProcessor();
    p.setInstanceName ("Bus", false);
    EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);

    EXPECT_EQ (rename.nameEditor.getText(), "Bus");
    // The enabled state is only recomputed once the field's queued text notification is delivered.
    EXPECT_TRUE (rename.renameButton.isEnabled()) << "until the notification arrives";
    deliverQueuedMessages();
    EXPECT_FALSE (rename.renameButton.isEnabled()) << "its own name counts as taken";
}

// Instance names are compared exactly: case counts ("drums" is free) and spaces are not trimmed
// ("Keys " collides, while "Keys" and "Keys  " are free).
TEST_F (PresetNameOverlayTest, InstanceCheckIsExactAndTestsTheNameAsTyped)
{
    auto& p = makeProcessor();
    // Other processors made by the fixture supply the instance names counted as taken.
    auto& other = makeProcessor();
    other.setInstanceName ("Drums", false);
    auto& trailing = makeProcessor();
    trailing.setInstanceName ("Keys ", false);
    ASSERT_EQ (trailing.getInstanceName(), "Keys ");

    EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);
    deliverQueuedMessages();
    struct Case
    {
        juce::String typed;
        bool enabled;
    };
    for (const auto& c : { Case { "Drums", false }, Case { "drums", true }, Case { "Keys ", false }, Case { "Keys", true },
                           Case { "Keys  ", true } })
    {
        replaceText (rename.nameEditor, c.typed);
        deliverQueuedMessages();
        EXPECT_EQ (rename.renameButton.isEnabled(), c.enabled) << "\"" << c.typed << "\"";
    }
}

TEST_F (PresetNameOverlayTest, InstanceRenamesTrimmedByButtonOrReturnAndNeverToBlank)
{
    auto& p = makeProcessor();
    p.setInstanceName ("Bus", false);

    {
        EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);
        Broadcasts heard (rename);
        // The initial field text settles first; otherwise the queued notification would overwrite
        // what replaceText types.
        deliverQueuedMessages();
        replaceText (rename.nameEditor, "   ");
        // Neither the button nor Return acts on a blank name, so nothing is broadcast and the name
        // stays "Bus".
        rename.renameButton.triggerClick();
        press (rename.nameEditor, juce::KeyPress::returnKey);
        deliverQueuedMessages();
        EXPECT_EQ (p.getInstanceName(), "Bus");
        EXPECT_TRUE (heard.received.isEmpty());
    }
    {
        EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);
        Broadcasts heard (rename);
        deliverQueuedMessages();
        replaceText (rename.nameEditor, "Lead Vox ");
        deliverQueuedMessages();
        ASSERT_TRUE (rename.renameButton.isEnabled());
        rename.renameButton.triggerClick();
        deliverQueuedMessages();
        // The trailing space typed into the field is trimmed off before the processor receives the
        // new name.
        EXPECT_EQ (p.getInstanceName(), "Lead Vox");
        // The action string is compared exactly as the overlay spells it.
        EXPECT_EQ (heard.received, juce::StringArray ("editInstanceNamerOverlay_rename", "<change>"));
    }
    {
        // Return with the button disabled (the instance's own name) still renames
        // and closes; the processor keeps the name it already has.
        EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);
        Broadcasts heard (rename);
        deliverQueuedMessages();
        ASSERT_FALSE (rename.renameButton.isEnabled());
        press (rename.nameEditor, juce::KeyPress::returnKey);
        deliverQueuedMessages();
        EXPECT_EQ (p.getInstanceName(), "Lead Vox");
        EXPECT_EQ (heard.received, juce::StringArray ("editInstanceNamerOverlay_rename", "<change>"));
    }
}

//==============================================================================
TEST_F (PresetNameOverlayTest, ChildrenSitWhereTheLayoutSaysAtEveryScaleAndAfterAChange)
{
    auto& p = makeProcessor();
    AddUserPresetOverlay add ("CREATE USER PRESET", &storeOf (p));
    EditInstanceNameOverlay rename ("RENAME INSTANCE", &p);
    // The position is set once, and each setScale must then change only the size.
    add.setTopLeftPosition (37, 11);

    // 1.0 comes last, so returning to the base scale is checked after two larger scales.
    for (const float s : { 1.25f, 1.5f, 1.0f })
    {
        add.setScale (s);
        rename.setScale (s);
        // The size table and the layout function together give the expected bounds; both dialogs
        // use the same name-dialog layout.
        const auto size = PresetDialogLayouts::nameDialogSize.at (s);
        const auto l = PresetDialogLayouts::nameDialog (size.x, size.y, s);

        EXPECT_EQ (add.getBounds(), juce::Rectangle<int> (37, 11, size.x, size.y)) << s;
        EXPECT_EQ (add.presetNameEditor.getBounds(), l.field) << s;
        EXPECT_EQ (add.createButton.getBounds(), l.confirm) << s;
        EXPECT_EQ (add.cancelButton.getBounds(), l.cancel) << s;
        EXPECT_EQ (rename.nameEditor.getBounds(), l.field) << s;
        EXPECT_EQ (rename.renameButton.getBounds(), l.confirm) << s;
        EXPECT_EQ (rename.cancelButton.getBounds(), l.cancel) << s;
        EXPECT_EQ (add.overlayLookAndFeel.scale, s);
    }
}
