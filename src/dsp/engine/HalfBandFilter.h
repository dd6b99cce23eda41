#pragma once

#include "dsp/engine/AlignedBuffer.h"
#include "dsp/engine/DelayLine.h"

namespace vqx::dsp
{
class HalfBandDecimator;
class HalfBandDecimatorPair;

// Linear-phase half-band FIR (windowed sinc) in polyphase form: only the
// non-trivial phase taps are multiplied, the centre phase is one delayed sample.
// A filter works on frames of 1 (mono) or 2 (interleaved stereo) doubles.
//
// The history holds the input in reverse order inside a double-length window with
// headroom below it, so the sums of a block read contiguous memory and the window
// wraps with at most one copy per call. Blocks hold at most maxBlock frames.
class HalfBandFilter
{
public:
    static constexpr unsigned maxBlock = 32;

    HalfBandFilter() = default;
    HalfBandFilter (HalfBandFilter&&) noexcept = default;
    HalfBandFilter& operator= (HalfBandFilter&&) noexcept = default;

    // Designs a filter of `taps` (odd) prototype taps scaled by `gain` for frames
    // of `channels` (1 or 2) doubles and allocates its storage.
    void init (unsigned taps, double gain, int channels);

    // Clears the history; the next outputs are those of a filter fed with silence.
    void reset() noexcept;

    // 1:2 interpolation: count input frames in, 2 * count frames out.
    void interpolateStereo (const double* input, double* output, unsigned count) noexcept;
    void interpolateMono (const double* input, double* output, unsigned count) noexcept;

    // 2:1 decimation: 2 * count input frames in, count frames out.
    static void decimateStereo (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept;
    static void decimateMono (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept;

    // 4:1 decimation through a pair: 4 * count input frames in, count frames out.
    static void decimateStereoLong (HalfBandDecimatorPair& pair, const double* input, double* output, unsigned count) noexcept;
    static void decimateMonoLong (HalfBandDecimatorPair& pair, const double* input, double* output, unsigned count) noexcept;

    int getPhaseTapCount() const noexcept { return phaseTapCount; }
    int getWindowLength() const noexcept { return windowLength; }
    int getWritePosition() const noexcept { return writePosition; }
    int getChannels() const noexcept { return channels; }
    double getCentreTap() const noexcept { return centreTap; }
    const double* getPhaseTaps() const noexcept { return phaseTaps.get(); }

private:
    friend class HalfBandDecimator;

    template <int W>
    void interpolate (const double* input, double* output, unsigned count) noexcept;
    template <int W>
    void decimate (HalfBandDecimator& stage, const double* input, double* output, unsigned count) noexcept;

    // Writes count frames (taken every Stride frames from input) into the
    // history in reverse order, forms the phase sums of the block in history
    // order (newest first) into sums, and returns the block's base index.
    template <int W, int Stride>
    int filterBlock (const double* input, unsigned count, double* sums) noexcept;
    void wrap (int base, unsigned count) noexcept;

    AlignedBuffer phaseTaps;   // n taps times the gain, zero beyond n
    AlignedBuffer halfTaps;    // first half of the symmetric phase taps
    AlignedBuffer historyStorage;
    double* history = nullptr; // window start, headroom below it
    int phaseTapCount = 0;
    int windowLength = 0;
    int writePosition = 0;
    int channels = 2;
    double centreTap = 0.0;
};

// Two filters in cascade for 1:4 interpolation (host rate to twice, twice to four times).
class HalfBandPair
{
public:
    void init (unsigned firstTaps, unsigned secondTaps, int channels);
    void reset() noexcept;

    // count input frames in, 4 * count frames out.
    void interpolateStereo (const double* input, double* output, unsigned count) noexcept;
    void interpolateMono (const double* input, double* output, unsigned count) noexcept;

    HalfBandFilter first;
    HalfBandFilter second;

private:
    void interpolate (const double* input, double* output, unsigned count) noexcept;
};

// 2:1 decimator: the filter runs the odd phase, the even phase passes a delay.
class HalfBandDecimator
{
public:
    void init (unsigned taps, int channels);
    void reset() noexcept;

    int getEvenDelayLength() const noexcept { return evenDelayLength; }

    HalfBandFilter filter;
    // Frames of `channels` doubles run interleaved through a line of
    // evenDelayLength * channels doubles, which delays each channel by the same frames.
    DelayLine evenDelay;
    int evenDelayLength = 0;
    double centreTap = 0.0;
};

// 4:1 decimator: the high-rate stage runs first; the low-rate stage sees its
// output shifted by one carried frame.
class HalfBandDecimatorPair
{
public:
    void init (unsigned lowRateTaps, unsigned highRateTaps, int channels);
    void reset() noexcept;

    HalfBandDecimator lowRate;
    HalfBandDecimator highRate;
    double carried[2] {};
};
} // namespace vqx::dsp
