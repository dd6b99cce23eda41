#include "editor/overlays/AddUserPresetOverlay.h"

#include "editor/overlays/NameRules.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "lookandfeel/EmbeddedFonts.h"
#include "model/preset_store/PresetStateManager.h"

namespace L = PresetDialogLayouts;

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& dialogTitle, PresetStateManager* store)
    : WindowOverlay (dialogTitle), presetStore (store)
{
    NameRules::restrict (presetNameEditor);
    presetNameEditor.setWantsKeyboardFocus (true);
    presetNameEditor.addListener (this);
    presetNameEditor.setLookAndFeel (&overlayLookAndFeel);
    addAndMakeVisible (presetNameEditor);

    for (auto* b : { &createButton, &cancelButton })
    {
        b->addListener (this);
        b->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (*b);
    }

    const auto size = L::nameDialogSize.at (scale);
    setSize (size.x, size.y);
}

AddUserPresetOverlay::~AddUserPresetOverlay() = default;

void AddUserPresetOverlay::resized()
{
    WindowOverlay::resized();

    const auto l = L::nameDialog (getWidth(), getHeight(), scale);
    overlayLookAndFeel.setScale (scale);
    // Only text entered from now on takes the new font. Before the bounds: a font
    // change scrolls the field to its caret, and a taller caret in the old bounds
    // would scroll a pre-filled name half out of view.
    presetNameEditor.setFont (EmbeddedFonts::getRegularFont (14.0f * scale));
    presetNameEditor.setBounds (l.field);
    createButton.setBounds (l.confirm);
    cancelButton.setBounds (l.cancel);
}

void AddUserPresetOverlay::paintWithMessage (juce::Graphics& g, const juce::String& message)
{
    paintWindow (g);

    const auto l = L::nameDialog (getWidth(), getHeight(), scale);
    drawTextWithShadow (g, message, contentX, contentY + l.messageBaseline, l.messageWidth, juce::Colours::black);
    drawText (g, "New preset name:", l.label.getX(), contentY + l.label.getY(), l.label.getWidth(), l.label.getHeight(),
              14.0f * scale, false, juce::Justification::centredLeft, true, juce::Colours::black);
}

void AddUserPresetOverlay::paint (juce::Graphics& g)
{
    paintWithMessage (g, "You are about to create a new global user preset.");
}

void AddUserPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::nameDialogSize.at (scale);
    setSize (size.x, size.y);
}

void AddUserPresetOverlay::buttonClicked (juce::Button* button)
{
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

    presetName = typedName();
    sendActionMessage (actionPrefix + "add");
    sendChangeMessage();
}

void AddUserPresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    const auto name = typedName();
    createButton.setEnabled (name.isNotEmpty() && ! presetStore->presetNameExists (name));
}

void AddUserPresetOverlay::textEditorReturnKeyPressed (juce::TextEditor&)
{
    confirmIfNamed();
}
