/*
 * Tests how parameter values move between the host, the editor and the DSP side of a
 * TestProcessor, which records each applied index in applied and calls onApply. The host-facing
 * objects from getParameters report steps, texts and defaults. A host setValue stores and applies
 * a value without echoing it back. Editor values are told to the host at once, and store marks are
 * told at syncAllParametersWithHost. applyPendingParameterChanges applies parameters marked
 * changedDsp, a limited number per call while audio runs and none while a remote link is set, and
 * some calls must return while another thread holds the callback lock.
 */
#include "TestProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using vqx::basetest::LockHolder;
using vqx::basetest::TestProcessor;
namespace T = ProductParameterTable;

namespace
{
// Records what the host hears from the processor.
struct HostListener : juce::AudioProcessorListener
{
    // Each change report is kept with its index and value, in arrival order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.push_back (index); }
    // Ends are stored as -1 - index so they differ from begins; index 0 ends as -1.
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.push_back (-1 - index); }

    std::vector<std::pair<int, float>> changes;
    std::vector<int> gestures;
    int displayUpdates = 0;
};

// The index must be within getParameters(); it is not checked.
juce::AudioProcessorParameter& hostParameter (TestProcessor& p, int index)
{
    return *p.getParameters()[index];
}
} // namespace

TEST (HostParameter, ReportsTheParameterAsTheHostNeedsIt)
{
    TestProcessor p;
    ASSERT_EQ (p.getParameters().size(), T::numParameters);
    EXPECT_EQ (p.getBypassParameter(), p.getParameters()[T::bypass]);

    struct Case
    {
        int index;
        bool discrete, boolean;
        int steps;
    };
    const Case cases[] = {
        { T::stereoMode, true, true, 2 },  // every two-step parameter counts as boolean
        { T::bypass, true, true, 2 },
        { T::quality, true, false, 3 },
        { T::threshold, false, false, juce::AudioProcessor::getDefaultNumParameterSteps() },
    };
    for (const auto& c : cases)
    {
        auto& h = hostParameter (p, c.index);
        EXPECT_EQ (h.isDiscrete(), c.discrete) << c.index;
        EXPECT_EQ (h.isBoolean(), c.boolean) << c.index;
        EXPECT_EQ (h.getNumSteps(), c.steps) << c.index;
    }
    // The continuous threshold reports JUCE's default step count, the largest int.
    EXPECT_EQ (hostParameter (p, T::threshold).getNumSteps(), 2147483647);

    auto& threshold = hostParameter (p, T::threshold);
    // These numbers fit a linear -48 to 0 dB span: 0.5 gives -24, and the default 38/48 gives -10,
    // which is also the current text.
    EXPECT_EQ (threshold.getText (0.5f, 4), "-24.0");
    EXPECT_EQ (threshold.getLabel(), "dB");
    EXPECT_EQ (threshold.getName (3), "Thresh.");
    EXPECT_FLOAT_EQ (threshold.getDefaultValue(), 38.0f / 48.0f);
    EXPECT_EQ (threshold.getCurrentValueAsText(), "-10.0");
    EXPECT_EQ (threshold.getCategory(), juce::AudioProcessorParameter::genericParameter);
    EXPECT_TRUE (threshold.getAllValueStrings().isEmpty());

    // Discrete parameters list their texts; the continuous threshold lists none.
    EXPECT_EQ (hostParameter (p, T::bypass).getAllValueStrings(), juce::StringArray ({ "Off", "On" }));
    EXPECT_EQ (hostParameter (p, T::stereoMode).getAllValueStrings(), juce::StringArray ({ "Mono", "Stereo" }));
}

TEST (HostParameter, ValueForText)
{
    TestProcessor p;
    auto& threshold = hostParameter (p, T::threshold);
    const float current = threshold.getValue();

    struct Case
    {
        const char* text;
        float expected;
    };
    // A comma decimal and a unit are accepted. Texts outside the span clamp to 0 or 1, and texts
    // with no number keep the current value.
    const Case cases[] = {
        { "-24", 0.5f },
        { "-24,0 dB", 0.5f },
        { "-100", 0.0f },   // the mapping clamps
        { "12", 1.0f },
        { "loud", current }, // unreadable: the current value stays
        { "", current },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (threshold.getValueForText (c.text), c.expected) << c.text;

    EXPECT_FLOAT_EQ (hostParameter (p, T::stereoMode).getValueForText ("Mono"), 0.0f);
}

TEST (HostParameter, AutomationIsStoredAppliedAndNotEchoed)
{
    TestProcessor p;
    // Clearing the marks first means only this test's changes can show up.
    p.clearAllMarks();
    HostListener host;
    p.addListener (&host);
    auto& threshold = p.getParameterAt (T::threshold);

    // A host write is stored and applied at once, and it is not marked changedHost, so it is never
    // sent back to the host.
    hostParameter (p, T::threshold).setValue (0.25f);
    EXPECT_FLOAT_EQ (threshold.getNormalized(), 0.25f);
    EXPECT_EQ (p.applied, std::vector<int> { T::threshold });
    EXPECT_FALSE (threshold.isChanged (Parameter::changedHost));
    EXPECT_TRUE (host.changes.empty());

    // Values that are not numbers never reach the store.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        hostParameter (p, T::threshold).setValue (bad);
        EXPECT_FLOAT_EQ (threshold.getNormalized(), 0.25f);
    }

    p.syncAllParametersWithHost();
    EXPECT_TRUE (host.changes.empty());
    p.removeListener (&host);
}

TEST (HostParameter, SettingWhileTheAudioThreadHoldsTheLockNeverWaits)
{
    TestProcessor p;
    auto& ratio = p.getParameterAt (T::ratio);

    {
        // The callback lock stays held while audio exists, which is the case the comment below
        // relies on.
        auto audio = std::make_unique<LockHolder> (p.getCallbackLock());
        juce::WaitableEvent returned;
        std::thread host ([&] {
            p.setCurrentProgram (2);
            p.applied.clear();
            ratio.takeChanged (0xffff);
            hostParameter (p, T::ratio).setValue (0.75f);
            p.setParameterFromEditor (T::knee, 0.1f);
            p.applyChangesAndUpdateHostDisplay();
            returned.signal();
        });
        // The audio thread keeps the lock until the calls return, so a call
        // that waits for it never does; the limit only bounds that hang.
        const bool didReturn = returned.wait (60000);
        audio.reset();
        host.join();
        // Checked only after the join, since a failing ASSERT returns early and a std::thread that
        // is still joinable would end the process.
        ASSERT_TRUE (didReturn) << "a call waited for the audio thread's lock";

        EXPECT_FLOAT_EQ (ratio.getNormalized(), 0.75f);
        // The ratio is stored but only marked changedDsp, because the lock was taken; nothing was
        // applied.
        EXPECT_TRUE (ratio.isChanged (Parameter::changedDsp));
        EXPECT_TRUE (p.applied.empty());
    }

    // The audio thread's rotation picks it up once the lock is ours.
    p.prepare (44100.0, 512);
    const juce::ScopedLock lock (p.getCallbackLock());
    // One housekeeping call per parameter index gives the rotation a chance to reach the ratio.
    for (int chunk = 0; chunk < T::numParameters; ++chunk)
        p.processBlockHousekeeping (32);
    EXPECT_FALSE (ratio.isChanged (Parameter::changedDsp));
}

TEST (ParameterFlow, EditorValuesAreToldToTheHostOnce)
{
    TestProcessor p;
    p.clearAllMarks();
    HostListener host;
    p.addListener (&host);

    // The editor write is stored, applied and told to the host once. It is not marked changedHost,
    // so the sync after it sends nothing.
    auto& knee = p.setParameterFromEditor (T::knee, 0.3f);
    EXPECT_EQ (&knee, &p.getParameterAt (T::knee));
    EXPECT_EQ (p.applied, std::vector<int> { T::knee });
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].first, T::knee);
    EXPECT_FLOAT_EQ (host.changes[0].second, 0.3f);
    EXPECT_FALSE (knee.isChanged (Parameter::changedHost));

    host.changes.clear();
    p.syncAllParametersWithHost();
    EXPECT_TRUE (host.changes.empty());

    // An index out of range gives the shared fallback and tells nobody.
    EXPECT_EQ (&p.setParameterFromEditor (99, 0.5f), &Parameter::getInvalid());
    EXPECT_TRUE (host.changes.empty());

    // A store operation marks values for the host; sync tells each one once.
    p.getParameterAt (T::makeup).setValue (false, 6.0);
    p.getParameterAt (T::output).setValue (false, -3.0);
    p.syncAllParametersWithHost();
    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_EQ (host.changes[0].first, T::makeup);
    EXPECT_EQ (host.changes[1].first, T::output);
    host.changes.clear();
    p.syncAllParametersWithHost();
    EXPECT_TRUE (host.changes.empty());

    p.beginParameterGesture (T::ratio);
    p.endParameterGesture (T::ratio);
    // Out-of-range gestures, -1 and 20, reach no listener.
    p.beginParameterGesture (-1);
    p.endParameterGesture (20);
    EXPECT_EQ (host.gestures, (std::vector<int> { T::ratio, -1 - T::ratio }));

    const int before = host.displayUpdates;
    {
        // The display update is still delivered while the callback lock is held elsewhere.
        LockHolder audio (p.getCallbackLock());
        p.applyChangesAndUpdateHostDisplay();
    }
    EXPECT_EQ (host.displayUpdates, before + 1);
    p.removeListener (&host);
}

TEST (ParameterFlow, LimitWhileAudioRuns)
{
    struct Case
    {
        const char* what;
        bool prepare;
        int blockSize;
        int expectedApplied;
    };
    // Only the prepared 512- and 64-frame cases limit one call, to 16 and 2 parameters. The rest
    // stay marked, and after releaseResources one call applies them all.
    const Case cases[] = {
        { "unprepared, 512 frames", false, 512, T::numParameters },
        { "prepared, 16 frames", true, 16, T::numParameters },
        { "prepared, 512 frames", true, 512, 16 },
        { "prepared, 64 frames", true, 64, 2 },
    };

    for (const auto& c : cases)
    {
        TestProcessor p;
        if (c.prepare)
            p.prepare (44100.0, c.blockSize);
        else
            p.setRateAndBufferSizeDetails (44100.0, c.blockSize);
        p.markAllForDsp();
        p.applied.clear();

        p.applyPendingParameterChanges();
        EXPECT_EQ (static_cast<int> (p.applied.size()), c.expectedApplied) << c.what;
        EXPECT_EQ (p.countMarkedForDsp(), T::numParameters - c.expectedApplied) << c.what;

        p.releaseResources();
        p.applyPendingParameterChanges();
        EXPECT_EQ (p.countMarkedForDsp(), 0) << c.what;
    }
}

TEST (ParameterFlow, ReMarksOfLowerIndicesAreTakenInTheNextPass)
{
    TestProcessor p;
    p.clearAllMarks();

    // Applying the style re-marks the attack (a lower index), applying the
    // attack re-marks the style: three passes in one call, then it waits.
    int styleApplications = 0;
    // Trace: style (count 1) marks attack, attack marks style, style (2), attack, style (3) marks
    // attack again. That makes five applications in one call, and attack is left marked for the
    // next call.
    p.onApply = [&] (int index) {
        if (index == T::compressorMode && ++styleApplications <= 3)
            p.getParameterAt (T::attack).markChanged (Parameter::changedDsp);
        if (index == T::attack)
            p.getParameterAt (T::compressorMode).markChanged (Parameter::changedDsp);
    };
    p.getParameterAt (T::compressorMode).markChanged (Parameter::changedDsp);

    p.applyPendingParameterChanges();
    EXPECT_EQ (p.applied, (std::vector<int> { T::compressorMode, T::attack, T::compressorMode, T::attack,
                                              T::compressorMode }));
    EXPECT_TRUE (p.getParameterAt (T::attack).isChanged (Parameter::changedDsp));
}

TEST (ParameterFlow, ARemotePeerStopsParameterApplication)
{
    TestProcessor p;
    p.markAllForDsp();
    p.applied.clear();

    struct NullLink : RemoteDspLink
    {
        void sendMessage (int, const juce::var&) override {}
        bool receiveMessage (int&, juce::var&) override { return false; }
    } link;
    // While a link is set, neither pending changes nor editor writes are applied, so every mark
    // stays.
    p.setRemoteLink (&link);
    p.applyPendingParameterChanges();
    p.setParameterFromEditor (T::knee, 0.9f);
    EXPECT_TRUE (p.applied.empty());
    EXPECT_EQ (p.countMarkedForDsp(), T::numParameters);

    // Without the link, one call applies everything that was marked.
    p.setRemoteLink (nullptr);
    p.applyPendingParameterChanges();
    EXPECT_EQ (p.countMarkedForDsp(), 0);
}
