#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Account names from the passwd table. The library's user-name calls read $USER on
// Linux, which any environment can set; these read the table by user id.
class AccountDirectory
{
public:
    virtual ~AccountDirectory() = default;

    // The current account's full name (see fullNameFromPasswd); empty when the
    // look-up fails.
    virtual juce::String currentFullName();
    // The current account's name; nothing when the look-up fails.
    virtual std::optional<juce::String> currentAccountName();
    // The account name of the file's owner (stat, then the passwd table); nothing
    // when either step fails.
    virtual std::optional<juce::String> ownerAccountName (const juce::File& file);

    static AccountDirectory& real();
};

// The full name of a passwd entry: its comment field up to the first ",", or the
// account name when that is empty.
juce::String fullNameFromPasswd (const char* gecos, const char* accountName);
