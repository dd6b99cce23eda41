/*
 * Builds the share dialog's content: the constructor wires the two buttons, the read-only code
 * view and the optional name field, setCode stores the state code and shows it, and each edit of
 * the name field rebuilds the shown code through ShareCode::withPresetName. The copy button hands
 * the stored code to the clipboard and the e-mail button hands it, wrapped in a mailto address, to
 * the launcher, whose allow-list decides what is opened. When the clipboard or launcher pointer is
 * set, that object is used instead of the default.
 */
#include "editor/overlays/SharePresetOverlay.h"

#include "editor/overlays/DialogParts.h"
#include "editor/overlays/PresetDialogLayouts.h"
#include "editor/overlays/ShareCode.h"
#include "editor/platform/Clipboard.h"
#include "editor/platform/Launcher.h"
#include "lookandfeel/EmbeddedFonts.h"

namespace L = PresetDialogLayouts;

SharePresetOverlay::SharePresetOverlay (const juce::String& dialogTitle) : WindowOverlay (dialogTitle)
{
    DialogParts::addButtons (*this, { &copyButton, &emailButton });

    codeEditor.setMultiLine (true, true);
    codeEditor.setReadOnly (true);
    // Focusing the code view selects all of it, so a manual copy takes the whole code.
    codeEditor.setSelectAllWhenFocused (true);
    codeEditor.setLookAndFeel (&codeLookAndFeel);
    addAndMakeVisible (codeEditor);

    DialogParts::addNameField (*this, presetNameEditor, *this);
    presetNameEditor.setTextToShowWhenEmpty ("Preset Name (optional)", juce::Colour (0xff808080));

    DialogParts::sizeTo (*this, PresetDialogLayouts::shareSize);
}

SharePresetOverlay::~SharePresetOverlay()
{
    // codeLookAndFeel dies before the editor that uses it.
    codeEditor.setLookAndFeel (nullptr);
}

void SharePresetOverlay::setCode (const juce::String& stateCode)
{
    code = stateCode;
    codeEditor.setText (buildShareCode(), true);
    // The code was just shown with whatever the name field held; the field is then cleared without
    // a change message, so no rebuild follows.
    presetNameEditor.setText ({}, false);
}

juce::String SharePresetOverlay::buildShareCode() const
{
    return ShareCode::withPresetName (code, presetNameEditor.getText());
}

void SharePresetOverlay::textEditorTextChanged (juce::TextEditor&)
{
    // Rebuilds from the stored code itself, not from the code setCode received, and shows the same
    // result, so the stored code and the shown text stay equal.
    code = buildShareCode();
    codeEditor.setText (buildShareCode(), true);
}

void SharePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &copyButton)
    {
        // The highlight spans the stored code's length, which matches the shown text, before the
        // same text is copied.
        codeEditor.setHighlightedRegion ({ 0, code.length() });
        (clipboard != nullptr ? *clipboard : Clipboard::getDefault()).copyText (code);
    }
    else if (button == &emailButton)
    {
        (launcher != nullptr ? *launcher : Launcher::getDefault()).open (ShareCode::mailUrl (code, productName).toString (true));
    }
}

void SharePresetOverlay::paint (juce::Graphics& g)
{
    paintWindow (g);

    const auto l = L::share (getWidth(), getHeight(), scale);
    drawTextWithShadow (g, "Copy & paste the following code to share or recall the current plug-in state.", l.textX,
                        contentY + l.firstBaseline, l.textWidth, juce::Colours::black);
    drawTextWithShadow (g,
                        "Optional: By specifying a preset name, this code will automatically try to create a user "
                        "preset (when pasted).",
                        l.textX, contentY + l.secondBaseline, l.textWidth, juce::Colours::black);
}

void SharePresetOverlay::resized()
{
    WindowOverlay::resized();

    codeEditor.setScrollBarThickness (L::t (8.5f, scale));
    // Only text set from now on takes the new font.
    codeEditor.setFont (EmbeddedFonts::getRegularFont (13.0f * scale));

    const auto l = L::share (getWidth(), getHeight(), scale);
    presetNameEditor.setBounds (l.presetName);
    copyButton.setBounds (l.copy);
    emailButton.setBounds (l.email);
    codeEditor.setBounds (l.code);
}

void SharePresetOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    DialogParts::sizeTo (*this, PresetDialogLayouts::shareSize);
    // The overlay look-and-feel takes the scale that the base call has just stored, after the
    // component has been resized to the design size at that scale.
    overlayLookAndFeel.setScale (scale);
}
