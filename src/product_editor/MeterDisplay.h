#pragma once

class Parameter;

// What the frame update shows of the processor's meter values: the level arc
// on the threshold knob, the needle value and the gain arc on the makeup knob,
// and the meter range in dB. Pure functions of the values read this frame.
//
// Values from the audio side may be NaN or infinite (a damaged state, a host
// feeding garbage): a gain is then taken as 1 (no reduction) and a level as
// -200 dB, so nothing downstream ever receives a NaN.
namespace MeterDisplay
{
constexpr double silentLevelDb = -200.0;
constexpr double gainFloor = 1.0e-6; // -120 dB
constexpr float needleCeilingDb = 0.01f;

// The detector level sits 3.01 dB below the threshold it reaches.
constexpr double detectorToThresholdDb = 3.01;

// End of the threshold arc (its start is 0), 0 ... 1 over the threshold's
// range lo ... hi in dB.
float thresholdArcEnd (double detectorLevelDb, double lo, double hi);

// The gain in dB the meter shows for a linear gain factor (1 = none). With the
// Effective source (1) the dry share of dryMixPercent passes unreduced.
double shownGainDb (double gain, int source, double dryMixPercent);

// What the needle meter's setValue() receives: the gain in dB, never above 0.01.
inline float needleValue (double gainDb) { return (float) (gainDb < (double) needleCeilingDb ? gainDb : (double) needleCeilingDb); }

// The makeup knob's arc between the makeup value and the makeup value plus
// the gain, both limited to the makeup range; normalized 0 ... 1, start <= end.
struct Arc
{
    float start, end;
};
Arc makeupArc (double gainDb, const Parameter& makeup);

// MeterRange index to the span in dB: 2, 3, 4, 6, 9, 12, 18, 24, 32; an index
// outside is limited to the table.
float rangeDb (int rangeIndex);
constexpr int numRanges = 9;
} // namespace MeterDisplay
