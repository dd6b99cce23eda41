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

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size (watchedSignals); ++i)
    {
        // A signal the starter ignored stays ignored (nohup ignores SIGHUP, a
        // shell SIGINT for its background jobs): it is not meant to end us.
        if (::sigaction (watchedSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        caught[i] = ::sigaction (watchedSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;
    for (size_t i = 0; i < std::size (watchedSignals); ++i)
        if (caught[i])
            ::sigaction (watchedSignals[i], &previous[i], nullptr);
    pipeWriteEnd.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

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
