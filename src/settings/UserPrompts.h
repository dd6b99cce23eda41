#pragma once

#include "lookandfeel/LibraryComponentLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Message boxes and file choosers for the settings flows. Modal loops are off, so
// every call returns at once and its callback runs later on the message thread, at
// most once. Callers keep no reference to a box; a callback that outlives its flow's
// owner must check that the owner still exists (see LocalDataManager).
class UserPrompts
{
public:
    enum class Icon
    {
        none,
        question,
        warning,
        info
    };

    struct Box
    {
        Icon icon = Icon::none;
        juce::String title, message;
        juce::String button;        // empty: the library's default text
        juce::String cancelButton;  // second button of askOkCancel
        juce::Component* centredOn = nullptr;  // null: centred on the screen
    };

    virtual ~UserPrompts() = default;

    // One button; closed() runs when the box has gone, however it was closed.
    virtual void showMessage (const Box& box, std::function<void()> closed) = 0;
    // Two buttons; answered (true) for the first, false for the second or a dismissal.
    virtual void askOkCancel (const Box& box, std::function<void (bool first)> answered) = 0;

    // Native choosers for one file; chosen() gets an empty juce::File when cancelled.
    virtual void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                   std::function<void (const juce::File&)> chosen) = 0;
    // Warns before an existing file is overwritten.
    virtual void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                   std::function<void (const juce::File&)> chosen) = 0;
};

// The real prompts: the library's alert windows and file chooser. Owns the chooser
// that is open; destroying this object closes it without a callback.
class JuceUserPrompts : public UserPrompts
{
public:
    JuceUserPrompts() = default;
    ~JuceUserPrompts() override;

    void showMessage (const Box& box, std::function<void()> closed) override;
    void askOkCancel (const Box& box, std::function<void (bool first)> answered) override;
    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override;
    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override;

private:
    void launchChooser (const juce::String& title, const juce::File& start, const juce::String& pattern, int flags,
                        std::function<void (const juce::File&)> chosen);

    // Draws the library's own browser, where no system chooser is installed; it
    // outlives the chooser.
    LibraryComponentLook browserLook;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (JuceUserPrompts)
};
