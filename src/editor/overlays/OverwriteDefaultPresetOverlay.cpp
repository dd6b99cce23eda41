/*
 * Overwrite-default question. It is built at 360.5 x 140.5 design size. It lays out and paints
 * from the overwriteDefault layout at its current size, so the buttons and message follow any
 * later resize. Clicks go through DialogParts::answer.
 */
#include "editor/overlays/OverwriteDefaultPresetOverlay.h"

#include "editor/overlays/DialogParts.h"

namespace L = PresetDialogLayouts;

OverwriteDefaultPresetOverlay::OverwriteDefaultPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    DialogParts::addButtons (*this, { &overwriteButton, &cancelButton });
    DialogParts::sizeTo (*this, L::overwriteDefaultBuiltSize);
}

void OverwriteDefaultPresetOverlay::paint (juce::Graphics& g)
{
    DialogParts::paintQuestion (*this, g,
                                "You are about to overwrite the default preset. Are you sure?\n"
                                "(the default present can be reset to factory any time).",
                                L::overwriteDefault (getWidth(), getHeight(), scale));
}

void OverwriteDefaultPresetOverlay::resized()
{
    WindowOverlay::resized();
    // The confirm button is anchored to the bottom right; cancel sits left of it.
    DialogParts::layOutQuestion (*this, L::overwriteDefault (getWidth(), getHeight(), scale), overwriteButton,
                                 &cancelButton);
}

void OverwriteDefaultPresetOverlay::buttonClicked (juce::Button* button)
{
    DialogParts::answer (*this, button, overwriteButton, &cancelButton, "overwriteDefaultPresetOverlay_overwrite");
}

void OverwriteDefaultPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    // From the first scale on, the width becomes 330.5 design px, which is 330 px at scale 1, and
    // the buttons move left with the right edge.
    DialogParts::sizeTo (*this, L::overwriteDefaultSize);
}
