#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <mutex>

// Fetches one URL on a worker thread of its own ("url"), as text or as an image, and
// hands the result to its listeners from that worker while it holds the
// message-manager lock, so a callback never runs beside message-thread code.
//
// The owner (message thread) registers listeners before the first start, starts a
// fetch with start() and stops the worker before its listeners go away. A start while
// the worker runs is dropped. Stopping (stopThread, or destruction) cancels the open
// connection at once, so neither waits for the connection time-out and no thread is
// ever killed; a stopped fetch delivers nothing.
//
// Reads are bounded: a text body up to getTextLimit() bytes (cut at a zero byte; a
// longer body is a failed fetch), an image up to imageLimitBytes.
class AsyncUrl : public juce::Thread,
                 public juce::ChangeBroadcaster,
                 private juce::Thread::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A text fetch succeeded: a non-empty body within the text limit with a status
        // of at most 399.
        virtual void asyncUrlTextReceived (AsyncUrl* source, const juce::String& text);
        // An image fetch ended; the image may be invalid.
        virtual void asyncUrlImageReceived (AsyncUrl* source, const juce::Image& image);
        // A text fetch failed; statusText is the status code as decimal text (0: no answer).
        virtual void asyncUrlFailed (AsyncUrl* source, const juce::String& statusText);
        // Worker thread, without the message-manager lock: must not touch the UI.
        virtual void asyncUrlProgress (AsyncUrl* source, float fraction);
    };

    enum Mode
    {
        textMode = 0,
        imageMode = 1
    };

    static constexpr int defaultConnectionTimeoutMs = 10000;
    static constexpr int defaultTextLimitBytes = 256;
    static constexpr int imageLimitBytes = 16 * 1024 * 1024;
    static constexpr int maxRedirects = 5;

    AsyncUrl();
    ~AsyncUrl() override;

    // Message thread, before the first start.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Message thread. Starts a fetch unless the worker is running; false when dropped.
    bool start (const juce::URL& address, Mode fetchMode);

    // Settings for the next start; message thread, while the worker is not running.
    // The connection time-out also ends a transfer that stalls for as long (curl's
    // low-speed limit), in whole seconds.
    void setConnectionTimeout (int milliseconds);
    void setTextLimit (int bytes);
    int getTextLimit() const noexcept { return textLimitBytes; }
    // Applied to a text body on the worker before delivery; an empty result counts
    // as a failed fetch.
    void setTextFilter (std::function<juce::String (const juce::String&)> filter);

    // The last fetch's HTTP status: -1 after start(), 0 when no answer came.
    int getStatusCode() const noexcept { return statusCode.load(); }

    // The progress callback of a text fetch's request; false once cancelled.
    static bool progressCallback (void* context, int bytesSent, int totalBytes);

private:
    void run() override;
    void exitSignalSent() override;

    void runText();
    void runImage();
    juce::MemoryBlock readBody (juce::InputStream& stream, int limitBytes, bool stopAtZeroByte);
    bool shouldStop() const;

    // The open connection, visible to the thread that cancels it.
    bool registerStream (juce::WebInputStream* stream);
    void cancelOpenStream();

    template <typename Call>
    void deliver (Call&& call);

    juce::Array<Listener*> listeners;
    std::atomic<int> mode { textMode };
    std::atomic<int> statusCode { 0 };
    juce::URL url;
    juce::String responseText;
    std::atomic<bool> cancelled { false };
    std::atomic<bool> runEnded { false };  // set by the worker as its last step

    int connectionTimeoutMs = defaultConnectionTimeoutMs;
    int textLimitBytes = defaultTextLimitBytes;
    std::function<juce::String (const juce::String&)> textFilter;

    std::mutex streamMutex;
    juce::WebInputStream* openStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncUrl)
};
