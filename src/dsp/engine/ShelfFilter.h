#pragma once

namespace vqx::dsp
{
// First-order shelf y = c0*x + c1*x1 + c2*y1, one state per channel
// (Channels 1 or 2, interleaved). Pass-through until designed.
template <int Channels>
struct ShelfFilter
{
    double c0 = 1.0, c1 = 0.0, c2 = 0.0;
    double x1[Channels] {};
    double y1[Channels] {};

    // Bilinear shelf prewarped at 85 Hz: gain 10^(gainDb/20) at 0 Hz, 1 at Nyquist.
    void design (double sampleRate, double gainDb) noexcept;

    void clearState() noexcept
    {
        for (int c = 0; c < Channels; ++c)
            x1[c] = y1[c] = 0.0;
    }

    void process (double* io, int frames) noexcept
    {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < Channels; ++c)
            {
                double& s = io[i * Channels + c];
                const double y = c0 * s + c1 * x1[c] + c2 * y1[c];
                x1[c] = s;
                y1[c] = y;
                s = y;
            }
    }
};

extern template struct ShelfFilter<1>;
extern template struct ShelfFilter<2>;
} // namespace vqx::dsp
