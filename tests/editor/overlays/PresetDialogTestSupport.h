#pragma once

#include "editor/editor_base/EditorTestSupport.h"
#include "editor/platform/FakeClipboard.h"
#include "settings/MessagePump.h"

#include <vector>

// Dialog tests: the editor base's fixture with a fake clipboard, typing into
// fields as the keyboard does, and delivery of what is already queued (text
// change notifications, action and change messages) without waiting for anything.
namespace vqx::presetdialogtest
{
using namespace vqx::editortest;

inline void deliverQueuedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// One key press per character, as typing reaches the field. A field whose text
// was set with a notification takes it again from its value when the message
// loop next runs: deliver the queued messages before typing into it, as a user
// always comes after the loop.
inline void type (juce::TextEditor& field, const juce::String& text)
{
    for (auto c : text)
        field.keyPressed (juce::KeyPress (c < 128 ? (int) c : 0, {}, c));
}

inline void press (juce::TextEditor& field, int keyCode) { field.keyPressed (juce::KeyPress (keyCode)); }

// Selects all and types over it; an empty text deletes the selection.
inline void replaceText (juce::TextEditor& field, const juce::String& text)
{
    field.selectAll();
    if (text.isEmpty())
        press (field, juce::KeyPress::backspaceKey);
    type (field, text);
}

// What an overlay broadcast, in order: action strings and "<change>".
struct Broadcasts : juce::ActionListener, juce::ChangeListener
{
    template <typename Overlay>
    explicit Broadcasts (Overlay& o)
    {
        o.addActionListener (this);
        o.addChangeListener (this);
    }

    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { received.add ("<change>"); }

    juce::StringArray received;
};

class PresetDialogTest : public EditorTest
{
protected:
    VarneskLabsEditor& openBase (Processor& p)
    {
        auto& e = openBaseEditor (p);
        e.clipboard = &clipboard;
        return e;
    }

    VarneskLabsEditor& openBase() { return openBase (makeProcessor()); }

    static PresetStateManager& storeOf (Processor& p) { return p.presetStateManager; }

    // Every user slot stored, named "User 1" to "User 24".
    static void fillUserSlots (PresetStateManager& store)
    {
        for (int k = 0; k < store.parameterManager->numUserSlots; ++k)
            ASSERT_TRUE (store.saveAsUserPreset (store.parameterManager->numFactorySlots + k, "User " + juce::String (k + 1)));
    }

    FakeClipboard clipboard;
};
} // namespace vqx::presetdialogtest
