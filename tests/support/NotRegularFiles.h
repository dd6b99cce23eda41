#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqx::test
{
// What may stand where a file is expected and is no regular file.
enum class NotRegular
{
    pipe,
    linkToPipe,
    folder,
    linkToDevice
};

inline constexpr NotRegular allNotRegular[] = { NotRegular::pipe, NotRegular::linkToPipe, NotRegular::folder,
                                                NotRegular::linkToDevice };

inline const char* describe (NotRegular kind)
{
    switch (kind)
    {
        case NotRegular::pipe: return "named pipe";
        case NotRegular::linkToPipe: return "link to a named pipe";
        case NotRegular::folder: return "folder";
        case NotRegular::linkToDevice: return "link to /dev/zero";
    }
    return "?";
}

// The pipe a linkToPipe at file leads to: "<name>.fifo" beside it.
inline juce::File linkedPipe (const juce::File& file) { return file.getSiblingFile (file.getFileName() + ".fifo"); }

// Replaces whatever is at file (a folder with its content too) with one of them.
inline void plantNotRegular (NotRegular kind, const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    const auto pipePath = linkedPipe (file).getFullPathName().toStdString();
    std::error_code ec;
    std::filesystem::remove_all (path, ec);
    std::filesystem::remove_all (pipePath, ec);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    switch (kind)
    {
        case NotRegular::pipe: ASSERT_EQ (::mkfifo (path.c_str(), 0600), 0); break;
        case NotRegular::linkToPipe:
            ASSERT_EQ (::mkfifo (pipePath.c_str(), 0600), 0);
            ASSERT_EQ (::symlink (pipePath.c_str(), path.c_str()), 0);
            break;
        case NotRegular::folder: ASSERT_TRUE (file.createDirectory().wasOk()); break;
        case NotRegular::linkToDevice: ASSERT_EQ (::symlink ("/dev/zero", path.c_str()), 0); break;
    }
}

// Turns a read that blocks on a pipe into a failure instead of a hang. Once limit has
// passed while it lives, it opens each pipe for writing and closes it again, over and
// over: a reader blocked in open() then returns and its read finds the end. fired()
// says whether that was needed. The limit only bounds a hang.
class PipeReleaser
{
public:
    explicit PipeReleaser (std::vector<juce::File> pipesToWatch, std::chrono::seconds limit = std::chrono::seconds (30))
        : pipes (std::move (pipesToWatch)),
          watcher ([this, limit] { watch (limit); })
    {
    }

    ~PipeReleaser()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_all();
        watcher.join();
    }

    bool fired() const { return released.load(); }

private:
    void watch (std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, limit, [this] { return done; }))
            return;

        while (! done)
        {
            for (const auto& pipe : pipes)
            {
                const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                {
                    released = true;
                    ::close (fd);
                }
            }
            wake.wait_for (lock, std::chrono::milliseconds (100), [this] { return done; });
        }
    }

    const std::vector<juce::File> pipes;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> released { false };
    std::thread watcher;
};
} // namespace vqx::test
