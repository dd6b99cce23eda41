#pragma once

// Unrolling a filter loop by two turns the state hand-over (x2 = x1, y2 = y1, ...)
// into register renaming instead of copies. Only a hint: the arithmetic is unchanged.
#if defined(__GNUC__) && ! defined(__clang__)
 #define VQX_UNROLL_2 _Pragma ("GCC unroll 2")
#else
 #define VQX_UNROLL_2
#endif
