#pragma once

#include <atomic>

// For a flag raised before a failed try-lock and read after the holder's unlock
// (the two sides each call it): without it, the raiser may find the mutex held
// while the holder, already gone, read the flag unraised. ThreadSanitizer does not
// model fences (GCC warns); its x86 builds get the same order from the mutex's
// locked instructions.
inline void fullFence() noexcept
{
#if ! defined(__SANITIZE_THREAD__)
    std::atomic_thread_fence (std::memory_order_seq_cst);
#endif
}
