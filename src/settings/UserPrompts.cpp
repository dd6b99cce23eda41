/*
 * Implements the prompt interface with the library's asynchronous message boxes and file choosers:
 * each call returns at once, and the answer arrives later through the callback it was passed. Box
 * carries the icon, the title, the texts and the component to centre on, and toLibraryIcon maps
 * the interface's icons to the library's. Both file choices go through launchChooser, which holds
 * the open chooser in the chooser member.
 */
#include "settings/UserPrompts.h"

namespace
{
juce::MessageBoxIconType toLibraryIcon (UserPrompts::Icon icon)
{
    switch (icon)
    {
        case UserPrompts::Icon::question: return juce::MessageBoxIconType::QuestionIcon;
        case UserPrompts::Icon::warning:  return juce::MessageBoxIconType::WarningIcon;
        case UserPrompts::Icon::info:     return juce::MessageBoxIconType::InfoIcon;
        case UserPrompts::Icon::none:     break;
    }
    // Icon::none, and any value outside the listed enumerators, ends here as NoIcon.
    return juce::MessageBoxIconType::NoIcon;
}
} // namespace

JuceUserPrompts::~JuceUserPrompts() = default;

void JuceUserPrompts::showMessage (const Box& box, std::function<void()> closed)
{
    // The callback is captured by value, so the caller's function need not outlive this call; an
    // empty callback is skipped.
    juce::AlertWindow::showMessageBoxAsync (toLibraryIcon (box.icon), box.title, box.message, box.button, box.centredOn,
                                            juce::ModalCallbackFunction::create ([closed] (int)
                                            {
                                                if (closed != nullptr)
                                                    closed();
                                            }));
}

void JuceUserPrompts::askOkCancel (const Box& box, std::function<void (bool first)> answered)
{
    juce::AlertWindow::showOkCancelBox (toLibraryIcon (box.icon), box.title, box.message, box.button,
                                        box.cancelButton, box.centredOn,
                                        juce::ModalCallbackFunction::create ([answered] (int result)
                                        {
                                            // A non-zero result, from the first button, is passed
                                            // as true; cancel or dismissal gives 0 and so false.
                                            if (answered != nullptr)
                                                answered (result != 0);
                                        }));
}

void JuceUserPrompts::chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                        std::function<void (const juce::File&)> chosen)
{
    launchChooser (title, start, pattern, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   std::move (chosen));
}

void JuceUserPrompts::chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                        std::function<void (const juce::File&)> chosen)
{
    // warnAboutOverwriting makes the chooser ask before it returns a file that already exists.
    launchChooser (title, start, pattern,
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting,
                   std::move (chosen));
}

void JuceUserPrompts::launchChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                     int flags, std::function<void (const juce::File&)> chosen)
{
    // A new request replaces a chooser still open; the replaced one calls nothing.
    chooser = std::make_unique<juce::FileChooser> (title, start, pattern, true);
    chooser->launchAsync (flags, [chosen] (const juce::FileChooser& fc)
    {
        // getResult is an empty File when the user cancels, so the callback also runs on a cancel
        // and has to check for it.
        if (chosen != nullptr)
            chosen (fc.getResult());
    });

    // The library's browser, when it is the chooser, is modal from its launch on.
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)))
        box->setLookAndFeel (&browserLook);
}
