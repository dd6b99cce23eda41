/*
 * Handles the confirm messages that the preset dialogs send to the editor. It returns true for
 * each of its five messages, so the caller stops dispatching there, and false for anything else.
 * The add, overwrite and delete branches act only when the open dialog is the matching overlay
 * type, and the add and overwrite branches take the preset name from that overlay. The revert and
 * overwrite-default branches act on the message alone. After preset data changes, the branches
 * push values back to the host through the processor.
 */
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/DeleteUserPresetOverlay.h"
#include "editor/overlays/OverwriteUserPresetOverlay.h"
#include "model/params/ParamManager.h"
#include "model/preset_store/SettingsStore.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

bool VarneskLabsEditor::handlePresetAction (const juce::String& message)
{
    // The overlay that sent the action still exists: its change message follows.
    auto* open = dialog != nullptr ? dialogOverlay : nullptr;

    if (message == "addUserPresetOverlay_add")
    {
        if (auto* add = dynamic_cast<AddUserPresetOverlay*> (open))
        {
            int slot = -1;
            {
                const juce::ScopedLock fileLock (SettingsStore::getFileLock());
                // The free slot is searched again under the settings file lock, because another
                // instance may have taken it while the dialog was open. A result of -1 means no
                // slot is free.
                slot = presetStore->parameterManager->findFreeUserSlot (presetStore->settingsFileName);
            }
            // A slot taken since the dialog opened: nothing; the dialog still closes.
            if (slot >= 0)
            {
                presetStore->saveAsUserPreset (slot, add->presetName);
                processorBase.applyChangesAndUpdateHostDisplay();
            }
        }
        return true;
    }

    if (message == "overwriteUserPresetOverlay_add")
    {
        if (auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (open))
        {
            int slot = 0;
            juce::String current;
            {
                const PresetStateManager::StoreLock sl (*presetStore);
                slot = presetStore->parameterManager->currentSlot;
                current = presetStore->getPresetName (slot);
            }

            // The preset is renamed, and the host display updated, only when the typed name
            // differs from the stored one. With an unchanged name the branch only saves the
            // current values into the slot.
            if (current != overwrite->presetName)
            {
                presetStore->renamePreset (slot, overwrite->presetName);
                presetStore->saveCurrentPreset();
                processorBase.applyChangesAndUpdateHostDisplay();
            }
            else
            {
                presetStore->saveCurrentPreset();
            }
        }
        return true;
    }

    if (message == "deleteUserPresetOverlay_delete")
    {
        if (dynamic_cast<DeleteUserPresetOverlay*> (open) != nullptr)
        {
            presetStore->deleteUserPreset();
            processorBase.syncAllParametersWithHost();
            processorBase.applyChangesAndUpdateHostDisplay();
        }
        return true;
    }

    if (message == "revertDefaultPresetOverlay_revert")
    {
        presetStore->revertDefaultPreset();
        processorBase.syncAllParametersWithHost();
        return true;
    }

    if (message == "overwriteDefaultPresetOverlay_overwrite")
    {
        presetStore->saveAsDefaultPreset();
        return true;
    }

    return false;
}
