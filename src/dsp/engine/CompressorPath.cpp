/*
 * Runs one compressor path per chunk: processFrames splits input into pieces of at most maxFrames,
 * handles full bypass through the dry delay, and otherwise picks Live (quality 0, where only the
 * gain is computed oversampled), direct processing, or full oversampling. Each branch ends in
 * output gain and the bypass crossfade against a dry copy. prepare chooses osFactor and the active
 * half-band stages from quality and rate, and it must run before processing and latency queries,
 * because the dry delay length and every oversampling branch depend on those choices.
 */
#include "dsp/engine/CompressorPath.h"

#include "dsp/compressor/SectionRun.h"
#include "dsp/compressor/TargetClones.h"
#include "dsp/compressor/VectorOps.h"
#include "dsp/engine/LinearFade.h"
#include "dsp/engine/LiveLinkedDetector.h"
#include "dsp/engine/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
constexpr int maxFrames = kMaxBlockFrames;

// Four-section cascades use a specialised runner, picking the skewed one when skewedSectionsPayOff
// allows it. Other section counts, or an empty block, fall back to cascade.process.
void runCascade (BiquadCascade& cascade, double* samples, int n) noexcept
{
    using S = BiquadSection;
    if (cascade.count == 4 && n > 0 && skewedSectionsPayOff())
        runFourSectionsSkewed<1> (cascade.sections.data(), samples, n, { { &S::x1, &S::x2, &S::y1, &S::y2 } });
    else if (cascade.count == 4 && n > 0)
        runSectionsSampleBySample<4> (cascade.sections.data(), samples, n, &S::x1, &S::x2, &S::y1, &S::y2);
    else
        cascade.process (samples, n);
}

void runCascade (StereoBiquadCascade& cascade, double* frames, int n) noexcept
{
    cascade.process (frames, n);
}

} // namespace

// Every half-band stage for both tap counts (345 and 51) and the 4x pairs is built here, and the
// dry delay reserves maxLatency. prepare then only repoints stages and sets lengths.
template <int Channels, class Section, class LiveFilter>
CompressorPath<Channels, Section, LiveFilter>::CompressorPath()
    : liveLowpassPrototype (designChebyshevPrototype (4))
{
    up345.init (345, 2.0, Channels);
    sideChainUp345.init (345, 2.0, Channels);
    down345.init (345, Channels);
    up51.init (51, 2.0, Channels);
    sideChainUp51.init (51, 2.0, Channels);
    down51.init (51, Channels);
    upPair4x.init (345, 51, Channels);
    sideChainUpPair4x.init (345, 51, Channels);
    downPair4x.init (345, 51, Channels);
    dryDelay.reserve (maxLatency);
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::prepare (double fs) noexcept
{
    sampleRate = fs;

    // For example, Live at 44100 Hz gives osFactor 4 and a cutoff of 20 kHz; at 88200 Hz it gives
    // 2 with 30 kHz.
    double liveCutoff = 30000.0;
    if (quality == 0)
    {
        osFactor = fs < 50000.0 ? 4 : (fs < 100000.0 ? 2 : 1);
        if (fs < 50000.0)
            liveCutoff = 20000.0;
    }
    else if (quality == 1)
    {
        // Quality 1 oversamples only at rates up to 48 kHz, by 2x with the 345-tap stages. Above
        // that, osFactor 1 leaves the stage pointers as they were; they are not used.
        osFactor = fs <= 48000.0 ? 2 : 1;
        if (osFactor == 2)
        {
            upStage = &up345;
            sideChainUpStage = &sideChainUp345;
            downStage = &down345;
        }
    }
    else
    {
        // Quality 2 oversamples by 4x through the pairs up to 48 kHz, and by 2x with the 51-tap
        // stages up to 96 kHz.
        osFactor = fs <= 48000.0 ? 4 : (fs <= 96000.0 ? 2 : 1);
        if (osFactor == 2)
        {
            upStage = &up51;
            sideChainUpStage = &sideChainUp51;
            downStage = &down51;
        }
    }

    if (quality == 0)
    {
        // The cutoff is normalised to the oversampled rate: 20000 / (4 * 44100) is about 0.113.
        const double cutoff = liveCutoff / (osFactor * fs);
        for (LiveFilter* filter : { &liveUpFilter, &liveDownFilter })
        {
            filter->setSectionCount (4);
            for (int k = 0; k < 4; ++k)
                filter->sections[static_cast<std::size_t> (k)].setCoefficients (
                    bilinearLowpassSection (liveLowpassPrototype[static_cast<std::size_t> (k)], cutoff));
        }
        // liveDownSteps is designed from the same coefficients as liveDownFilter, so both forms
        // share one response.
        BiquadCoefficients down[DecimatedLowpass::kSections];
        for (int k = 0; k < DecimatedLowpass::kSections; ++k)
            down[k] = liveDownFilter.sections[static_cast<std::size_t> (k)].getCoefficients();
        liveDownSteps.design (down, osFactor);
    }

    const double compressorRate = osFactor * fs;
    // The section always runs at the oversampled rate. As its second rate, Live passes the host
    // rate and the other qualities pass the oversampled rate.
    section.prepare (compressorRate, quality == 0 ? fs : compressorRate);
    // This must follow the factor and stage choices above, because getLatencySamples reads
    // osFactor and the selected stages.
    dryDelay.setLength (static_cast<unsigned> (getLatencySamples()));

    fadeLength = fadeFrames (fs);
    // The fade starts at an endpoint: 0 is fully dry and fadeLength is fully processed.
    fadePos = bypassed ? 0u : static_cast<unsigned> (fadeLength);
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::reset() noexcept
{
    section.reset();
    dryDelay.clear();
    // Only the currently selected stages are cleared; the others keep their old state until they
    // are selected again.
    upStage->reset();
    downStage->reset();
    sideChainUpStage->reset();
    upPair->reset();
    downPair->reset();
    sideChainUpPair->reset();
    liveUpFilter.clearState();
    liveDownFilter.clearState(); // zero reduction: the steady state of unity gain
    liveDownSteps.clearState();
    fadePos = bypassed ? 0u : static_cast<unsigned> (fadeLength);
}

template <int Channels, class Section, class LiveFilter>
int CompressorPath<Channels, Section, LiveFilter>::getLatencySamples() const noexcept
{
    // Live uses only IIR filtering on the gain, so it adds no delay.
    if (quality == 0)
        return 0;
    if (osFactor == 2)
        return downStage->filter.getPhaseTapCount() - 1;
    if (osFactor == 4)
    {
        // At 4x, the first decimator's delay is counted at twice the host rate, so it is halved by
        // the shift before the second stage's tap delay is added.
        const auto high = static_cast<unsigned> (downPair->highRate.filter.getPhaseTapCount() - 1) >> 1;
        return static_cast<int> (high) + downPair->lowRate.filter.getPhaseTapCount();
    }
    return 0;
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::sectionGain (const double* sideChain, double* gain, int frames) noexcept
{
    if constexpr (Channels == 2)
    {
        // The stereo section takes interleaved frames directly. The mono section works on
        // MonoBlocks, so frames must fit in one.
        section.computeGainFrames (sideChain, gain, frames);
    }
    else
    {
        MonoBlock sc, g;
        sc.count = g.count = frames;
        std::copy (sideChain, sideChain + frames, sc.samples);
        section.detectGain (sc, g);
        std::copy (g.samples, g.samples + frames, gain);
    }
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::runSection (double* block, const double* sideChain, int frames) noexcept
{
    // The gain is complete before the block changes, so sideChain may be block.
    double gain[Channels * maxFrames];
    sectionGain (sideChain, gain, frames);
    section.applyGainFrames (block, gain, frames);
}

template <int Channels, class Section, class LiveFilter>
bool CompressorPath<Channels, Section, LiveFilter>::linkedLiveGain (const double* stuffed, double* reduction,
                                                                    int oversampled) noexcept
{
    if constexpr (Channels == 2)
    {
        // Either pair's side chain in one pass where the CPU allows it.
        TesmarCompressor* left = section.activeCompressors[0];
        TesmarCompressor* right = section.activeCompressors[1];
        // The one-pass path applies only when both active compressors are the feed-forward pair or
        // both are the feedback pair; any mix returns false and the caller takes the
        // stage-by-stage route.
        const bool feedForward = left == &section.compressorL && right == &section.compressorR;
        if (! feedForward && (left != &section.feedbackL || right != &section.feedbackR))
            return false;
        double mean[maxFrames * maxFactor];
        if (! detectLinkedLive (liveUpFilter, *left, *right, stuffed, section.inputGain, mean, oversampled))
            return false;
        if (feedForward)
        {
            // The gain is linked, so compressorL alone turns the shared mean level into the gain
            // for every oversampled sample.
            section.compressorL.processGainSamples (mean, reduction, oversampled);
        }
        else
        {
            // The feedback solve takes blocks, as it does on the stage-by-stage path.
            for (int start = 0; start < oversampled; start += maxFrames)
            {
                MonoBlock level, gain;
                // Oversampled counts run up to maxFrames * maxFactor, so the solve is fed in
                // pieces of at most maxFrames; for example, 128 samples take four blocks.
                level.count = std::min (maxFrames, oversampled - start);
                std::copy (mean + start, mean + start + level.count, level.samples);
                left->processGain (level, gain);
                std::copy (gain.samples, gain.samples + gain.count, reduction + start);
            }
        }
        // Unity gain becomes an exact zero here, which is the rest state that liveDownFilter keeps
        // without drift.
        for (int j = 0; j < oversampled; ++j)
            reduction[j] = 1.0 - reduction[j];
        return true;
    }
    else
    {
        (void) stuffed, (void) reduction, (void) oversampled;
        // The mono path has no one-pass detector, so it always takes the fallback.
        return false;
    }
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::smoothLiveReduction (double* reduction, double* out, int n) noexcept
{
    const int factor = osFactor;
    // A design that matches the current factor filters and decimates in one step. Otherwise the
    // full filter runs over all n samples and every factor-th one is kept; for example, factor 4
    // and n 128 keep indices 0, 4, ..., 124, which is 32 outputs.
    if (liveDownSteps.getFactor() == factor)
    {
        liveDownSteps.process (reduction, out, n);
        return;
    }
    if constexpr (Channels == 2)
        liveDownFilter.processLinked (reduction, n);
    else
        runCascade (liveDownFilter, reduction, n);
    for (int i = 0; i < n / factor; ++i)
        out[i] = reduction[factor * i];
}

template <int Channels, class Section, class LiveFilter>
VQX_TARGET_CLONES
void CompressorPath<Channels, Section, LiveFilter>::processLive (double* io, const double* sideChain, int frames) noexcept
{
    const auto n = static_cast<std::size_t> (frames * Channels);
    double gain[Channels * maxFrames];
    if (osFactor == 1)
    {
        sectionGain (sideChain, gain, frames);
    }
    else
    {
        // Zero-stuffed side chain, scaled by the factor to keep its level.
        const int factor = osFactor;
        // For example, 32 stereo frames at 4x give n = 64 and total = 256 entries, of which only
        // every fourth frame is non-zero.
        const auto total = static_cast<std::size_t> (factor) * n;
        double up[Channels * maxFrames * maxFactor];
        std::fill (up, up + total, 0.0);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < Channels; ++c)
                up[(factor * i) * Channels + c] = factor * sideChain[i * Channels + c];
        // The gain is linked: one channel of reduction stands for all of them.
        double reduction[maxFrames * maxFactor];
        const int oversampled = factor * frames;
        if (! linkedLiveGain (up, reduction, oversampled))
        {
            // The fallback lowpasses the stuffed side chain and then runs the section on it.
            // Stereo does this in one call over all frames; mono does it in factor slices of
            // frames samples each. Only channel 0's gain is read into reduction.
            runCascade (liveUpFilter, up, oversampled);
            double gains[Channels * maxFrames * maxFactor];
            if constexpr (Channels == 2)
                sectionGain (up, gains, oversampled);
            else
                for (int k = 0; k < factor; ++k)
                    sectionGain (up + static_cast<std::size_t> (k) * n, gains + static_cast<std::size_t> (k) * n, frames);
            for (int j = 0; j < oversampled; ++j)
                reduction[j] = 1.0 - gains[j * Channels];
        }
        double smoothed[maxFrames];
        smoothLiveReduction (reduction, smoothed, oversampled);
        // Every channel receives the same host-rate gain, because only the gain path was
        // oversampled; the audio itself is never resampled here, so Live adds no latency.
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < Channels; ++c)
                gain[i * Channels + c] = 1.0 - smoothed[i];
    }
    section.applyGainFrames (io, gain, frames);
}

template <int Channels, class Section, class LiveFilter>
VQX_TARGET_CLONES
void CompressorPath<Channels, Section, LiveFilter>::processOversampled (double* io, const double* sideChain, int frames,
                                                                       bool externalSideChain) noexcept
{
    const int factor = osFactor;
    const auto n = static_cast<std::size_t> (frames * Channels);
    const auto count = static_cast<unsigned> (frames);
    double upsampled[Channels * maxFrames * maxFactor];
    double sideChainUp[Channels * maxFrames * maxFactor];
    double processed[Channels * maxFrames * maxFactor];

    if (factor == 2)
    {
        // The side chain is upsampled only when it is external. Otherwise processed, a copy of
        // upsampled, serves as its own side chain.
        upStage->interpolateStereo (io, upsampled, count);
        if (externalSideChain)
            sideChainUpStage->interpolateStereo (sideChain, sideChainUp, count);
    }
    else
    {
        upPair->interpolateStereo (io, upsampled, count);
        if (externalSideChain)
            sideChainUpPair->interpolateStereo (sideChain, sideChainUp, count);
    }

    const std::size_t total = static_cast<std::size_t> (factor) * n;
    // upsampled stays untouched so that the section's change can be isolated after processing.
    std::copy (upsampled, upsampled + total, processed);
    if constexpr (Channels == 2)
    {
        // Every block's gain in one call: each block's side chain is read before
        // any block changes.
        double gain[Channels * maxFrames * maxFactor];
        // One call covers all factor blocks of n samples each. This is safe because every block's
        // side chain is read before any block changes.
        sectionGain (externalSideChain ? sideChainUp : processed, gain, factor * frames);
        for (int k = 0; k < factor; ++k)
            section.applyGainFrames (processed + static_cast<std::size_t> (k) * n, gain + static_cast<std::size_t> (k) * n, frames);
    }
    else
    {
        for (int k = 0; k < factor; ++k)
        {
            double* block = processed + static_cast<std::size_t> (k) * n;
            runSection (block, externalSideChain ? sideChainUp + static_cast<std::size_t> (k) * n : block, frames);
        }
    }

    // Only the section's change goes through the decimator; the dry signal is added back exactly.
    vDSP_vsubD (upsampled, 1, processed, 1, processed, 1, total);
    // The decimator writes only the wet change into io; processFrames then adds the delayed dry
    // signal back.
    if (factor == 2)
        HalfBandFilter::decimateStereo (*downStage, processed, io, count);
    else
        HalfBandFilter::decimateStereoLong (*downPair, processed, io, count);
}

template <int Channels, class Section, class LiveFilter>
void CompressorPath<Channels, Section, LiveFilter>::processFrames (double* io, const double* sideChain, int frames,
                                                                  bool hostBypass, bool externalSideChain) noexcept
{
    // A block with zero or negative frames leaves io untouched.
    if (frames <= 0)
        return;
    // The stages take at most maxFrames per call; a longer block runs in pieces.
    while (frames > maxFrames)
    {
        // Each full piece recurses and takes its own bypass and denormal handling; only the
        // remainder of at most maxFrames falls through.
        processFrames (io, sideChain, maxFrames, hostBypass, externalSideChain);
        io += maxFrames * Channels;
        sideChain += maxFrames * Channels;
        frames -= maxFrames;
    }
    const ScopedFlushDenormals noDenormals;
    const auto n = static_cast<std::size_t> (frames * Channels);
    const double* sc = externalSideChain ? sideChain : io;

    bypassed = bypassParam || hostBypass;
    // Once the fade is fully dry, the input still passes through the dry delay, so bypass keeps
    // the same latency as processing.
    if (bypassed && fadePos == 0)
    {
        dryDelay.process (io, frames);
        return;
    }

    double dry[Channels * maxFrames];
    // dry is the undelayed input. That is enough for Live and osFactor 1, which report zero
    // latency, but the oversampled branch delays it to line up with the decimated output.
    std::copy (io, io + n, dry);

    if (quality == 0)
    {
        processLive (io, sc, frames);
    }
    else if (osFactor == 1)
    {
        runSection (io, sc, frames);
    }
    else
    {
        dryDelay.process (dry, frames);
        processOversampled (io, sc, frames, externalSideChain);
        // Adding the delayed dry signal to the decimated change gives the full output, with dry
        // passed unchanged through the decimator.
        vDSP_vaddD (io, 1, dry, 1, io, 1, n);
    }
    crossfadeBypassFrames (dry, io, frames);
}

template <int Channels, class Section, class LiveFilter>
VQX_TARGET_CLONES
void CompressorPath<Channels, Section, LiveFilter>::crossfadeBypassFrames (const double* dry, double* io, int frames) noexcept
{
    const auto n = static_cast<std::size_t> (frames * Channels);
    // Output gain is skipped in delta mode, and when it is exactly 1.0.
    if (! section.delta && outputGain != 1.0)
        vDSP_vsmulD (io, 1, &outputGain, io, 1, n);

    const auto length = static_cast<unsigned> (fadeLength);
    // When the fade has finished on the processed side, nothing is blended. A bypass that begins
    // at fadePos == fadeLength still goes on to linearFade.
    if (fadePos == length && ! bypassed)
        return;

    linearFade<Channels> (dry, io, frames, fadePos, fadeLength, bypassed);
}

// These are the only two instantiations: interleaved stereo with the stereo section and cascade,
// and one channel with the mono ones.
template class CompressorPath<2, StereoCompressorSection, StereoBiquadCascade>;
template class CompressorPath<1, MonoCompressorSection, BiquadCascade>;
} // namespace vqx::dsp
