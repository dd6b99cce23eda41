#pragma once

// Turns the signals that end a program from outside into one call on the
// message thread, so that the program quits along its ordinary path and saves
// what a close of its window saves: SIGTERM (a logout, a session manager,
// kill), SIGHUP (its terminal or session went away) and SIGINT (Ctrl+C in a
// terminal).
//
// The handler only writes one byte into a pipe (async-signal-safe); the
// message loop watches the pipe's other end and calls onQuitRequest there.
// Created and destroyed on the message thread while the message loop exists;
// one at a time, since the handler has one pipe. Without a pipe the signals
// keep their previous handling. A signal that was ignored when the program
// started stays ignored, as the convention for these signals asks.

#include <array>
#include <csignal>
#include <functional>
#include <iterator>

namespace vqx::standalone
{
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequest);
    ~QuitSignals(); // gives the signals their previous handlers back
    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

    bool isWatching() const noexcept { return readEnd >= 0; }

private:
    void drainPipe();

    std::function<void()> onQuitRequest;
    int readEnd = -1, writeEnd = -1;
    static constexpr int watchedSignals[] = { SIGTERM, SIGHUP, SIGINT };
    static const std::array<bool, std::size (watchedSignals)> ignoredAtStart;
    struct sigaction previous[std::size (watchedSignals)] {};
};
} // namespace vqx::standalone
