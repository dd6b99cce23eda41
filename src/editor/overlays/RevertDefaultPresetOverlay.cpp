#include "editor/overlays/RevertDefaultPresetOverlay.h"

#include "editor/overlays/PresetDialogLayouts.h"

namespace L = PresetDialogLayouts;

RevertDefaultPresetOverlay::RevertDefaultPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    for (auto* b : { &revertButton, &cancelButton })
    {
        b->addListener (this);
        b->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (*b);
    }
    const auto size = L::revertDefaultSize.at (scale);
    setSize (size.x, size.y);
}

void RevertDefaultPresetOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
    const auto q = L::revertDefault (getWidth(), getHeight(), scale);
    drawTextWithShadow (g, "You are about to revert your default preset back to the factory setting, are you sure?",
                        contentX, contentY + q.messageBaseline, q.messageWidth, juce::Colours::black);
}

void RevertDefaultPresetOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.setScale (scale);
    const auto q = L::revertDefault (getWidth(), getHeight(), scale);
    revertButton.setBounds (q.confirm);
    cancelButton.setBounds (q.cancel);
}

void RevertDefaultPresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &revertButton)
        sendActionMessage ("revertDefaultPresetOverlay_revert");
    if (button == &revertButton || button == &cancelButton)
        sendChangeMessage();
}

void RevertDefaultPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::revertDefaultSize.at (scale);
    setSize (size.x, size.y);
}
