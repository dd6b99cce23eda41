#pragma once

#include <cstddef>

namespace vqx::dsp
{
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
