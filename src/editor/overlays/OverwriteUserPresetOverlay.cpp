/*
 * Overwrite dialog built on the create dialog. It changes the action prefix and the button text,
 * paints its own message, and re-checks each typed name. Its own name stays confirmable:
 * currentPresetName reads that name from the store under the store lock.
 */
#include "editor/overlays/OverwriteUserPresetOverlay.h"

#include "editor/overlays/DialogParts.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "model/params/ParamManager.h"
#include "model/preset_store/PresetStateManager.h"

juce::String currentPresetName (PresetStateManager& store)
{
    juce::String name;
    {
        // The lock lives only in this block, so it is released before the name is returned.
        const PresetStateManager::StoreLock sl (store);
        name = store.getPresetName (store.parameterManager->currentSlot);
    }
    return name;
}

OverwriteUserPresetOverlay::OverwriteUserPresetOverlay (const juce::String& dialogTitle, PresetStateManager* store)
    : AddUserPresetOverlay (dialogTitle, store)
{
    actionPrefix = "overwriteUserPresetOverlay_";
    createButton.setButtonText ("Overwrite preset");
    DialogParts::sizeTo (*this, PresetDialogLayouts::nameDialogSize);
}

void OverwriteUserPresetOverlay::paint (juce::Graphics& g)
{
    DialogParts::paintNameDialog (*this, g, "You are about to overwrite the user preset.", "New preset name:");
}

void OverwriteUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    const auto name = typedName();
    if (name.isEmpty())
    {
        createButton.setEnabled (false);
        return;
    }
    // For example, with the current preset named "Pads", typing "Pads" enables the button, a name
    // another slot carries disables it, and an unused name enables it.
    createButton.setEnabled (! presetStore->presetNameExists (name) || name == currentPresetName (*presetStore));
}

void OverwriteUserPresetOverlay::setPresetName (const juce::String& currentName)
{
    createButton.setEnabled (false);
    presetName = currentName;
    // No notification, so textEditorTextChanged does not run here and the store is not queried.
    presetNameEditor.setText (currentName, false);
    createButton.setEnabled (true);
}
