/*
 * Counts heap allocations and contended mutex waits made by threads flagged through a
 * thread-local, by replacing the glibc allocation entry points and pthread_mutex_lock/unlock with
 * wrappers that note the event and then forward to the real functions. ScopedAudioThread sets the
 * flag and restores the earlier value, so scopes can nest. ScopedUnlockHook installs a per-thread
 * callback that the unlock wrapper runs just before releasing.
 */
#include "support/RealtimeCheck.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <utility>
#include <pthread.h>

namespace
{
// Relaxed atomics: each count is a single lock-free add, and readers need only the totals, not
// ordering with other memory.
std::atomic<long> allocationCount { 0 };
std::atomic<long> lockWaitCount { 0 };

// initial-exec: reading the flag inside malloc must not allocate.
__attribute__ ((tls_model ("initial-exec"))) thread_local bool isAudioThread = false;
// Points at the hook owned by this thread's live ScopedUnlockHook; null when there is none or
// while the hook runs.
__attribute__ ((tls_model ("initial-exec"))) thread_local const std::function<bool()>* unlockHook = nullptr;

inline void noteAllocation() noexcept
{
    if (isAudioThread)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

namespace vqx::rt
{
#if VQX_RT_CHECK_DISABLED
bool isAvailable() noexcept { return false; }
#else
bool isAvailable() noexcept { return true; }
#endif

Counts getCounts() noexcept
{
    return { allocationCount.load(), lockWaitCount.load() };
}

void resetCounts() noexcept
{
    allocationCount = 0;
    lockWaitCount = 0;
}

// Keeps the old flag so that a nested scope leaves the thread marked until the outer scope ends.
ScopedAudioThread::ScopedAudioThread() noexcept : previous (isAudioThread) { isAudioThread = true; }
ScopedAudioThread::~ScopedAudioThread() { isAudioThread = previous; }

ScopedUnlockHook::ScopedUnlockHook (std::function<bool()> h) noexcept : hook (std::move (h)) { unlockHook = &hook; }
ScopedUnlockHook::~ScopedUnlockHook() { unlockHook = nullptr; }
} // namespace vqx::rt

#if ! VQX_RT_CHECK_DISABLED
// Interposed on glibc: every allocation in the process, including those of
// shared libraries such as a loaded plug-in, passes through here.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);

void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    // Forwards to the same memalign entry, so it counts exactly like memalign.
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    // Counted even when memalign fails; *out is then left untouched and ENOMEM is returned by
    // value.
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    using LockFn = int (*) (pthread_mutex_t*);
    // Looked up once, on the first call, in the libraries that follow this one.
    static LockFn realLock = reinterpret_cast<LockFn> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    if (isAudioThread)
    {
        // A free mutex is taken here without counting. EBUSY means another thread holds it, so the
        // wait is counted and the call blocks in the real lock. Any other result is returned as it
        // stands.
        const int r = pthread_mutex_trylock (m);
        if (r != EBUSY)
            return r;
        lockWaitCount.fetch_add (1, std::memory_order_relaxed);
    }
    return realLock (m);
}

int pthread_mutex_unlock (pthread_mutex_t* m)
{
    using UnlockFn = int (*) (pthread_mutex_t*);
    static UnlockFn realUnlock = reinterpret_cast<UnlockFn> (dlsym (RTLD_NEXT, "pthread_mutex_unlock"));

    if (const auto* hook = unlockHook)
    {
        unlockHook = nullptr; // the hook's own unlocks pass
        // A hook that answers false is reinstalled for the next unlock, so it runs until it first
        // answers true.
        if (! (*hook)())
            unlockHook = hook;
    }
    return realUnlock (m);
}
}
#endif
