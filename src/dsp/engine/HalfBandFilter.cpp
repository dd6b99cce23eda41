/*
 * Implements half-band FIR filters in polyphase form for 1:2 interpolation and 2:1 decimation, and
 * the two-stage cascades built from them for 1:4 and 4:1. init() designs a windowed-sinc
 * prototype, keeps only its odd-distance phase taps and its centre tap, and allocates a reversed
 * history. filterBlock() writes each block into that history and forms the phase sums. wrap() then
 * moves the write position down or copies the window back up. Interpolation interleaves the
 * delayed centre phase with the sums. Decimation sends the even frames through a delay line and
 * the odd frames through the filter.
 */
#include "dsp/engine/HalfBandFilter.h"

#include "dsp/compressor/TargetClones.h"
#include "dsp/engine/HalfBandKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vqx::dsp
{
namespace
{
constexpr double pi = 3.141592653589793;
// filterBlock can write up to maxBlock frames below the window start when the write position is
// near 0, so that much headroom lies below it.
constexpr int headroomFrames = static_cast<int> (HalfBandFilter::maxBlock);
// Past the window: room for the kernels' over-read of outputs past the block.
constexpr int tailFrames = 32;

// Seven-term cosine-sum window, summed left to right.
double window (double x) noexcept
{
    const double a0 = 0.2712203605850388, a1 = 0.4334446123274422, a2 = 0.2180041228929303,
                 a3 = 0.06578534329560609, a4 = 0.01076186730534183, a5 = 0.0007700127105808265,
                 a6 = 1.368088305992921e-05;
    double w = a0 - a1 * std::cos (2.0 * pi * x);
    w = w + a2 * std::cos (4.0 * pi * x);
    w = w - a3 * std::cos (6.0 * pi * x);
    w = w + a4 * std::cos (8.0 * pi * x);
    w = w - a5 * std::cos (10.0 * pi * x);
    w = w + a6 * std::cos (12.0 * pi * x);
    return w;
}
} // namespace

void HalfBandFilter::init (unsigned taps, double gain, int frameChannels)
{
    if (taps < 3 || (taps & 1u) == 0)
        throw std::invalid_argument ("half-band filter needs an odd tap count of at least 3");
    if (frameChannels != 1 && frameChannels != 2)
        throw std::invalid_argument ("half-band filter works on mono or stereo frames");

    const int t = static_cast<int> (taps);
    std::vector<double> h (taps);
    for (int i = 0; i < t; ++i)
    {
        // The sinc runs at half the tap spacing. The centre is 1, taps at even nonzero distances
        // are 0, and odd distances get sin(πa)/(πa). With 7 taps, tap 0 has a = −1.5 and value
        // about −0.212 before windowing.
        const double a = (i - 0.5 * (t - 1)) * 0.5;
        if (a == 0.0)
            h[(std::size_t) i] = 1.0;
        else if (std::floor (a) == a)
            h[(std::size_t) i] = 0.0;
        else
            h[(std::size_t) i] = std::sin (pi * a) / (pi * a);
    }
    for (int j = 0; j < t; ++j)
        h[(std::size_t) j] *= window (static_cast<double> (j) / static_cast<double> (t - 1));

    // Normalising makes the prototype's taps sum to 1 before the gain is applied.
    double sum = 0.0;
    for (double v : h)
        sum += v;
    for (double& v : h)
        v /= sum;

    // q is the centre index and n is q rounded up to even. The kept taps lie at odd distances from
    // the centre and are stored at i/2. With 7 taps, q = 3, n = 4, and taps 0, 2, 4 and 6 go to
    // slots 0 to 3.
    const int q = t >> 1;
    const int n = q + (q & 1);
    AlignedBuffer newTaps (static_cast<std::size_t> (n));
    for (int i = 0; i < t; ++i)
        if (i != q && (i & 1) != (q & 1))
            newTaps[(std::size_t) (i >> 1)] = h[(std::size_t) i] * gain;

    // The phase taps are symmetric, so each pair of samples shares one multiply.
    AlignedBuffer newHalf (static_cast<std::size_t> (n / 2));
    for (int k = 0; k < n / 2; ++k)
        newHalf[(std::size_t) k] = newTaps[(std::size_t) k];

    const int l = q + 1;
    // The history holds headroom, a window of twice windowLength frames, and a tail for the
    // kernels' over-read.
    AlignedBuffer newHistory (static_cast<std::size_t> ((headroomFrames + 2 * l + tailFrames) * frameChannels));

    phaseTaps = std::move (newTaps);
    halfTaps = std::move (newHalf);
    historyStorage = std::move (newHistory);
    history = historyStorage.get() + headroomFrames * frameChannels;
    phaseTapCount = n;
    windowLength = l;
    // Writing starts at windowLength, so the first block lands just below it with the zeroed older
    // half above it.
    writePosition = l;
    channels = frameChannels;
    centreTap = h[(std::size_t) q] * gain;
}

void HalfBandFilter::reset() noexcept
{
    historyStorage.clear();
    writePosition = windowLength;
}

template <int W, int Stride>
int HalfBandFilter::filterBlock (const double* input, unsigned count, double* sums) noexcept
{
    const int p = writePosition;
    const int c = static_cast<int> (count);
    // Input frame i lands at index p − 1 − i, so newer frames sit at lower addresses. For example,
    // with p = 10 and 4 frames, frame 0 goes to 9 and frame 3 goes to 6, and base is 6.
    double* newest = history + (p - 1) * W;
    for (int i = 0; i < c; ++i)
        for (int ch = 0; ch < W; ++ch)
            newest[-i * W + ch] = input[i * Stride * W + ch];

    const int base = p - c;
    const auto& kernels = halfband::getKernels();
    (W == 2 ? kernels.stereo : kernels.mono) (history + base * W, halfTaps.get(), phaseTapCount / 2, phaseTapCount, c, sums);
    return base;
}

void HalfBandFilter::wrap (int base, unsigned count) noexcept
{
    // While the write position still covers the block, it only moves down. Otherwise, the
    // windowLength newest frames from base are copied up to windowLength and writing restarts
    // there. That is at most one copy per call.
    if (writePosition >= static_cast<int> (count))
    {
        writePosition -= static_cast<int> (count);
        return;
    }
    std::memcpy (history + windowLength * channels, history + base * channels,
                 static_cast<std::size_t> (windowLength * channels) * sizeof (double));
    writePosition = windowLength;
}

template <int W>
void HalfBandFilter::interpolate (const double* input, double* output, unsigned count) noexcept
{
    if (count == 0)
        return;

    alignas (64) double sums[(maxBlock + halfband::sumOverrun) * 2];
    const int base = filterBlock<W, 1> (input, count, sums);
    const int c = static_cast<int> (count);
    // The centre phase is the input delayed by half the window, read at the same reversed offsets
    // as the sums.
    const double* delayed = history + (base + (windowLength >> 1)) * W;
    const double centre = centreTap;
    for (int j = 0; j < c; ++j)
    {
        // Sums and delayed samples come newest first, so output pair j is written at c − 1 − j to
        // restore time order. The centre phase goes first and the phase sum second.
        double* frame = output + 2 * (c - 1 - j) * W;
        for (int ch = 0; ch < W; ++ch)
        {
            frame[ch] = centre * delayed[j * W + ch];
            frame[W + ch] = sums[j * W + ch];
        }
    }
    wrap (base, count);
}

VQX_TARGET_CLONES
void HalfBandFilter::interpolateStereo (const double* input, double* output, unsigned count) noexcept
{
    if (channels == 2)
        interpolate<2> (input, output, count);
    else
        interpolate<1> (input, output, count);
}

VQX_TARGET_CLONES
void HalfBandFilter::interpolateMono (const double* input, double* output, unsigned count) noexcept
{
    interpolateStereo (input, output, count);
}

template <int W>
void HalfBandFilter::decimate (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept
{
    if (count == 0)
        return;

    const int c = static_cast<int> (count);
    alignas (64) double even[maxBlock * 2];
    // The even input frames are gathered first; the odd frames go to the filter below through a
    // stride of 2.
    for (int k = 0; k < c; ++k)
        for (int ch = 0; ch < W; ++ch)
            even[k * W + ch] = input[2 * k * W + ch];
    // The line holds evenDelayLength · W doubles, so stepping interleaved frames through it delays
    // each channel by evenDelayLength frames. This lines the even phase up with the centre of the
    // odd-phase sums.
    stage.evenDelay.process (even, c * W);

    alignas (64) double sums[(maxBlock + halfband::sumOverrun) * 2];
    const int base = filterBlock<W, 2> (input + W, count, sums);
    const double centre = stage.centreTap;
    for (int k = 0; k < c; ++k)
        for (int ch = 0; ch < W; ++ch)
            output[k * W + ch] = centre * even[k * W + ch] + sums[(c - 1 - k) * W + ch];
    wrap (base, count);
}

VQX_TARGET_CLONES
void HalfBandFilter::decimateStereo (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept
{
    if (stage.filter.channels == 2)
        stage.filter.decimate<2> (stage, input, output, count);
    else
        stage.filter.decimate<1> (stage, input, output, count);
}

VQX_TARGET_CLONES
void HalfBandFilter::decimateMono (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept
{
    decimateStereo (stage, input, output, count);
}

namespace
{
// Runs of up to 16 output frames, so the high-rate stage never sees more than 32.
void decimateLong (HalfBandDecimatorPair& pair, const double* input, double* output, unsigned count) noexcept
{
    // Each run feeds 4·frames input frames to the high-rate stage. It writes 2·frames frames after
    // the frame carried from the previous run. The low-rate stage consumes frames 0 to 2·frames −
    // 1, and the last high-rate frame is carried to the next run. With frames = 16, that is 64 in,
    // 32 out, and frame 32 carried.
    constexpr unsigned run = 16;
    const int w = pair.lowRate.filter.getChannels();
    alignas (32) double work[(2 * run + 1) * 2];
    while (count > 0)
    {
        const unsigned frames = std::min (run, count);
        for (int ch = 0; ch < w; ++ch)
            work[ch] = pair.carried[ch];
        HalfBandFilter::decimateStereo (pair.highRate, input, work + w, 2 * frames);
        for (int ch = 0; ch < w; ++ch)
            pair.carried[ch] = work[2 * frames * static_cast<unsigned> (w) + static_cast<unsigned> (ch)];
        HalfBandFilter::decimateStereo (pair.lowRate, work, output, frames);
        input += 4 * frames * static_cast<unsigned> (w);
        output += frames * static_cast<unsigned> (w);
        count -= frames;
    }
}
} // namespace

VQX_TARGET_CLONES
void HalfBandFilter::decimateStereoLong (HalfBandDecimatorPair& pair, const double* input, double* output, unsigned count) noexcept
{
    decimateLong (pair, input, output, count);
}

VQX_TARGET_CLONES
void HalfBandFilter::decimateMonoLong (HalfBandDecimatorPair& pair, const double* input, double* output, unsigned count) noexcept
{
    decimateLong (pair, input, output, count);
}

// Both interpolation stages use gain 2, the factor a 1:2 interpolator needs for unit passband
// gain. The decimators are designed with gain 1.
void HalfBandPair::init (unsigned firstTaps, unsigned secondTaps, int channels)
{
    first.init (firstTaps, 2.0, channels);
    second.init (secondTaps, 2.0, channels);
}

void HalfBandPair::reset() noexcept
{
    first.reset();
    second.reset();
}

void HalfBandPair::interpolate (const double* input, double* output, unsigned count) noexcept
{
    if (count == 0)
        return;
    const unsigned w = static_cast<unsigned> (first.getChannels());
    alignas (32) double middle[2 * HalfBandFilter::maxBlock * 2];
    first.interpolateStereo (input, middle, count);
    second.interpolateStereo (middle, output, count);
    // The middle buffer holds 2·count frames. Each second-stage call takes at most maxBlock
    // frames, so the two halves go in separate calls, and the second output half starts at 2·count
    // frames.
    second.interpolateStereo (middle + count * w, output + 2 * count * w, count);
}

VQX_TARGET_CLONES
void HalfBandPair::interpolateStereo (const double* input, double* output, unsigned count) noexcept
{
    interpolate (input, output, count);
}


VQX_TARGET_CLONES
void HalfBandPair::interpolateMono (const double* input, double* output, unsigned count) noexcept
{
    interpolate (input, output, count);
}

void HalfBandDecimator::init (unsigned taps, int channels)
{
    filter.init (taps, 1.0, channels);
    // The delay is half the phase-tap count, rounded up, minus one. Four phase taps give a delay
    // of 1 frame.
    evenDelayLength = ((filter.getPhaseTapCount() + 1) >> 1) - 1;
    const auto entries = static_cast<std::uint32_t> (evenDelayLength * channels);
    // Reserving before setLength() keeps the line's allocation in init(), so reset() and
    // processing do not allocate.
    evenDelay.reserve (entries);
    evenDelay.setLength (entries);
    centreTap = filter.getCentreTap();
}

void HalfBandDecimator::reset() noexcept
{
    filter.reset();
    evenDelay.clear();
}

void HalfBandDecimatorPair::init (unsigned lowRateTaps, unsigned highRateTaps, int channels)
{
    lowRate.init (lowRateTaps, channels);
    highRate.init (highRateTaps, channels);
    // The carried frame starts as silence for the first low-rate run.
    carried[0] = carried[1] = 0.0;
}

void HalfBandDecimatorPair::reset() noexcept
{
    lowRate.reset();
    highRate.reset();
    carried[0] = carried[1] = 0.0;
}
} // namespace vqx::dsp
