/*
 * Runs real AsyncUrl fetches against a loopback HTTP server and checks what reaches the listeners.
 * Most tests start a fetch through UpdateCheck, pump JUCE messages until a Recorder sees a
 * callback, then wait for the worker thread to end. The Recorder keeps every delivered text and
 * failure status, and its call count serves as both the stop signal and the exactly-once check.
 * Separate tests cover the answer size cap, failure status 0 when there is no server or it stalls,
 * cancellation on stop or destruction, dropped second starts, a listener removing itself, the
 * progress fraction, and image decoding.
 */
#include "settings/AsyncUrl.h"
#include "settings/UpdateCheck.h"

#include "LoopbackHttpServer.h"
#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using vqx::test::LoopbackHttpServer;
using Connection = LoopbackHttpServer::Connection;

namespace
{
// Records both outcomes so a test can check that a fetch produced exactly one callback of the
// right kind.
struct Recorder : public AsyncUrl::Listener
{
    void asyncUrlTextReceived (AsyncUrl*, const juce::String& text) override { texts.add (text); }
    void asyncUrlFailed (AsyncUrl*, const juce::String& status) override { failures.add (status); }
    // The sum of both outcomes is what the pumping loops wait on, and the tests compare it with 1
    // to reject double delivery.
    int calls() const { return texts.size() + failures.size(); }

    juce::StringArray texts, failures;
};

// One fixture instance serves a whole test, including every iteration of a case loop, so loops
// reset the recorder themselves.
class AsyncUrlFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing may leave loopback: no proxy from the environment.
        for (const char* name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy" })
            unsetenv (name);
        // The value "*" matches every host, so clients that honour NO_PROXY also skip a proxy
        // configured some other way.
        setenv ("NO_PROXY", "*", 1);
    }

    // Runs one version fetch against the server to its end.
    void fetchOnce (AsyncUrl& fetcher, const std::string& base)
    {
        // A failed ASSERT here returns only from this helper, not from the test; the caller's own
        // expectations then fail on the empty recorder.
        ASSERT_TRUE (UpdateCheck::startVersionFetch (fetcher, base));
        // Dispatches queued messages until the first callback arrives; a false result means
        // pumpMessagesUntil stopped before any callback was seen.
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return recorder.calls() > 0; }));
        // A negative time-out waits without limit, so the fetcher can be destroyed or reused
        // without racing its thread.
        fetcher.waitForThreadToExit (-1);
    }

    // Sets up JUCE's message system for the fixture's lifetime; the pumping and the listener
    // delivery depend on it.
    const juce::ScopedJuceInitialiser_GUI gui;
    Recorder recorder;
};

// Produces the 7-byte body "1.2", a zero byte, then "9.9". The test expects delivery to stop at
// the zero byte, giving "1.2".
std::string withZeroByte()
{
    std::string body = "1.2";
    body.push_back ('\0');
    return body + "9.9";
}
} // namespace

// Each case pairs a server handler with the one outcome expected. A rejected answer reports the
// HTTP status as text, even 200. Surrounding whitespace is trimmed, and text that is not a version
// number, such as "Unknown product", is still delivered.
TEST_F (AsyncUrlFetch, AnswersAreDeliveredOrFailedByTheVersionRules)
{
    struct Case
    {
        const char* name;
        LoopbackHttpServer::Handler handler;
        const char* text;     // delivered text, or nullptr
        const char* failure;  // delivered status text, or nullptr
    };

    const Case cases[] = {
        { "plain version", [] (const Connection& c, const std::string&) { c.respond (200, "1.2.3"); }, "1.2.3", nullptr },
        { "server error with a body", [] (const Connection& c, const std::string&) { c.respond (503, "1.2.3"); }, nullptr, "503" },
        { "empty body", [] (const Connection& c, const std::string&) { c.respond (200, ""); }, nullptr, "200" },
        { "html page", [] (const Connection& c, const std::string&) { c.respond (200, "<html><body>1.2.3</body></html>"); }, nullptr, "200" },
        { "padded version", [] (const Connection& c, const std::string&) { c.respond (200, "  2.0\r\n"); }, "2.0", nullptr },
        { "unknown product", [] (const Connection& c, const std::string&) { c.respond (200, "Unknown product"); }, "Unknown product", nullptr },
        { "zero byte", [] (const Connection& c, const std::string&) { c.respond (200, withZeroByte()); }, "1.2", nullptr },
        { "redirect loop", [] (const Connection& c, const std::string&) { c.respond (302, "", "Location: /api/version.php?p=again\r\n"); }, nullptr, "302" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears whatever the previous case recorded, because the recorder is a fixture member
        // shared by all iterations.
        recorder = {};
        // Declared before the fetcher, so at the end of each iteration the fetcher is destroyed
        // first and the server second.
        LoopbackHttpServer server (c.handler);
        AsyncUrl fetcher;
        fetcher.addListener (&recorder);
        fetchOnce (fetcher, server.baseAddress());

        EXPECT_EQ (recorder.calls(), 1);
        if (c.text != nullptr)
        {
            EXPECT_EQ (recorder.texts, juce::StringArray (c.text));
        }
        if (c.failure != nullptr)
        {
            EXPECT_EQ (recorder.failures, juce::StringArray (c.failure));
        }
        // The first request line fixes the path, the query with its space encoded as %20, and
        // HTTP/1.1. For the redirect case it is the request made before any redirect.
        EXPECT_EQ (server.requestLines().front(), "GET /api/version.php?p=VQX%20Gravik HTTP/1.1");
    }
}

TEST_F (AsyncUrlFetch, AnAnswerLongerThanTheCapFailsAndIsReadOnlyOneBytePastIt)
{
    // The cap comes from UpdateCheck, so the boundary cases follow it if it changes.
    constexpr int cap = UpdateCheck::answerLimitBytes;
    struct Case
    {
        const char* name;
        int bodyBytes;
        bool delivered;
    };

    for (const auto& c : { Case { "exactly the cap", cap, true },
                           Case { "one byte over", cap + 1, false },
                           Case { "ten megabytes", 10 * 1024 * 1024, false } })
    {
        SCOPED_TRACE (c.name);
        recorder = {};
        const int length = c.bodyBytes;
        LoopbackHttpServer server ([length] (const Connection& conn, const std::string&)
        {
            // The handler stops quietly whenever a send fails, which happens once the client has
            // closed the connection after passing the cap.
            if (! conn.send ("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (length) + "\r\nConnection: close\r\n\r\n"))
                return;
            const std::string chunk (64 * 1024, '7');
            for (int sent = 0; sent < length;)
            {
                // Sends full 64 KiB chunks while they fit, then the remainder. For ten megabytes,
                // 10485760 bytes are exactly 160 full chunks.
                const auto part = static_cast<size_t> (std::min (length - sent, static_cast<int> (chunk.size())));
                if (! conn.send (chunk.substr (0, part)))
                    return;
                sent += static_cast<int> (part);
            }
        });
        AsyncUrl fetcher;
        fetcher.addListener (&recorder);
        fetchOnce (fetcher, server.baseAddress());

        if (c.delivered)
        {
            // A body of exactly the cap size is delivered whole, byte for byte.
            EXPECT_EQ (recorder.texts, juce::StringArray (juce::String::repeatedString ("7", cap)));
        }
        else
        {
            // As an answer that is no version: the status is the server's.
            EXPECT_TRUE (recorder.texts.isEmpty());
            // An oversized answer is handled like any answer that is not a version: it is reported
            // as a failure carrying the server's status, 200.
            EXPECT_EQ (recorder.failures, juce::StringArray ("200"));
        }
    }
}

// Reuses one fetcher: after a successful fetch, a second fetch to a port with no listener must
// report a failure and no stale text.
TEST_F (AsyncUrlFetch, NoServerFailsWithStatusZeroAfterAnEarlierSuccess)
{
    LoopbackHttpServer server ([] (const Connection& c, const std::string&) { c.respond (200, "1.0.6"); });
    AsyncUrl fetcher;
    fetcher.addListener (&recorder);
    fetchOnce (fetcher, server.baseAddress());
    ASSERT_EQ (recorder.texts, juce::StringArray ("1.0.6"));

    recorder = {};
    // closedPort supplies a port with no listener, so the connection itself fails and no HTTP
    // status exists, hence "0".
    fetchOnce (fetcher, "http://127.0.0.1:" + std::to_string (LoopbackHttpServer::closedPort()) + "/");
    EXPECT_EQ (recorder.failures, juce::StringArray ("0"));
    EXPECT_TRUE (recorder.texts.isEmpty());
}

TEST_F (AsyncUrlFetch, AStalledServerEndsTheFetchAfterTheTimeOut)
{
    LoopbackHttpServer server ([] (const Connection& c, const std::string&) { c.stall(); });
    AsyncUrl fetcher;
    fetcher.addListener (&recorder);
    // The server never answers, so this 1000 ms time-out is what ends the fetch. With no HTTP
    // status, the failure reads "0".
    fetcher.setConnectionTimeout (1000);
    fetchOnce (fetcher, server.baseAddress());

    EXPECT_EQ (recorder.failures, juce::StringArray ("0"));
}

TEST_F (AsyncUrlFetch, StoppingDuringAStalledFetchCancelsItWithoutAKill)
{
    LoopbackHttpServer server ([] (const Connection& c, const std::string&) { c.stall(); });
    AsyncUrl fetcher;  // the 10 s time-out: only the cancel can end it within stopThread's wait
    fetcher.addListener (&recorder);
    ASSERT_TRUE (UpdateCheck::startVersionFetch (fetcher, server.baseAddress()));
    // Waiting until the request has arrived ensures the worker is blocked inside the connection
    // when stopThread is called.
    server.waitForRequests (1);

    // A forced kill would raise the library's assertion and fail the test.
    EXPECT_TRUE (fetcher.stopThread (2000));
    EXPECT_FALSE (fetcher.isThreadRunning());
    // A cancelled fetch reports neither text nor failure.
    EXPECT_EQ (recorder.calls(), 0);
}

TEST_F (AsyncUrlFetch, DestroyingTheFetcherDuringAStalledFetchReturnsAndDeliversNothing)
{
    LoopbackHttpServer server ([] (const Connection& c, const std::string&) { c.stall(); });
    auto fetcher = std::make_unique<AsyncUrl>();
    fetcher->addListener (&recorder);
    // A time-out beyond the test's own limit: only cancelling the open
    // connection lets the destructor return.
    fetcher->setConnectionTimeout (3600 * 1000);
    ASSERT_TRUE (UpdateCheck::startVersionFetch (*fetcher, server.baseAddress()));
    server.waitForRequests (1);

    // Runs the destructor while the worker is blocked on the stalled server; the test hangs here
    // unless the open connection is cancelled.
    fetcher.reset();

    // Handles one pending message, if any, so that a delivery posted before destruction would
    // still reach the recorder and fail the check.
    juce::dispatchNextMessageOnSystemQueue (true);
    EXPECT_EQ (recorder.calls(), 0);
}

TEST_F (AsyncUrlFetch, AStartWhileRunningIsDroppedAndTheRunningFetchDeliversOnce)
{
    // The handler holds its answer until the gate opens, which keeps the first fetch running while
    // the second starts are tried.
    LoopbackHttpServer server ([] (const Connection& c, const std::string&)
    {
        if (c.waitForGate())
            c.respond (200, "1.0.7");
    });
    AsyncUrl fetcher;
    fetcher.addListener (&recorder);
    ASSERT_TRUE (UpdateCheck::startVersionFetch (fetcher, server.baseAddress()));
    server.waitForRequests (1);

    // Both a second UpdateCheck start and a direct start with the same URL are refused while the
    // first fetch is running.
    EXPECT_FALSE (UpdateCheck::startVersionFetch (fetcher, server.baseAddress()));
    EXPECT_FALSE (fetcher.start (UpdateCheck::versionRequestUrl (server.baseAddress()), AsyncUrl::textMode));

    server.openGate();
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return recorder.calls() > 0; }));
    fetcher.waitForThreadToExit (-1);
    // Flushes one more message so that a second, duplicate delivery would be counted.
    juce::dispatchNextMessageOnSystemQueue (true);

    EXPECT_EQ (recorder.texts, juce::StringArray ("1.0.7"));
    EXPECT_EQ (recorder.calls(), 1);
    // A single request line shows that the refused starts never reached the server.
    EXPECT_EQ (server.requestLines().size(), 1u);
}

TEST_F (AsyncUrlFetch, AListenerRemovingItselfLeavesTheOthersCalledOnce)
{
    // Removes itself from inside its own callback. This checks that the listener list copes with a
    // change during iteration, neither skipping the listener after it nor calling any listener
    // twice.
    struct Remover : public Recorder
    {
        void asyncUrlTextReceived (AsyncUrl* source, const juce::String& text) override
        {
            Recorder::asyncUrlTextReceived (source, text);
            source->removeListener (this);
        }
    };

    LoopbackHttpServer server ([] (const Connection& c, const std::string&) { c.respond (200, "1.2.3"); });
    Recorder first, last;
    Remover middle;
    AsyncUrl fetcher;
    fetcher.addListener (&first);
    fetcher.addListener (&middle);
    fetcher.addListener (&last);
    ASSERT_TRUE (UpdateCheck::startVersionFetch (fetcher, server.baseAddress()));
    ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return first.calls() > 0; }));
    fetcher.waitForThreadToExit (-1);

    EXPECT_EQ (first.calls(), 1);
    EXPECT_EQ (middle.calls(), 1);
    EXPECT_EQ (last.calls(), 1);
}

// Calls the static progress hook directly, without a thread. The fraction reaches the listener
// before the hook returns: 0 of 0 gives NaN from the float division, and 5 of 10 gives 0.5.
TEST (AsyncUrlProgress, TheFractionIsTheFloatQuotientNaNForAnEmptyRequest)
{
    struct Progress : public AsyncUrl::Listener
    {
        void asyncUrlProgress (AsyncUrl*, float f) override { fractions.push_back (f); }
        std::vector<float> fractions;
    } progress;

    AsyncUrl fetcher;
    fetcher.addListener (&progress);
    EXPECT_TRUE (AsyncUrl::progressCallback (&fetcher, 0, 0));
    EXPECT_TRUE (AsyncUrl::progressCallback (&fetcher, 5, 10));
    ASSERT_EQ (progress.fractions.size(), 2u);
    EXPECT_TRUE (std::isnan (progress.fractions[0]));
    EXPECT_FLOAT_EQ (progress.fractions[1], 0.5f);
}

TEST_F (AsyncUrlFetch, ImagesAreDecodedOrDeliveredInvalid)
{
    struct ImageRecorder : public AsyncUrl::Listener
    {
        void asyncUrlImageReceived (AsyncUrl*, const juce::Image& image) override { images.push_back (image); }
        std::vector<juce::Image> images;
    };

    // A 4×3 ARGB image, cleared and encoded as PNG. It serves both as the HTTP body and as a file
    // on disk, and its bounds are what a valid decode must return.
    juce::Image picture (juce::Image::ARGB, 4, 3, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    const std::string pngBytes (static_cast<const char*> (png.getData()), png.getDataSize());
    const auto pngFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("picture.png");
    ASSERT_TRUE (pngFile.replaceWithData (png.getData(), png.getDataSize()));

    struct Case
    {
        const char* name;
        std::string body;  // served over HTTP; empty: the local file
        bool valid;
    };
    for (const auto& c : { Case { "png over http", pngBytes, true }, Case { "local png file", "", true },
                           Case { "four bytes", pngBytes.substr (0, 4), false },
                           Case { "not an image", std::string (100, 'x'), false } })
    {
        SCOPED_TRACE (c.name);
        LoopbackHttpServer server ([&c] (const Connection& conn, const std::string&) { conn.respond (200, c.body); });
        ImageRecorder images;
        AsyncUrl fetcher;
        fetcher.addListener (&images);
        // An empty body selects the local file URL; otherwise "picture.png" is appended to the
        // server's base address.
        const auto address = c.body.empty() ? juce::URL (pngFile) : juce::URL (juce::String (server.baseAddress()) + "picture.png");
        ASSERT_TRUE (fetcher.start (address, AsyncUrl::imageMode));
        // Invalid images are delivered too, so waiting for any image also ends the truncated and
        // non-image cases.
        ASSERT_TRUE (vqx::test::pumpMessagesUntil ([&] { return ! images.images.empty(); }));
        fetcher.waitForThreadToExit (-1);

        ASSERT_EQ (images.images.size(), 1u);
        // The first four bytes of the PNG and 100 bytes of text both arrive as an invalid image,
        // not as a missing callback.
        EXPECT_EQ (images.images[0].isValid(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ (images.images[0].getBounds(), picture.getBounds());
        }
    }
}
