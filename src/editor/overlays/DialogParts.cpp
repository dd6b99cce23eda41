/*
 * Helpers shared by the preset, instance-name and share dialogs. The layout and paint helpers each
 * compute the same PresetDialogLayouts rectangles from the overlay's current size and scale, so
 * the painted text and the child bounds always agree. A dialog calls sizeTo and addButtons or
 * addNameField in its constructor. It calls a layout helper from resized, a paint helper from
 * paint and answer from buttonClicked.
 */
#include "editor/overlays/DialogParts.h"

#include "editor/overlays/NameRules.h"
#include "lookandfeel/EmbeddedFonts.h"

namespace DialogParts
{
void sizeTo (WindowOverlay& overlay, PresetDialogLayouts::DesignSize size)
{
    // Truncates toward zero. For example, nameDialogSize at scale 1.5 gives 360.5 x 1.5 = 540.75
    // and 140.5 x 1.5 = 210.75, so the overlay becomes 540 x 210; at scale 1 it becomes 360 x 140.
    const auto pixels = size.at (overlay.getScale());
    overlay.setSize (pixels.x, pixels.y);
}

void addButtons (WindowOverlay& overlay, std::initializer_list<juce::Button*> buttons)
{
    for (auto* b : buttons)
    {
        // The overlay is each button's listener, so its own buttonClicked receives every click.
        b->addListener (&overlay);
        b->setLookAndFeel (&overlay.overlayLookAndFeel);
        overlay.addAndMakeVisible (*b);
    }
}

void addNameField (WindowOverlay& overlay, juce::TextEditor& field, juce::TextEditor::Listener& listener)
{
    NameRules::restrict (field);
    field.setWantsKeyboardFocus (true);
    field.addListener (&listener);
    field.setLookAndFeel (&overlay.overlayLookAndFeel);
    overlay.addAndMakeVisible (field);
}

void layOutNameDialog (WindowOverlay& overlay, juce::TextEditor& field, juce::Button& confirm, juce::Button& cancel)
{
    const float s = overlay.getScale();
    const auto l = PresetDialogLayouts::nameDialog (overlay.getWidth(), overlay.getHeight(), s);
    // The look-and-feel takes the scale before the children get their bounds, so the button labels
    // are drawn at the new scale.
    overlay.overlayLookAndFeel.setScale (s);
    // Before the bounds: a font change scrolls the field to its caret, and a taller
    // caret in the old bounds would scroll a pre-filled name half out of view.
    field.setFont (EmbeddedFonts::getRegularFont (14.0f * s));
    field.setBounds (l.field);
    confirm.setBounds (l.confirm);
    cancel.setBounds (l.cancel);
}

void paintNameDialog (WindowOverlay& overlay, juce::Graphics& g, const juce::String& message, const juce::String& label)
{
    overlay.paintWindow (g);

    const float s = overlay.getScale();
    const auto l = PresetDialogLayouts::nameDialog (overlay.getWidth(), overlay.getHeight(), s);
    overlay.drawTextWithShadow (g, message, overlay.contentX, overlay.contentY + l.messageBaseline, l.messageWidth,
                                juce::Colours::black);
    overlay.drawText (g, label, l.label.getX(), overlay.contentY + l.label.getY(), l.label.getWidth(), l.label.getHeight(),
                      14.0f * s, false, juce::Justification::centredLeft, true, juce::Colours::black);
}

void layOutQuestion (WindowOverlay& overlay, const PresetDialogLayouts::Question& q, juce::Button& confirm,
                     juce::Button* cancel)
{
    overlay.overlayLookAndFeel.setScale (overlay.getScale());
    confirm.setBounds (q.confirm);
    // A notice passes no cancel button and gets only its confirm bounds.
    if (cancel != nullptr)
        cancel->setBounds (q.cancel);
}

void paintQuestion (WindowOverlay& overlay, juce::Graphics& g, const juce::String& message,
                    const PresetDialogLayouts::Question& q)
{
    overlay.paintWindow (g);
    overlay.drawTextWithShadow (g, message, overlay.contentX, overlay.contentY + q.messageBaseline, q.messageWidth,
                                juce::Colours::black);
}

void answer (WindowOverlay& overlay, juce::Button* clicked, juce::Button& confirm, juce::Button* cancel,
             const juce::String& action)
{
    // The action comes before the change message, so its handler runs before the dialog's close
    // request. An empty action, as for a notice, sends nothing here.
    if (clicked == &confirm && action.isNotEmpty())
        overlay.sendActionMessage (action);
    // A click on any other button reaching this listener sends no message at all.
    if (clicked == &confirm || (cancel != nullptr && clicked == cancel))
        overlay.sendChangeMessage();
}
} // namespace DialogParts
