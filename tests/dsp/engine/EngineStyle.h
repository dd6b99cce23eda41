#pragma once

// An engine set up as the processor leaves it after applying every parameter:
// a compression style from the style table with the given compressor settings,
// the other parameters at their defaults. The benchmarks use it too.
#include "dsp/engine/CompressorEngine.h"
#include "model/CompressorModeTable.h"

#include <cmath>

namespace vqx::dsp::test
{
struct StyleSettings
{
    double thresholdDb = -30.0;
    double ratio = 4.0;
    double attackMs = 10.0;
    double releaseMs = 100.0;
    double knee = 0.5;
    double sideChainHz = 120.0;
    int meterSpeed = 0;
};

// Prepares the stereo path at fs in quality and applies style. With pair, the
// caller's two compressors take the place of the style's pair (prepared here).
inline void applyStyle (CompressorEngine& e, int quality, double fs, int style, const StyleSettings& settings = {},
                        TesmarCompressor* const* pair = nullptr)
{
    constexpr double ln10Over20 = 0.11512925464970228;
    const auto& row = CompressorModeTable::row (style);
    auto& path = e.stereoPath;
    auto& s = path.section;
    path.quality = e.monoPath.quality = quality;
    path.bypassParam = path.bypassed = false;
    e.prepare (fs);

    s.activeCompressors[0] = row.feedback != 0 ? static_cast<TesmarCompressor*> (&s.feedbackL) : &s.compressorL;
    s.activeCompressors[1] = row.feedback != 0 ? static_cast<TesmarCompressor*> (&s.feedbackR) : &s.compressorR;
    if (pair != nullptr)
        for (int c = 0; c < 2; ++c)
        {
            s.activeCompressors[c] = pair[c];
            pair[c]->setSampleRate (fs * path.osFactor);
        }
    s.setDualRelease (row.dualRelease != 0, row.t1, row.pct, row.t2);
    if (quality == 0 && fs < 88200.0)
    {
        s.saturationOff = true;
    }
    else
    {
        s.saturationOff = row.saturationOn == 0;
        s.drive = 0.1 / std::exp (14.0 * ln10Over20);
    }
    for (TesmarCompressor* c : s.activeCompressors)
    {
        c->setSideChainFilter (1, row.phaseRotator, settings.sideChainHz / fs / path.osFactor);
        c->setTimes (settings.attackMs / 1000.0, settings.releaseMs / 1000.0, 1.0 - row.step, CompressorModeTable::coupling (style));
        c->setCurve (0, row.softKnee, settings.ratio, settings.knee, std::exp (settings.thresholdDb * ln10Over20));
        c->setMeterSpeed (settings.meterSpeed);
    }
    e.reset();
    if (pair != nullptr)
        for (int c = 0; c < 2; ++c)
            pair[c]->reset();
}
} // namespace vqx::dsp::test
