#include "dsp/engine/LiveLinkedDetector.h"

#include "dsp/compressor/FilterLanes.h"

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(VQX_PORTABLE_LOOPS)
 #define VQX_LIVE_DETECTOR_AVX512 1
 #include <immintrin.h>
#endif

namespace vqx::dsp
{
#if VQX_LIVE_DETECTOR_AVX512

namespace
{
// Read once when the library loads, not on the audio thread.
const bool hasAvx512 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("x86-64-v4") != 0;
}();
} // namespace

 #pragma GCC push_options
 #pragma GCC target("arch=x86-64-v4")

namespace
{
typedef double V __attribute__ ((vector_size (64)));
typedef long long M __attribute__ ((vector_size (64)));
using Pair = lanes::Vec<2>;

// The filter sections run in two full vectors, left channel in the even lane of
// each pair, right in the odd one:
//   A: the up filter's sections 0 ... 3;
//   B: side-chain sections 0 and 1, the detector low-pass, the level post-filter.
// The smoother, the clipping and the meter run on the two-lane vectors of the
// stage-by-stage detector: full vectors would cost twice the multiplier time for the
// same two lanes.
// A stage with lag k works on frame t - k at step t; its input is what the stage
// before it produced one step earlier. The smoother has lag 7, post-filter and
// meter lag 8.
constexpr int kSmootherLag = 7;
constexpr int kOutputLag = 8;

struct SectionLanes
{
    V b0, b1, b2, a1, a2;
    V x1, x2, y1, y2;

    // Zeroed here rather than by member initialisers, which GCC 12 fails to
    // compile for 512-bit vectors without optimisation.
    SectionLanes() noexcept
    {
        b0 = b1 = b2 = a1 = a2 = x1 = x2 = y1 = y2 = _mm512_setzero_pd();
    }

    template <bool Partial>
    void advance (V x, V y, __mmask8 live) noexcept
    {
        if constexpr (Partial)
        {
            // Sections outside their frames keep their state.
            x2 = _mm512_mask_blend_pd (live, x2, x1);
            x1 = _mm512_mask_blend_pd (live, x1, x);
            y2 = _mm512_mask_blend_pd (live, y2, y1);
            y1 = _mm512_mask_blend_pd (live, y1, y);
        }
        else
        {
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
        }
    }
};

struct Pipeline
{
    SectionLanes a, b;
    alignas (64) static constexpr long long lagA[8] = { 0, 0, 1, 1, 2, 2, 3, 3 };
    alignas (64) static constexpr long long lagB[8] = { 4, 4, 5, 5, 6, 6, kOutputLag, kOutputLag };
    // The low-pass and the post-filter add the previous output last.
    static constexpr __mmask8 shortPath = 0xf0;
    M absMask { -1, -1, -1, -1, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL, -1, -1 };

    TesmarCompressor* pair[2];
    LevelSmoother* smoothers[2];
    MeterFollower* meters[2];
    lanes::SmootherLanes<2> smoother;
    lanes::MeterLanes<2> meter;
    Pair levelGain;
    Pair trim;
    BiquadSection* sectionsB[8] {};
    StereoBiquadSection* sectionsA[4] {};

    // Outputs of the previous step: the sections' and the smoother's.
    V yA, yB;
    Pair smoothed = Pair::splat (0.0);

    Pipeline (StereoBiquadCascade& up, TesmarCompressor& l, TesmarCompressor& r, double inputGain) noexcept
        : pair { &l, &r },
          smoothers { &l.detectorSmoother, &r.detectorSmoother },
          meters { &l.detectorMeter, &r.detectorMeter },
          smoother (smoothers),
          meter (meters),
          levelGain (Pair::make (l.levelGain, r.levelGain)),
          trim (Pair::splat (inputGain))
    {
        yA = yB = _mm512_setzero_pd();
        for (int s = 0; s < 4; ++s)
        {
            StereoBiquadSection& sec = up.sections[static_cast<std::size_t> (s)];
            sectionsA[s] = &sec;
            const int i = 2 * s;
            a.b0[i] = a.b0[i + 1] = sec.b0;
            a.b1[i] = a.b1[i + 1] = sec.b1;
            a.b2[i] = a.b2[i + 1] = sec.b2;
            a.a1[i] = a.a1[i + 1] = sec.a1;
            a.a2[i] = a.a2[i + 1] = sec.a2;
            a.x1[i] = sec.x1L, a.x1[i + 1] = sec.x1R;
            a.x2[i] = sec.x2L, a.x2[i + 1] = sec.x2R;
            a.y1[i] = sec.y1L, a.y1[i + 1] = sec.y1R;
            a.y2[i] = sec.y2L, a.y2[i + 1] = sec.y2R;
        }
        for (int c = 0; c < 2; ++c)
        {
            TesmarCompressor& k = *pair[c];
            sectionsB[c] = &k.sideChainFilter.sections[0];
            sectionsB[2 + c] = &k.sideChainFilter.sections[1];
            sectionsB[4 + c] = &k.detectorLowpass;
            sectionsB[6 + c] = &k.detectorSmoother.postFilter;
        }
        for (int i = 0; i < 8; ++i)
        {
            const BiquadSection& sec = *sectionsB[i];
            b.b0[i] = sec.b0;
            b.b1[i] = sec.b1;
            b.b2[i] = sec.b2;
            b.a1[i] = sec.a1;
            b.a2[i] = sec.a2;
            b.x1[i] = sec.x1;
            b.x2[i] = sec.x2;
            b.y1[i] = sec.y1;
            b.y2[i] = sec.y2;
        }
    }

    void store() const noexcept
    {
        for (int s = 0; s < 4; ++s)
        {
            StereoBiquadSection& sec = *sectionsA[s];
            const int i = 2 * s;
            sec.x1L = a.x1[i], sec.x1R = a.x1[i + 1];
            sec.x2L = a.x2[i], sec.x2R = a.x2[i + 1];
            sec.y1L = a.y1[i], sec.y1R = a.y1[i + 1];
            sec.y2L = a.y2[i], sec.y2R = a.y2[i + 1];
        }
        for (int i = 0; i < 8; ++i)
        {
            BiquadSection& sec = *sectionsB[i];
            sec.x1 = b.x1[i];
            sec.x2 = b.x2[i];
            sec.y1 = b.y1[i];
            sec.y2 = b.y2[i];
        }
        smoother.store (smoothers);
        meter.store();
    }

    template <bool Partial>
    void step (int t, const double* stuffed, double* mean, int n) noexcept
    {
        // The new frame enters lanes 0 and 1 of A; every other lane takes the output
        // of the lane pair below it from the previous step.
        __m128d fresh = _mm_setzero_pd();
        if (! Partial || t < n)
            fresh = _mm_loadu_pd (stuffed + 2 * t);
        const V wide = _mm512_zextpd128_pd512 (fresh);
        const V xA = __builtin_shuffle (yA, wide, M { 8, 9, 0, 1, 2, 3, 4, 5 });

        // B takes the trimmed, clipped up-filter output, the side-chain sections'
        // outputs, the rectified low-pass input and the smoother's output.
        const Pair clipped = lanes::finiteClipped (Pair { _mm512_extractf64x2_pd (yA, 3) } * trim,
                                                   TesmarCompressor::kMaxSideChain);
        const V source = _mm512_insertf64x2 (_mm512_insertf64x2 (yB, smoothed.v, 2), clipped.v, 3);
        const V xB = (V) ((M) __builtin_shuffle (source, M { 6, 7, 0, 1, 2, 3, 4, 5 }) & absMask);
        const Pair lowpassOut { _mm512_extractf64x2_pd (yB, 2) };

        __mmask8 liveA = 0xff, liveB = 0xff;
        if constexpr (Partial)
        {
            // Lane i works on frame t - lag[i]: live while that frame is in [0, n).
            const __m512i ts = _mm512_set1_epi64 (t);
            const __m512i ns = _mm512_set1_epi64 (n);
            const __m512i frameA = _mm512_sub_epi64 (ts, _mm512_load_si512 (lagA));
            const __m512i frameB = _mm512_sub_epi64 (ts, _mm512_load_si512 (lagB));
            const __m512i zero = _mm512_setzero_si512();
            liveA = _mm512_cmpge_epi64_mask (frameA, zero) & _mm512_cmplt_epi64_mask (frameA, ns);
            liveB = _mm512_cmpge_epi64_mask (frameB, zero) & _mm512_cmplt_epi64_mask (frameB, ns);
        }

        const V newA = a.b0 * xA + a.b1 * a.x1 + a.b2 * a.x2 + a.a1 * a.y1 + a.a2 * a.y2;
        a.advance<Partial> (xA, newA, liveA);

        const V feedForward = b.b0 * xB + b.b1 * b.x1 + b.b2 * b.x2;
        const V p1 = b.a1 * b.y1, p2 = b.a2 * b.y2;
        const V newB = (feedForward + _mm512_mask_blend_pd (shortPath, p1, p2)) + _mm512_mask_blend_pd (shortPath, p2, p1);
        b.advance<Partial> (xB, newB, liveB);

        if (! Partial || (t - kSmootherLag >= 0 && t - kSmootherLag < n))
            smoothed = smoother.step (lowpassOut);
        if (! Partial || (t - kOutputLag >= 0 && t - kOutputLag < n))
        {
            const Pair out = Pair { _mm512_extractf64x2_pd (newB, 3) } * levelGain;
            mean[t - kOutputLag] = (out.lane (0) + out.lane (1)) * 0.5;
            meter.update (lanes::abs (out));
        }

        yA = newA;
        yB = newB;
    }
};
} // namespace

static void runLiveDetector (StereoBiquadCascade& upFilter, TesmarCompressor& left, TesmarCompressor& right,
                             const double* stuffed, double inputGain, double* mean, int n) noexcept
{
    Pipeline p (upFilter, left, right, inputGain);
    const int steadyEnd = n > kOutputLag ? n : kOutputLag;
    for (int t = 0; t < kOutputLag; ++t)
        p.step<true> (t, stuffed, mean, n);
    for (int t = kOutputLag; t < steadyEnd; ++t)
        p.step<false> (t, stuffed, mean, n);
    for (int t = steadyEnd; t < n + kOutputLag; ++t)
        p.step<true> (t, stuffed, mean, n);
    p.store();
}

 #pragma GCC pop_options

#endif

bool hasOnePassLiveDetector() noexcept
{
#if VQX_LIVE_DETECTOR_AVX512
    return hasAvx512;
#else
    return false;
#endif
}

bool detectLinkedLive (StereoBiquadCascade& upFilter, TesmarCompressor& left, TesmarCompressor& right,
                       const double* stuffed, double inputGain, double* mean, int n) noexcept
{
#if VQX_LIVE_DETECTOR_AVX512
    if (! hasOnePassLiveDetector() || n <= 0 || n > TesmarCompressor::kLongCapacity || upFilter.count != 4)
        return false;
    for (const TesmarCompressor* c : { &left, &right })
        if (c->sideChainFilter.count != 2 || c->phaseRotatorOn)
            return false;
    runLiveDetector (upFilter, left, right, stuffed, inputGain, mean, n);
    return true;
#else
    (void) upFilter, (void) left, (void) right, (void) stuffed, (void) inputGain, (void) mean, (void) n;
    return false;
#endif
}
} // namespace vqx::dsp
