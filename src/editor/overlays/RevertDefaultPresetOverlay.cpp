/*
 * Revert-default question. It is sized 360.5 x 140.5 design px both when built and after each
 * scale. It lays out and paints from the revertDefault layout at its current size. Clicks go
 * through DialogParts::answer.
 */
#include "editor/overlays/RevertDefaultPresetOverlay.h"

#include "editor/overlays/DialogParts.h"

namespace L = PresetDialogLayouts;

RevertDefaultPresetOverlay::RevertDefaultPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    DialogParts::addButtons (*this, { &revertButton, &cancelButton });
    DialogParts::sizeTo (*this, L::revertDefaultSize);
}

void RevertDefaultPresetOverlay::paint (juce::Graphics& g)
{
    DialogParts::paintQuestion (*this, g,
                                "You are about to revert your default preset back to the factory setting, are you sure?",
                                L::revertDefault (getWidth(), getHeight(), scale));
}

void RevertDefaultPresetOverlay::resized()
{
    WindowOverlay::resized();
    // The rectangles are recomputed from the current size, so the buttons follow the bottom-right
    // corner.
    DialogParts::layOutQuestion (*this, L::revertDefault (getWidth(), getHeight(), scale), revertButton, &cancelButton);
}

void RevertDefaultPresetOverlay::buttonClicked (juce::Button* button)
{
    // Revert sends its action, then the change message; cancel sends only the change message.
    DialogParts::answer (*this, button, revertButton, &cancelButton, "revertDefaultPresetOverlay_revert");
}

void RevertDefaultPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    DialogParts::sizeTo (*this, L::revertDefaultSize);
}
