#include "settings/UserPrompts.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Closes the box on top as if its button with the given result was pressed.
bool pressOnTopBox (int result)
{
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    if (box == nullptr)
        return false;
    box->exitModalState (result);
    return true;
}
} // namespace

TEST (JuceUserPrompts, BoxesAnswerThroughTheirCallbacksAfterTheyClose)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    JuceUserPrompts prompts;

    std::vector<int> answers;
    UserPrompts::Box b;
    b.icon = UserPrompts::Icon::question;
    b.title = "Confirm deletion of local data";
    b.message = "You are absolutely sure?";
    b.button = "Yes, totally!";
    b.cancelButton = "Cancel";

    for (const auto& [pressed, expected] : { std::pair { 1, 1 }, { 0, 0 } })
    {
        prompts.askOkCancel (b, [&] (bool first) { answers.push_back (first ? 1 : 0); });
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), b.title);
        EXPECT_EQ (box->getNumButtons(), 2);
        ASSERT_TRUE (pressOnTopBox (pressed));
        const auto before = answers.size();
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return answers.size() > before; }));
        EXPECT_EQ (answers.back(), expected);
    }

    bool closed = false;
    b.button = {};
    prompts.showMessage (b, [&] { closed = true; });
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    ASSERT_TRUE (pressOnTopBox (0));
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return closed; }));
}
