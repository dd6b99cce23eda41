#include "dsp/compressor/LevelSmoother.h"

#include "dsp/compressor/FilterLanes.h"

namespace vqx::dsp
{
void LevelSmoother::process (double* samples, int n) noexcept
{
    LevelSmoother* const self[1] = { this };
    lanes::SmootherLanes<1> blend (self);
    for (int i = 0; i < n; ++i)
        samples[i] = blend.step ({ samples[i] }).v;
    blend.store (self);
    postFilter.process (samples, n);
}

double LevelSmoother::dualStageStep (double t) noexcept
{
    const double h = state;
    const double l = slowState;
    const double k0 = attackCoefficient;
    const double k1 = releaseCoefficient;
    const double c1 = slowAttackCoefficient;
    const double c2 = slowReleaseCoefficient;
    const double cp = fallInputGain;

    double uL = 0.0, uH = 0.0;
    if (cp != 0.0)
    {
        uL = cp * t * k1 / (c2 + k1);
        uH = cp * t * c2 / (c2 + k1);
    }
    const double wt = blendWeight (t - (h + l));
    const double b = c1 * (t - l) * wt;
    const double lNext = l + c2 * (uL - l) * (1.0 - wt) + b;
    const double hNext = h + k1 * (uH - h) * (1.0 - wt) + k0 * (fastShare * (t - l) - h) * wt - b;
    state = hNext;
    slowState = lNext;
    return lNext + hNext;
}

void LevelSmoother::clearState() noexcept
{
    state = 0.0;
    slowState = 0.0;
    postFilter.clearState();
    riseBranch.clearState();
    fallBranch.clearState();
}

void LevelSmoother::copyStateFrom (const LevelSmoother& other) noexcept
{
    state = other.state;
    slowState = other.slowState;
    postFilter.copyStateFrom (other.postFilter);
    riseBranch.copyStateFrom (other.riseBranch);
    fallBranch.copyStateFrom (other.fallBranch);
}
} // namespace vqx::dsp
