#include "lookandfeel/LookAndFeelOverlayCheckbox.h"

#include "lookandfeel/IconGlyph.h"
#include "lookandfeel/LfTextEditor.h"

LookAndFeelOverlayCheckbox::LookAndFeelOverlayCheckbox() { LfTextEditor::applyDialogColours (*this); }

void LookAndFeelOverlayCheckbox::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y,
                                              float w, float h, bool ticked, bool, bool highlighted, bool down)
{
    // The box sits 3 px lower than the area given.
    const auto enabled = component.isEnabled();
    drawButtonShape (g, highlighted, down, enabled, x, y + 3.0f, w, h);
    if (! ticked)
        return;

    // The icon is centred in the box grown by 10 x scale on every side; its
    // shadow lies one pixel right of and below it.
    const auto grow = scaled (10.0f);
    const auto area = [&] (float offset) {
        return juce::Rectangle<float> (x - grow + offset, y + offset - grow, juce::jmax (0.0f, w + 2.0f * grow),
                                       juce::jmax (0.0f, h + 2.0f * grow));
    };
    const auto opacity = opacityFor (enabled);
    g.setColour (juce::Colour (0x22000000).withMultipliedAlpha (opacity));
    drawIconGlyph (g, Icons::ok, scaled (13.0f), area (2.0f));
    g.setColour (juce::Colour (0xff000000).withMultipliedAlpha (opacity));
    drawIconGlyph (g, Icons::ok, scaled (13.0f), area (1.0f));
}
