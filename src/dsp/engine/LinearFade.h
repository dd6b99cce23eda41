#pragma once

#include <cmath>
#include <cstddef>

namespace vqx::dsp
{
// Frames of a 36 ms ramp at the given rate, rounded, never below one frame.
inline int fadeFrames (double rate) noexcept
{
    const double frames = std::floor (0.036 * rate + 0.5);
    if (! (frames >= 1.0))
        return 1;
    return frames < 1.0e9 ? static_cast<int> (frames) : 1000000000;
}

// One block of a linear ramp between `from` (weight 1 - position / length) and
// io (weight position / length), the weight taken before each frame's step.
// The position moves by one per frame toward 0 when fading out, toward length
// otherwise, and stops there. length is at least 1.
template <int Channels>
void linearFade (const double* from, double* io, int frames, unsigned& position, int length, bool fadingOut) noexcept
{
    const auto end = static_cast<unsigned> (length);
    for (int i = 0; i < frames; ++i)
    {
        const double a = static_cast<double> (position) / static_cast<double> (length);
        for (int c = 0; c < Channels; ++c)
        {
            const auto k = static_cast<std::size_t> (i * Channels + c);
            io[k] = from[k] * (1.0 - a) + io[k] * a;
        }
        if (fadingOut)
        {
            if (position > 0)
                --position;
        }
        else if (position < end)
        {
            ++position;
        }
    }
}
} // namespace vqx::dsp
