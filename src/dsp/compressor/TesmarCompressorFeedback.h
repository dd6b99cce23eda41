#pragma once

#include "dsp/compressor/TesmarCompressor.h"

#include <cstdint>

namespace vqx::dsp
{
// Feedback topology: the gain computer looks at the compressor's own output level
// (input level x gain), so each sample's gain solves the loop equation numerically.
// Here curveKind 0 selects the power curve (designed for the loop), any other the table.
class TesmarCompressorFeedback : public TesmarCompressor
{
public:
    TesmarCompressorFeedback() = default;

    void setTimes (double attackSeconds, double releaseSeconds, double weight, double coupling) override;
    void setCurve (int kind, int softKnee, double ratio, double knee, double thresholdGain) override;
    void reset() override;
    void processGain (const MonoBlock& level, MonoBlock& gain) noexcept override;
    void copyStateFrom (const TesmarCompressor& other) override;

    double lastGain = 1.0;

private:
    struct Step
    {
        double gain;
        double state;
        double slowState;
    };

    // One smoothing step for a candidate output level whose curve gain is given,
    // without storing anything. forceAttack runs the attack branch alone (the
    // fallback solve).
    Step stepFromCurve (bool forceAttack, double curve) const noexcept;

    // The power curve near the level where pow last ran: the binomial series of
    // (1 + u)^e, e = 1 - ratio, and that level with its gain.
    struct PowerSeries
    {
        static constexpr int terms = 16;
        bool usable = false;
        double binomial[terms] {};
        double anchorLevel = 0.0; // 0: none yet
        double inverseAnchorLevel = 0.0;
        double anchorGain = 1.0;
        double threshold = 0.0, ratio = 0.0, kneeStart = 0.0, kneeEnd = 0.0;
        double exponent = 0.0;

        // Anchors on a fixed grid of levels, 32 per octave for 16 octaves from the
        // knee's end: each one's gain comes from pow once per curve, when the solve
        // first needs it. An entry belongs to the curve whose generation it carries.
        struct Anchor
        {
            double gain = 0.0;
            double inverseLevel = 0.0;
            std::uint32_t generation = 0;
        };
        static constexpr int gridSize = 512;
        Anchor grid[gridSize];
        std::uint64_t gridBase = 0;
        std::uint32_t generation = 1;
    };
    PowerSeries powerSeries;
    void refreshPowerSeries() noexcept;
    // Moves the series' anchor to the grid point nearest y (or to y itself off the
    // grid), y on the power law.
    void moveAnchor (PowerSeries& p, double y) const noexcept;
    // The curve gain at level y.
    double curveNear (PowerSeries& p, double y) const noexcept;

    // The gain that solves y = x * gain(y) for one sample, committed to the smoother,
    // by the loop solve's own iteration from lastGain (any case).
    double solve (double x, PowerSeries& series) noexcept;

    // The loop solve's root for a block of levels by Newton steps with the exact
    // slope from a start predicted from the last two gains. A sample where it cannot
    // vouch that the loop solve would find that root in its first mode takes the
    // loop solve instead.
    template <bool Dual>
    void solveBlock (const double* level, double* out, int n) noexcept;

    // The gain before lastGain, for the prediction.
    double previousGain = 1.0;
};
} // namespace vqx::dsp
