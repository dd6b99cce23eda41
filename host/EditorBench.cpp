// The host program's editor benchmark. It loads the plug-in itself (not
// through HostedPlugin) so that it can time the library's own steps: a
// JUCE-based host's hasEditor() check, createEditorIfNeeded and the frames the
// plug-in reports on its window.
#include "EditorBench.h"
#include "ProductSettings.h"
#include "ScreenAccess.h"

#include "model/preset_store/SettingsKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

namespace vqx::host
{
namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

//==============================================================================
// The frame report an editor publishes on its window when VQX_FRAME_REPORT is
// set: CARDINAL[2] = { frame number from 1, 1 once the opening cover is gone }.
struct FrameReport
{
    long frame = 0;
    long coverGone = 0;
    Window window = 0;
};

int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

class FrameReportReader
{
public:
    FrameReportReader() : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
            atom = XInternAtom (display, "_VQX_EDITOR_FRAME", False);
    }

    ~FrameReportReader()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // The report found first in the window's subtree; frame 0 when none.
    FrameReport read (Window top)
    {
        FrameReport report;
        if (display == nullptr || top == 0)
            return report;
        // Windows may go while they are walked: their errors mean "not there".
        XSync (display, False);
        const auto previous = XSetErrorHandler (ignoreXErrors);
        search (top, report, 0);
        XSync (display, False);
        XSetErrorHandler (previous);
        return report;
    }

private:
    bool search (Window w, FrameReport& report, int depth)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, w, atom, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data != nullptr)
        {
            const bool found = type == XA_CARDINAL && format == 32 && count == 2;
            if (found)
            {
                const auto* values = reinterpret_cast<const long*> (data);
                report = { values[0], values[1], w };
            }
            XFree (data);
            if (found)
                return true;
        }
        else if (data != nullptr)
        {
            XFree (data);
        }

        if (depth > 8)
            return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree (display, w, &root, &parent, &children, &n) == 0)
            return false;
        bool found = false;
        for (unsigned int i = 0; i < n && ! found; ++i)
            found = search (children[i], report, depth + 1);
        if (children != nullptr)
            XFree (children);
        return found;
    }

    Display* display = nullptr;
    Atom atom = 0;
};

//==============================================================================
class BenchWindow : public juce::DocumentWindow
{
public:
    BenchWindow() : juce::DocumentWindow ("Plug-in", juce::Colours::black, 0, true) {}
    void closeButtonPressed() override { setVisible (false); }
};

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (bool lv2, const std::string& bundlePath, double rate, int block)
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (bundlePath.c_str()));
    juce::String identifier = bundle.getFullPathName();
    if (lv2)
    {
        format = std::make_unique<juce::LV2PluginFormat>();
        format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
        const auto head = manifest.upToFirstOccurrenceOf ("a lv2:Plugin", false, false);
        identifier = head.fromLastOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (">", false, false);
    }
    else
    {
        format = std::make_unique<juce::VST3PluginFormat>();
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
        return nullptr;
    juce::String message;
    auto instance = format->createInstanceFromDescription (*types[0], rate, block, message);
    if (instance != nullptr && lv2)
        instance->enableAllBuses();
    return instance;
}

//==============================================================================
// One open of the editor: the host's steps, timed from the first of them.
struct OpenTimes
{
    double hasEditorMs = 0;   // the host's hasEditor() check
    double createdMs = 0;     // createEditorIfNeeded returned
    double firstFrameMs = -1; // frame 1 reported
    double coverGoneMs = -1;  // the first frame without the opening cover
};

class EditorDriver
{
public:
    explicit EditorDriver (juce::AudioPluginInstance& p) : plugin (p) {}

    bool open (OpenTimes& times, int limitMs = 20000)
    {
        const auto start = Clock::now();
        // A JUCE-based host asks first, then creates.
        const bool has = plugin.hasEditor();
        times.hasEditorMs = msSince (start);
        if (! has)
            return false;
        auto* editor = plugin.createEditorIfNeeded();
        times.createdMs = msSince (start);
        if (editor == nullptr)
            return false;
        window = std::make_unique<BenchWindow>();
        window->setUsingNativeTitleBar (true);
        window->setContentOwned (editor, true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);

        while (msSince (start) < limitMs)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            const auto report = reader.read (hostWindow());
            if (report.frame >= 1 && times.firstFrameMs < 0)
            {
                times.firstFrameMs = msSince (start);
                pluginWindow = report.window;
            }
            if (report.coverGone != 0)
            {
                times.coverGoneMs = msSince (start);
                return true;
            }
        }
        return false;
    }

    long currentFrame() { return reader.read (hostWindow()).frame; }

    void close()
    {
        if (window == nullptr)
            return;
        // Posted calls of the embedding component hold plain pointers to it.
        for (int round = 0; round < 2; ++round)
        {
            auto reached = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([reached] { *reached = true; });
            for (int i = 0; i < 2000 && ! *reached; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        window.reset();
        // An LV2 editor goes on the plug-in's own message thread.
        if (pluginWindow != 0)
            for (int i = 0; i < 3000 && screen::windowExists (pluginWindow); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        pluginWindow = 0;
    }

    bool isOpen() const { return window != nullptr; }

private:
    Window hostWindow() const
    {
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        return peer != nullptr ? (Window) reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()) : 0;
    }

    juce::AudioPluginInstance& plugin;
    std::unique_ptr<BenchWindow> window;
    FrameReportReader reader;
    Window pluginWindow = 0;
};

//==============================================================================
// A tone through process() at a sound card's pace, its level swinging so that
// the gain-reduction needle never rests.
class AudioPlayer
{
public:
    AudioPlayer (juce::AudioPluginInstance& p, double sampleRate, int blockSize)
        : plugin (p), rate (sampleRate), block (blockSize),
          buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize)
    {
        thread = std::thread ([this] { run(); });
        while (tid.load() == 0)
            std::this_thread::yield();
    }

    ~AudioPlayer()
    {
        stop = true;
        thread.join();
    }

    long getThreadId() const { return tid.load(); }

private:
    void run()
    {
        tid = (long) ::syscall (SYS_gettid);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (block / rate);
        auto next = Clock::now();
        double phase = 0.0;
        long long frames = 0;
        while (! stop.load())
        {
            const int ins = plugin.getTotalNumInputChannels();
            for (int i = 0; i < block; ++i, ++frames)
            {
                // 1 kHz, level between -40 and 0 dBFS over four seconds.
                const double t = (double) frames / rate;
                const double db = -20.0 + 20.0 * std::sin (2.0 * juce::MathConstants<double>::pi * t / 4.0);
                const float v = (float) (std::pow (10.0, db / 20.0) * std::sin (phase));
                phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / rate;
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, ch < juce::jmin (ins, 2) ? v : 0.0f);
            }
            midi.clear();
            plugin.processBlock (buffer, midi);
            next += std::chrono::duration_cast<Clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& plugin;
    double rate;
    int block;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> stop { false };
    std::atomic<long> tid { 0 };
    std::thread thread;
};

//==============================================================================
// CPU time of every thread of this process, in nanoseconds: the scheduler's
// run time where the kernel keeps it, else utime + stime.
struct ThreadTime
{
    std::string name;
    double ns = 0;
};

std::map<long, ThreadTime> sampleThreads()
{
    std::map<long, ThreadTime> result;
    const auto ticks = (double) ::sysconf (_SC_CLK_TCK);
    for (const auto& entry : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        const long tid = entry.getFileName().getLargeIntValue();
        ThreadTime t;
        t.name = entry.getChildFile ("comm").loadFileAsString().trim().toStdString();
        const auto sched = entry.getChildFile ("schedstat").loadFileAsString();
        if (sched.isNotEmpty())
        {
            t.ns = sched.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        }
        else
        {
            // Fields after the name's closing parenthesis: utime is the 12th, stime the 13th.
            const auto stat = entry.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false);
            const auto fields = juce::StringArray::fromTokens (stat, " ", {});
            if (fields.size() > 13)
                t.ns = (fields[12].getDoubleValue() + fields[13].getDoubleValue()) / ticks * 1.0e9;
        }
        result[tid] = t;
    }
    return result;
}

// Percent of one core per thread over the window, by tid.
std::map<long, ThreadTime> cpuOver (int seconds)
{
    const auto before = sampleThreads();
    const auto start = Clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (seconds * 1000);
    const double elapsedNs = msSince (start) * 1.0e6;
    auto after = sampleThreads();
    for (auto& [tid, t] : after)
    {
        const auto it = before.find (tid);
        const double was = it != before.end() ? it->second.ns : 0.0;
        t.ns = 100.0 * (t.ns - was) / elapsedNs;
    }
    return after;
}

//==============================================================================
struct Setup
{
    bool lv2 = false;
    std::string bundle;
};

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

std::unique_ptr<juce::AudioPluginInstance> prepared (const Setup& s)
{
    auto plugin = loadPlugin (s.lv2, s.bundle, sampleRate, blockSize);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "cannot load %s\n", s.bundle.c_str());
        return nullptr;
    }
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    // Enough gain reduction for the needle to swing over its scale.
    for (auto* p : plugin->getParameters())
    {
        const auto name = p->getName (64);
        if (name == "Thresh.")
            p->setValue (p->getValueForText ("-30"));
        else if (name == "Ratio")
            p->setValue (p->getValueForText ("4"));
    }
    return plugin;
}

// open <count>: one line per open.
int benchOpen (const Setup& s, int count)
{
    auto plugin = prepared (s);
    if (plugin == nullptr)
        return 1;
    EditorDriver driver (*plugin);
    for (int i = 1; i <= count; ++i)
    {
        OpenTimes t;
        const bool ok = driver.open (t);
        std::printf ("open %d hasEditor %.1f created %.1f firstFrame %.1f coverGone %.1f%s\n", i, t.hasEditorMs,
                     t.createdMs, t.firstFrameMs, t.coverGoneMs, ok ? "" : " (no frame report)");
        std::fflush (stdout);
        driver.close();
        if (! ok)
            return 1;
    }
    plugin->releaseResources();
    return 0;
}

// cpu <fps> <seconds>: percent of a core per thread, editor closed then open.
int benchCpu (const Setup& s, int seconds)
{
    const auto threadsBeforeLoad = sampleThreads();
    auto plugin = prepared (s);
    if (plugin == nullptr)
        return 1;
    AudioPlayer player (*plugin, sampleRate, blockSize);
    EditorDriver driver (*plugin);

    // A first open and close: what the library makes once per process stays.
    OpenTimes t;
    if (! driver.open (t))
        return 1;
    driver.close();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    const auto closed = cpuOver (seconds);
    if (! driver.open (t))
        return 1;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2500); // past the opening fade
    const long frameAtStart = driver.currentFrame();
    const auto open = cpuOver (seconds);
    const long frames = driver.currentFrame() - frameAtStart;
    driver.close();

    const long mainTid = (long) ::getpid();
    std::printf ("frames/s %.1f\n", (double) frames / seconds);
    for (const auto& [tid, o] : open)
    {
        const auto c = closed.find (tid);
        // "loaded": started once the plug-in was loaded (its threads, and the
        // host library's that the plug-in's use started, such as its timer).
        const char* role = tid == mainTid ? "main" : tid == player.getThreadId() ? "audio" :
                           threadsBeforeLoad.count (tid) != 0 ? "host" : "loaded";
        std::printf ("thread %ld %s \"%s\" closed %.3f open %.3f\n", tid, role, o.name.c_str(),
                     c != closed.end() ? c->second.ns : 0.0, o.ns);
    }
    // Threads that lived only while the editor was closed.
    for (const auto& [tid, c] : closed)
        if (open.count (tid) == 0)
            std::printf ("thread %ld gone \"%s\" closed %.3f open 0\n", tid, c.name.c_str(), c.ns);
    return 0;
}

// heap <cycles>: the heap in use after the 10th and after the last cycle.
int benchHeap (const Setup& s, int cycles)
{
    auto plugin = prepared (s);
    if (plugin == nullptr)
        return 1;
    EditorDriver driver (*plugin);
    size_t atTen = 0;
    for (int i = 1; i <= cycles; ++i)
    {
        OpenTimes t;
        if (! driver.open (t))
            return 1;
        driver.close();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        if (i == 10)
            atTen = mallinfo2().uordblks;
    }
    const size_t atEnd = mallinfo2().uordblks;
    std::printf ("heap after 10 %zu after %d %zu growth %.1f kB per cycle %.3f kB\n", atTen, cycles, atEnd,
                 ((double) atEnd - (double) atTen) / 1024.0,
                 ((double) atEnd - (double) atTen) / 1024.0 / juce::jmax (1, cycles - 10));
    return 0;
}
} // namespace

const char* editorBenchUsage()
{
    return "       vqx_host editor-bench open <vst3|lv2> <bundle> <count>\n"
           "       vqx_host editor-bench cpu <vst3|lv2> <bundle> <fps> <seconds>\n"
           "       vqx_host editor-bench heap <vst3|lv2> <bundle> <cycles>\n"
           "editor-bench needs VQX_FRAME_REPORT=1 (the editor's frame report) and a display.\n";
}

int runEditorBench (int argc, char** argv)
{
    if (argc < 5)
    {
        std::fputs (editorBenchUsage(), stderr);
        return 2;
    }
    const std::string command (argv[1]);
    Setup s;
    s.lv2 = std::strcmp (argv[2], "lv2") == 0;
    s.bundle = argv[3];
    const int n = std::atoi (argv[4]);

    // Only the editor constructed with this set publishes its frames.
    ::setenv ("VQX_FRAME_REPORT", "1", 1);

    if (command == "cpu")
    {
        if (argc < 6)
            return 2;
        // The frame rate is read when an editor is made.
        settings::write (SettingsKeys::refreshRateSection, SettingsKeys::fpsKey, std::to_string (n));
    }

    const juce::ScopedJuceInitialiser_GUI init;
    if (command == "open")
        return benchOpen (s, n);
    if (command == "cpu")
        return benchCpu (s, std::atoi (argv[5]));
    if (command == "heap")
        return benchHeap (s, n);
    std::fputs (editorBenchUsage(), stderr);
    return 2;
}
} // namespace vqx::host
