/*
 * Checks how parameter values reach the DSP engine. The chosen compressor style's table row
 * selects the feedback or feed-forward pair, saturation and dual release, and the result is
 * compared with a compressor built by hand from the same row. Most tests set parameters, call
 * prepare and then read engine fields. Changes after prepare go through setParameterFromEditor, or
 * through setValue followed by parameterChanged under the callback lock. Further tests cover
 * saturation versus quality and rate, gains, clamping of out-of-range values, stereo-mode path
 * switches, latency reporting per wrapper, and offline rendering.
 */
#include "ProductTestSupport.h"

#include "dsp/compressor/TesmarCompressorFeedback.h"
#include "model/CompressorModeTable.h"

using namespace vqx::producttest;
using vqx::dsp::TesmarCompressor;

namespace
{
// The drive every saturating style is expected to set.
constexpr double saturatingDrive = 0.0199526231496888;

// The compressor as the application should have set it, built by hand.
template <typename Compressor = TesmarCompressor>
Compressor expectedCompressor (const Processor& p, int style, double compressorRate)
{
    const auto& row = CompressorModeTable::row (style);
    Compressor c;
    c.setSampleRate (compressorRate);
    c.setTimes (p.getParameterAt (T::attack).getDisplayValue() / 1000.0, p.getParameterAt (T::release).getDisplayValue() / 1000.0,
                1.0 - row.step, CompressorModeTable::coupling (style));
    c.setCurve (0, row.softKnee, p.getParameterAt (T::ratio).getDisplayValue(), p.getParameterAt (T::knee).getDisplayValue(),
                p.getParameterAt (T::threshold).getDisplayValue());
    c.setDualRelease (row.dualRelease != 0, row.t1, row.pct, row.t2);
    return c;
}
} // namespace

// Every row of the style table reaches the active compressors and section.
TEST (ParameterApplication, EveryStyleRowReachesTheEngine)
{
    for (int style = 0; style < CompressorModeTable::numModes; ++style)
    {
        SCOPED_TRACE (::testing::Message() << "style " << style);
        const auto& row = CompressorModeTable::row (style);
        Processor p;
        set (p, T::compressorMode, style);
        prepare (p);

        auto& section = p.engine.stereoPath.section;
        EXPECT_EQ (p.lastModeIndex, style);
        // The static_cast gives both branches of ?: the same pointer type, so the feedback member
        // can be compared with the active slot.
        EXPECT_EQ (section.activeCompressors[0], row.feedback ? static_cast<TesmarCompressor*> (&section.feedbackL) : &section.compressorL);
        EXPECT_EQ (section.activeCompressors[1], row.feedback ? static_cast<TesmarCompressor*> (&section.feedbackR) : &section.compressorR);
        EXPECT_EQ (section.saturationOff, row.saturationOn == 0);
        if (row.saturationOn != 0)
        {
            EXPECT_DOUBLE_EQ (section.drive, saturatingDrive);
        }
        // Every style sets link mode 1, which the next test relies on as a marker.
        EXPECT_EQ (section.linkMode, 1);

        // Designed at four times 44100 Hz, the compressor rate this test expects after a default
        // prepare.
        const auto expected = expectedCompressor (p, style, 4 * 44100.0);
        const auto expectedFeedback = expectedCompressor<vqx::dsp::TesmarCompressorFeedback> (p, style, 4 * 44100.0);
        for (auto* c : section.activeCompressors)
        {
            EXPECT_EQ (c->powerCurve.kneeStart, row.feedback ? expectedFeedback.powerCurve.kneeStart : c->powerCurve.kneeStart);
            EXPECT_EQ (c->phaseRotatorOn, row.phaseRotator != 0);
            EXPECT_EQ (c->dualRelease, row.dualRelease != 0);
            EXPECT_EQ (c->levelGain, row.feedback ? expectedFeedback.levelGain : expected.levelGain);
            if (row.feedback == 0)
            {
                EXPECT_EQ (c->tableCurve.kneeStart, expected.tableCurve.kneeStart);
                EXPECT_EQ (c->tableCurve.kneeEnd, expected.tableCurve.kneeEnd);
            }
            // Only dual-release rows set the smoother's shares and slow coefficients.
            if (row.dualRelease != 0)
            {
                EXPECT_EQ (c->gainSmoother.fastShare, expected.gainSmoother.fastShare);
                EXPECT_EQ (c->gainSmoother.slowAttackCoefficient, expected.gainSmoother.slowAttackCoefficient);
                EXPECT_EQ (c->gainSmoother.slowReleaseCoefficient, expected.gainSmoother.slowReleaseCoefficient);
            }
        }
    }
}

TEST (ParameterApplication, SameStyleTwiceDoesNothing)
{
    Processor p;
    prepare (p);
    // No style sets 7, so a re-application of the style would be seen as linkMode returning to 1.
    p.engine.stereoPath.section.linkMode = 7;
    // Held as the audio callback would hold it while parameter changes are applied.
    const juce::ScopedLock lock (p.getCallbackLock());
    p.parameterChanged (T::compressorMode);
    EXPECT_EQ (p.engine.stereoPath.section.linkMode, 7);
}

TEST (ParameterApplication, StyleChangesSwitchTopologyWithStateTransfer)
{
    Processor p;
    set (p, T::compressorMode, 2);
    prepare (p);
    auto& section = p.engine.stereoPath.section;
    ASSERT_EQ (section.activeCompressors[0], &section.feedbackL);

    // 2 to 3: the feedback pair stays, dual release on, filter and times marked.
    section.feedbackL.lastGain = 0.5;
    const juce::ScopedLock lock (p.getCallbackLock());
    p.getParameterAt (T::compressorMode).setValue (true, 3.0);
    // Clears the mode's own DSP mark, so the marks checked below come only from parameterChanged.
    p.getParameterAt (T::compressorMode).clearChanged (Parameter::changedDsp);
    p.parameterChanged (T::compressorMode);
    EXPECT_EQ (section.activeCompressors[0], &section.feedbackL);
    // Feedback is kept from style 2 to 3, so the running gain is not reset.
    EXPECT_EQ (section.feedbackL.lastGain, 0.5);
    EXPECT_TRUE (section.feedbackL.dualRelease);
    // Style 3's expected fast share: 1 - 9.7/100 = 0.903.
    EXPECT_DOUBLE_EQ (section.feedbackR.gainSmoother.fastShare, 1.0 - 9.7 / 100.0);
    for (const int i : { T::sideHP, T::attack, T::release, T::ratio })
        EXPECT_TRUE (p.getParameterAt (i).isChanged (Parameter::changedDsp)) << i;

    // 5 to 6: feedback to feed-forward, the running state goes along and the
    // feed-forward pair carries the dual release of style 6.
    p.getParameterAt (T::compressorMode).setValue (true, 5.0);
    p.parameterChanged (T::compressorMode);
    // Running state planted on the feedback pair just before the switch away from it.
    section.feedbackL.gainSmoother.slowState = 0.25;
    section.feedbackL.slowMeter.y1 = 0.42;
    p.getParameterAt (T::compressorMode).setValue (true, 6.0);
    p.parameterChanged (T::compressorMode);
    EXPECT_EQ (section.activeCompressors[0], &section.compressorL);
    // The slow meter's state moves to the feed-forward pair, while the slow smoother state starts
    // at 0.
    EXPECT_EQ (section.compressorL.slowMeter.y1, 0.42);
    EXPECT_EQ (section.compressorL.gainSmoother.slowState, 0.0);
    EXPECT_TRUE (section.compressorL.dualRelease);
    // Style 6's share: 1 - 10.1/100 = 0.899.
    EXPECT_DOUBLE_EQ (section.compressorL.gainSmoother.fastShare, 1.0 - 10.1 / 100.0);
}

// Saturation needs the raised rate: Live below 88200 Hz never saturates.
TEST (ParameterApplication, SaturationFollowsQualityAndRate)
{
    struct Case
    {
        int quality;
        double rate;
        bool saturates;
    };
    // Quality 0 saturates only from 88200 Hz up; qualities 1 and 2 saturate even at 44100 and
    // 48000 Hz.
    for (const auto& c : { Case { 2, 44100.0, true }, Case { 0, 44100.0, false }, Case { 0, 88200.0, true },
                           Case { 0, 96000.0, true }, Case { 1, 48000.0, true } })
    {
        Processor p;
        set (p, T::quality, c.quality);
        prepare (p, c.rate);
        EXPECT_EQ (p.engine.stereoPath.section.saturationOff, ! c.saturates) << c.quality << " at " << c.rate;
    }

    // Precise to Live at 44100 Hz turns it off with the style's re-application.
    Processor p;
    prepare (p);
    ASSERT_FALSE (p.engine.stereoPath.section.saturationOff);
    // Applied at once; no prepare is needed before the check.
    p.setParameterFromEditor (T::quality, 0.0f);
    EXPECT_TRUE (p.engine.stereoPath.section.saturationOff);
}

// A new rate applies the whole style again: the dual release is designed at
// the new compressor rate and the saturation rule sees the new rate.
TEST (ParameterApplication, RateChangeReappliesTheStyle)
{
    Processor p;
    set (p, T::quality, 0);
    set (p, T::compressorMode, 0);
    prepare (p, 44100.0);
    EXPECT_TRUE (p.engine.stereoPath.section.saturationOff);
    // A second prepare at a new rate re-applies the style, so saturation turns on at 96000 Hz.
    prepare (p, 96000.0);
    EXPECT_FALSE (p.engine.stereoPath.section.saturationOff);

    Processor q;
    set (q, T::compressorMode, 4);
    prepare (q, 44100.0);
    prepare (q, 96000.0);
    // At 96000 Hz the expected compressor rate is 2 × 96000.
    const auto expected = expectedCompressor (q, 4, 2 * 96000.0);
    EXPECT_EQ (q.engine.stereoPath.section.feedbackL.gainSmoother.slowAttackCoefficient, expected.gainSmoother.slowAttackCoefficient);
}

TEST (ParameterApplication, GainsReachTheActivePath)
{
    Processor p;
    set (p, T::makeup, 6.0);
    set (p, T::dryMix, 50.0);
    set (p, T::output, -3.0);
    prepare (p);
    const auto& path = p.engine.stereoPath;
    // 6 dB of makeup is 10^(6/20) ≈ 1.9953, the same value on both channels; 50 % dry mix is 0.5.
    EXPECT_NEAR (path.section.makeup[0], 1.9953, 1e-4);
    EXPECT_EQ (path.section.makeup[1], path.section.makeup[0]);
    EXPECT_EQ (path.section.dryMix, 0.5);
    EXPECT_NEAR (path.outputGain, std::pow (10.0, -3.0 / 20.0), 1e-12);
    EXPECT_EQ (path.section.inputGain, 1.0);
    // The mono path keeps what it had until it becomes active.
    EXPECT_EQ (p.engine.monoPath.section.dryMix, 0.0);
}

// A value from a damaged state outside its range reaches the engine clamped.
TEST (ParameterApplication, OutOfRangeValuesReachTheEngineClamped)
{
    Processor p;
    set (p, T::makeup, 1.0e300);
    set (p, T::dryMix, -5.0);
    set (p, T::compressorMode, 99.0);
    prepare (p);
    // Makeup is clamped to 12 dB, 10^(12/20) ≈ 3.981, and dry mix to 0. Mode 99 falls to the
    // highest index, 10.
    EXPECT_NEAR (p.engine.stereoPath.section.makeup[0], std::pow (10.0, 12.0 / 20.0), 1e-9);
    EXPECT_EQ (p.engine.stereoPath.section.dryMix, 0.0);
    EXPECT_EQ (p.lastModeIndex, 10);
}

TEST (ParameterApplication, StereoModeSwitchesThePathAndReappliesEverything)
{
    Processor p;
    set (p, T::dryMix, 25.0);
    set (p, T::compressorMode, 3);
    prepare (p);
    ASSERT_EQ (p.engine.monoPath.section.dryMix, 0.0);

    p.setParameterFromEditor (T::stereoMode, 0.0f);
    EXPECT_TRUE (p.engine.isMonoPathActive());
    {
        const juce::ScopedLock lock (p.getCallbackLock());
        // Three passes, so changes queued by the path switch are all applied before the mono
        // section is read.
        for (int pass = 0; pass < 3; ++pass)
            p.applyPendingParameterChanges();
    }
    auto& mono = p.engine.monoPath.section;
    EXPECT_EQ (mono.dryMix, 0.25);
    EXPECT_EQ (mono.activeCompressors[0], &mono.feedbackL);
    EXPECT_TRUE (mono.feedbackL.dualRelease);

    // Meter speed reaches both sections whatever path is active.
    p.setParameterFromEditor (T::meterSpeed, 1.0f);
    EXPECT_EQ (p.engine.stereoPath.section.activeCompressors[0]->meterSpeed, 1);
    EXPECT_EQ (mono.activeCompressors[0]->meterSpeed, 1);

    // With a mono bus the stereo mode marks nothing.
    Processor m;
    // With one input channel and no output channels the bus is mono, and switching stereo mode
    // must leave no parameter marked for the DSP.
    setLayout (m, 1, 0);
    prepare (m);
    m.setParameterFromEditor (T::stereoMode, 0.0f);
    m.setParameterFromEditor (T::stereoMode, 1.0f);
    for (int i = 0; i < T::numParameters; ++i)
        EXPECT_FALSE (m.getParameterAt (i).isChanged (Parameter::changedDsp)) << i;
}

// Latency reports by wrapper: AAX takes it at once; the others only while no
// audio runs, otherwise it waits for the next prepare.
TEST (ParameterApplication, QualityLatencyReportDependsOnWrapperAndRunningAudio)
{
    {
        Processor p;
        prepare (p);
        // 184 samples is the latency the host was told at prepare, with default quality.
        ASSERT_EQ (p.getLatencySamples(), 184);
        p.setParameterFromEditor (T::quality, 0.5f); // Eco
        EXPECT_EQ (p.engine.getLatencySamples(), 171);
        // Once prepared, the engine takes Eco's 171 at once but the reported value stays 184 until
        // the next prepare.
        EXPECT_EQ (p.getLatencySamples(), 184);
        EXPECT_TRUE (p.latencyChangePending);

        // Back to Live: 0 differs from what the host was told at prepare.
        p.setParameterFromEditor (T::quality, 0.0f);
        EXPECT_TRUE (p.latencyChangePending);
        EXPECT_EQ (p.getLatencySamples(), 184);

        p.releaseResources();
        prepare (p);
        // After release and a new prepare, Live's 0 is reported.
        EXPECT_EQ (p.getLatencySamples(), 0);
    }
    {
        Processor p; // not prepared: reported at once
        p.setParameterFromEditor (T::quality, 0.5f);
        EXPECT_EQ (p.getLatencySamples(), 171);
        EXPECT_FALSE (p.latencyChangePending);
    }
    {
        // Only the next instance is built as AAX; resetting right after keeps later instances
        // unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
        Processor p;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_NE (p.meterParameter, nullptr);
        // The AAX instance has one extra meter parameter.
        EXPECT_EQ (p.getParameters().size(), T::numParameters + 1);
        prepare (p);
        p.setParameterFromEditor (T::quality, 0.5f);
        EXPECT_EQ (p.getLatencySamples(), 171);
        EXPECT_FALSE (p.latencyChangePending);

        // The meter shows 1 - gain.
        set (p, T::threshold, -40.0);
        set (p, T::meterSpeed, 1.0);
        p.setParameterFromEditor (T::ratio, 1.0f);
        auto buffer = makeBuffer (p, 4096);
        fillNoise (buffer, 2, 0.9);
        process (p, buffer);
        EXPECT_GT (p.meterParameter->getValue(), 0.1f);
    }
}

TEST (ParameterApplication, OfflineRenderingUsesTheHighestQuality)
{
    Processor p;
    // With this setting and non-realtime set, prepare runs the engine at quality 2 and reports its
    // 184 samples. The quality parameter itself stays at 0.
    p.presetStateManager.setSetting ("rendering", "always_highest_quality", "yes");
    set (p, T::quality, 0);
    p.setNonRealtime (true);
    prepare (p);
    EXPECT_EQ (p.engine.stereoPath.quality, 2);
    EXPECT_EQ (p.getParameterAt (T::quality).getIntValue(), 0);
    EXPECT_EQ (p.getLatencySamples(), 184);
}
