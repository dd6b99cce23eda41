// Runs every test process with a fresh HOME of its own, so settings files and
// the local data folder are real files in a folder the test owns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main (int argc, char** argv)
{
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
