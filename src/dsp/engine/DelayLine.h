#pragma once

#include "dsp/engine/AlignedBuffer.h"

#include <cstdint>

namespace vqx::dsp
{
// Ring-buffer delay of entries of Width doubles (1: samples, 2: interleaved
// stereo frames), used read-then-write: each input comes out `length` steps later.
//
// Storage is reserved up front; setLength() within the reserved capacity never
// allocates, so a path can change its latency while audio runs.
template <int Width>
class FrameDelayLine
{
public:
    FrameDelayLine() = default;

    // Makes room for delays up to maxLength entries (allocates; not for the audio thread).
    void reserve (std::uint32_t maxLength);

    // Resizes keeping the newest min(old, new) entries at their distance from the
    // write position; the slots added when growing read as silence. Allocates only
    // when newLength exceeds the reserved capacity.
    void setLength (std::uint32_t newLength);

    // Every entry to zero and the position to 0; the length is kept.
    void clear() noexcept;

    // Delays count entries in place. A line of length 0 passes them through.
    void process (double* io, int count) noexcept;

    std::uint32_t getLength() const noexcept { return length; }
    std::uint32_t getPosition() const noexcept { return position; }
    std::uint32_t getCapacity() const noexcept { return capacity; }

private:
    void moveNewestTo (double* target, std::uint32_t newLength) noexcept;

    AlignedBuffer storage;
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    std::uint32_t capacity = 0;
};

using DelayLine = FrameDelayLine<1>;
using StereoDelayLine = FrameDelayLine<2>;

// Instantiated in the source file only; no extern template declaration here, which
// would keep the hot members from being built in their per-CPU versions.
} // namespace vqx::dsp
