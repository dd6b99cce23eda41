#pragma once

#include "editor/overlays/PresetDialogLayouts.h"
#include "editor/overlays/WindowOverlay.h"

#include <initializer_list>

// What the preset, instance-name and share dialogs build alike: their size, their
// buttons and name fields drawn with the overlay's look, the name dialog's and the
// questions' layout and painting, and the questions' answers. Message thread only.
namespace DialogParts
{
// The overlay's size from a design size at its scale; its position stays.
void sizeTo (WindowOverlay& overlay, PresetDialogLayouts::DesignSize size);

// The overlay listens to each button; each is drawn with the overlay look and shown.
void addButtons (WindowOverlay& overlay, std::initializer_list<juce::Button*> buttons);

// A name field under the name rules that wants the keyboard focus, with its
// listener, drawn with the overlay look and shown.
void addNameField (WindowOverlay& overlay, juce::TextEditor& field, juce::TextEditor::Listener& listener);

// The name dialogs' children at the overlay's size and scale. The field's font
// (Regular 14 x scale) reaches only text entered from then on.
void layOutNameDialog (WindowOverlay& overlay, juce::TextEditor& field, juce::Button& confirm, juce::Button& cancel);

// The panel, the message and the field's label.
void paintNameDialog (WindowOverlay& overlay, juce::Graphics& g, const juce::String& message, const juce::String& label);
// A question's buttons where its layout puts them (a notice has no cancel button);
// the overlay look takes the scale, so the labels grow with it.
void layOutQuestion (WindowOverlay& overlay, const PresetDialogLayouts::Question& q, juce::Button& confirm,
                     juce::Button* cancel);

// The panel and the question's message.
void paintQuestion (WindowOverlay& overlay, juce::Graphics& g, const juce::String& message,
                    const PresetDialogLayouts::Question& q);

// The confirm button sends the action (none for a notice), then the change
// message; the cancel button only the change message; other buttons nothing.
void answer (WindowOverlay& overlay, juce::Button* clicked, juce::Button& confirm, juce::Button* cancel,
             const juce::String& action);
} // namespace DialogParts
