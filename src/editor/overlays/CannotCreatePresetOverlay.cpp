#include "editor/overlays/CannotCreatePresetOverlay.h"

#include "editor/overlays/PresetDialogLayouts.h"

namespace L = PresetDialogLayouts;

CannotCreatePresetOverlay::CannotCreatePresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    okButton.addListener (this);
    okButton.setLookAndFeel (&overlayLookAndFeel);
    addAndMakeVisible (okButton);
    const auto size = L::cannotCreateSize.at (scale);
    setSize (size.x, size.y);
}

void CannotCreatePresetOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
    const auto q = L::cannotCreate (getWidth(), getHeight(), scale);
    drawTextWithShadow (g,
                        "All available preset slots are already in use. You'll have to delete at least one preset "
                        "before creating a new one.",
                        contentX, contentY + q.messageBaseline, q.messageWidth, juce::Colours::black);
}

void CannotCreatePresetOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.setScale (scale);
    okButton.setBounds (L::cannotCreate (getWidth(), getHeight(), scale).confirm);
}

void CannotCreatePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        sendChangeMessage();
}

void CannotCreatePresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::cannotCreateSize.at (scale);
    setSize (size.x, size.y);
}
