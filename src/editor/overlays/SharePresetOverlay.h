#pragma once

#include "editor/overlays/BetterTextEditor.h"
#include "editor/overlays/WindowOverlay.h"
#include "lookandfeel/LfTextEditor.h"

class Clipboard;
class Launcher;

// The "SHARE PRESET" dialog content: shows the state code, optionally with a preset
// name that makes the receiving plug-in offer a user preset, and copies it to the
// clipboard or hands it to the mail program. Neither button closes the dialog; its
// window's close button does. code always equals the text shown in codeEditor.
//
// Message thread only. Clipboard and launcher are the process's own unless a test
// puts its fakes in their place before the first click.
class SharePresetOverlay : public WindowOverlay, public juce::TextEditor::Listener
{
public:
    explicit SharePresetOverlay (const juce::String& dialogTitle);
    ~SharePresetOverlay() override;

    // Filling by the creator, right after construction: the state code of the
    // current values; the name field starts empty.
    void setCode (const juce::String& stateCode);

    // code with the name field's text as its preset name.
    juce::String buildShareCode() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    void textEditorTextChanged (juce::TextEditor& field) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}

    LfTextEditor codeLookAndFeel;
    juce::TextButton copyButton { "Copy to Clipboard" };
    juce::TextButton emailButton { "Share via e-mail" };
    juce::TextEditor codeEditor;
    BetterTextEditor presetNameEditor;
    juce::String code;

    juce::String productName { JucePlugin_Name };
    Clipboard* clipboard = nullptr;  // null: the system clipboard
    Launcher* launcher = nullptr;    // null: the process's launcher

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharePresetOverlay)
};
