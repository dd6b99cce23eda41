#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// The one way the plug-in opens a web page, a mail program or the local data folder.
// Message thread. Every opener (settings links, banner, state-code mail, the folder
// button) goes through a Launcher so that what may be opened is decided in one place:
// https: and mailto: addresses and the local data folder. An empty target does
// nothing; anything else is refused. Addresses must arrive percent-encoded: spaces,
// quotes, backticks, backslashes, angle brackets and non-ASCII characters are refused.
class Launcher
{
public:
    enum class Verdict
    {
        open,    // passes the allow-list
        ignore,  // empty target: nothing to do, nothing to report
        refuse
    };

    virtual ~Launcher() = default;

    // True when the target passed the allow-list and was handed on.
    virtual bool open (const juce::String& target) = 0;

    // The allow-list, the same for every launcher. Reads the file system only for a
    // path target (it must be the local data folder and a folder).
    static Verdict check (const juce::String& target);

    // The process-wide launcher (xdg-open through juce::ChildProcess); released with
    // the library's other shutdown objects.
    static Launcher& getDefault();
};

// Runs argv {"xdg-open", target}: no shell ever sees the target, so quotes, "$(...)"
// and backticks in it stay plain characters of one argument. The default starter
// keeps each child until it has ended, so that none is left as a zombie while the
// host runs.
class XdgLauncher : public Launcher
{
public:
    // Starts the program named by argv[0] with the arguments; false when it could not
    // be started. Tests pass a recorder.
    using ProcessStarter = std::function<bool (const juce::StringArray& argv)>;

    XdgLauncher();
    explicit XdgLauncher (ProcessStarter starter);
    ~XdgLauncher() override;

    bool open (const juce::String& target) override;

private:
    bool startChild (const juce::StringArray& argv);
    void releaseEndedChildren();

    ProcessStarter starter;
    std::vector<std::unique_ptr<juce::ChildProcess>> children;

    JUCE_DECLARE_NON_COPYABLE (XdgLauncher)
};
