/*
 * Builds the new-preset name dialog: a name field plus Create and Cancel buttons. Each edit
 * re-checks the name against the store, and confirming stores the trimmed name and then
 * broadcasts.
 */
#include "editor/overlays/AddUserPresetOverlay.h"

#include "editor/overlays/DialogParts.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "model/preset_store/PresetStateManager.h"

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& dialogTitle, PresetStateManager* store)
    : WindowOverlay (dialogTitle), presetStore (store)
{
    DialogParts::addNameField (*this, presetNameEditor, *this);
    DialogParts::addButtons (*this, { &createButton, &cancelButton });

    // The size is set at the construction scale. setScale() sets it again.
    DialogParts::sizeTo (*this, PresetDialogLayouts::nameDialogSize);
}

AddUserPresetOverlay::~AddUserPresetOverlay() = default;

void AddUserPresetOverlay::resized()
{
    WindowOverlay::resized();
    DialogParts::layOutNameDialog (*this, presetNameEditor, createButton, cancelButton);
}

void AddUserPresetOverlay::paint (juce::Graphics& g)
{
    DialogParts::paintNameDialog (*this, g, "You are about to create a new global user preset.", "New preset name:");
}

void AddUserPresetOverlay::setScale (float newScale)
{
    // The base takes the new scale first, and the dialog is sized afterwards.
    WindowOverlay::setScale (newScale);
    DialogParts::sizeTo (*this, PresetDialogLayouts::nameDialogSize);
}

void AddUserPresetOverlay::buttonClicked (juce::Button* button)
{
    // Cancel sends no action and leaves presetName untouched.
    if (button == &cancelButton)
        sendChangeMessage();
    else if (button == &createButton)
        confirmIfNamed();
}

void AddUserPresetOverlay::confirmIfNamed()
{
    // A fresh dialog's button is enabled before the first edit: an empty field
    // must not store a preset named "".
    if (typedName().isEmpty())
        return;

    // presetName is written before the action is sent, so the handler finds the name ready.
    presetName = typedName();
    sendActionMessage (actionPrefix + "add");
    sendChangeMessage();
}

void AddUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    const auto name = typedName();
    // Every edit queries the store. A taken name disables the button, but Return still confirms
    // through confirmIfNamed().
    createButton.setEnabled (name.isNotEmpty() && ! presetStore->presetNameExists (name));
}

void AddUserPresetOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return skips the taken-name check that only the button state applies.
    confirmIfNamed();
}
