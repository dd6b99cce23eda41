#include "dsp/compressor/LevelSmoother.h"

namespace vqx::dsp
{
void LevelSmoother::process (double* samples, int n) noexcept
{
    const double g = fallInputGain;
    for (int i = 0; i < n; ++i)
    {
        const double x = samples[i];
        const double wt = blendWeight (x - state);
        const double rise = riseBranch.b0 * x + riseBranch.b1 * riseBranch.x1 + riseBranch.a1 * riseBranch.y1;
        const double gx = g * x;
        const double fall = fallBranch.b0 * gx + fallBranch.b1 * fallBranch.x1 + fallBranch.a1 * fallBranch.y1;
        const double out = rise * wt + fall * (1.0 - wt);
        riseBranch.x1 = x;
        fallBranch.x1 = gx;
        riseBranch.y1 = fallBranch.y1 = out;
        state = out;
        samples[i] = out;
    }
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
