/*
 * Rename dialog for one plugin instance. The constructor fills the field with the instance's
 * current name. Each edit re-checks that name against all live instances to enable or disable the
 * button. The button or Return hands the trimmed name to the processor, then sends the rename
 * action and the closing change message.
 */
#include "editor/overlays/EditInstanceNameOverlay.h"

#include "editor/overlays/DialogParts.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

EditInstanceNameOverlay::EditInstanceNameOverlay (const juce::String& dialogTitle, VarneskLabsAudioProcessor* processorToRename)
    : WindowOverlay (dialogTitle), processor (processorToRename)
{
    DialogParts::addNameField (*this, nameEditor, *this);
    // With a notification: once delivered, the check disables the button for the
    // instance's own name.
    nameEditor.setText (processor->getInstanceName(), true);
    DialogParts::addButtons (*this, { &renameButton, &cancelButton });

    // Sized before any scale arrives; setScale sizes it again from the same design size.
    DialogParts::sizeTo (*this, PresetDialogLayouts::nameDialogSize);
}

void EditInstanceNameOverlay::resized()
{
    WindowOverlay::resized();
    DialogParts::layOutNameDialog (*this, nameEditor, renameButton, cancelButton);
}

void EditInstanceNameOverlay::paint (juce::Graphics& g)
{
    DialogParts::paintNameDialog (*this, g, "Rename this specific plugin instance.", "Instance name:");
}

void EditInstanceNameOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    // Resizing after the base class takes the scale makes resized lay the children out at the new
    // scale.
    DialogParts::sizeTo (*this, PresetDialogLayouts::nameDialogSize);
}

void EditInstanceNameOverlay::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        sendChangeMessage();
    else if (button == &renameButton)
        renameInstance();
}

void EditInstanceNameOverlay::textEditorTextChanged (juce::TextEditor&)
{
    const auto name = nameEditor.getText();
    // The untrimmed text is checked here, so "Lead " and "Lead" are tested as different names.
    renameButton.setEnabled (name.isNotEmpty() && VarneskLabsAudioProcessor::isInstanceNameFree (name));
}

void EditInstanceNameOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    renameInstance();
}

void EditInstanceNameOverlay::renameInstance()
{
    // A name of blanks only renames nothing: the instance never becomes "".
    const auto name = nameEditor.getText().trim();
    // Returns without any message, so the dialog stays open.
    if (name.isEmpty())
        return;

    processor->setInstanceName (name, false);
    // Action first, then the change message that closes the dialog.
    sendActionMessage ("editInstanceNamerOverlay_rename");
    sendChangeMessage();
}
