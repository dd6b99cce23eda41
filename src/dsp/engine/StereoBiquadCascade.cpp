#include "dsp/engine/StereoBiquadCascade.h"

namespace vqx::dsp
{
void StereoBiquadSection::process (double* frames, int n) noexcept
{
    double l1 = x1L, l2 = x2L, m1 = y1L, m2 = y2L;
    double r1 = x1R, r2 = x2R, s1 = y1R, s2 = y2R;
    for (int i = 0; i < n; ++i)
    {
        const double xl = frames[2 * i], xr = frames[2 * i + 1];
        const double yl = b0 * xl + b1 * l1 + b2 * l2 + a1 * m1 + a2 * m2;
        const double yr = b0 * xr + b1 * r1 + b2 * r2 + a1 * s1 + a2 * s2;
        l2 = l1; l1 = xl; m2 = m1; m1 = yl;
        r2 = r1; r1 = xr; s2 = s1; s1 = yr;
        frames[2 * i] = yl;
        frames[2 * i + 1] = yr;
    }
    x1L = l1; x2L = l2; y1L = m1; y2L = m2;
    x1R = r1; x2R = r2; y1R = s1; y2R = s2;
}

StereoBiquadCascade::StereoBiquadCascade (int n)
{
    sections.reserve (8);
    setSectionCount (n);
}

void StereoBiquadCascade::setSectionCount (int n)
{
    if (n < 0)
        n = 0;
    const auto wanted = static_cast<std::size_t> (n);
    const auto oldSize = sections.size();
    sections.resize (wanted);
    for (std::size_t i = oldSize; i < wanted; ++i)
        sections[i] = StereoBiquadSection();
    count = n;
}

void StereoBiquadCascade::prefill (double x) noexcept
{
    for (int s = 0; s < count; ++s)
    {
        auto& sec = sections[static_cast<std::size_t> (s)];
        const double den = 1.0 - sec.a1 - sec.a2;
        if (x != 0.0 && den != 0.0)
        {
            const double y = (sec.b0 + sec.b1 + sec.b2) * x / den;
            sec.x1L = sec.x1R = sec.x2L = sec.x2R = x;
            sec.y1L = sec.y1R = sec.y2L = sec.y2R = y;
        }
        else
        {
            sec.clearState();
        }
        x = sec.y1L;
    }
}

void StereoBiquadCascade::clearState() noexcept
{
    for (int s = 0; s < count; ++s)
        sections[static_cast<std::size_t> (s)].clearState();
}
} // namespace vqx::dsp
