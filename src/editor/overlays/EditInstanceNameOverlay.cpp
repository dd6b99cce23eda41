#include "editor/overlays/EditInstanceNameOverlay.h"

#include "editor/overlays/NameRules.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

namespace L = PresetDialogLayouts;

EditInstanceNameOverlay::EditInstanceNameOverlay (const juce::String& dialogTitle, VarneskLabsAudioProcessor* processorToRename)
    : WindowOverlay (dialogTitle), processor (processorToRename)
{
    NameRules::restrict (nameEditor);
    nameEditor.setWantsKeyboardFocus (true);
    nameEditor.addListener (this);
    nameEditor.setLookAndFeel (&overlayLookAndFeel);
    // With a notification: once delivered, the check disables the button for the
    // instance's own name.
    nameEditor.setText (processor->getInstanceName(), true);
    addAndMakeVisible (nameEditor);

    for (auto* b : { &renameButton, &cancelButton })
    {
        b->addListener (this);
        b->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (*b);
    }

    const auto size = L::nameDialogSize.at (scale);
    setSize (size.x, size.y);
}

void EditInstanceNameOverlay::resized()
{
    WindowOverlay::resized();

    const auto l = L::nameDialog (getWidth(), getHeight(), scale);
    overlayLookAndFeel.setScale (scale);
    // Before the bounds: a font change scrolls the field to its caret, and a taller
    // caret in the old bounds would scroll the name half out of view.
    nameEditor.setFont (EmbeddedFonts::getRegularFont (14.0f * scale));
    nameEditor.setBounds (l.field);
    renameButton.setBounds (l.confirm);
    cancelButton.setBounds (l.cancel);
}

void EditInstanceNameOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);

    const auto l = L::nameDialog (getWidth(), getHeight(), scale);
    drawTextWithShadow (g, "Rename this specific plugin instance.", contentX, contentY + l.messageBaseline, l.messageWidth,
                        juce::Colours::black);
    drawText (g, "Instance name:", l.label.getX(), contentY + l.label.getY(), l.label.getWidth(), l.label.getHeight(),
              14.0f * scale, false, juce::Justification::centredLeft, true, juce::Colours::black);
}

void EditInstanceNameOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::nameDialogSize.at (scale);
    setSize (size.x, size.y);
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
    if (name.isEmpty())
        return;

    processor->setInstanceName (name, false);
    sendActionMessage ("editInstanceNamerOverlay_rename");
    sendChangeMessage();
}
