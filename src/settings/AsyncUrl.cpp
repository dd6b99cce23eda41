#include "settings/AsyncUrl.h"

#include <cstring>
#include <limits>

void AsyncUrl::Listener::asyncUrlTextReceived (AsyncUrl*, const juce::String&) {}
void AsyncUrl::Listener::asyncUrlImageReceived (AsyncUrl*, const juce::Image&) {}
void AsyncUrl::Listener::asyncUrlFailed (AsyncUrl*, const juce::String&) {}
void AsyncUrl::Listener::asyncUrlProgress (AsyncUrl*, float) {}

namespace
{
// Forwards the request's send progress to AsyncUrl::progressCallback.
struct ProgressRelay : public juce::WebInputStream::Listener
{
    explicit ProgressRelay (AsyncUrl& o) : owner (o) {}

    bool postDataSendProgress (juce::WebInputStream&, int bytesSent, int totalBytes) override
    {
        return AsyncUrl::progressCallback (&owner, bytesSent, totalBytes);
    }

    AsyncUrl& owner;
};

// The longest prefix that is whole UTF-8 (a byte cap may cut a character); empty when
// the text is not UTF-8 at all.
juce::String utf8Prefix (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = static_cast<int> (bytes.getSize());
    for (int cut = 0; cut < 4 && size > 0; ++cut, --size)
        if (juce::CharPointer_UTF8::isValidString (data, size))
            return juce::String::fromUTF8 (data, size);
    return {};
}

juce::Image decodeImage (const juce::MemoryBlock& data)
{
    if (data.getSize() <= 4)
        return {};

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;
    for (juce::ImageFileFormat* format : { static_cast<juce::ImageFileFormat*> (&png),
                                           static_cast<juce::ImageFileFormat*> (&jpeg),
                                           static_cast<juce::ImageFileFormat*> (&gif) })
    {
        juce::MemoryInputStream probe (data, false);
        if (format->canUnderstand (probe))
        {
            juce::MemoryInputStream in (data, false);
            return format->decodeImage (in);
        }
    }
    return {};
}
} // namespace

AsyncUrl::AsyncUrl()
    : juce::Thread ("url")
{
    juce::Thread::addListener (this);
}

AsyncUrl::~AsyncUrl()
{
    cancelled = true;
    signalThreadShouldExit();  // cancels the open connection (exitSignalSent)
    waitForThreadToExit (-1);
    juce::Thread::removeListener (this);
}

void AsyncUrl::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void AsyncUrl::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool AsyncUrl::start (const juce::URL& address, Mode fetchMode)
{
    if (isThreadRunning())
    {
        // A worker that has delivered is only returning: wait for it rather than
        // drop a start that no result would answer.
        if (! runEnded.load())
            return false;
        waitForThreadToExit (-1);
    }
    runEnded = false;

    mode = fetchMode;
    statusCode = -1;
    cancelled = false;
    // Copy, then move: the library's copy assignment memcpy's an empty body from null.
    url = juce::URL (address);
    return startThread();
}

void AsyncUrl::setConnectionTimeout (int milliseconds)
{
    jassert (! isThreadRunning());
    connectionTimeoutMs = juce::jmax (1, milliseconds);
}

void AsyncUrl::setTextLimit (int bytes)
{
    jassert (! isThreadRunning());
    // One below the largest int: the body is read one byte past the limit.
    textLimitBytes = juce::jlimit (1, std::numeric_limits<int>::max() - 1, bytes);
}

void AsyncUrl::setTextFilter (std::function<juce::String (const juce::String&)> filter)
{
    jassert (! isThreadRunning());
    textFilter = std::move (filter);
}

bool AsyncUrl::progressCallback (void* context, int bytesSent, int totalBytes)
{
    auto* self = static_cast<AsyncUrl*> (context);
    // A GET has no body: 0 / 0 gives NaN, which listeners must accept.
    const float fraction = static_cast<float> (bytesSent) / static_cast<float> (totalBytes);

    for (int i = self->listeners.size(); i > 0; i = juce::jmin (i - 1, self->listeners.size()))
        self->listeners.getUnchecked (i - 1)->asyncUrlProgress (self, fraction);

    return ! self->cancelled.load();
}

void AsyncUrl::run()
{
    statusCode = 0;
    if (mode.load() == textMode)
        runText();
    else
        runImage();
    runEnded = true;
}

bool AsyncUrl::shouldStop() const
{
    return cancelled.load() || threadShouldExit();
}

void AsyncUrl::runText()
{
    responseText.clear();
    juce::MemoryBlock body;

    {
        juce::WebInputStream stream (url, false);
        stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maxRedirects);

        if (registerStream (&stream))
        {
            ProgressRelay relay (*this);
            const bool connected = stream.connect (&relay) && ! stream.isError();
            statusCode = juce::jmax (0, stream.getStatusCode());

            if (connected)
            {
                // One byte past the cap tells a body that fits from one that was cut.
                body = readBody (stream, textLimitBytes + 1, true);
                // A transfer that broke off (time-out, reset) has no trustworthy body,
                // nor has one longer than the cap: its cut text is not the answer.
                if (stream.isError() || static_cast<int> (body.getSize()) > textLimitBytes)
                    body.reset();
            }
        }

        registerStream (nullptr);
    }

    if (shouldStop())
        return;

    responseText = utf8Prefix (body);
    if (textFilter != nullptr && responseText.isNotEmpty())
        responseText = textFilter (responseText);

    const auto text = responseText;
    const int status = statusCode.load();
    deliver ([this, text, status] (Listener& l)
    {
        if (text.isNotEmpty() && status <= 399)
            l.asyncUrlTextReceived (this, text);
        else
            l.asyncUrlFailed (this, juce::String (status));
    });
}

void AsyncUrl::runImage()
{
    juce::MemoryBlock data;

    if (url.isLocalFile())
    {
        if (auto in = url.getLocalFile().createInputStream())
            data = readBody (*in, imageLimitBytes, false);
    }
    else
    {
        juce::WebInputStream stream (url, false);
        stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maxRedirects);

        if (registerStream (&stream))
        {
            if (stream.connect (nullptr) && ! stream.isError())
            {
                data = readBody (stream, imageLimitBytes, false);
                if (stream.isError())
                    data.reset();
            }
        }

        registerStream (nullptr);
    }

    if (shouldStop())
        return;

    const auto image = decodeImage (data);
    deliver ([this, image] (Listener& l) { l.asyncUrlImageReceived (this, image); });
}

juce::MemoryBlock AsyncUrl::readBody (juce::InputStream& stream, int limitBytes, bool stopAtZeroByte)
{
    juce::MemoryBlock body;
    char chunk[4096];

    while (static_cast<int> (body.getSize()) < limitBytes && ! shouldStop())
    {
        const int wanted = juce::jmin (static_cast<int> (sizeof (chunk)), limitBytes - static_cast<int> (body.getSize()));
        const int got = stream.read (chunk, wanted);
        if (got <= 0)
            break;

        if (stopAtZeroByte)
        {
            if (const auto* zero = static_cast<const char*> (std::memchr (chunk, 0, static_cast<size_t> (got))))
            {
                body.append (chunk, static_cast<size_t> (zero - chunk));
                break;
            }
        }
        body.append (chunk, static_cast<size_t> (got));
    }

    return body;
}

bool AsyncUrl::registerStream (juce::WebInputStream* stream)
{
    const std::lock_guard<std::mutex> guard (streamMutex);
    openStream = stream;
    // A stop that came before the stream was visible must still end it.
    if (stream != nullptr && shouldStop())
    {
        stream->cancel();
        return false;
    }
    return true;
}

void AsyncUrl::cancelOpenStream()
{
    const std::lock_guard<std::mutex> guard (streamMutex);
    if (openStream != nullptr)
        openStream->cancel();
}

void AsyncUrl::exitSignalSent()
{
    cancelOpenStream();
}

template <typename Call>
void AsyncUrl::deliver (Call&& call)
{
    // Gives up, delivering nothing, when the thread is asked to exit meanwhile.
    const juce::MessageManagerLock lock (this);
    if (! lock.lockWasGained() || shouldStop())
        return;

    // Last registered first. The index is clamped after each call, so a listener may
    // remove itself and the others are still called, each once.
    for (int i = listeners.size(); i > 0; i = juce::jmin (i - 1, listeners.size()))
        call (*listeners.getUnchecked (i - 1));
}
