#pragma once

// The inner loops are built three times (AVX-512, AVX2 and any x86-64 CPU) and the
// loader picks the best version the CPU offers. Floating-point contraction is off
// for the whole library, so all versions compute the same numbers bit for bit; the
// wider sets bring more registers, three-operand forms and single-instruction
// blends, which shortens the filters' loop-carried paths. VQX_PORTABLE_LOOPS builds
// the baseline version alone (the sanitizer build tests it that way).
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && defined(__ELF__) \
    && ! defined(VQX_PORTABLE_LOOPS)
 #define VQX_TARGET_CLONES __attribute__ ((target_clones ("arch=x86-64-v4", "arch=x86-64-v3", "default"), flatten))
 // For helpers of a cloned loop: inlined, they are compiled for each version.
 #define VQX_ALWAYS_INLINE __attribute__ ((always_inline)) inline
#else
 #define VQX_TARGET_CLONES
 #define VQX_ALWAYS_INLINE inline
#endif
