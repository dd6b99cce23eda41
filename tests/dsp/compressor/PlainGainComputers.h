/*
 * Rebuilds the compressor's per-sample work as free functions that act directly on a compressor's
 * public filters, smoothers and meters, so each call advances that state just as running the
 * compressor would. Input sanitising, biquad and one-pole steps, the direction blend and the
 * dual-stage step are the building blocks. referenceDetect chains them from side-chain input to
 * level, referenceFeedForward turns levels into gains through the curve and smoother, and
 * referenceFeedback solves the loop equation per sample before post-filtering the block. Tests
 * pair these with a second compressor object, so each object's state only ever sees one path.
 */
#pragma once

// The gain computers written plainly from the algorithm, sample by sample, on a
// compressor's own fields: the reference that the block loops and the quick
// feedback solve are compared with. pow, finite-difference Newton steps and
// Horner's order, as the algorithm states them.
#include "dsp/compressor/TesmarCompressor.h"
#include "dsp/compressor/TesmarCompressorFeedback.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp::plain
{
// NaN and infinities become 0, and anything else is clamped to ±kMaxSideChain.
inline double sane (double x)
{
    if (! std::isfinite (x))
        return 0.0;
    return std::min (std::max (x, -TesmarCompressor::kMaxSideChain), TesmarCompressor::kMaxSideChain);
}

inline double biquad (BiquadSection& s, double x)
{
    // The feedback terms a1 and a2 are added, not subtracted, so they are stored with that sign.
    const double y = s.b0 * x + s.b1 * s.x1 + s.b2 * s.x2 + s.a1 * s.y1 + s.a2 * s.y2;
    // The delays shift oldest first, so x2 takes the old x1 before x1 is overwritten; the y taps
    // work the same way.
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

inline double onePoleStep (OnePole& p, double x)
{
    // Both feed-forward taps and the feedback tap are used, with no second-order terms.
    const double y = p.b0 * x + p.b1 * p.x1 + p.a1 * p.y1;
    p.x1 = x;
    p.y1 = y;
    return y;
}

inline double weight (const LevelSmoother& s, double v)
{
    // The negated test sends NaN to weight 0 as well as v ≤ 0.
    if (! (v > 0.0))
        return 0.0;
    if (v > s.blendRange)
        return 1.0;
    // The eight coefficients go through Horner's order and the result is multiplied by v^8, a
    // degree-15 polynomial in v. Half the range, for example, gives 0.5.
    double w = 0.0;
    for (int k = 7; k >= 0; --k)
        w = w * v + s.blendCoefficients[k];
    return w * std::pow (v, 8);
}

inline double blend (LevelSmoother& s, double x)
{
    // The weight comes from the input's rise over the current blended level, so falls and zero
    // rises use the fall branch alone.
    const double wt = weight (s, x - s.state);
    const double g = s.fallInputGain;
    const double rise = s.riseBranch.b0 * x + s.riseBranch.b1 * s.riseBranch.x1 + s.riseBranch.a1 * s.riseBranch.y1;
    // The fall branch is fed fallInputGain·x, so gain 0 makes it decay toward 0 whatever the
    // input.
    const double fall = s.fallBranch.b0 * g * x + s.fallBranch.b1 * s.fallBranch.x1 + s.fallBranch.a1 * s.fallBranch.y1;
    const double out = rise * wt + fall * (1.0 - wt);
    s.riseBranch.x1 = x;
    s.fallBranch.x1 = g * x;
    // Both branches restart from the blended output, so neither keeps a private history.
    s.riseBranch.y1 = s.fallBranch.y1 = s.state = out;
    return out;
}

struct Stages
{
    // state and slowState are the fast and slow stage levels, and gain is 1 minus their sum.
    double state, slowState, gain;
};

// One dual-stage step; forceAttack sets the weight to 1.
inline Stages dualStage (const LevelSmoother& s, double t, bool forceAttack, bool requireState)
{
    // h is the fast stage and l the slow one. The step works on their sum, which is the amount of
    // reduction.
    const double h = s.state, l = s.slowState, k0 = s.attackCoefficient, k1 = s.releaseCoefficient;
    const double c1 = s.slowAttackCoefficient, c2 = s.slowReleaseCoefficient, cp = s.fallInputGain;
    double uL = 0.0, uH = 0.0;
    // The release targets split cp·t in the ratio k1 : c2, so at rest slowState = t·k1/(c2 + k1).
    // When requireState is set the coupling is dropped while both stages are exactly 0.
    if (cp != 0.0 && (! requireState || h + l != 0.0))
    {
        uL = cp * t * k1 / (c2 + k1);
        uH = cp * t * c2 / (c2 + k1);
    }
    const double wt = forceAttack ? 1.0 : weight (s, t - (h + l));
    // b is the slow stage's attack move. It is added to l and taken from h, so the attack changes
    // the sum only by k0·(fastShare·(t − l) − h). From rest with t = 1, k0 = 0.3, c1 = 0.01 and
    // share 0.9, l = 0.01, h = 0.26 and the sum is 0.27.
    const double b = c1 * (t - l) * wt;
    const double lNext = l + c2 * (uL - l) * (1.0 - wt) + b;
    const double hNext = h + k1 * (uH - h) * (1.0 - wt) + k0 * (s.fastShare * (t - l) - h) * wt - b;
    return { hNext, lNext, 1.0 - (lNext + hNext) };
}

inline void meterUpdate (MeterFollower& m, double x)
{
    const double s = onePoleStep (m.smoothing, x);
    const double u = m.invert ? 1.0 - s : s;
    // The release pole acts only while the held value is above u; any rise jumps straight to u.
    if (m.release.y1 > u)
        m.release.y1 = m.release.b0 * u + m.release.b1 * m.release.x1 + m.release.a1 * m.release.y1;
    else
        m.release.y1 = u;
    m.release.x1 = u;
}

inline void referenceDetect (TesmarCompressor& c, const MonoBlock& in, MonoBlock& level)
{
    level.count = in.count;
    for (int i = 0; i < in.count; ++i)
    {
        double x = sane (in.samples[i]);
        // The side-chain sections run in order, and the phase rotator follows only when it is
        // switched on.
        for (int s = 0; s < c.sideChainFilter.count; ++s)
            x = biquad (c.sideChainFilter.sections[static_cast<size_t> (s)], x);
        if (c.phaseRotatorOn)
            for (int s = 0; s < c.phaseRotator.count; ++s)
                x = biquad (c.phaseRotator.sections[static_cast<size_t> (s)], x);
        // The signal is rectified before the low-pass, so the smoother sees a non-negative
        // envelope.
        x = biquad (c.detectorLowpass, std::abs (x));
        // levelGain scales only after the post filter, so the smoother's blend range applies to
        // the unscaled level.
        x = biquad (c.detectorSmoother.postFilter, blend (c.detectorSmoother, x)) * c.levelGain;
        level.samples[i] = x;
        meterUpdate (c.detectorMeter, std::abs (x));
    }
}

inline double curve (const TesmarCompressor& c, double x, bool usePower)
{
    if (usePower)
        return c.powerCurve.gainAt (x);
    // When inverseRatio is exactly 1 the gain is 1 without touching the table.
    return c.tableCurve.inverseRatio == 1.0 ? 1.0 : c.tableCurve.gainAt (x);
}

inline void meters (TesmarCompressor& c, double g)
{
    // A non-zero meterSpeed uses the peak follower on |g|; otherwise a plain one-pole tracks g.
    if (c.meterSpeed != 0)
        meterUpdate (c.gainMeter, std::abs (g));
    else
        onePoleStep (c.slowMeter, g);
}

inline void referenceFeedForward (TesmarCompressor& c, const MonoBlock& level, MonoBlock& gain)
{
    gain.count = level.count;
    auto& s = c.gainSmoother;
    for (int i = 0; i < level.count; ++i)
    {
        // The smoother works on reduction t = 1 − gain. A non-zero curveKind selects the power
        // curve here, while the feedback solve uses it for kind 0.
        const double t = 1.0 - curve (c, sane (level.samples[i]), c.curveKind != 0);
        double r;
        if (c.dualRelease)
        {
            const auto step = dualStage (s, t, false, false);
            s.state = step.state;
            s.slowState = step.slowState;
            r = step.state + step.slowState;
        }
        else
        {
            r = blend (s, t);
        }
        // The post filter runs on the reduction, and the gain is then floored at kMinGain.
        gain.samples[i] = std::max (TesmarCompressor::kMinGain, 1.0 - biquad (s.postFilter, r));
        meters (c, gain.samples[i]);
    }
}

// The loop solve, step by step as the algorithm states it.
inline void referenceFeedback (TesmarCompressorFeedback& c, const MonoBlock& level, MonoBlock& gain)
{
    gain.count = level.count;
    auto& s = c.gainSmoother;
    const bool usePower = c.curveKind == 0;
    // evaluate runs one smoother step for a trial output y without storing it; mode true forces
    // the attack weight. The single-stage step is an exponential move, not the branch filters, and
    // it passes slowState through unchanged.
    const auto evaluate = [&] (bool mode, double y)
    {
        const double t = 1.0 - curve (c, y, usePower);
        if (c.dualRelease)
            return dualStage (s, t, mode, true);
        const double d = t - s.state;
        const double wt = mode ? 1.0 : weight (s, d);
        const double next = s.state + s.attackCoefficient * d * wt
                            + s.releaseCoefficient * (s.fallInputGain * t - s.state) * (1.0 - wt);
        return Stages { next, s.slowState, 1.0 - next };
    };

    for (int i = 0; i < level.count; ++i)
    {
        double x = level.samples[i];
        // Only finite levels above the cap are clamped. NaN and infinities pass on, and a
        // non-finite result is then refused at commit.
        if (std::isfinite (x) && x > TesmarCompressor::kMaxSideChain)
            x = TesmarCompressor::kMaxSideChain;
        // The residual is zero where the output y equals the level times the gain the smoother
        // would give at y.
        const auto r = [&] (bool mode, double y) { return y - x * evaluate (mode, y).gain; };
        // Newton's step takes its slope from a forward difference of 1e-8.
        const auto newton = [&] (bool mode, double y) { return y - r (mode, y) / ((r (mode, y + 1e-8) - r (mode, y)) / 1e-8); };

        // The search starts from last sample's output level, lastGain·x.
        const double y0 = c.lastGain * x;
        bool mode = false, done = false;
        double found = y0;
        if (r (false, y0) == 0.0)
            done = true;
        else
        {
            double y = y0, lastDelta = 0.0;
            for (int n = 1; n <= 8 && ! done; ++n)
            {
                if (n > 1 && r (false, y) == 0.0)
                {
                    found = y;
                    done = true;
                    break;
                }
                const double next = newton (false, y);
                const double delta = std::abs (next - y);
                y = next;
                // The blended-mode search gives up if the first step moves more than 1 or a later
                // step grows, and accepts when a step falls below 1e-7.
                if ((n == 1 && delta > 1.0) || (n > 1 && delta > lastDelta))
                    break;
                if (delta < 1e-7)
                {
                    found = y;
                    done = true;
                }
                lastDelta = delta;
            }
        }
        if (! done)
        {
            // The fallback forces attack mode from y0 and keeps wherever eight steps end,
            // converged or not.
            mode = true;
            found = y0;
            if (r (true, y0) != 0.0)
            {
                double y = y0;
                for (int n = 1; n <= 8; ++n)
                {
                    const double next = newton (true, y);
                    const double delta = std::abs (next - y);
                    y = next;
                    if (n == 8 || delta < 1e-7 || r (true, y) == 0.0)
                        break;
                }
                found = y;
            }
        }

        const auto step = evaluate (mode, found);
        // A step with any non-finite part is dropped, so lastGain and the smoother keep their
        // values and the sample repeats the previous gain.
        if (std::isfinite (step.gain) && std::isfinite (step.state) && std::isfinite (step.slowState))
        {
            s.state = step.state;
            if (c.dualRelease)
                s.slowState = step.slowState;
            c.lastGain = std::max (TesmarCompressor::kMinGain, step.gain);
        }
        gain.samples[i] = c.lastGain;
    }
    // The post filter runs on the gain itself, in a second pass after the block is solved, and the
    // meters follow the filtered gain.
    for (int i = 0; i < gain.count; ++i)
    {
        gain.samples[i] = biquad (s.postFilter, gain.samples[i]);
        meters (c, gain.samples[i]);
    }
}

} // namespace vqx::dsp::plain
