// The built Standalone as a Linux user runs it: ended by the signals a
// logout, a session manager or `kill` send, and playing through a JACK
// server, with the libraries it needs at start the same as without JACK.
#include "EditorTestSupport.h"
#include "support/SettingsFilesTheLibraryDoesNotLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using namespace vqx::test;
namespace host = vqx::host;
namespace screen = vqx::host::screen;

// The editor at scale 1.0 and its threshold knob: dial and value box.
constexpr int editorWidth = 669, editorHeight = 395;
constexpr screen::Rect thresholdKnob { 19, 196, 108, 122 };
constexpr int knobX = 73, knobY = 245;

// An executable of that name on PATH; empty when there is none.
std::string findProgram (const std::string& name)
{
    const char* path = std::getenv ("PATH");
    std::istringstream dirs (path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline (dirs, dir, ':');)
        if (const auto candidate = dir + "/" + name; ! dir.empty() && ::access (candidate.c_str(), X_OK) == 0)
            return candidate;
    return {};
}

// The longest horizontal run of near-black pixels.
int longestDarkRun (const screen::Pixels& image)
{
    int longest = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0, run = 0; x < image.width; ++x)
        {
            const auto p = image.at (x, y);
            const bool dark = ((p >> 16) & 0xff) < 64 && ((p >> 8) & 0xff) < 64 && (p & 0xff) < 64;
            run = dark ? run + 1 : 0;
            longest = std::max (longest, run);
        }
    return longest;
}

std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// A program started in the background with its output (both streams) in
// `logPath`; ended by the test's process too, should the test die first.
int startProgram (const std::vector<std::string>& args, const std::string& logPath)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Only async-signal-safe calls between fork and exec.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit (127);
        const int log = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int null = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || null < 0 || ::dup2 (null, 0) < 0 || ::dup2 (log, 1) < 0 || ::dup2 (log, 2) < 0)
            ::_exit (127);
        ::execv (argv[0], argv.data());
        ::_exit (127);
    }
    return (int) pid;
}

// Waits for the program's end: its exit status, 128 + the signal that ended
// it, or -1 when the limit passed (it is then killed).
int waitForProgram (int pid, int limitMilliseconds)
{
    bool ended = true;
    // Debian 12's <sys/pidfd.h> lacks C linkage for C++: the system call itself.
    if (const int fd = (int) ::syscall (SYS_pidfd_open, pid, 0); fd >= 0)
    {
        pollfd p { fd, POLLIN, 0 };
        ended = ::poll (&p, 1, limitMilliseconds) == 1;
        ::close (fd);
    }
    if (! ended)
        ::kill (pid, SIGKILL);
    int status = 0;
    if (::waitpid (pid, &status, 0) != pid || ! ended)
        return -1;
    return WIFEXITED (status) ? WEXITSTATUS (status) : WIFSIGNALED (status) ? 128 + WTERMSIG (status) : -1;
}

struct Run
{
    int status = -1;
    std::string output;
};

// A short program run to its end.
Run runProgram (const std::vector<std::string>& args, int limitMilliseconds = 30000)
{
    const auto logPath = std::string (std::getenv ("HOME")) + "/program-output.txt";
    Run run;
    const int pid = startProgram (args, logPath);
    if (pid <= 0)
        return run;
    run.status = waitForProgram (pid, limitMilliseconds);
    run.output = readFile (logPath);
    return run;
}

// Pixels with a channel more than 32 levels apart.
int differingPixels (const screen::Pixels& a, const screen::Pixels& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::max (a.width * a.height, b.width * b.height);
    int n = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
    {
        int largest = 0;
        for (int shift : { 0, 8, 16 })
            largest = std::max (largest, std::abs ((int) ((a.argb[i] >> shift) & 0xff) - (int) ((b.argb[i] >> shift) & 0xff)));
        n += largest > 32 ? 1 : 0;
    }
    return n;
}

class StandaloneTest : public EditorTest
{
protected:
    static std::string settingsFile (const std::string& homeName)
    {
        return home() + "/" + homeName + "/.config/VQX Gravik.settings";
    }

    // The threshold knob as the Standalone shows it once its editor has
    // faded in and rests, with the pointer away from the window.
    static screen::Pixels restingKnob (const host::StandaloneProcess& app)
    {
        screen::movePointer (0, 0);
        const auto editor = app.getEditorBounds (editorWidth, editorHeight);
        EXPECT_TRUE (host::Session::pumpUntil ([&] { return screen::capture (editor).countDistinctColours() > 200; }))
            << "the panel artwork is drawn";
        const screen::Rect knob { editor.x + thresholdKnob.x, editor.y + thresholdKnob.y, thresholdKnob.width,
                                  thresholdKnob.height };
        EXPECT_TRUE (app.waitUntilStill()) << "the editor kept changing";
        return screen::capture (knob);
    }
};

struct SignalCase
{
    int signal;
    const char* name;
};

// Ended by a signal, the Standalone saves its state as a close of its window
// does and exits cleanly: the value changed in its editor is there at the next
// start. Before, SIGTERM and SIGHUP ended it at once (143, 129) and
// SIGINT quit without the state.
TEST_F (StandaloneTest, EndedBySignalItSavesItsStateAndTheNextStartShowsIt)
{
    for (const auto& c : { SignalCase { SIGTERM, "SIGTERM" }, SignalCase { SIGHUP, "SIGHUP" }, SignalCase { SIGINT, "SIGINT" } })
    {
        SCOPED_TRACE (c.name);
        const auto homeName = std::string ("signal-") + c.name;
        auto app = startStandalone (1.0, homeName);
        ASSERT_NE (app, nullptr);
        const auto atStart = restingKnob (*app);

        app->editorInput (editorWidth, editorHeight).drag (knobX, knobY, knobX, knobY - 80);
        const auto changed = restingKnob (*app);
        ASSERT_GT (differingPixels (atStart, changed), 100) << "the drag moved the threshold knob";
        EXPECT_TRUE (screen::savePng (app->captureWindow(), screenshotPath (std::string (c.name) + "_changed")));

        ASSERT_TRUE (app->sendSignal (c.signal));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();
        EXPECT_NE (readFile (settingsFile (homeName)).find ("\"filterState\""), std::string::npos)
            << "the plug-in's state was saved";
        const auto log = app->getLog();
        for (const char* fault : { "JUCE Assertion", "Leaked objects" })
            EXPECT_EQ (log.find (fault), std::string::npos) << log;

        auto again = startStandalone (1.0, homeName);
        ASSERT_NE (again, nullptr);
        const auto restored = restingKnob (*again);
        EXPECT_EQ (differingPixels (changed, restored), 0) << "the knob shows the changed threshold";
        EXPECT_TRUE (screen::savePng (again->captureWindow(), screenshotPath (std::string (c.name) + "_restarted")));
        EXPECT_EQ (again->stop(), 0) << again->getLog();
    }
}

// How a process handles a signal, from /proc: ignored, caught or neither.
struct Disposition
{
    bool ignored = false, caught = false;
};

Disposition dispositionOf (int pid, int signal)
{
    const auto status = readFile ("/proc/" + std::to_string (pid) + "/status");
    const auto mask = [&] (const std::string& field) {
        const auto at = status.find ("\n" + field + ":");
        return at == std::string::npos ? 0ull : std::stoull (status.substr (at + field.size() + 2), nullptr, 16);
    };
    const auto bit = 1ull << (signal - 1);
    return { (mask ("SigIgn") & bit) != 0, (mask ("SigCgt") & bit) != 0 };
}

struct IgnoredSignalCase
{
    int ignored;
    const char* name;
    int endedBy;
};

// A quit signal that was ignored when the Standalone started stays ignored,
// as the convention asks (nohup ignores SIGHUP, a non-interactive shell
// SIGINT for its background jobs): sent, it does not end the program. The
// other two stay caught, and the next one still saves and ends it cleanly.
TEST_F (StandaloneTest, ASignalIgnoredAtTheStartStaysIgnored)
{
    const IgnoredSignalCase cases[] = { { SIGHUP, "SIGHUP", SIGTERM },
                                        { SIGINT, "SIGINT", SIGTERM },
                                        { SIGTERM, "SIGTERM", SIGINT } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("started with ") + c.name + " ignored");
        const auto homeName = std::string ("ignored-") + c.name;
        ASSERT_TRUE (host::settings::writeUiScale (1.0, home() + "/" + homeName));
        std::string error;
        auto app = host::StandaloneProcess::start (VQX_STANDALONE, home() + "/" + homeName, error, { c.ignored });
        ASSERT_NE (app, nullptr) << error;
        ASSERT_TRUE (app->waitForWindow (standaloneTitle)) << app->getLog();
        ASSERT_TRUE (app->waitForEditorFrames (3));

        for (const int signal : { SIGHUP, SIGINT, SIGTERM })
        {
            const auto d = dispositionOf (app->getProcessId(), signal);
            EXPECT_EQ (d.ignored, signal == c.ignored) << "signal " << signal;
            EXPECT_EQ (d.caught, signal != c.ignored) << "signal " << signal;
        }

        ASSERT_TRUE (app->sendSignal (c.ignored));
        EXPECT_TRUE (app->waitForEditorFrames (5)) << "it ended on the ignored signal: " << app->getLog();
        EXPECT_TRUE (app->isRunning());

        ASSERT_TRUE (app->sendSignal (c.endedBy));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();
        EXPECT_NE (readFile (settingsFile (homeName)).find ("\"filterState\""), std::string::npos)
            << "the plug-in's state was saved";
    }
}

// A plug-in state that loads also saves: stored with a text before a nested
// element inside its "param" element, the state loaded and the next save
// (on SIGTERM) crashed the Standalone (139). The state keeps what the product
// writes there, the instance name among it.
TEST_F (StandaloneTest, AStoredStateWithTextBesideElementsSavesAgain)
{
    const std::string homeName = "text-beside-elements";
    ASSERT_TRUE (host::settings::writeStandaloneState (
        "<VQXGravik><param instance=\"x\">t<b><c/></b></param></VQXGravik>", home() + "/" + homeName));
    auto app = startStandalone (1.0, homeName);
    ASSERT_NE (app, nullptr);

    ASSERT_TRUE (app->sendSignal (SIGTERM));
    EXPECT_EQ (app->waitForExit(), 0) << app->getLog();
    const auto saved = host::settings::readStandaloneState (home() + "/" + homeName);
    EXPECT_NE (saved.find ("<param instance=\"x\"/>"), std::string::npos) << saved;
}

// The Standalone's own settings file nested 200,000 levels deep crashed it at
// its start (139). It is kept aside byte for byte, the Standalone starts with
// its defaults and says so in its banner, ends cleanly on SIGTERM and writes
// a new file, which the next start reads without a word.
TEST_F (StandaloneTest, ItsOwnSettingsFileNestedTooDeeplyIsKeptAside)
{
    const std::string homeName = "deep-settings";
    const std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"audioSetup\">"
                             + nestedElements (200000) + "</VALUE></PROPERTIES>\n";
    std::filesystem::create_directories (home() + "/" + homeName + "/.config");
    std::ofstream (settingsFile (homeName), std::ios::binary) << deep;
    const auto showsBanner = [] (const host::StandaloneProcess& app) {
        return showsSettingsBanner (screen::capture (app.getEditorBounds (editorWidth, editorHeight)));
    };

    auto app = startStandalone (1.0, homeName);
    ASSERT_NE (app, nullptr);
    EXPECT_TRUE (showsBanner (*app));
    EXPECT_TRUE (screenshot (*app, 1.0));
    ASSERT_TRUE (app->sendSignal (SIGTERM));
    EXPECT_EQ (app->waitForExit(), 0) << app->getLog();

    EXPECT_EQ (readFile (settingsFile (homeName) + ".unreadable"), deep);
    EXPECT_NE (readFile (settingsFile (homeName)).find ("\"filterState\""), std::string::npos)
        << "a new file holds the plug-in's state";

    auto again = startStandalone (1.0, homeName);
    ASSERT_NE (again, nullptr);
    EXPECT_FALSE (showsBanner (*again)) << "told once";
    EXPECT_EQ (again->stop(), 0) << again->getLog();
}

// A named pipe in the place of its own settings file, or a link to one, hung
// the Standalone at its start: the library opened it and waited for a writer,
// no window showed and SIGTERM was not acted on. It is renamed aside as an
// unreadable file is: the window shows with the banner, SIGTERM ends the
// Standalone cleanly, and a new settings file holds its state.
TEST_F (StandaloneTest, ItsOwnSettingsFileAsAPipeIsKeptAside)
{
    for (const bool viaLink : { false, true })
    {
        SCOPED_TRACE (viaLink ? "a link to a named pipe" : "a named pipe");
        const std::string homeName = viaLink ? "settings-link-to-pipe" : "settings-pipe";
        const auto path = settingsFile (homeName);
        std::filesystem::create_directories (home() + "/" + homeName + "/.config");
        const auto pipe = viaLink ? home() + "/" + homeName + "/a-pipe" : path;
        ASSERT_EQ (::mkfifo (pipe.c_str(), 0600), 0);
        if (viaLink)
        {
            ASSERT_EQ (::symlink (pipe.c_str(), path.c_str()), 0);
        }

        auto app = startStandalone (1.0, homeName);
        ASSERT_NE (app, nullptr);
        EXPECT_TRUE (showsSettingsBanner (screen::capture (app->getEditorBounds (editorWidth, editorHeight))));
        ASSERT_TRUE (app->sendSignal (SIGTERM));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();

        struct stat aside {}, now {};
        ASSERT_EQ (::lstat ((path + ".unreadable").c_str(), &aside), 0) << "set aside";
        EXPECT_TRUE (viaLink ? S_ISLNK (aside.st_mode) : S_ISFIFO (aside.st_mode));
        ASSERT_EQ (::lstat (path.c_str(), &now), 0);
        ASSERT_TRUE (S_ISREG (now.st_mode));
        EXPECT_NE (readFile (path).find ("\"filterState\""), std::string::npos) << "a new file holds the plug-in's state";
    }
}

// A processing instruction followed by text inside an element of its own
// settings file made the library's parser loop for good: the Standalone spun
// at its start with no window, and SIGTERM did not end it. Both places such a
// file can hold one now read as any other file: the window shows without a
// banner, SIGTERM ends the program cleanly, and what the file held is written
// back with the plug-in's state.
TEST_F (StandaloneTest, AnInstructionBeforeTextInItsOwnSettingsFileIsRead)
{
    struct Case
    {
        const char* homeName;
        std::string text, kept;
    };
    const Case cases[] = {
        { "instruction-in-properties", "<PROPERTIES><?p?>x<VALUE name=\"a\" val=\"1\"/></PROPERTIES>",
          "<VALUE name=\"a\" val=\"1\"/>" },
        { "instruction-in-audio-setup",
          "<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"><?p?>x</DEVICESETUP></VALUE></PROPERTIES>",
          "<DEVICESETUP deviceType=\"ALSA\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.homeName);
        std::filesystem::create_directories (home() + "/" + c.homeName + "/.config");
        std::ofstream (settingsFile (c.homeName), std::ios::binary) << c.text;

        auto app = startStandalone (1.0, c.homeName);
        ASSERT_NE (app, nullptr) << "no window";
        EXPECT_FALSE (showsSettingsBanner (screen::capture (app->getEditorBounds (editorWidth, editorHeight))));
        ASSERT_TRUE (app->sendSignal (SIGTERM));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();

        const auto saved = readFile (settingsFile (c.homeName));
        EXPECT_NE (saved.find (c.kept), std::string::npos) << saved;
        EXPECT_NE (saved.find ("\"filterState\""), std::string::npos) << saved;
        EXPECT_FALSE (std::filesystem::exists (settingsFile (c.homeName) + ".unreadable"));
    }
}

// Settings files that the product's reader accepts and the library's own
// load does not (a root the library's first pass does not find in the text's
// first 8192 bytes, a name it does not read, byte order marks it does not
// take): the Standalone started empty and wrote its defaults over the file at
// its first save, value and all, with nothing set aside. Each is now kept
// aside byte for byte and the banner says so; SIGTERM ends the Standalone
// cleanly and a new file holds its state. A file with the same value that the
// library loads keeps it, without a banner.
TEST_F (StandaloneTest, ItsOwnSettingsFileTheLibraryDoesNotLoadIsKeptAside)
{
    std::vector<std::pair<std::string, std::string>> cases { { "a value the library loads", plainSettings } };
    for (const auto& [what, bytes] : settingsTheLibraryDoesNotLoad)
        cases.emplace_back (what, bytes);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& [what, bytes] = cases[i];
        SCOPED_TRACE (what);
        const bool loads = i == 0;
        const auto homeName = "not-loaded-" + std::to_string (i);
        std::filesystem::create_directories (home() + "/" + homeName + "/.config");
        std::ofstream (settingsFile (homeName), std::ios::binary) << bytes;

        auto app = startStandalone (1.0, homeName);
        ASSERT_NE (app, nullptr) << "no window";
        EXPECT_EQ (showsSettingsBanner (screen::capture (app->getEditorBounds (editorWidth, editorHeight))), ! loads);
        ASSERT_TRUE (app->sendSignal (SIGTERM));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();

        const auto saved = readFile (settingsFile (homeName));
        EXPECT_NE (saved.find ("\"filterState\""), std::string::npos) << saved;
        if (loads)
        {
            EXPECT_NE (saved.find (plainValue), std::string::npos) << saved;
            EXPECT_FALSE (std::filesystem::exists (settingsFile (homeName) + ".unreadable"));
        }
        else
        {
            EXPECT_EQ (readFile (settingsFile (homeName) + ".unreadable"), bytes);
        }
    }
}

// A file manager hands the program file names as they are: an argument that
// is not UTF-8 overran a string's buffer in the library before the program
// ran. Such arguments are left out: the window shows and SIGTERM ends it
// cleanly. A home whose name is not text can keep no settings: the program
// says so and ends before the library reads it.
TEST_F (StandaloneTest, NamesThatAreNotTextNeverReachTheLibrary)
{
    {
        auto app = startStandalone (1.0, "arguments-not-text", { "\xc3/x", "n\xafn/m", "a\xd9" "b/c", "take.wav" });
        ASSERT_NE (app, nullptr);
        ASSERT_TRUE (app->sendSignal (SIGTERM));
        EXPECT_EQ (app->waitForExit(), 0) << app->getLog();
    }

    std::string error;
    auto app = host::StandaloneProcess::start (VQX_STANDALONE, home() + "/home-\xff\xfe", error);
    ASSERT_NE (app, nullptr) << error;
    EXPECT_EQ (app->waitForExit(), 1) << app->getLog();
    EXPECT_NE (app->getLog().find ("(HOME) is not valid UTF-8"), std::string::npos) << app->getLog();
}

// The Standalone reaches JACK through libjack opened at run time: none of the
// built binaries needs it to start, so a system without JACK runs them.
TEST (StandaloneBinaries, NoneOfThemNeedsTheJackLibraryToStart)
{
    const std::string ldd = findProgram ("ldd");
    if (ldd.empty())
        GTEST_SKIP() << "ldd is not installed";
    for (const auto& binary : { std::string (VQX_STANDALONE), std::string (VQX_VST3_BUNDLE) + "/Contents/x86_64-linux/VQX Gravik.so",
                                std::string (VQX_LV2_BUNDLE) + "/libVQX Gravik.so" })
    {
        SCOPED_TRACE (binary);
        const auto run = runProgram ({ ldd, binary });
        ASSERT_EQ (run.status, 0) << run.output;
        EXPECT_NE (run.output.find ("libc.so"), std::string::npos) << run.output;
        EXPECT_EQ (run.output.find ("libjack"), std::string::npos) << run.output;
    }
}

// A JACK server of this test's own (a dummy driver, a name no other test
// uses), reached by every program the test starts through JACK_DEFAULT_SERVER.
class JackServer
{
public:
    JackServer (const std::string& jackd, std::string jackLsp, const std::string& logPath)
        : lsp (std::move (jackLsp)), name ("vqx-test-" + std::to_string (::getpid()))
    {
        ::setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
        ::setenv ("JACK_NO_START_SERVER", "1", 1);
        pid = startProgram ({ jackd, "--no-realtime", "--name", name, "-d", "dummy", "--rate", "48000", "--period", "1024" },
                            logPath);
    }

    ~JackServer()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            waitForProgram (pid, 30000);
        }
        ::unsetenv ("JACK_DEFAULT_SERVER");
        ::unsetenv ("JACK_NO_START_SERVER");
    }

    // The server's ports as jack_lsp lists them, one a line; empty while the
    // server is not up.
    std::string listPorts() const
    {
        const auto run = runProgram ({ lsp, "--server", name });
        return run.status == 0 ? run.output : std::string();
    }

    // Lists ports until every one of `names` is there.
    bool waitForPorts (const std::vector<std::string>& names, std::string& lastList, int limitMilliseconds = 60000) const
    {
        return host::Session::pumpUntil (
            [&] {
                lastList = listPorts();
                return std::all_of (names.begin(), names.end(),
                                    [&] (const auto& port) { return lastList.find (port + "\n") != std::string::npos; });
            },
            limitMilliseconds);
    }

private:
    std::string lsp, name;
    int pid = -1;
};

// With a JACK server running and JACK chosen in its stored audio set-up, the
// Standalone opens JACK: its ports appear in the server. Its Audio/MIDI
// Settings list JACK among the device types (screenshots for review).
TEST_F (StandaloneTest, PlaysThroughAJackServerWhenJackIsChosen)
{
    const auto jackd = findProgram ("jackd");
    const auto jackLsp = findProgram ("jack_lsp");
    if (jackd.empty() || jackLsp.empty())
        GTEST_SKIP() << "jackd or jack_lsp is not installed (Debian package jackd2)";

    JackServer server (jackd, jackLsp, home() + "/jackd.log");
    std::string ports;
    ASSERT_TRUE (server.waitForPorts ({ "system:playback_1", "system:capture_1" }, ports))
        << "the dummy server did not start:\n" << readFile (home() + "/jackd.log");

    // What the Standalone stores when JACK is picked in its settings dialog.
    const std::string homeName = "jack";
    ASSERT_TRUE (host::settings::writeUiScale (1.0, home() + "/" + homeName));
    std::filesystem::create_directories (home() + "/" + homeName + "/.config");
    std::ofstream (settingsFile (homeName))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"audioSetup\">\n"
           "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>\n"
           "  </VALUE>\n</PROPERTIES>\n";

    std::string error;
    auto app = host::StandaloneProcess::start (VQX_STANDALONE, home() + "/" + homeName, error);
    ASSERT_NE (app, nullptr) << error;
    EXPECT_TRUE (server.waitForPorts ({ "VQX Gravik:in_1", "VQX Gravik:in_2", "VQX Gravik:out_1", "VQX Gravik:out_2" }, ports))
        << "the Standalone's ports are missing; the server lists:\n" << ports << "its output:\n" << app->getLog();
    ASSERT_TRUE (app->waitForWindow (standaloneTitle)) << app->getLog();
    ASSERT_TRUE (app->waitUntilStill());

    // The notice strip's Settings... button opens the dialog that Options >
    // Audio/MIDI Settings... opens. (The menu reads the pointer on a timer and
    // takes a click only a while after it opened: no event to wait for.)
    auto before = screen::findTopLevelWindows();
    const auto window = app->getWindowBounds();
    app->windowInput().click (window.width - 40, 41);
    const auto frames = [&] { return app->getEditorFrame(); };
    const auto dialog = waitForNewWindow (before, frames, "Audio/MIDI Settings");
    ASSERT_NE (dialog.id, 0u) << "the Audio/MIDI Settings did not open";
    EXPECT_TRUE (host::waitUntilStill ([&] { return screen::getWindowBounds (dialog.id); }, [&] { return app->getEditorFrame(); }));
    EXPECT_TRUE (screenshotScreen ("audio_settings", screen::getWindowBounds (dialog.id)));
    // Drawn in its own plain look: the overlay look boxed every label in
    // black lines far longer than any stroke of a letter.
    EXPECT_LT (longestDarkRun (screen::capture (screen::getWindowBounds (dialog.id))), 30)
        << "the dialog's labels are boxed";

    // The device type list, open: the box right of "Audio device type:".
    before = screen::findTopLevelWindows();
    const auto d = screen::getWindowBounds (dialog.id);
    screenInput().click (d.x + 320, d.y + 62);
    const auto list = waitForNewWindow (before, frames);
    EXPECT_NE (list.id, 0u) << "the device type list did not open";
    if (list.id != 0)
    {
        EXPECT_TRUE (host::waitUntilStill ([&] { return screen::getWindowBounds (list.id); }, [&] { return app->getEditorFrame(); }));
        const auto l = screen::getWindowBounds (list.id);
        const int right = std::max (d.x + d.width, l.x + l.width), bottom = std::max (d.y + d.height, l.y + l.height);
        EXPECT_TRUE (screenshotScreen ("device_types", { d.x, d.y, right - d.x, bottom - d.y }));
    }

    EXPECT_EQ (app->stop(), 0) << app->getLog();
    EXPECT_NE (readFile (settingsFile (homeName)).find ("deviceType=\"JACK\""), std::string::npos)
        << "the choice of JACK is kept";
    EXPECT_TRUE (host::Session::pumpUntil ([&] { return server.listPorts().find ("VQX Gravik:") == std::string::npos; }))
        << "the Standalone's ports stay after it quit";
}
} // namespace
