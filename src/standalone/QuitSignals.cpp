#include "standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vqx::standalone
{
namespace
{
// Read by the handler: a lock-free atomic is safe to read there.
std::atomic<int> pipeWriteEnd { -1 };
static_assert (std::atomic<int>::is_always_lock_free);

extern "C" void forwardSignal (int signal)
{
    const int savedErrno = errno;
    if (const int fd = pipeWriteEnd.load (std::memory_order_relaxed); fd >= 0)
    {
        // A full pipe already holds a request; this one may be dropped.
        const auto byte = static_cast<unsigned char> (signal);
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals (std::function<void()> onQuit) : onQuitRequest (std::move (onQuit))
{
    jassert (pipeWriteEnd.load() < 0);
    int fds[2] = { -1, -1 };
    if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = fds[0];
    writeEnd = fds[1];
    pipeWriteEnd.store (writeEnd);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drainPipe(); });

    struct sigaction forward {}, ignore {};
    forward.sa_handler = forwardSignal;
    sigemptyset (&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);
    // A signal the starter ignored stays ignored (nohup ignores SIGHUP, a
    // shell SIGINT for its background jobs), also against the handler the
    // library gave SIGINT meanwhile.
    for (size_t i = 0; i < std::size (watchedSignals); ++i)
        ::sigaction (watchedSignals[i], ignoredAtStart[i] ? &ignore : &forward, &previous[i]);
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;
    for (size_t i = 0; i < std::size (watchedSignals); ++i)
        ::sigaction (watchedSignals[i], &previous[i], nullptr);
    pipeWriteEnd.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

// Read before main: the library's start-up gives SIGINT a handler of its own
// before any code of the application runs.
const std::array<bool, std::size (QuitSignals::watchedSignals)> QuitSignals::ignoredAtStart = [] {
    std::array<bool, std::size (watchedSignals)> ignored {};
    for (size_t i = 0; i < ignored.size(); ++i)
    {
        struct sigaction current {};
        ignored[i] = ::sigaction (watchedSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    }
    return ignored;
}();

void QuitSignals::drainPipe()
{
    // Signals that arrived together make one request.
    unsigned char bytes[64];
    bool requested = false;
    while (::read (readEnd, bytes, sizeof (bytes)) > 0)
        requested = true;
    if (requested && onQuitRequest != nullptr)
        onQuitRequest();
}
} // namespace vqx::standalone
