/*
 * Implements a ring-buffer delay of Width-double entries. Its contents can be resized without
 * losing the newest entries, and growing needs no allocation within the reserved capacity.
 * reserve() and setLength() both reorder the ring oldest first through moveNewestTo() and reset
 * position to 0. process() then streams through the ring, swapping each input entry with the
 * stored one.
 */
#include "dsp/engine/DelayLine.h"

#include "dsp/compressor/TargetClones.h"

#include <algorithm>
#include <cstring>

namespace vqx::dsp
{
template <int Width>
void FrameDelayLine<Width>::reserve (std::uint32_t maxLength)
{
    // Capacity only ever grows; a smaller request keeps the present buffer.
    if (maxLength <= capacity)
        return;

    // The old contents are moved oldest first into the new buffer with their length kept. After
    // this, slot 0 is the next to be read.
    AlignedBuffer fresh (AlignedBuffer::roundUp (maxLength) * Width);
    if (length > 0)
        moveNewestTo (fresh.get(), length);
    storage = std::move (fresh);
    // Capacity records the rounded size, so a later setLength() up to that size finds room without
    // allocating.
    capacity = static_cast<std::uint32_t> (AlignedBuffer::roundUp (maxLength));
    position = 0;
}

// Lays the newest min(length, newLength) entries out oldest first so that they
// end at newLength - 1 in target, zeroes the slots before them, and leaves the
// old ring unchanged except when target is the ring itself.
template <int Width>
void FrameDelayLine<Width>::moveNewestTo (double* target, std::uint32_t newLength) noexcept
{
    double* const ring = storage.get();
    const std::size_t w = static_cast<std::size_t> (Width);

    // Oldest entry first: the ring starts at position.
    std::rotate (ring, ring + position * w, ring + length * w);

    const std::uint32_t kept = std::min (length, newLength);
    // The newest kept entries end at newLength − 1. For example, shrinking 5 to 3 keeps the last
    // three entries at slots 0 to 2. Growing 3 to 5 puts the three entries at slots 2 to 4 and
    // zeroes slots 0 and 1, which are read first as silence.
    const double* from = ring + (length - kept) * w;
    double* to = target + (newLength - kept) * w;
    // memmove is used because target may be the ring itself, where the source and destination
    // ranges overlap.
    std::memmove (to, from, kept * w * sizeof (double));
    std::memset (target, 0, (newLength - kept) * w * sizeof (double));

    if (target == ring && newLength < length)
        std::memset (ring + newLength * w, 0, (length - newLength) * w * sizeof (double));
}

template <int Width>
void FrameDelayLine<Width>::setLength (std::uint32_t newLength)
{
    if (newLength == length)
        return;

    if (newLength > capacity)
        reserve (newLength);

    if (newLength == 0)
        storage.clear();
    else
        moveNewestTo (storage.get(), newLength);

    length = newLength;
    // After the reorder, slot 0 holds the oldest entry, which is the next one process() reads.
    position = 0;
}

template <int Width>
void FrameDelayLine<Width>::clear() noexcept
{
    storage.clear();
    position = 0;
}

template <int Width>
VQX_TARGET_CLONES
void FrameDelayLine<Width>::process (double* io, int count) noexcept
{
    if (length == 0)
        return;

    // A negative count is treated as zero.
    auto remaining = static_cast<std::uint32_t> (count > 0 ? count : 0);
    double* ring = storage.get();
    while (remaining > 0)
    {
        const std::uint32_t run = std::min (remaining, length - position);
        // Swapping both reads the oldest entry out and stores the new one in its slot. With length
        // 3, an input comes out three entries later.
        std::swap_ranges (io, io + run * Width, ring + position * Width);
        io += run * Width;
        remaining -= run;
        position += run;
        if (position == length)
            position = 0;
    }
}

template class FrameDelayLine<1>;
template class FrameDelayLine<2>;
} // namespace vqx::dsp
