#pragma once

#include "editor/overlays/BetterTextEditor.h"
#include "editor/overlays/WindowOverlay.h"

class VarneskLabsAudioProcessor;

// The "RENAME INSTANCE" dialog content. Unlike the preset dialogs it does its work
// itself: it renames the processor's instance, then sends
// "editInstanceNamerOverlay_rename" (which the editor ignores) and a change message
// that closes it. The typed name is checked as typed (a trailing blank counts) and
// used trimmed; every live instance, this one included, takes part in the check.
//
// Message thread only. The processor outlives the dialog; the check and the rename
// each take the registry lock of the live processors for one call.
class EditInstanceNameOverlay : public WindowOverlay,
                                public juce::ChangeListener,
                                public juce::TextEditor::Listener
{
public:
    EditInstanceNameOverlay (const juce::String& dialogTitle, VarneskLabsAudioProcessor* processorToRename);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    void textEditorTextChanged (juce::TextEditor& field) override;
    // Renames whenever the trimmed name is not empty, also with the button disabled.
    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void renameInstance();

    BetterTextEditor nameEditor;
    juce::TextButton renameButton { "Rename Instance" };
    juce::TextButton cancelButton { "Cancel" };
    VarneskLabsAudioProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditInstanceNameOverlay)
};
