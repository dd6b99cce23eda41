#include "editor/overlays/OverwriteDefaultPresetOverlay.h"

#include "editor/overlays/PresetDialogLayouts.h"

namespace L = PresetDialogLayouts;

OverwriteDefaultPresetOverlay::OverwriteDefaultPresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    for (auto* b : { &overwriteButton, &cancelButton })
    {
        b->addListener (this);
        b->setLookAndFeel (&overlayLookAndFeel);
        addAndMakeVisible (*b);
    }
    setSize (L::t (360.5f, scale), L::t (140.5f, scale));
}

void OverwriteDefaultPresetOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);
    const auto q = L::overwriteDefault (getWidth(), getHeight(), scale);
    drawTextWithShadow (g,
                        "You are about to overwrite the default preset. Are you sure?\n"
                        "(the default present can be reset to factory any time).",
                        contentX, contentY + q.messageBaseline, q.messageWidth, juce::Colours::black);
}

void OverwriteDefaultPresetOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.setScale (scale);
    const auto q = L::overwriteDefault (getWidth(), getHeight(), scale);
    overwriteButton.setBounds (q.confirm);
    cancelButton.setBounds (q.cancel);
}

void OverwriteDefaultPresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &overwriteButton)
        sendActionMessage ("overwriteDefaultPresetOverlay_overwrite");
    if (button == &overwriteButton || button == &cancelButton)
        sendChangeMessage();
}

void OverwriteDefaultPresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    const auto size = L::overwriteDefaultSize.at (scale);
    setSize (size.x, size.y);
}
