#pragma once

#include "settings/UserPrompts.h"

#include <deque>
#include <vector>

// Prompts for tests: records every box and chooser and keeps it open until the test
// answers it, oldest first, as a user would. Nothing is shown.
class ScriptedUserPrompts : public UserPrompts
{
public:
    enum class Kind
    {
        message,
        okCancel,
        openFile,
        saveFile
    };

    struct Shown
    {
        Kind kind;
        Box box;  // for a chooser: title and, as message, the pattern
        juce::File start;
    };

    void showMessage (const Box& box, std::function<void()> closed) override
    {
        record ({ Kind::message, box, {} }, [closed] (bool, const juce::File&) { if (closed) closed(); });
    }

    void askOkCancel (const Box& box, std::function<void (bool)> answered) override
    {
        record ({ Kind::okCancel, box, {} }, [answered] (bool first, const juce::File&) { if (answered) answered (first); });
    }

    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override
    {
        record ({ Kind::openFile, chooserBox (title, pattern), start },
                [chosen] (bool, const juce::File& f) { if (chosen) chosen (f); });
    }

    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> chosen) override
    {
        record ({ Kind::saveFile, chooserBox (title, pattern), start },
                [chosen] (bool, const juce::File& f) { if (chosen) chosen (f); });
    }

    bool hasOpenPrompt() const { return ! open.empty(); }

    // Answers the oldest open prompt: a box's first button (true) or its other one.
    void answer (bool firstButton) { take() (firstButton, {}); }
    // Closes the oldest open one-button box.
    void close() { answer (true); }
    // Answers the oldest open chooser; an empty file cancels it.
    void choose (const juce::File& file) { take() (file != juce::File(), file); }

    // Forgets every prompt, answering none (as when their windows are closed by force).
    void reset()
    {
        shown.clear();
        open.clear();
    }

    std::vector<Shown> shown;  // every prompt in the order it appeared

private:
    using Reply = std::function<void (bool, const juce::File&)>;

    static Box chooserBox (const juce::String& title, const juce::String& pattern)
    {
        Box b;
        b.title = title;
        b.message = pattern;
        return b;
    }

    void record (const Shown& s, Reply reply)
    {
        shown.push_back (s);
        open.push_back (std::move (reply));
    }

    Reply take()
    {
        if (open.empty())
        {
            jassertfalse;  // the test answers a prompt that never appeared
            return [] (bool, const juce::File&) {};
        }
        auto reply = std::move (open.front());
        open.pop_front();
        return reply;
    }

    std::deque<Reply> open;
};
