/*
 * Turns raw meter readings into display values: a detector level into the threshold arc's end, a
 * gain factor into shown dB, that dB into a makeup arc, and a range index into its span.
 */
#include "product_editor/MeterDisplay.h"

#include "model/params/Parameter.h"

#include <algorithm>
#include <cmath>

namespace MeterDisplay
{
namespace
{
constexpr double dbPerLn = 8.685889638065035; // 20 / ln 10
constexpr float rangeTableDb[numRanges] = { 2.0f, 3.0f, 4.0f, 6.0f, 9.0f, 12.0f, 18.0f, 24.0f, 32.0f };

float limitedUnit (float v) { return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f; }
} // namespace

float thresholdArcEnd (double detectorLevelDb, double lo, double hi)
{
    if (! std::isfinite (detectorLevelDb))
        detectorLevelDb = silentLevelDb;

    const double level = detectorLevelDb + detectorToThresholdDb;
    if (level < lo)
        return 0.0f;
    if (level > hi)
        return 1.0f;
    // With lo -60 and hi 0, a detector level of -33.01 dB becomes -30 and gives 0.5.
    return limitedUnit ((float) ((level - lo) / (hi - lo)));
}

double shownGainDb (double gain, int source, double dryMixPercent)
{
    // std::max (NaN, floor) would pass the NaN on to the logarithm.
    if (! std::isfinite (gain))
        gain = 1.0;

    if (source == 1)
    {
        const double dry = dryMixPercent / 100.0;
        // Blends toward unity by the dry share: gain 0.5 at 50 % dry becomes 0.75.
        gain = (1.0 - dry) * gain + dry;
    }

    // The floor limits the shown reduction to -120 dB; multiplying ln by 20/ln 10 gives dB.
    return std::log (std::max (gain, gainFloor)) * dbPerLn;
}

Arc makeupArc (double gainDb, const Parameter& makeup)
{
    const double m = makeup.getValue();
    // Clamping the target keeps the arc inside the makeup range.
    const double target = std::clamp (gainDb + m, makeup.getMinimum(), makeup.getMaximum());
    const float a = limitedUnit (makeup.valueToNormalized (target));
    const float b = limitedUnit (makeup.valueToNormalized (m));
    return { std::min (a, b), std::max (a, b) };
}

float rangeDb (int rangeIndex) { return rangeTableDb[std::clamp (rangeIndex, 0, numRanges - 1)]; }
} // namespace MeterDisplay
