/*
 * Runs one smoother over a block. The state is loaded into a one-lane SmootherLanes, each sample
 * is replaced by the blended step, the lanes are written back, and then the post-filter runs over
 * the whole block. The state helpers touch only running state and leave the coefficients alone.
 */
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
    // The state must be stored back after the loop, or the next block would restart from the old
    // state.
    blend.store (self);
    postFilter.process (samples, n);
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
