#include "editor/overlays/DeleteUserPresetOverlay.h"

#include "editor/overlays/PresetDialogLayouts.h"

namespace L = PresetDialogLayouts;

DeleteUserPresetOverlay::DeleteUserPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    for (auto* b : { &deleteButton, &cancelButton })
    {
        b->addListener (this);
        b->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (*b);
    }
    const auto size = L::deleteUserPresetSize.at (scale);
    setSize (size.x, size.y);
}

void DeleteUserPresetOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
    const auto q = L::deleteUserPreset (getWidth(), getHeight(), scale);
    drawTextWithShadow (g, "You are about to delete \"" + presetName + "\", are you sure?", contentX,
                        contentY + q.messageBaseline, q.messageWidth, juce::Colours::black);
}

void DeleteUserPresetOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.setScale (scale);
    const auto q = L::deleteUserPreset (getWidth(), getHeight(), scale);
    deleteButton.setBounds (q.confirm);
    cancelButton.setBounds (q.cancel);
}

void DeleteUserPresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &deleteButton)
        sendActionMessage ("deleteUserPresetOverlay_delete");
    if (button == &deleteButton || button == &cancelButton)
        sendChangeMessage();
}

void DeleteUserPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::deleteUserPresetSize.at (scale);
    setSize (size.x, size.y);
}
