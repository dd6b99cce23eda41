#pragma once

#include "lookandfeel/LookAndFeelOverlay.h"

// Text editors and labels of the dialogs: a plain light field without any
// visible outline, labels in Regular 15 x scale. Message thread only.
class LfTextEditor : public LookAndFeelOverlay
{
public:
    LfTextEditor();

    // The dialog-field colours on top of the overlay family's (the check box
    // look-and-feel uses the same ones).
    static void applyDialogColours (juce::LookAndFeel& lookAndFeel);

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfTextEditor)
};
