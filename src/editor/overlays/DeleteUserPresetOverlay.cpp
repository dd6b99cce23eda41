/*
 * Asks whether to delete the preset named by presetName, with Delete and Cancel buttons. The
 * question text and the button layout come from the same layout function at the current size and
 * scale.
 */
#include "editor/overlays/DeleteUserPresetOverlay.h"

#include "editor/overlays/DialogParts.h"

namespace L = PresetDialogLayouts;

DeleteUserPresetOverlay::DeleteUserPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    DialogParts::addButtons (*this, { &deleteButton, &cancelButton });
    DialogParts::sizeTo (*this, L::deleteUserPresetSize);
}

void DeleteUserPresetOverlay::paint (juce::Graphics& g)
{
    // presetName is read at paint time, so the text shows the value current when the dialog is
    // painted.
    DialogParts::paintQuestion (*this, g, "You are about to delete \"" + presetName + "\", are you sure?",
                                L::deleteUserPreset (getWidth(), getHeight(), scale));
}

void DeleteUserPresetOverlay::resized()
{
    WindowOverlay::resized();
    // Cancel is passed as the second button, so the layout places both buttons.
    DialogParts::layOutQuestion (*this, L::deleteUserPreset (getWidth(), getHeight(), scale), deleteButton, &cancelButton);
}

void DeleteUserPresetOverlay::buttonClicked (juce::Button* button)
{
    // The action name "deleteUserPresetOverlay_delete" goes to DialogParts::answer() together with
    // both buttons.
    DialogParts::answer (*this, button, deleteButton, &cancelButton, "deleteUserPresetOverlay_delete");
}

void DeleteUserPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    DialogParts::sizeTo (*this, L::deleteUserPresetSize);
}
