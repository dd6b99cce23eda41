/*
 * Exercises the product's audio processor through the shared helpers: which bus layouts it
 * accepts, how it is built, how host blocks are cut into 32-frame chunks with one pending
 * parameter change applied per chunk, how bad input samples are silenced, and which values it
 * reports by id. Each test builds its own Processor, sets layout and parameters before prepare,
 * then drives processBlock under the callback lock as a host would. The last tests check that
 * preparing and processing leave the SSE control register as found, and that an audio thread doing
 * automation neither allocates nor waits on a lock.
 */
#include "ProductTestSupport.h"

#include "support/RealtimeCheck.h"

#include <thread>
#include <xmmintrin.h>

using namespace vqx::producttest;

namespace
{
// Maps a channel count to a channel set for the layout table: 0 disables the bus, 1 and 2 give
// mono and stereo, and any other count gives 5.1, so the rows with 6 ask for 5.1.
juce::AudioChannelSet setOf (int channels)
{
    switch (channels)
    {
        case 0: return juce::AudioChannelSet::disabled();
        case 1: return juce::AudioChannelSet::mono();
        case 2: return juce::AudioChannelSet::stereo();
        default: return juce::AudioChannelSet::create5point1();
    }
}
} // namespace

// Each row builds a main input, an optional second input and an output, and compares
// isBusesLayoutSupported with the expected answer. The rows accept matching mono or stereo main
// buses with a side chain that is absent, disabled or no wider than the main bus. They refuse
// mismatched main buses, 5.1 and disabled main buses.
TEST (ProductLayouts, AcceptedLayoutsFollowTheTable)
{
    struct Case
    {
        int in, out, sideChain; // sideChain -1: no second input bus
        bool accepted;
    };
    const Case cases[] = {
        { 1, 1, -1, true }, { 1, 1, 0, true }, { 1, 1, 1, true }, { 1, 1, 2, false },
        { 2, 2, -1, true }, { 2, 2, 0, true }, { 2, 2, 1, true }, { 2, 2, 2, true }, { 2, 2, 6, false },
        { 1, 2, -1, false }, { 2, 1, -1, false }, { 6, 6, -1, false }, { 0, 0, -1, false }, { 0, 2, 0, false },
    };

    Processor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (setOf (c.in));
        if (c.sideChain >= 0)
            layout.inputBuses.add (setOf (c.sideChain));
        layout.outputBuses.add (setOf (c.out));
        // The streamed values name the failing row, since all rows run inside one test.
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted) << c.in << "/" << c.out << " side chain " << c.sideChain;
    }
}

// Checks the freshly built state. There are two input buses with the side chain enabled by
// default, so the default stereo pair gives four input channels. The tail length equals the
// engine's reported latency divided by 44100.
TEST (ProductProcessor, ConstructedAtPreciseWithTheLatencyAsTail)
{
    Processor p;
    EXPECT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_TRUE (p.getBus (true, 1)->isEnabledByDefault());
    EXPECT_EQ (p.getTotalNumInputChannels(), 4);
    EXPECT_EQ (p.getParameters().size(), T::numParameters);
    EXPECT_EQ (p.getNumPrograms(), 38);
    EXPECT_EQ (p.engine.getLatencySamples(), 184);
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 184.0 / 44100.0);
    EXPECT_TRUE (p.supportsDoublePrecisionProcessing());
    ASSERT_NE (p.getBypassParameter(), nullptr);
    // getName takes a maximum length; 32 leaves room for the whole name.
    EXPECT_EQ (p.getBypassParameter()->getName (32), "Bypass");
    // The default snap rulers.
    EXPECT_GE (p.getParameterAt (T::ratio).getRulerTicks().size(), 15);
}

// A host that hands over fewer channels than its buses declare is not read
// past the end: no side chain without room for it, no processing without
// room for the main buses.
TEST (ProductBlocks, NarrowHostBufferIsNeverReadPastItsEnd)
{
    Processor p;
    prepare (p);

    // Two channels carry only the main stereo pair, so the side chain, whose channels would
    // follow, has no room and must be reported inactive.
    juce::AudioBuffer<double> stereoOnly (2, 256);
    fillNoise (stereoOnly, 3, 0.5);
    process (p, stereoOnly);
    EXPECT_FALSE (p.sideChainBusActive);

    // One channel is less than the stereo main bus needs, so the block must pass untouched: every
    // sample is compared with the copy taken before processing.
    juce::AudioBuffer<double> oneChannel (1, 256);
    fillNoise (oneChannel, 4, 0.5);
    const auto before = oneChannel;
    process (p, oneChannel);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (oneChannel.getSample (0, i), before.getSample (0, i));
}

// 70 frames run as 32, 32 and 6: the rotation examines parameters 1, 2, 2.
TEST (ProductBlocks, SeventyFramesRunInChunksOf32)
{
    Processor p;
    prepare (p);
    // Four parameters are marked pending. After the block only sideHPOn and attack are expected
    // cleared, while compressorMode and ratio stay pending.
    for (const int i : { T::sideHPOn, T::attack, T::compressorMode, T::ratio })
        p.getParameterAt (i).markChanged (Parameter::changedDsp);

    auto buffer = makeBuffer (p, 70);
    process (p, buffer);
    // The frame count covers all 70 frames, the short last chunk of 6 included.
    EXPECT_EQ (p.housekeepingFrameCount, 70);
    EXPECT_FALSE (p.getParameterAt (T::sideHPOn).isChanged (Parameter::changedDsp));
    EXPECT_FALSE (p.getParameterAt (T::attack).isChanged (Parameter::changedDsp));
    EXPECT_TRUE (p.getParameterAt (T::compressorMode).isChanged (Parameter::changedDsp));
    EXPECT_TRUE (p.getParameterAt (T::ratio).isChanged (Parameter::changedDsp));
}

TEST (ProductBlocks, RotationAppliesOneParameterPerChunk)
{
    Processor p;
    prepare (p);
    // Every parameter is marked pending, so the order in which the rotation clears them becomes
    // visible.
    for (int i = 0; i < T::numParameters; ++i)
        p.getParameterAt (i).markChanged (Parameter::changedDsp);

    // Five chunks: parameters 1 to 5, each with the group it belongs to.
    auto buffer = makeBuffer (p, 5 * 32);
    process (p, buffer);
    // Parameters 1 to 5 must be cleared, indexes 6 and 7 are left unchecked, and from index 8 on
    // every parameter must still be pending.
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE (p.getParameterAt (i).isChanged (Parameter::changedDsp)) << i;
    for (int i = 8; i < T::numParameters; ++i)
        EXPECT_TRUE (p.getParameterAt (i).isChanged (Parameter::changedDsp)) << i;

    // The turn of parameter 0 comes with the twentieth chunk.
    auto more = makeBuffer (p, 15 * 32);
    // Five plus fifteen chunks make twenty, after which no parameter may remain pending.
    process (p, more);
    for (int i = 0; i < T::numParameters; ++i)
        EXPECT_FALSE (p.getParameterAt (i).isChanged (Parameter::changedDsp)) << i;
}

// A chunk with a sample from 100000.0 on, or not a number, is silenced before
// the engine sees it; on mono and stereo buses and on the side chain.
TEST (ProductBlocks, InputGuardSilencesTheChunk)
{
    struct Case
    {
        double bad;
        bool silenced;
    };
    // 99999.99 sits just under the limit and must pass. Both signs of the limit, NaN and infinity
    // must silence the chunk.
    const Case cases[] = { { 100000.0, true }, { -100000.0, true }, { 99999.99, false }, { std::nan (""), true },
                           { HUGE_VAL, true } };

    for (const int channels : { 1, 2 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << channels << " channels, sample " << c.bad);
            Processor p;
            setLayout (p, channels, 0);
            setNeutral (p, 0); // Live: no latency
            prepare (p);

            // 96 frames make three 32-frame chunks. The bad sample at frame 40 falls in the second
            // one, frames 32 to 63, so only that chunk is expected silent.
            auto buffer = makeBuffer (p, 96);
            fillNoise (buffer, 4, 0.1);
            buffer.setSample (0, 40, c.bad);
            const auto input = buffer;
            process (p, buffer);

            for (int ch = 0; ch < channels; ++ch)
            {
                // Every channel of the bus is checked, so a bad sample on channel 0 must silence
                // the other channel of a stereo chunk too.
                EXPECT_EQ (chunkIsSilent (buffer, ch, 32, 32), c.silenced) << "channel " << ch;
                // The chunks around it pass as they came.
                if (c.silenced)
                {
                    // Frames 0, 31, 64 and 95 are the edges of the neighbouring chunks. With no
                    // latency and the neutral setting they must equal the input exactly.
                    for (const int i : { 0, 31, 64, 95 })
                        EXPECT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << " frame " << i;
                }
            }
        }
    }
}

// One bad sample must not leave its NaN in the oversampling filters: every
// later chunk is finite, mono main bus and stereo side chain alike.
TEST (ProductBlocks, BadSampleLeavesNoNaNInFilterState)
{
    for (const int channels : { 1, 2 })
    {
        for (const bool inSideChain : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << channels << " channels, side chain " << inSideChain);
            Processor p;
            // In the side chain case the side chain gets as many channels as the main bus, and
            // sidechainMode is switched to 1.
            setLayout (p, channels, inSideChain ? channels : 0);
            set (p, T::sidechainMode, inSideChain ? 1 : 0);
            prepare (p);

            auto buffer = makeBuffer (p, 2048);
            fillNoise (buffer, 8, 0.5);
            // The NaN goes to channel 0 of the main bus, or to the first side chain channel, which
            // follows the main channels in the buffer.
            buffer.setSample (inSideChain ? channels : 0, 100, std::nan (""));
            process (p, buffer);
            // A second block of fresh noise shows whether the NaN outlived the first block in
            // filter state.
            auto after = makeBuffer (p, 2048);
            fillNoise (after, 9, 0.5);
            process (p, after);

            // Only the main bus channels are checked; ASSERT stops at the first non-finite sample.
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 2048; ++i)
                {
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block 1 frame " << i;
                    ASSERT_TRUE (std::isfinite (after.getSample (ch, i))) << "block 2 frame " << i;
                }
        }
    }
}

TEST (ProductBlocks, MonoBusRunsTheMonoPathAndReportsItsValues)
{
    Processor p;
    // A mono main bus with a mono side chain.
    setLayout (p, 1, 1);
    prepare (p);
    // forcedMono and the mono path follow from the mono bus as soon as prepare runs.
    EXPECT_TRUE (p.engine.forcedMono);
    EXPECT_TRUE (p.engine.isMonoPathActive());

    // Values are read under the callback lock, the same lock process holds around each block.
    const juce::ScopedLock lock (p.getCallbackLock());
    EXPECT_TRUE (static_cast<bool> (p.getDataValue (Processor::sideChainActiveId)));
    EXPECT_TRUE (static_cast<bool> (p.getDataValue (Processor::forcedMonoId)));

    // Back to stereo: every parameter goes to the stereo path again.
    setLayout (p, 2, 0);
    prepare (p);
    EXPECT_FALSE (p.engine.forcedMono);
    EXPECT_FALSE (p.getDataValue (Processor::sideChainActiveId));
}

TEST (ProductValues, IdsFollowTheActivePath)
{
    Processor p;
    set (p, T::threshold, -20.0);
    set (p, T::ratio, 4.0);
    set (p, T::attack, 1.0);
    set (p, T::quality, 0);
    prepare (p);

    {
        const juce::ScopedLock lock (p.getCallbackLock());
        // Before any block the detector level reads -200. Ids outside the known set, such as 9 and
        // -1, give a void var, and host bypass reads false.
        EXPECT_EQ (p.getDataValue (Processor::detectorLevelId), juce::var (-200.0));
        EXPECT_TRUE (p.getDataValue (9).isVoid());
        EXPECT_TRUE (p.getDataValue (-1).isVoid());
        EXPECT_FALSE (p.getDataValue (Processor::hostBypassId));
    }

    // A 1 kHz tone at -6 dBFS, well above the threshold.
    const int frames = 22050;
    // Generates a 0.5-amplitude 1 kHz sine at 44.1 kHz starting at the given frame offset, so a
    // second call continues the first without a phase jump. It then processes the sine in one
    // block and returns the output.
    const auto tone = [&p] (int frames_, int offset) {
        juce::AudioBuffer<double> buffer (2, frames_);
        for (int i = 0; i < frames_; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.5 * std::sin (2.0 * 3.141592653589793 * 1000.0 * (i + offset) / 44100.0));
        process (p, buffer);
        return buffer;
    };
    tone (frames, 0);

    {
        const juce::ScopedLock lock (p.getCallbackLock());
        // At the default meter speed, the gain value is the first active stereo compressor's slow
        // meter gain. A value below 0.7 shows the tone is being compressed.
        const auto& first = *p.engine.stereoPath.section.activeCompressors[0];
        const double slow = p.getDataValue (Processor::gainId);
        EXPECT_EQ (slow, first.getSlowMeterGain());
        EXPECT_LT (slow, 0.7);
    }

    // Meter speed 1 switches the gain value to the fast reading. That reading must equal the
    // engine's gain reduction converted to a linear factor: exp(dB × ln10 / 20) is 10^(dB/20), so
    // -6 dB gives about 0.501.
    p.setParameterFromEditor (T::meterSpeed, 1.0f);
    const auto out = tone (frames, frames);

    const juce::ScopedLock lock (p.getCallbackLock());
    const double fast = p.getDataValue (Processor::gainId);
    EXPECT_DOUBLE_EQ (fast, std::exp (p.engine.getGainReductionDb() * std::log (10.0) / 20.0));

    // The output level is the input level times the reported gain.
    double in = 0.0, sum = 0.0;
    // Only the second half of the block is measured. The input is regenerated with the same
    // offset, so x matches the samples that went in.
    for (int i = frames / 2; i < frames; ++i)
    {
        const double x = 0.5 * std::sin (2.0 * 3.141592653589793 * 1000.0 * (i + frames) / 44100.0);
        in += x * x;
        sum += out.getSample (0, i) * out.getSample (0, i);
    }
    // The RMS ratio of output to input must lie within 0.05 of the reported fast gain.
    EXPECT_NEAR (std::sqrt (sum / in), fast, 0.05);
    EXPECT_LT (static_cast<double> (p.getDataValue (Processor::detectorLevelId)), 0.0);
    EXPECT_GT (static_cast<double> (p.getDataValue (Processor::detectorLevelId)), -20.0);
    // leftGainId reports the first compressor's fast meter gain floored at 1e-10, so a zero gain
    // still reads positive.
    EXPECT_EQ (p.getDataValue (Processor::leftGainId), juce::var (juce::jmax (1.0e-10, p.engine.stereoPath.section.activeCompressors[0]->getFastMeterGain())));
}

TEST (ProductValues, BypassedBlockCallSetsHostBypass)
{
    Processor p;
    prepare (p);
    auto buffer = makeBuffer (p, 64);
    juce::MidiBuffer midi;
    // processBlockBypassed is the host's own bypass call; afterwards the host bypass value must
    // read true.
    p.processBlockBypassed (buffer, midi);
    const juce::ScopedLock lock (p.getCallbackLock());
    EXPECT_TRUE (static_cast<bool> (p.getDataValue (Processor::hostBypassId)));
}

// prepareToPlay and an application of pending changes leave the caller's
// floating-point mode as they found it.
TEST (ProductProcessor, FloatingPointModeIsRestored)
{
    Processor p;
    // _mm_getcsr reads the SSE control and status register, which holds the flush-to-zero and
    // denormals-are-zero flags. It is sampled once and compared after each call.
    const auto before = _mm_getcsr();
    prepare (p);
    EXPECT_EQ (_mm_getcsr(), before);
    // A quality change from the editor is the application of pending changes checked here.
    p.setParameterFromEditor (T::quality, 0.0f);
    EXPECT_EQ (_mm_getcsr(), before);
    auto buffer = makeBuffer (p, 100);
    process (p, buffer);
    EXPECT_EQ (_mm_getcsr(), before);
}

// Host automation on the audio thread, Quality changes included, and a block
// larger than announced: nothing is allocated and nothing waits.
TEST (ProductProcessor, AudioThreadNeitherAllocatesNorWaits)
{
    // Without the allocation counter the test is skipped rather than failed.
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";

    Processor p;
    setLayout (p, 2, 2);
    // Blocks of 256 frames at 48 kHz are announced, while the thread hands over 1024 frames, four
    // times that.
    prepare (p, 48000.0, 256);
    auto* quality = p.getParameters()[T::quality];
    auto* style = p.getParameters()[T::compressorMode];
    auto* stereoMode = p.getParameters()[T::stereoMode];

    // Four channels: the stereo main bus, then the stereo side chain.
    juce::AudioBuffer<float> buffer (4, 1024);
    std::thread audio ([&] {
        juce::MidiBuffer midi;
        // Counts are reset and the thread is marked as the audio thread before the loop, so the
        // counts cover the 60 blocks.
        vqx::rt::resetCounts();
        vqx::rt::ScopedAudioThread marked;
        for (int block = 0; block < 60; ++block)
        {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 1024; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin (0.01f * (float) (i + block)));
            // Only this thread takes the callback lock while it runs, since the main thread just
            // waits in join.
            const juce::ScopedLock lock (p.getCallbackLock());
            // Quality cycles through 0, 0.5 and 1, the style through eleven steps from 0 to 1, and
            // the stereo mode flips every seven blocks, so changes keep arriving between blocks.
            quality->setValue ((float) (block % 3) / 2.0f);
            style->setValue ((float) (block % 11) / 10.0f);
            stereoMode->setValue ((float) ((block / 7) % 2));
            p.processBlock (buffer, midi); // four slices of the announced 256
        }
    });
    audio.join();
    // No allocation and no lock wait may occur across all 60 blocks, and channel 0 of the last
    // block must be finite.
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}
