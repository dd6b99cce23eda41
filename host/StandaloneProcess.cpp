/*
 * Runs the Standalone executable as a child process with its own HOME, stdin from /dev/null and
 * stdout and stderr in a log file, then follows it from the parent. start prepares every buffer
 * before fork, so the child makes only async-signal-safe calls up to exec. isRunning reaps the
 * child without blocking and turns its end into an exit status; the waiting methods poll it
 * through Session::pumpUntil. The window found by title is the basis for its bounds, captures and
 * frame reports, and stop sends SIGINT, then SIGKILL after the limit.
 */
#include "StandaloneProcess.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vqx::host
{
// Only the last folder of home is made; an existing one is used as it is. On failure the message
// goes to error and the result is null.
std::unique_ptr<StandaloneProcess> StandaloneProcess::start (const std::string& executable, const std::string& home,
                                                             std::string& error, const std::vector<int>& ignoredSignals,
                                                             const std::vector<std::string>& arguments)
{
    // By its bytes: a home whose name is not text is one of the cases tried.
    if (::mkdir (home.c_str(), 0755) != 0 && errno != EEXIST)
    {
        error = "cannot create " + home + ": " + std::strerror (errno);
        return nullptr;
    }
    const auto logPath = home + "/standalone.log";

    // This process's environment with the home folder replaced.
    std::vector<std::string> env;
    // Every HOME entry is dropped and one is added, so the child sees exactly one.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "HOME=", 5) != 0)
            env.emplace_back (*e);
    env.push_back ("HOME=" + home);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    // Checked here so a missing or non-executable file gives a message; a failed exec in the child
    // shows only as exit status 127.
    if (::access (executable.c_str(), X_OK) != 0)
    {
        error = "cannot start " + executable + ": " + std::strerror (errno);
        return nullptr;
    }
    // argv and envp are built before fork because the child must not allocate.
    std::vector<std::string> words { executable };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    // The quit signals start at their default, whatever this process does
    // with them, except those asked to start ignored: an ignored disposition
    // survives exec, as under nohup or in a shell's background job.
    struct sigaction ignore {}, byDefault {};
    ignore.sa_handler = SIG_IGN;
    byDefault.sa_handler = SIG_DFL;
    sigemptyset (&ignore.sa_mask);
    sigemptyset (&byDefault.sa_mask);
    const int quitSignals[] = { SIGHUP, SIGINT, SIGTERM };
    bool ignored[std::size (quitSignals)] {};
    for (size_t i = 0; i < std::size (quitSignals); ++i)
        ignored[i] = std::find (ignoredSignals.begin(), ignoredSignals.end(), quitSignals[i]) != ignoredSignals.end();
    // A blocked signal mask survives exec, so the child starts from an empty one.
    sigset_t noneBlocked;
    sigemptyset (&noneBlocked);

    const pid_t pid = ::fork();
    if (pid < 0)
    {
        error = "cannot start " + executable + ": " + std::strerror (errno);
        return nullptr;
    }
    if (pid == 0)
    {
        // Only async-signal-safe calls between fork and exec.
        const int log = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // O_CLOEXEC closes the original descriptors at exec, while the dup2 copies on 0, 1 and 2
        // stay open. Any failure exits with 127.
        const int null = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || null < 0 || ::dup2 (null, 0) < 0 || ::dup2 (log, 1) < 0 || ::dup2 (log, 2) < 0)
            ::_exit (127);
        for (size_t i = 0; i < std::size (quitSignals); ++i)
            ::sigaction (quitSignals[i], ignored[i] ? &ignore : &byDefault, nullptr);
        ::sigprocmask (SIG_SETMASK, &noneBlocked, nullptr);
        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
    return std::unique_ptr<StandaloneProcess> (new StandaloneProcess ((int) pid, logPath));
}

StandaloneProcess::~StandaloneProcess()
{
    if (pid > 0)
        stop();
}

bool StandaloneProcess::isRunning()
{
    if (pid <= 0)
        return false;
    int status = 0;
    const auto result = ::waitpid (pid, &status, WNOHANG);
    if (result == 0)
        return true;
    // Exit codes pass through, and a signal adds 128, so SIGKILL (9) gives 137. A waitpid error
    // gives -1.
    exitStatus = result != pid          ? -1
                 : WIFEXITED (status)   ? WEXITSTATUS (status)
                 : WIFSIGNALED (status) ? 128 + WTERMSIG (status)
                                        : -1;
    // Marked ended, so later calls return false without calling waitpid again.
    pid = -1;
    return false;
}

bool StandaloneProcess::waitForWindow (const std::string& title, int limitMilliseconds)
{
    // Ends early when the process exits. With several matches, the last one listed with non-empty
    // bounds is kept.
    Session::pumpUntil (
        [&] {
            if (! isRunning())
                return true;
            for (const auto& w : screen::findWindows (title))
                if (! w.bounds.isEmpty())
                    window = w.id;
            return window != 0;
        },
        limitMilliseconds);
    return window != 0;
}

screen::Rect StandaloneProcess::getWindowBounds() const { return window != 0 ? screen::getWindowBounds (window) : screen::Rect(); }

screen::Rect StandaloneProcess::getEditorBounds (int editorWidth, int editorHeight) const
{
    const auto w = getWindowBounds();
    // Takes the editor to be centred, with the same border at the sides and the bottom: a 820x650
    // window with an 800x600 editor gives border 10, x = w.x+10 and y = w.y+40.
    const int border = (w.width - editorWidth) / 2;
    return { w.x + border, w.y + w.height - editorHeight - border, editorWidth, editorHeight };
}

screen::Pixels StandaloneProcess::captureWindow() const
{
    const auto area = getWindowBounds();
    return area.isEmpty() ? screen::Pixels() : screen::capture (area);
}

bool StandaloneProcess::waitForEditorFrames (int frames, int limitMilliseconds) const
{
    return waitForFrames ([this] { return getEditorFrame(); }, frames, limitMilliseconds);
}

bool StandaloneProcess::waitUntilStill (int limitMilliseconds) const
{
    return host::waitUntilStill ([this] { return getWindowBounds(); }, [this] { return getEditorFrame(); },
                                 limitMilliseconds);
}

std::string StandaloneProcess::getLog() const
{
    // A missing log file gives an empty string.
    std::ifstream in (logPath, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

// isRunning goes first, so a child that has already been reaped is not signalled.
bool StandaloneProcess::sendSignal (int signal) { return isRunning() && ::kill (pid, signal) == 0; }

int StandaloneProcess::waitForExit (int limitMilliseconds)
{
    Session::pumpUntil ([this] { return ! isRunning(); }, limitMilliseconds);
    // stillRunning when the process has not ended within the limit.
    return pid > 0 ? stillRunning : exitStatus;
}

// SIGINT first, then after the limit SIGKILL and a blocking wait; a killed child reports -1. The
// window is cleared either way.
int StandaloneProcess::stop (int limitMilliseconds)
{
    if (pid > 0)
    {
        ::kill (pid, SIGINT);
        Session::pumpUntil ([this] { return ! isRunning(); }, limitMilliseconds);
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
            pid = -1;
            exitStatus = -1;
        }
    }
    window = 0;
    return exitStatus;
}
} // namespace vqx::host
