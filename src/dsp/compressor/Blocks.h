#pragma once

namespace vqx::dsp
{
// A chunk never holds more than this many frames; the work blocks keep one spare.
inline constexpr int kMaxBlockFrames = 32;
inline constexpr int kBlockCapacity = 33;

// Interleaved stereo work block (left, right per frame). Lives on the stack and is
// passed by reference; only the first `count` frames are meaningful.
struct StereoBlock
{
    alignas (16) double frames[2 * kBlockCapacity];
    int count = 0;

    double& left (int i) noexcept { return frames[2 * i]; }
    double& right (int i) noexcept { return frames[2 * i + 1]; }
    double left (int i) const noexcept { return frames[2 * i]; }
    double right (int i) const noexcept { return frames[2 * i + 1]; }
};

// One-channel work block; also the detector-level and gain blocks of the compressors.
struct MonoBlock
{
    alignas (16) double samples[kBlockCapacity];
    int count = 0;
};
} // namespace vqx::dsp
