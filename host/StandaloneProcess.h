#pragma once

// The Standalone program as a user starts it: a child process on this
// display with a home folder of its own, found on screen by its window name.

#include "PluginHost.h"

#include <memory>
#include <string>
#include <vector>

namespace vqx::host
{
class StandaloneProcess
{
public:
    // Starts `executable` with HOME set to `home` (created when missing);
    // its output goes to home/standalone.log. SIGHUP, SIGINT and SIGTERM
    // start at their default handling, those in `ignoredSignals` ignored.
    // `arguments` follow the program's name, as bytes. Null and a message in
    // `error` when it cannot be started.
    static std::unique_ptr<StandaloneProcess> start (const std::string& executable, const std::string& home,
                                                     std::string& error, const std::vector<int>& ignoredSignals = {},
                                                     const std::vector<std::string>& arguments = {});
    ~StandaloneProcess(); // stops it when still running
    StandaloneProcess (const StandaloneProcess&) = delete;
    StandaloneProcess& operator= (const StandaloneProcess&) = delete;

    // Waits until a window named `title` of this display is shown; false when
    // the program ended or the limit passed first.
    bool waitForWindow (const std::string& title, int limitMilliseconds = hangLimitMs);
    screen::WindowId getWindow() const { return window; }
    // The window's area on screen (the program draws its own title bar inside).
    screen::Rect getWindowBounds() const;
    // The editor's area inside the window: the program's title bar and its
    // notice strip above it, equal thin borders on the other three sides.
    screen::Rect getEditorBounds (int editorWidth, int editorHeight) const;
    UserInput windowInput() const { return UserInput (getWindowBounds()); }
    UserInput editorInput (int editorWidth, int editorHeight) const
    {
        return UserInput (getEditorBounds (editorWidth, editorHeight));
    }
    screen::Pixels captureWindow() const;
    // The frame its editor last reported (see screen::EditorFrame).
    screen::EditorFrame getEditorFrame() const { return screen::readEditorFrame (window); }
    bool waitForEditorFrames (int frames, int limitMilliseconds = hangLimitMs) const;
    // As HostedPlugin::waitUntilEditorIsStill, for the whole window.
    bool waitUntilStill (int limitMilliseconds = hangLimitMs) const;

    bool isRunning();
    int getProcessId() const { return pid; }
    std::string getLog() const;
    // Asks it to quit as a terminal does (interrupt), then waits: its exit
    // status (128 + the signal when a signal ended it), or -1 when it had to
    // be killed.
    int stop (int limitMilliseconds = hangLimitMs / 3);
    // Sends a signal as a session manager or `kill` does; false when it is
    // no longer running.
    bool sendSignal (int signal);
    // Waits until it ends: its exit status as stop() gives it, or
    // stillRunning when the limit passed first (it is left running).
    static constexpr int stillRunning = -2;
    int waitForExit (int limitMilliseconds = hangLimitMs);

private:
    StandaloneProcess (int processId, std::string log) : pid (processId), logPath (std::move (log)) {}

    int pid = -1;
    int exitStatus = -1;
    std::string logPath;
    screen::WindowId window = 0;
};
} // namespace vqx::host
