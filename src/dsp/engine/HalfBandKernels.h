#pragma once

// Inner loops of the half-band stages, chosen once per process by the CPU's
// vector units. Internal to the engine; tests and benchmarks may switch them.
namespace vqx::dsp::halfband
{
// Phase sums of a block. x points at the history frame of output 0; output j
// is sum over k < halfCount of halfTaps[k] * (x[j + k] + x[j + n - 1 - k]) per
// channel, frames of W doubles. A kernel may compute up to 15 outputs past
// count (written to sums, reading older history), so sums needs that room.
using SumKernel = void (*) (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept;

struct Kernels
{
    SumKernel stereo;
    SumKernel mono;
};

enum class InstructionSet
{
    baseline, // SSE2, present on every x86-64 CPU
    avx2,     // AVX2, where the CPU and OS support it
    avx512    // AVX-512F, where the CPU and OS support it
};

// Outputs past count that the kernels may write.
constexpr int sumOverrun = 16;

const Kernels& getKernels() noexcept;
InstructionSet getInstructionSet() noexcept;
InstructionSet getBestInstructionSet() noexcept;

// Selects a kernel set; returns false (and changes nothing) when the CPU lacks it.
// Not for use while audio runs.
bool setInstructionSet (InstructionSet set) noexcept;

Kernels baselineKernels() noexcept;
bool hasAvx2Kernels() noexcept;
Kernels avx2Kernels() noexcept;
bool hasAvx512Kernels() noexcept;
Kernels avx512Kernels() noexcept;
} // namespace vqx::dsp::halfband
