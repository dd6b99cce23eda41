#pragma once

#if defined(__SSE2__)
 #include <xmmintrin.h>
#endif

namespace vqx::dsp
{
// Flush-to-zero and denormals-are-zero for the scope, restoring the caller's
// mode on exit: decaying filter states then end in zeros instead of slow
// subnormal numbers, whatever mode the caller runs in.
class ScopedFlushDenormals
{
public:
#if defined(__SSE2__)
    ScopedFlushDenormals() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }

private:
    unsigned saved;
#else
    ScopedFlushDenormals() noexcept = default;
#endif

public:
    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;
};
} // namespace vqx::dsp
