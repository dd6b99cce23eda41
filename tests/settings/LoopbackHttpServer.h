/*
 * The constructor binds the listening socket and starts one worker thread running serve. serve
 * waits on the listening socket together with a stop pipe, reads each request head, records its
 * first line under the mutex and wakes waitForRequests, then runs the handler on the worker thread
 * before closing the connection. The stop and gate pipes are written once and never read, so after
 * stop() or openGate() every later wait on that pipe returns at once, and neither can be re-armed.
 * The test thread only reads the recorded lines and waits on the condition variable.
 */
#pragma once

// A scripted HTTP server on 127.0.0.1 (port chosen by the system) for fetcher tests.
// One connection at a time; each accepted connection's request head is recorded and
// answered by the handler. stop() (or destruction) ends a handler that waits.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace vqx::test
{
class LoopbackHttpServer
{
public:
    class Connection
    {
    public:
        Connection (int socketFd, int stopFd, int gateFd) : fd (socketFd), stop (stopFd), gate (gateFd) {}

        // Writes everything unless the peer has gone; false then.
        bool send (const std::string& bytes) const
        {
            size_t done = 0;
            while (done < bytes.size())
            {
                // MSG_NOSIGNAL turns a write to a closed peer into an error result instead of
                // SIGPIPE; a partial send resumes from the bytes already sent.
                const auto n = ::send (fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                done += static_cast<size_t> (n);
            }
            return true;
        }

        bool respond (int status, const std::string& body, const std::string& extraHeaders = {}) const
        {
            // Example: respond (404, "no") sends "HTTP/1.1 404 Status\r\nContent-Length:
            // 2\r\nConnection: close\r\n\r\nno"; extraHeaders must end each header with "\r\n"
            // itself.
            return send ("HTTP/1.1 " + std::to_string (status) + " Status\r\nContent-Length: "
                         + std::to_string (body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
        }

        // Blocks until the server stops; the client sees an accepted, silent connection.
        void stall() const
        {
            pollfd p { stop, POLLIN, 0 };
            // poll is retried on error, such as an interrupted call.
            while (::poll (&p, 1, -1) < 0) {}
        }

        // Blocks until the test opens the gate; false when the server stops first.
        bool waitForGate() const
        {
            pollfd p[2] = { { gate, POLLIN, 0 }, { stop, POLLIN, 0 } };
            while (::poll (p, 2, -1) < 0) {}
            // Reports false whenever stop is readable, even if the gate opened too.
            return p[1].revents == 0;
        }

    private:
        int fd, stop, gate;
    };

    using Handler = std::function<void (const Connection&, const std::string& requestHead)>;

    explicit LoopbackHttpServer (Handler h) : handler (std::move (h))
    {
        listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        // Port 0 lets the system choose; getsockname reads the chosen port back into address.
        address.sin_port = 0;
        socklen_t length = sizeof (address);
        const bool ready = ::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                        && ::listen (listenFd, 8) == 0
                        && ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &length) == 0
                        && ::pipe (stopPipe) == 0 && ::pipe (gatePipe) == 0;
        if (! ready)
            throw std::runtime_error ("loopback server could not start");
        port = ntohs (address.sin_port);
        worker = std::thread ([this] { serve(); });
    }

    ~LoopbackHttpServer() { stop(); }

    void stop()
    {
        // joinable turns false after join, so a second call, such as from the destructor, does
        // nothing.
        if (! worker.joinable())
            return;
        // Without this byte the worker never leaves its poll and join would hang, so a failed
        // write aborts.
        if (::write (stopPipe[1], "x", 1) != 1)
            std::abort();
        worker.join();
        // Closed only after join, so the worker never polls a closed descriptor.
        for (int fd : { listenFd, stopPipe[0], stopPipe[1], gatePipe[0], gatePipe[1] })
            ::close (fd);
    }

    // Lets every handler waiting in Connection::waitForGate() go on.
    void openGate()
    {
        if (::write (gatePipe[1], "x", 1) != 1)
            std::abort();
    }

    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string (port) + "/"; }

    std::vector<std::string> requestLines()
    {
        std::lock_guard<std::mutex> guard (mutex);
        return lines;
    }

    // Blocks until `count` requests have arrived (or the server stopped).
    void waitForRequests (size_t count)
    {
        std::unique_lock<std::mutex> guard (mutex);
        // A count of 0 returns at once; finished also releases waiters once the worker has exited.
        arrived.wait (guard, [&] { return lines.size() >= count || finished; });
    }

    // A port on which nothing listens.
    static int closedPort()
    {
        // Stopping the probe closes its listening socket, so when this returns nothing listens on
        // that port.
        LoopbackHttpServer probe ([] (const Connection&, const std::string&) {});
        const int p = probe.port;
        probe.stop();
        return p;
    }

    int port = 0;

private:
    void serve()
    {
        for (;;)
        {
            pollfd fds[2] = { { listenFd, POLLIN, 0 }, { stopPipe[0], POLLIN, 0 } };
            if (::poll (fds, 2, -1) < 0)
                continue;
            // Checked before accept, so a pending stop ends the loop even while a connection
            // waits.
            if (fds[1].revents != 0)
                break;

            const int client = ::accept (listenFd, nullptr, nullptr);
            if (client < 0)
                continue;

            const auto head = readHead (client);
            {
                std::lock_guard<std::mutex> guard (mutex);
                // Only the request line is kept: the text before the first CRLF, or the whole head
                // when it has none.
                lines.push_back (head.substr (0, head.find ("\r\n")));
            }
            // Notified before the handler runs, so a test sees the request while the handler
            // stalls or waits for the gate.
            arrived.notify_all();
            handler (Connection (client, stopPipe[0], gatePipe[0]), head);
            ::shutdown (client, SHUT_RDWR);
            ::close (client);
        }

        {
            std::lock_guard<std::mutex> guard (mutex);
            // Set under the mutex so a waiter cannot miss it between checking its predicate and
            // starting to wait.
            finished = true;
        }
        arrived.notify_all();
    }

    std::string readHead (int client)
    {
        std::string head;
        char buffer[1024];
        // Reads until the blank line ending the head; body bytes received in the same recv stay in
        // head.
        while (head.find ("\r\n\r\n") == std::string::npos)
        {
            pollfd fds[2] = { { client, POLLIN, 0 }, { stopPipe[0], POLLIN, 0 } };
            // Stop, a poll error, a closed peer or a failed recv ends reading early with whatever
            // has arrived, possibly nothing.
            if (::poll (fds, 2, -1) <= 0 || fds[1].revents != 0)
                break;
            const auto n = ::recv (client, buffer, sizeof (buffer), 0);
            if (n <= 0)
                break;
            head.append (buffer, static_cast<size_t> (n));
        }
        return head;
    }

    Handler handler;
    int listenFd = -1;
    int stopPipe[2] = { -1, -1 };
    int gatePipe[2] = { -1, -1 };
    std::thread worker;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> lines;
    bool finished = false;
};
} // namespace vqx::test
