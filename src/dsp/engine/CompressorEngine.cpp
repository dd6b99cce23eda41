/*
 * Routes each chunk to either the mono or the stereo compressor path and reports latency and
 * metered gain from whichever path is active. prepare and reset always reach both paths, so a
 * later change of stereoMode or forcedMono finds the other path configured with cleared state.
 */
#include "dsp/engine/CompressorEngine.h"

#include "dsp/compressor/GainCurve.h"

#include <cmath>

namespace vqx::dsp
{
namespace
{
// Equals 20 / ln 10, so log(v) * kDbPerLn is 20 * log10(v); for v = 0.5 that gives about -6.02 dB.
const double kDbPerLn = 20.0 / 2.302585092994046;
} // namespace

CompressorEngine::CompressorEngine()
{
    prepare (44100.0);
    // The meters read "no reduction" before the first processed block.
    reset();
}

void CompressorEngine::prepare (double fs) noexcept
{
    if (! std::isfinite (fs) || ! (fs > 0.0))
        return;
    stereoPath.prepare (fs);
    monoPath.prepare (fs);
}

void CompressorEngine::reset() noexcept
{
    stereoPath.reset();
    monoPath.reset();
}

int CompressorEngine::getLatencySamples() const noexcept
{
    return isMonoPathActive() ? monoPath.getLatencySamples() : stereoPath.getLatencySamples();
}

double CompressorEngine::getGainReductionDb() const noexcept
{
    const TesmarCompressor* c = isMonoPathActive() ? monoPath.section.activeCompressors[0]
                                                   : stereoPath.section.activeCompressors[0];
    const double v = c->getFastMeterGain();
    // Written as a negated comparison so that a NaN meter value also returns the -200 dB floor,
    // along with anything below kGainFloor.
    if (! (v >= kGainFloor))
        return -200.0;
    return std::log (v) * kDbPerLn;
}

void CompressorEngine::processStereoBlock (StereoBlock& io, const StereoBlock& sideChain, bool hostBypass) noexcept
{
    if (stereoMode == 0)
    {
        MonoBlock main, side;
        main.count = side.count = io.count;
        for (int i = 0; i < io.count; ++i)
            main.samples[i] = io.frames[2 * i];
        // Without an external side chain, side stays unfilled and main is passed as its own side
        // chain with false, so the path detects on the signal it compresses.
        if (externalSideChain)
            for (int i = 0; i < io.count; ++i)
                side.samples[i] = sideChain.frames[2 * i];
        if (externalSideChain)
            monoPath.processBlock (main, side, hostBypass, true);
        else
            monoPath.processBlock (main, main, hostBypass, false);
        for (int i = 0; i < io.count; ++i)
            io.frames[2 * i] = io.frames[2 * i + 1] = main.samples[i];
        return;
    }
    stereoPath.processBlock (io, sideChain, hostBypass, externalSideChain);
}
} // namespace vqx::dsp
