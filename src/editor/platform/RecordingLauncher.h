#pragma once

#include "editor/platform/Launcher.h"

// A launcher for tests: records every target it is asked to open and answers as the
// real one would (the same allow-list), starting nothing.
class RecordingLauncher : public Launcher
{
public:
    bool open (const juce::String& target) override
    {
        requested.add (target);
        if (check (target) != Verdict::open)
            return false;
        opened.add (target);
        return true;
    }

    juce::StringArray requested;  // every call, in order
    juce::StringArray opened;     // the ones that passed the allow-list
};
