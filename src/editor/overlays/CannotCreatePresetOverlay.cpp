/*
 * Shows the notice that all preset slots are taken, with a single Ok button. Paint and layout both
 * recompute the same layout from the current size and scale.
 */
#include "editor/overlays/CannotCreatePresetOverlay.h"

#include "editor/overlays/DialogParts.h"

namespace L = PresetDialogLayouts;

CannotCreatePresetOverlay::CannotCreatePresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    DialogParts::addButtons (*this, { &okButton });
    // The size is set at the construction scale, and setScale() repeats it.
    DialogParts::sizeTo (*this, L::cannotCreateSize);
}

void CannotCreatePresetOverlay::paint (juce::Graphics& g)
{
    // The layout is rebuilt on each paint from the current width, height and scale, the same call
    // resized() makes, so the text and the button position agree.
    DialogParts::paintQuestion (*this, g,
                                "All available preset slots are already in use. You'll have to delete at least one "
                                "preset before creating a new one.",
                                L::cannotCreate (getWidth(), getHeight(), scale));
}

void CannotCreatePresetOverlay::resized()
{
    WindowOverlay::resized();
    DialogParts::layOutQuestion (*this, L::cannotCreate (getWidth(), getHeight(), scale), okButton, nullptr);
}

void CannotCreatePresetOverlay::buttonClicked (juce::Button* button)
{
    // No second button and an empty action name are passed, so only Ok is handled.
    DialogParts::answer (*this, button, okButton, nullptr, {});
}

void CannotCreatePresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    // The size is set again after the base has taken the new scale.
    DialogParts::sizeTo (*this, L::cannotCreateSize);
}
