/*
 * Compressor stages. The setters turn times, curve, sample rate and side-chain options into filter
 * coefficients. detect takes side-chain samples through the side-chain cascade, an optional phase
 * rotator, rectification, a low-pass, the level smoother, its post-filter and the level gain, and
 * updates a meter on the way. processGainSamples maps levels through the curve and then through
 * the gain smoother, its post-filter and a meter. Pair and linked forms run two compressors in the
 * two lanes of Vec<2> when their detector shapes match, and otherwise fall back to one channel at
 * a time. Running state stays in members between blocks. setTimes, setDualRelease and
 * setSideChainFilter read the rate members, so setSampleRate has to come first.
 */
#include "dsp/compressor/TesmarCompressor.h"

#include "dsp/compressor/FilterDesigns.h"
#include "dsp/compressor/FilterLanes.h"
#include "dsp/compressor/TargetClones.h"
#include "dsp/compressor/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace vqx::dsp
{
namespace
{
// Normalised frequency that the constructor designs every filter at before setTimes supplies real
// values.
constexpr double kInitialFrequency = 0.1;

// 1 / (seconds * rate), or 1/(2 pi) for a time that is not positive.
double frequencyOfTime (double seconds, double rate) noexcept
{
    // The negated test also sends NaN down this path. For example, 0.01 s at 48000 Hz gives 1/480,
    // about 0.00208.
    if (! (seconds > 0.0))
        return 1.0 / (2.0 * kPi);
    return 1.0 / (seconds * rate);
}

// Writes coefficients only, and the blend range and polynomial return to their defaults. Running
// state is left as it was.
void designSmoother (LevelSmoother& s, double fRise, double fFall, double fPost, double fallInputGain)
{
    s.attackCoefficient = alpha (fRise);
    s.releaseCoefficient = alpha (fFall);
    s.riseBranch.design (fRise);
    s.fallBranch.design (fFall);
    s.fallInputGain = fallInputGain;
    s.blendRange = LevelSmoother::kBlendRange;
    std::copy (std::begin (LevelSmoother::kBlendCoefficients), std::end (LevelSmoother::kBlendCoefficients),
               s.blendCoefficients);
    s.postFilter.setCoefficients (butterworth (fPost));
}

} // namespace

double TesmarCompressor::sideChainHighPassQ (double hertz) noexcept
{
    // The formula has no real value at or below 23.7565 Hz.
    constexpr double lowest = 40.0;
    // Frequencies below 40 Hz are raised to 40, so the square root below always gets a positive
    // argument.
    const double f = hertz >= lowest ? hertz : lowest;
    return 236410735106.01834 * f
           / std::sqrt (1.873733445464774e19 * f * f * f * f + 1.1178007134673595e23 * f * f - 6.905339660024878e25);
}

TesmarCompressor::DetectorTimes TesmarCompressor::detectorTimes (double a, double w) noexcept
{
    double d, b;
    // a chooses one of three fixed (d, b) pairs. For example, a = 0.01 is above 0.0095 but at most
    // 0.0245, so d = 1.536 and b = 0.01.
    if (a <= 0.0095)
    {
        d = 0.547;
        b = 0.001;
    }
    else if (a <= 0.0245)
    {
        d = 1.536;
        b = 0.01;
    }
    else
    {
        d = 2.237;
        b = 0.025;
    }

    // levelGain comes from d, riseTime is b and fallTime is 0.05 s. With w = 0 these values are
    // returned unchanged.
    DetectorTimes t { std::exp (d * kLn10Over20), b, 0.05 };
    // Each field moves log-linearly from its w = 0 value to its w = 1 value. For example, at w =
    // 0.5 the fall time is sqrt(0.001 · 0.05), about 0.00707 s.
    if (w != 0.0)
    {
        t.levelGain = std::exp (w * std::log (std::exp (0.878 * kLn10Over20)) + (1.0 - w) * std::log (t.levelGain));
        t.riseTime = std::exp ((1.0 - w) * std::log (b) + w * -9.903487552536127); // ln 0.00005
        t.fallTime = std::exp (w * -6.907755278982137 + (1.0 - w) * -2.995732273553991); // ln 0.001, ln 0.05
    }
    return t;
}

TesmarCompressor::TesmarCompressor()
{
    const double f = kInitialFrequency;
    detectorLowpass.setCoefficients (butterworth (f));
    designSmoother (detectorSmoother, f, f, f, 1.0);
    designSmoother (gainSmoother, f, f, f, 1.0);
    gainMeter.invert = true;
    detectorMeter.invert = false;
    tableCurve.design (true, 1.0, 0.5, 2.0);
    powerCurve.design (1.0, 0.5, 2.0);
}

void TesmarCompressor::setTimes (double attackSeconds, double releaseSeconds, double weight, double coupling)
{
    const double w = weight;
    const auto times = detectorTimes (attackSeconds, w);
    levelGain = times.levelGain;

    const double fRise = frequencyOfTime (times.riseTime, sampleRate);
    const double fFall = frequencyOfTime (times.fallTime, sampleRate);
    const double fAttack = frequencyOfTime (attackSeconds, sampleRate);
    const double fRelease = frequencyOfTime (releaseSeconds, sampleRate);
    // The low-pass is capped below half the rate: 48000 Hz gives 0.45 and 32000 Hz gives 0.49.
    const double fTop = std::min (0.49, 21600.0 / sampleRate);

    detectorLowpass.setCoefficients (butterworth (fTop));
    // The detector's post-filter sits at the higher of the rise and fall frequencies.
    designSmoother (detectorSmoother, fRise, fFall, std::max (fRise, fFall), 1.0);
    // A geometric blend in which w = 0 gives max(fAttack, fRelease) and w = 1 gives fTop.
    const double fGainPost = std::exp ((1.0 - w) * std::log (std::max (fAttack, fRelease)) + w * std::log (fTop));
    // coupling becomes the smoother's fallInputGain, which dualStageStep uses to scale the fall
    // inputs.
    designSmoother (gainSmoother, fAttack, fRelease, fGainPost, coupling);
}

void TesmarCompressor::setCurve (int kind, int softKnee, double ratio, double knee, double thresholdGain)
{
    // Stored for processGainSamples, which treats 0 as the table curve and any other value as the
    // power curve.
    curveKind = static_cast<std::uint8_t> (kind);
    if (kind == 0)
        tableCurve.design (softKnee != 0, thresholdGain, knee, ratio);
    else
        powerCurve.design (thresholdGain, knee, ratio);
}

// filterRate and sampleRate are both set to the same rate here.
void TesmarCompressor::setSampleRate (double rate)
{
    filterRate = rate;
    slowMeter.design (2.4431200000000004 / rate);
    detectorMeter.smoothing.design (318.30988618379064 / rate); // 1000/pi Hz
    gainMeter.smoothing.design (318.30988618379064 / rate);
    detectorMeter.release.design (0.5305164769729844 / rate); // 1/(2 pi 0.3) Hz
    gainMeter.release.design (0.5305164769729844 / rate);
    sampleRate = rate;
}

void TesmarCompressor::setDualRelease (bool on, double t1, double pct, double t2)
{
    // Switching off zeroes the slow stage, so switching on later starts it from zero.
    if (dualRelease && ! on)
        gainSmoother.slowState = 0.0;
    dualRelease = on;
    if (on)
    {
        gainSmoother.slowAttackCoefficient = alpha (1.0 / (t1 * sampleRate));
        gainSmoother.slowReleaseCoefficient = alpha (1.0 / (t2 * sampleRate));
        // pct is a percentage: 10 gives fastShare 0.9.
        gainSmoother.fastShare = 1.0 - pct / 100.0;
    }
}

void TesmarCompressor::setSideChainFilter (int newHighPassOn, int newPhaseRotatorOn, double x)
{
    // The last output is read before setSectionCount, because setSectionCount may change the
    // count.
    const double yLast = sideChainFilter.count > 0
                             ? sideChainFilter.sections[static_cast<std::size_t> (sideChainFilter.count - 1)].y1
                             : 0.0;
    sideChainFilter.setSectionCount (2);

    if (newHighPassOn == 1)
    {
        // Both sections get the same high-pass, so the cascade holds two identical stages.
        const auto hp = designHighPass (35.15 / filterRate, sideChainHighPassQ (filterRate * x));
        sideChainFilter.sections[0].setCoefficients (hp);
        sideChainFilter.sections[1].setCoefficients (hp);
    }
    else
    {
        sideChainFilter.sections[0].setCoefficients (designLowShelf (296.0 / filterRate, -3.02));
        sideChainFilter.sections[1].setCoefficients (designHighPass (1.0 / filterRate, 0.5));
    }

    // The new shape starts in the steady state of the old shape's last output.
    if (newHighPassOn != highPassOn)
        sideChainFilter.prefill (yLast);
    highPassOn = newHighPassOn;
    phaseRotatorOn = newPhaseRotatorOn != 0;

    // With the rotator off its sections keep their old coefficients, but detectLanes then skips
    // them.
    if (phaseRotatorOn)
    {
        const auto atFilter = designAllPass (x);
        const auto at200 = designAllPass (200.0 / sampleRate);
        // Three sections at x, then three at 200 Hz.
        phaseRotator.setSectionCount (6);
        for (std::size_t s = 0; s < 3; ++s)
        {
            phaseRotator.sections[s].setCoefficients (atFilter);
            phaseRotator.sections[s + 3].setCoefficients (at200);
        }
    }
}

namespace
{
using lanes::Vec;

// C consecutive sections of each lane's cascade, sample by sample with the state in
// registers: each section sees the inputs it would see filtering the block on its own.
template <int N, int C>
VQX_ALWAYS_INLINE void runSectionsFused (BiquadSection* const (&first)[N], Vec<N>* data, int n) noexcept
{
    // The section states go into registers for the whole block and are written back at the end.
    lanes::SectionLanes<N> sec[C];
    for (int s = 0; s < C; ++s)
    {
        BiquadSection* p[N];
        for (int i = 0; i < N; ++i)
            p[i] = first[i] + s;
        sec[s] = lanes::SectionLanes<N> (p);
    }
    VQX_UNROLL_2
    for (int j = 0; j < n; ++j)
    {
        Vec<N> v = data[j];
        for (int s = 0; s < C; ++s)
            v = sec[s].step (v);
        data[j] = v;
    }
    for (int s = 0; s < C; ++s)
    {
        BiquadSection* p[N];
        for (int i = 0; i < N; ++i)
            p[i] = first[i] + s;
        sec[s].store (p);
    }
}

template <int N>
VQX_ALWAYS_INLINE void runCascadeLanes (BiquadCascade* const (&cascades)[N], Vec<N>* data, int n) noexcept
{
    // The shape is read from lane 0 only, which relies on the caller having checked that the lanes
    // match.
    const int count = cascades[0]->count;
    // Sections go in pairs, with a single section left for an odd count: a count of 3 runs (0, 1)
    // and then (2).
    for (int s = 0; s < count; s += 2)
    {
        BiquadSection* first[N];
        for (int i = 0; i < N; ++i)
            first[i] = cascades[i]->sections.data() + s;
        if (s + 1 < count)
            runSectionsFused<N, 2> (first, data, n);
        else
            runSectionsFused<N, 1> (first, data, n);
    }
}

// The detector of N compressors, one per lane; the caller makes sure their cascades
// have the same shape.
// input (j) gives the side-chain samples of frame j, output (j, levels) takes the
// detector levels.
template <int N, class Input, class Output>
VQX_ALWAYS_INLINE void detectLanes (TesmarCompressor* const (&c)[N], Input&& input, Output&& output, int n) noexcept
{
    // The buffer holds kLongCapacity frames, so n must not exceed that; every caller clamps it.
    Vec<N> work[TesmarCompressor::kLongCapacity];
    for (int j = 0; j < n; ++j)
        work[j] = lanes::finiteClipped (input (j), TesmarCompressor::kMaxSideChain);

    BiquadSection* lowpass[N];
    BiquadSection* post[N];
    LevelSmoother* smoother[N];
    MeterFollower* meter[N];
    for (int i = 0; i < N; ++i)
    {
        lowpass[i] = &c[i]->detectorLowpass;
        smoother[i] = &c[i]->detectorSmoother;
        post[i] = &c[i]->detectorSmoother.postFilter;
        meter[i] = &c[i]->detectorMeter;
    }
    lanes::SectionLanes<N> lp (lowpass);
    lanes::SmootherLanes<N> sm (smoother);
    lanes::SectionLanes<N> pf (post);
    lanes::MeterLanes<N> mt (meter);
    const Vec<N> levelGain = lanes::fromLanes<N> ([&] (int i) { return c[i]->levelGain; });

    // The usual shape (two filter sections, no rotator) runs the side-chain filter, the
    // rectifier and the low-pass in one loop; other shapes section by section.
    BiquadCascade* cascades[N];
    for (int i = 0; i < N; ++i)
        cascades[i] = &c[i]->sideChainFilter;
    // Testing lane 0 is enough because sameDetectorShape has already matched every lane.
    if (cascades[0]->count == 2 && ! c[0]->phaseRotatorOn)
    {
        BiquadSection* first[N];
        BiquadSection* second[N];
        for (int i = 0; i < N; ++i)
        {
            first[i] = &cascades[i]->sections[0];
            second[i] = &cascades[i]->sections[1];
        }
        lanes::SectionLanes<N> s0 (first), s1 (second);
        VQX_UNROLL_2
        for (int j = 0; j < n; ++j)
            work[j] = lp.stepShortPath (lanes::abs (s1.step (s0.step (work[j]))));
        s0.store (first);
        s1.store (second);
    }
    else
    {
        runCascadeLanes (cascades, work, n);
        if (c[0]->phaseRotatorOn)
        {
            for (int i = 0; i < N; ++i)
                cascades[i] = &c[i]->phaseRotator;
            runCascadeLanes (cascades, work, n);
        }
        for (int j = 0; j < n; ++j)
            work[j] = lp.stepShortPath (lanes::abs (work[j]));
    }

    // Blend, post-filter and meter in one loop: their recursions overlap.
    VQX_UNROLL_2
    for (int j = 0; j < n; ++j)
    {
        // The meter takes the magnitude of the same scaled level that goes to output.
        const Vec<N> out = pf.stepShortPath (sm.step (work[j])) * levelGain;
        output (j, out);
        mt.update (lanes::abs (out));
    }

    // The stores come after both loops so the next block continues from this state.
    lp.store (lowpass);
    sm.store (smoother);
    pf.store (post);
    mt.store();
}

// Runs body (step) with the gain smoother, post-filter and gain meter held in
// registers; step (t) turns one target reduction into the floored gain and updates
// the meter. Smoothing, post-filter and meter share one loop, so their recursions
// overlap.
template <class Body>
VQX_ALWAYS_INLINE void runGainStages (TesmarCompressor& c, Body&& body) noexcept
{
    LevelSmoother& gs = c.gainSmoother;
    BiquadSection* const post[1] = { &gs.postFilter };
    lanes::SectionLanes<1> pf (post);
    const auto withMeter = [&] (auto&& smooth)
    {
        const auto finish = [&] (auto&& meter)
        {
            body ([&] (double t)
            {
                // gain = 1 − post-filtered smoothed reduction, floored at kMinGain. A smoothed
                // reduction of 0.3 gives 0.7.
                const double g = std::max (TesmarCompressor::kMinGain, 1.0 - pf.stepShortPath ({ smooth (t) }).v);
                meter (g);
                return g;
            });
        };
        // A non-zero meterSpeed uses the gainMeter ballistic; zero uses the slowMeter one-pole
        // instead.
        if (c.meterSpeed != 0)
        {
            MeterFollower* const meter[1] = { &c.gainMeter };
            lanes::MeterLanes<1> m (meter);
            finish ([&m] (double g) { m.update ({ std::abs (g) }); });
            m.store();
        }
        else
        {
            OnePole* const pole[1] = { &c.slowMeter };
            lanes::OnePoleLanes<1> m (pole);
            finish ([&m] (double g) { m.step ({ g }); });
            m.store (pole);
        }
    };
    if (! c.dualRelease)
    {
        LevelSmoother* const smoother[1] = { &gs };
        lanes::SmootherLanes<1> sm (smoother);
        withMeter ([&sm] (double t) { return sm.step ({ t }).v; });
        sm.store (smoother);
    }
    else
    {
        // The dual-stage step with the smoother's stages in locals.
        double h = gs.state, l = gs.slowState;
        // Locals h and l stand in for state and slowState while the loop runs, and are written
        // back after it.
        withMeter ([&gs, &h, &l] (double t) { return gs.dualStageStep (t, h, l); });
        gs.state = h;
        gs.slowState = l;
    }
    pf.store (post);
}

// Only counts and the rotator flag are compared. Coefficient values may differ between lanes.
bool sameDetectorShape (const TesmarCompressor& a, const TesmarCompressor& b) noexcept
{
    return a.sideChainFilter.count == b.sideChainFilter.count && a.phaseRotatorOn == b.phaseRotatorOn
           && (! a.phaseRotatorOn || a.phaseRotator.count == b.phaseRotator.count);
}
} // namespace

VQX_TARGET_CLONES
void TesmarCompressor::detect (const MonoBlock& input, MonoBlock& level) noexcept
{
    // Counts are clamped to [0, kBlockCapacity]; a negative count gives an empty block.
    const int n = std::clamp (input.count, 0, kBlockCapacity);
    level.count = n;
    TesmarCompressor* const self[1] = { this };
    detectLanes<1> (
        self, [&input] (int j) { return Vec<1> { input.samples[j] }; },
        [&level] (int j, Vec<1> v) { level.samples[j] = v.v; }, n);
}

VQX_TARGET_CLONES
void TesmarCompressor::detectPair (TesmarCompressor& left, TesmarCompressor& right, const MonoBlock& inputL,
                                   const MonoBlock& inputR, MonoBlock& levelL, MonoBlock& levelR) noexcept
{
    // When the shapes or counts differ, each channel runs on its own with the same results.
    if (! sameDetectorShape (left, right) || inputL.count != inputR.count)
    {
        left.detect (inputL, levelL);
        right.detect (inputR, levelR);
        return;
    }
    const int n = std::clamp (inputL.count, 0, kBlockCapacity);
    levelL.count = levelR.count = n;
    TesmarCompressor* const pair[2] = { &left, &right };
    detectLanes<2> (
        pair, [&] (int j) { return Vec<2>::make (inputL.samples[j], inputR.samples[j]); },
        [&] (int j, Vec<2> v)
        {
            levelL.samples[j] = v.lane (0);
            levelR.samples[j] = v.lane (1);
        },
        n);
}

void TesmarCompressor::detectLinked (TesmarCompressor& left, TesmarCompressor& right, const double* sideChain,
                                     double inputGain, MonoBlock& mean) noexcept
{
    // mean.count is clamped in place and then serves as the input length.
    mean.count = std::clamp (mean.count, 0, kBlockCapacity);
    detectLinked (left, right, sideChain, inputGain, mean.samples, mean.count);
}

VQX_TARGET_CLONES
void TesmarCompressor::detectLinked (TesmarCompressor& left, TesmarCompressor& right, const double* sideChain,
                                     double inputGain, double* mean, int count) noexcept
{
    // Linked blocks may hold up to kLongCapacity frames. sideChain is interleaved, left then
    // right.
    const int n = std::clamp (count, 0, kLongCapacity);
    if (! sameDetectorShape (left, right))
    {
        // Block by block: the detectors carry their state from one block to the next.
        for (int start = 0; start < n; start += kBlockCapacity)
        {
            // The last chunk may be shorter, for example 3 frames out of kBlockCapacity + 3.
            const int m = std::min (kBlockCapacity, n - start);
            MonoBlock l, r, levelL, levelR;
            l.count = r.count = m;
            for (int j = 0; j < m; ++j)
            {
                l.samples[j] = sideChain[2 * (start + j)] * inputGain;
                r.samples[j] = sideChain[2 * (start + j) + 1] * inputGain;
            }
            left.detect (l, levelL);
            right.detect (r, levelR);
            for (int j = 0; j < m; ++j)
                mean[start + j] = (levelL.samples[j] + levelR.samples[j]) * 0.5;
        }
        return;
    }
    TesmarCompressor* const pair[2] = { &left, &right };
    const Vec<2> trim = Vec<2>::splat (inputGain);
    detectLanes<2> (
        pair, [&] (int j) { return Vec<2>::load (sideChain + 2 * j) * trim; },
        [&] (int j, Vec<2> v) { mean[j] = (v.lane (0) + v.lane (1)) * 0.5; }, n);
}

void TesmarCompressor::processGain (const MonoBlock& level, MonoBlock& gain) noexcept
{
    gain.count = std::clamp (level.count, 0, kBlockCapacity);
    processGainSamples (level.samples, gain.samples, gain.count);
}

VQX_TARGET_CLONES
void TesmarCompressor::processGainSamples (const double* level, double* out, int count) noexcept
{
    const int n = std::clamp (count, 0, kLongCapacity);
    const bool usePower = curveKind != 0;

    // The curve first, in a loop of its own: it does not depend on the smoother, and
    // a mispredicted blend branch then does not replay it.
    if (! usePower && tableCurve.inverseRatio != 1.0)
    {
        // Zero-filled, so frames past n stay defined for gainBlock.
        double x[kLongCapacity] {};
        for (int i = 0; i < n; ++i)
            x[i] = saneSample (level[i]);
        tableCurve.gainBlock (x, out, n);
        for (int i = 0; i < n; ++i)
            out[i] = 1.0 - out[i];
    }
    else
    {
        for (int i = 0; i < n; ++i)
            out[i] = 1.0 - curveGain (saneSample (level[i]), usePower);
    }

    // The second pass overwrites each reduction in out with the final floored gain.
    runGainStages (*this, [&] (auto&& step)
    {
        VQX_UNROLL_2
        for (int i = 0; i < n; ++i)
            out[i] = step (out[i]);
    });
}

void TesmarCompressor::updateGainMeters (const MonoBlock& gain) noexcept
{
    const int n = gain.count;
    if (meterSpeed != 0)
    {
        MeterFollower* const meter[1] = { &gainMeter };
        lanes::MeterLanes<1> m (meter);
        for (int i = 0; i < n; ++i)
            m.update ({ std::abs (gain.samples[i]) });
        m.store();
    }
    else
    {
        OnePole* const pole[1] = { &slowMeter };
        lanes::OnePoleLanes<1> m (pole);
        for (int i = 0; i < n; ++i)
            m.step ({ gain.samples[i] });
        m.store (pole);
    }
}

void TesmarCompressor::reset()
{
    detectorLowpass.clearState();
    detectorSmoother.clearState();
    gainSmoother.clearState();
    sideChainFilter.prefill (0.0);
    phaseRotator.prefill (0.0);

    // Gain meters start at gain 1. An inverted meter's smoothing rests at 1, so 1 − s starts at 0.
    slowMeter.setSteadyState (1.0);
    for (auto* meter : { &detectorMeter, &gainMeter })
    {
        if (meter->invert)
            meter->smoothing.setSteadyState (1.0);
        else
            meter->smoothing.clearState();
        meter->release.clearState();
    }
}

// Copies only the detector low-pass, the smoothers and the meters. The cascades and all
// coefficients stay as they are.
void TesmarCompressor::copyStateFrom (const TesmarCompressor& other)
{
    detectorLowpass.copyStateFrom (other.detectorLowpass);
    detectorSmoother.copyStateFrom (other.detectorSmoother);
    gainSmoother.copyStateFrom (other.gainSmoother);
    slowMeter.copyStateFrom (other.slowMeter);
    detectorMeter.smoothing.copyStateFrom (other.detectorMeter.smoothing);
    detectorMeter.release.copyStateFrom (other.detectorMeter.release);
    gainMeter.smoothing.copyStateFrom (other.gainMeter.smoothing);
    gainMeter.release.copyStateFrom (other.gainMeter.release);
}
} // namespace vqx::dsp
