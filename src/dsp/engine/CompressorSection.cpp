/*
 * Applies the computed gain to interleaved frames and runs the saturation stage shared by both
 * section variants. prepare() sets the sample rate of all four compressors, designs the dual
 * release again, and derives the shelves, the bias step and the fade length from the section rate.
 * reset() clears the filter and bias state. applyGainFrames() takes each block through input trim
 * and gain, and then either the delta difference or makeup and the dry blend. It calls saturate()
 * while saturation is on or still fading. The bias, the shelf states, the dualRelease record and
 * the fade position persist between calls.
 */
#include "dsp/engine/CompressorSection.h"

#include "dsp/compressor/TargetClones.h"
#include "dsp/compressor/VectorOps.h"
#include "dsp/engine/LinearFade.h"
#include "dsp/engine/Saturation.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
// Bounds the stack buffers dry, trimmed and unsat, so frames * Channels must never exceed it. A
// stereo block can hold at most kBlockCapacity frames; a mono block can hold twice that.
constexpr int maxSamples = 2 * kBlockCapacity;
} // namespace

template <int Channels>
CompressorSection<Channels>::CompressorSection() noexcept
    : activeCompressors { &compressorL, &compressorR }
{
    // Makeup starts at unity, so applyGainFrames skips the per-channel makeup loop until a value
    // other than 1 is set.
    for (auto& m : makeup)
        m = 1.0;
}

template <int Channels>
void CompressorSection<Channels>::prepare (double compressorRate, double sectionRate) noexcept
{
    // The feedback pair is reached through its TesmarCompressor base, so one loop sets the rate on
    // all four compressors, whether or not they are the ones activeCompressors points at.
    for (TesmarCompressor* c : { static_cast<TesmarCompressor*> (&compressorL), static_cast<TesmarCompressor*> (&compressorR),
                                 static_cast<TesmarCompressor*> (&feedbackL), static_cast<TesmarCompressor*> (&feedbackR) })
        c->setSampleRate (compressorRate);

    // The slow release stage was designed at the old rate; design it again.
    if (dualRelease.known && dualRelease.on)
        for (TesmarCompressor* c : activeCompressors)
            c->setDualRelease (true, dualRelease.t1, dualRelease.pct, dualRelease.t2);

    preShelf.design (sectionRate, -15.0);
    postShelf.design (sectionRate, 15.0);
    // This is the per-sample angular step of 5 Hz at sectionRate, 2π·5/sectionRate. At 48000 it is
    // about 6.545e-4, so the bias follows the curve's output only slowly.
    biasCoefficient = 5.0 / sectionRate * 2.0 * 3.141592653589793;
    saturationFadeLength = fadeFrames (sectionRate);
    // The fade is set to its resting end: 0 when saturation is off, full length when it is on. No
    // crossfade runs right after prepare().
    saturationFadePosition = saturationOff ? 0u : static_cast<unsigned> (saturationFadeLength);
}

template <int Channels>
void CompressorSection<Channels>::reset() noexcept
{
    compressorL.reset();
    compressorR.reset();
    feedbackL.reset();
    feedbackR.reset();
    for (auto& b : bias)
        b = 0.0;
    preShelf.clearState();
    postShelf.clearState();
    // Same resting end as in prepare(), so a reset never leaves a half-finished fade.
    saturationFadePosition = saturationOff ? 0u : static_cast<unsigned> (saturationFadeLength);
}

template <int Channels>
void CompressorSection<Channels>::setDualRelease (bool on, double t1, double pct, double t2) noexcept
{
    // Setting known to true makes prepare() apply these settings again after a rate change, even
    // if they were set before the first prepare().
    dualRelease = { true, on, t1, pct, t2 };
    for (TesmarCompressor* c : activeCompressors)
        c->setDualRelease (on, t1, pct, t2);
}

template <int Channels>
VQX_TARGET_CLONES
void CompressorSection<Channels>::applyGainFrames (double* io, const double* gain, int frames) noexcept
{
    const auto n = static_cast<std::size_t> (frames * Channels);
    // The dry copy is needed only by the delta difference and the dry blend.
    const bool needDry = delta || dryMix != 0.0;
    // The dry copy is the untrimmed input, taken before inputGain and gain touch io.
    double dry[maxSamples];
    if (needDry)
        std::copy (io, io + n, dry);

    if (inputGain != 1.0)
        vDSP_vsmulD (io, 1, &inputGain, io, 1, n);
    vDSP_vmulD (io, 1, gain, 1, io, 1, n);

    if (delta)
    {
        // processed - input: the trimmed dry subtracted from io
        double trimmed[maxSamples];
        // The dry copy is scaled by inputGain so that the difference isolates what the gain did,
        // not the trim.
        vDSP_vsmulD (dry, 1, &inputGain, trimmed, 1, n);
        // vDSP_vsubD subtracts its first operand from its second. io therefore becomes io minus
        // the trimmed dry copy.
        vDSP_vsubD (trimmed, 1, io, 1, io, 1, n);
        if (dryMix != 0.0)
        {
            const double wet = 1.0 - dryMix;
            vDSP_vsmulD (io, 1, &wet, io, 1, n);
        }
        // In delta mode, makeup, the dry blend and saturation never run. The difference is only
        // scaled by the wet share.
        return;
    }

    bool unityMakeup = true;
    for (double m : makeup)
        unityMakeup = unityMakeup && m == 1.0;
    if (! unityMakeup)
        for (std::size_t i = 0; i < n; ++i)
            io[i] *= makeup[i % Channels];

    if (dryMix != 0.0)
    {
        const double wet = 1.0 - dryMix;
        // This is a linear crossfade. With dryMix 0.25, each sample is 0.75 of the processed value
        // plus 0.25 of the untrimmed dry value.
        for (std::size_t i = 0; i < n; ++i)
            io[i] = io[i] * wet + dry[i] * dryMix;
    }

    // Saturation is skipped only when it is off and its fade has reached 0. While a fade-out is
    // still running, saturate() must run so that the fade can advance.
    if (saturationOff && saturationFadePosition == 0)
        return;
    saturate (io, frames);
}

template <int Channels>
VQX_TARGET_CLONES
void CompressorSection<Channels>::saturate (double* io, int frames) noexcept
{
    const auto n = static_cast<std::size_t> (frames * Channels);
    double unsat[maxSamples];
    // unsat keeps the unsaturated signal for the fade at the end.
    std::copy (io, io + n, unsat);

#if defined(__SSE2__)
    if constexpr (Channels == 2)
    {
        // Shelves and kernel frame by frame, both channels in one register, so
        // the shelves' recursions overlap the bias loop. The bias of each frame
        // is the one left by the previous frame.
        const __m128d driveV = _mm_set1_pd (drive), outputScale = _mm_set1_pd (saturation::outputScale);
        // The step folds the output scale into the bias coefficient, matching the scalar path's
        // step. Both paths add t · outputScale · biasCoefficient to the bias.
        const __m128d step = _mm_set1_pd (saturation::outputScale * biasCoefficient);
        const __m128d p0 = _mm_set1_pd (preShelf.c0), p1 = _mm_set1_pd (preShelf.c1), p2 = _mm_set1_pd (preShelf.c2);
        const __m128d q0 = _mm_set1_pd (postShelf.c0), q1 = _mm_set1_pd (postShelf.c1), q2 = _mm_set1_pd (postShelf.c2);
        __m128d px = _mm_loadu_pd (preShelf.x1), py = _mm_loadu_pd (preShelf.y1);
        __m128d qx = _mm_loadu_pd (postShelf.x1), qy = _mm_loadu_pd (postShelf.y1);
        __m128d b = _mm_loadu_pd (bias);
        for (int i = 0; i < frames; ++i)
        {
            const __m128d x = _mm_loadu_pd (io + 2 * i);
            // This is a first-order recursion: c0 times the input, plus c1 times the previous
            // input, plus c2 times the previous output.
            const __m128d shelved = _mm_add_pd (_mm_add_pd (_mm_mul_pd (p0, x), _mm_mul_pd (p1, px)), _mm_mul_pd (p2, py));
            px = x;
            py = shelved;
            // The bias takes the unscaled kernel with the output scale folded into its
            // step: one multiplication less on the bias loop's path.
            const __m128d t = saturationCurvePair (_mm_mul_pd (shelved, driveV), b);
            const __m128d y = _mm_mul_pd (t, outputScale);
            b = _mm_add_pd (b, _mm_mul_pd (t, step));
            // Dividing by drive undoes the drive applied before the curve, so drive changes the
            // curve's shape but not its nominal level.
            const __m128d v = _mm_div_pd (y, driveV);
            const __m128d out = _mm_add_pd (_mm_add_pd (_mm_mul_pd (q0, v), _mm_mul_pd (q1, qx)), _mm_mul_pd (q2, qy));
            qx = v;
            qy = out;
            _mm_storeu_pd (io + 2 * i, out);
        }
        // The bias and both shelves' last input and output are written back, so the next block
        // continues from this frame.
        _mm_storeu_pd (bias, b);
        _mm_storeu_pd (preShelf.x1, px);
        _mm_storeu_pd (preShelf.y1, py);
        _mm_storeu_pd (postShelf.x1, qx);
        _mm_storeu_pd (postShelf.y1, qy);
    }
    else
#endif
    {
        preShelf.process (io, frames);
        const double step = saturation::outputScale * biasCoefficient;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < Channels; ++c)
            {
                double& f = io[i * Channels + c];
                const double t = saturationCurve (f * drive, bias[c]);
                bias[c] += t * step;
                f = t * saturation::outputScale / drive;
            }
        postShelf.process (io, frames);
    }

    const auto length = static_cast<unsigned> (saturationFadeLength);
    // The fade is at full length and saturation is on, so the fully saturated io stands as it is.
    if (saturationFadePosition == length && ! saturationOff)
        return;

    // Both copies go to linearFade with the current position, the length and the direction given
    // by saturationOff. Per the checks above, length means fully saturated and 0 means bypassed.
    linearFade<Channels> (unsat, io, frames, saturationFadePosition, saturationFadeLength, saturationOff);
}

// These explicit instantiations are the only ones: mono and interleaved stereo.
template class CompressorSection<1>;
template class CompressorSection<2>;
} // namespace vqx::dsp
