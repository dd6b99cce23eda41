#pragma once

#include <juce_core/juce_core.h>

// A peer that exchanges coded value requests and replies with a processor.
class RemoteDspLink
{
public:
    virtual ~RemoteDspLink() = default;

    virtual void sendMessage (int code, const juce::var& data) = 0;

    // True when a message was taken.
    virtual bool receiveMessage (int& code, juce::var& data) = 0;
};
