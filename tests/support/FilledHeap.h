#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vqx::test
{
// Under AddressSanitizer, runs the current test once more in a process of its
// own whose new heap blocks are filled up to 1 MiB instead of 4 KiB: a read
// past a text in a larger buffer then meets no zero in its spare room and runs
// on to the block's end, which the sanitizer reports. Elsewhere nothing.
inline void expectPassWithFilledHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    if (std::getenv ("VQX_FILLED_HEAP") != nullptr)
        return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const char* options = std::getenv ("ASAN_OPTIONS");
    std::vector<std::string> environment { std::string ("ASAN_OPTIONS=") + (options != nullptr ? options : "")
                                               + ":max_malloc_fill_size=1048576",
                                           "VQX_FILLED_HEAP=1" };
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "ASAN_OPTIONS=", 13) != 0)
            environment.emplace_back (*e);
    std::vector<char*> envp, argv { const_cast<char*> ("/proc/self/exe"), const_cast<char*> (filter.c_str()), nullptr };
    for (auto& e : environment)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
    int status = 0;
    ASSERT_EQ (::waitpid (pid, &status, 0), pid);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "with the heap filled: status " << status;
#endif
}
} // namespace vqx::test
