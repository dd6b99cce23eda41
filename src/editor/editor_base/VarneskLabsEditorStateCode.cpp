/*
 * Copies, pastes and shares the plugin state as a text code, and opens the create-preset dialog.
 * StateCode builds and parses the code using a tag taken from the product name. After an import is
 * applied, the parameters are synced with the host. When the code carries a preset name, the
 * create dialog opens with that name filled in.
 */
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/editor_base/StateCode.h"
#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/CannotCreatePresetOverlay.h"
#include "model/params/ParamManager.h"
#include "model/preset_store/SettingsStore.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

juce::String VarneskLabsEditor::buildStateCode()
{
    return StateCode::build (*presetStore, StateCode::tagFor (processorBase.getName()));
}

void VarneskLabsEditor::copyState()
{
    clipboard->copyText (buildStateCode());
}

void VarneskLabsEditor::pasteState()
{
    importStateText (clipboard->getText());
}

void VarneskLabsEditor::importStateText (const juce::String& text)
{
    const auto result = StateCode::importText (text, StateCode::tagFor (processorBase.getName()), *presetStore);
    // Text that importText does not apply leaves the parameters and the host untouched.
    if (! result.applied)
        return;

    processorBase.syncAllParametersWithHost();
    // Busy audio thread: its rotation applies the changes.
    processorBase.tryApplyPendingParameterChanges();

    if (! result.hasPresetName)
        return;

    if (auto* add = showCreatePresetDialog())
        add->presetNameEditor.setText (result.presetName, false);
}

AddUserPresetOverlay* VarneskLabsEditor::showCreatePresetDialog()
{
    int slot = -1;
    {
        const juce::ScopedLock fileLock (SettingsStore::getFileLock());
        slot = presetStore->parameterManager->findFreeUserSlot (presetStore->settingsFileName);
    }

    // -1 means every user slot is taken, and the dialog explains this instead of offering a name
    // field.
    if (slot < 0)
    {
        showDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
        return nullptr;
    }

    // The slot is looked up again when the user confirms.
    showDialog (new AddUserPresetOverlay ("CREATE USER PRESET", presetStore));
    // Read back from dialogOverlay after showDialog so that importStateText can fill in the name.
    return dynamic_cast<AddUserPresetOverlay*> (dialogOverlay);
}
