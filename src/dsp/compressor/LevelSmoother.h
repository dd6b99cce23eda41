#pragma once

#include "dsp/compressor/BiquadSection.h"
#include "dsp/compressor/OnePole.h"

namespace vqx::dsp
{
// Attack/release smoother: a rise branch and a fall branch blended by a smooth weight
// of the rise, then a second-order post-filter. Also carries the dual-stage release.
struct LevelSmoother
{
    static constexpr double kBlendRange = 0.025;

    // Seventh-order smoothstep over [0, 0.025]: a_k / 0.025^k for
    // a_8 ... a_15 = 6435, -40040, 108108, -163800, 150150, -83160, 25740, -3432.
    static constexpr double kBlendCoefficients[8] = {
        4.2172415999999976e16, -1.0496245759999996e19, 1.1335945420799993e21, -6.870269951999996e22,
        2.5190989823999984e24, -5.5807731302399966e25, 6.909528637439995e26, -3.6850819399679967e27,
    };

    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;
    double state = 0.0;
    BiquadSection postFilter;
    OnePole riseBranch;
    OnePole fallBranch;
    double fallInputGain = 1.0;
    double blendRange = kBlendRange;
    double blendCoefficients[8] = {
        kBlendCoefficients[0], kBlendCoefficients[1], kBlendCoefficients[2], kBlendCoefficients[3],
        kBlendCoefficients[4], kBlendCoefficients[5], kBlendCoefficients[6], kBlendCoefficients[7],
    };
    double slowAttackCoefficient = 0.0;
    double slowReleaseCoefficient = 0.0;
    double slowState = 0.0;
    double fastShare = 0.9;

    // S(v): 0 for v < 0 (a rise of exactly 0 too), 1 above blendRange, smooth between.
    double blendWeight (double v) const noexcept
    {
        if (! (v > 0.0))
            return 0.0;
        if (v > blendRange)
            return 1.0;
        return blendPolynomial (blendCoefficients, v);
    }

    // c[0] v^8 + ... + c[7] v^15 by Estrin's scheme: the weight lies on the smoother's
    // sample-to-sample path, and this order halves its latency against Horner's.
    template <class T>
    static T blendPolynomial (const T* c, T v) noexcept
    {
        const T v2 = v * v;
        const T v4 = v2 * v2;
        const T v8 = v4 * v4;
        const T p01 = c[0] + v * c[1];
        const T p23 = c[2] + v * c[3];
        const T p45 = c[4] + v * c[5];
        const T p67 = c[6] + v * c[7];
        return v8 * ((p01 + v2 * p23) + v4 * (p45 + v2 * p67));
    }

    // Blends the branches sample by sample, then runs the post-filter over the block.
    void process (double* samples, int n) noexcept;

    // One sample of the dual-stage release on a target reduction t; returns the smoothed value.
    double dualStageStep (double t) noexcept { return dualStageStep (t, state, slowState); }

    // The same on a fast stage h and a slow stage l held elsewhere (in a block loop).
    double dualStageStep (double t, double& h, double& l) const noexcept
    {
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
        h = hNext;
        l = lNext;
        return lNext + hNext;
    }

    // Zeroes the running state (blend, slow stage, post-filter and both branches).
    void clearState() noexcept;

    // Takes over the running state of another smoother; coefficients stay.
    void copyStateFrom (const LevelSmoother& other) noexcept;
};
} // namespace vqx::dsp
