// Runs every test process with a fresh HOME of its own, so settings files and
// the local data folder are real files in a folder the test owns.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The library installs its own X error handler only in a standalone
// application; in a plug-in the host's handler is in force. A test process has
// neither, so Xlib's default would end it on a harmless error, such as asking
// for the parent of a window the window manager has just dropped. Report and go on.
int reportXError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, (int) event->request_code);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    XSetErrorHandler (reportXError);

    namespace fs = std::filesystem;
    std::error_code ec;
    auto base = fs::temp_directory_path (ec);
    if (ec)
        base = "/tmp";

    std::string pattern = (base / "vqx-test-home-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("mkdtemp");
        return 2;
    }

    setenv ("HOME", pattern.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (std::getenv ("VQX_KEEP_TEST_HOME") == nullptr)
        fs::remove_all (pattern, ec);
    return result;
}
