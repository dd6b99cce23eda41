/*
 * Tests of the processor base through TestProcessor: automatic instance names numbered from 1 and
 * shared across every live instance, the lifetime of the shared fonts and settings document,
 * settings defaults, host programs mapped onto preset slots, change marks on prepare, sliced and
 * housekeeping block processing, and the audio thread answering an editor's value requests.
 * Realtime counts of allocations and lock waits are taken inside a ScopedAudioThread scope and
 * only asserted when isAvailable reports the hook is built in. Names and shared objects depend on
 * which instances are alive at each step, so the order of construction and reset in each test
 * matters.
 */
#include "TestProcessor.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "model/preset_store/SettingsStore.h"
#include "model/preset_store/SettingsTestSupport.h"
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using vqx::basetest::TestProcessor;

namespace
{
// A file in the local data folder the tests inspect or prepare, such as global.conf or the
// product's .conf.
juce::File localDataFile (const juce::String& name) { return vqx::test::localDataFolder().getChildFile (name); }

// Starts from "<missing>" so that, if getSetting leaves the value untouched, the result differs
// from any empty value the store holds.
juce::String setting (TestProcessor& p, const juce::String& section, const juce::String& key)
{
    juce::String value ("<missing>");
    p.presetStateManager.getSetting (section, key, {}, value);
    return value;
}
} // namespace

// The lowest free number is taken. Resetting first frees (1), so third takes (1) while second
// keeps (2).
TEST (ProcessorBaseNaming, AutomaticNamesTakeTheFirstFreeNumber)
{
    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    EXPECT_EQ (first->getInstanceName(), "VQX Gravik (1)");
    EXPECT_EQ (second->getInstanceName(), "VQX Gravik (2)");
    EXPECT_TRUE (first->isInstanceNameAutomatic());

    first.reset();
    TestProcessor third;
    EXPECT_EQ (third.getInstanceName(), "VQX Gravik (1)");

    // isInstanceNameFree is checked against live instances: at this point third holds (1) and
    // second holds (2).
    EXPECT_FALSE (VarneskLabsAudioProcessor::isInstanceNameFree ("VQX Gravik (1)"));
    EXPECT_FALSE (VarneskLabsAudioProcessor::isInstanceNameFree ("VQX Gravik (2)"));
    EXPECT_TRUE (VarneskLabsAudioProcessor::isInstanceNameFree ("VQX Gravik (3)"));
}

// Eight constructors race on their own threads. The set must end up with eight distinct names,
// exactly (1) to (8), so no number may be handed to two threads.
TEST (ProcessorBaseNaming, InstancesMadeAtTheSameTimeGetDifferentNames)
{
    std::vector<std::unique_ptr<TestProcessor>> made (8);
    std::vector<std::thread> threads;
    for (auto& slot : made)
        threads.emplace_back ([&slot] { slot = std::make_unique<TestProcessor>(); });
    for (auto& t : threads)
        t.join();

    std::set<juce::String> names;
    for (auto& p : made)
        names.insert (p->getInstanceName());
    EXPECT_EQ (names.size(), made.size());
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (names.count ("VQX Gravik (" + juce::String (n) + ")"), 1u) << n;
}

// With maxInstanceNumber instances alive the last one is (999). One more instance then gets an
// empty name rather than a duplicate.
TEST (ProcessorBaseNaming, AllNumbersTaken)
{
    std::vector<std::unique_ptr<TestProcessor>> live;
    for (int n = 0; n < VarneskLabsAudioProcessor::maxInstanceNumber; ++n)
        live.push_back (std::make_unique<TestProcessor>());
    ASSERT_EQ (live.back()->getInstanceName(), "VQX Gravik (999)");

    TestProcessor extra;
    EXPECT_TRUE (extra.getInstanceName().isEmpty());
}

TEST (ProcessorBaseNaming, UserNames)
{
    struct Case
    {
        const char* heldByOther;
        const char* asked;
        bool automatic;
        const char* expected;
        bool expectedAutomatic;
    };
    // A taken name ending in a blank and a digit is renumbered from its stem, so "Drums 2" becomes
    // "Drums (1)". Other taken names are refused and p keeps its automatic name. The automatic
    // base "Bus" with "Bus (1)" held gives "Bus (2)", which then reports as not automatic.
    const Case cases[] = {
        { "Drums 2", "Vocals", false, "Vocals", false },           // free: taken as it is
        { "Drums 2", "drums 2", false, "drums 2", false },         // names compare exactly
        { "Drums 2", "Drums 2", false, "Drums (1)", false },       // taken, blank and final digit: numbered
        { "Drums", "Drums", false, "VQX Gravik (1)", true },       // taken, no final digit: unchanged
        { "Drums2", "Drums2", false, "VQX Gravik (1)", true },     // taken, no blank: unchanged
        { "Bus (1)", "Bus", true, "Bus (2)", false },              // automatic with a base
        { "Drums 2", "", true, "VQX Gravik (1)", true },           // automatic from the product name
    };

    for (const auto& c : cases)
    {
        // other is made first and so takes (1). Renaming it frees (1) for p, which the assert on p
        // relies on.
        TestProcessor other;
        other.setInstanceName (c.heldByOther, false);
        ASSERT_EQ (other.getInstanceName(), c.heldByOther);

        TestProcessor p;
        ASSERT_EQ (p.getInstanceName(), "VQX Gravik (1)");
        p.setInstanceName (c.asked, c.automatic);
        EXPECT_EQ (p.getInstanceName(), c.expected) << c.asked;
        EXPECT_EQ (p.isInstanceNameAutomatic(), c.expectedAutomatic) << c.asked;
    }
}

TEST (ProcessorBaseLifetime, SharedObjectsLiveWhileAnInstanceDoes)
{
    const juce::ScopedJuceInitialiser_GUI gui; // the typefaces need the library's font list
    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    ASSERT_NE (EmbeddedFonts::getInstance(), nullptr);

    // While an instance lives the settings document stays loaded: reading it
    // does not re-read the file.
    const auto generation = SettingsStore::getGeneration();
    // second still lives here, so neither the fonts nor the settings document may be released.
    first.reset();
    EXPECT_TRUE (EmbeddedFonts::hasInstance());
    TestProcessor meanwhile;
    EXPECT_EQ (SettingsStore::getGeneration(), generation);
}

// Destroying the only instance releases the fonts. The next instance must load the settings again,
// so the generation grows, take (1) again and rebuild the fonts.
TEST (ProcessorBaseLifetime, ReleaseByTheLastInstance)
{
    const juce::ScopedJuceInitialiser_GUI gui; // the typefaces need the library's font list
    auto only = std::make_unique<TestProcessor>();
    ASSERT_NE (EmbeddedFonts::getInstance(), nullptr);
    const auto generation = SettingsStore::getGeneration();

    only.reset();
    EXPECT_FALSE (EmbeddedFonts::hasInstance());

    // A new instance loads the settings document again and works as the first did.
    TestProcessor next;
    EXPECT_GT (SettingsStore::getGeneration(), generation);
    EXPECT_EQ (next.getInstanceName(), "VQX Gravik (1)");
    EXPECT_EQ (setting (next, "rendering", "always_highest_quality"), "no");
    EXPECT_NE (EmbeddedFonts::getInstance(), nullptr);
}

// Starts and ends without settings files, so other tests see a first start.
using ProcessorBaseSettings = vqx::test::SettingsFolderTest;

TEST_F (ProcessorBaseSettings, DefaultsAreWrittenAndEmptyRenderingIsRepaired)
{
    {
        TestProcessor p;
        EXPECT_EQ (setting (p, "rendering", "always_highest_quality"), "no");
        EXPECT_EQ (setting (p, "on_load", "AAX_stepped_force_old_behavior"), "0");
        EXPECT_EQ (setting (p, "on_load", "AAX_useLegacyPluginID"), "0");
        EXPECT_FALSE (p.alwaysHighestQuality);
        EXPECT_TRUE (localDataFile ("global.conf").existsAsFile());
    }

    struct Case
    {
        const char* stored;
        const char* after;
        bool highest;
    };
    // The product file holds the rendering value. An empty value is replaced by "no". "yes" turns
    // on alwaysHighestQuality, while "YES" is kept as written but leaves it off, so the comparison
    // is case-sensitive.
    for (const auto& c : { Case { "", "no", false }, Case { "yes", "yes", true }, Case { "YES", "YES", false } })
    {
        // Written before the instance is made, so the instance's settings reflect it.
        localDataFile ("VQX Gravik.conf")
            .replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VarneskLabs><rendering always_highest_quality=\"")
                              + c.stored + "\"/></VarneskLabs>\r\n");
        TestProcessor p;
        EXPECT_EQ (setting (p, "rendering", "always_highest_quality"), c.after) << c.stored;
        EXPECT_EQ (p.alwaysHighestQuality, c.highest) << c.stored;
    }
}

// Programs are the 38 preset slots. Each has a name, and indices outside 0 to 37 read as "N/A".
TEST (ProcessorBasePrograms, SlotsAsPrograms)
{
    TestProcessor p;
    ASSERT_EQ (p.getNumPrograms(), 38);
    for (int i = 0; i < p.getNumPrograms(); ++i)
        EXPECT_TRUE (p.getProgramName (i).isNotEmpty()) << i;
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getProgramName (-1), "N/A");
    EXPECT_EQ (p.getProgramName (38), "N/A");

    // An empty user slot is not selected; a factory slot is, and its values
    // reach the signal processing at once while the lock is free.
    p.setCurrentProgram (20);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 3);

    // Both out-of-range programs are ignored, so slot 3 stays current.
    p.setCurrentProgram (-1);
    p.setCurrentProgram (38);
    EXPECT_EQ (p.getCurrentProgram(), 3);

    // Out-of-range renames are ignored, and an in-range rename renames the slot.
    p.changeProgramName (38, "Nowhere");
    p.changeProgramName (-5, "Nowhere");
    p.changeProgramName (3, "Crunch");
    EXPECT_EQ (p.getProgramName (3), "Crunch");
}

TEST (ProcessorBasePrepare, RateDependentParametersAreMarkedOnANewRate)
{
    TestProcessor p;
    // Store indices whose changedDsp mark is set, in ascending order, so the list compares
    // directly with rateDependent.
    auto markedIndices = [&] {
        std::vector<int> marked;
        for (int i = 0; i < p.getNumStoreParameters(); ++i)
            if (p.getParameterAt (i).isChanged (Parameter::changedDsp))
                marked.push_back (i);
        return marked;
    };
    std::vector<int> rateDependent;
    for (int i = 0; i < p.getNumStoreParameters(); ++i)
        if ((p.getParameterAt (i).getFlags() & Parameter::rateDependent) != 0)
            rateDependent.push_back (i);
    ASSERT_FALSE (rateDependent.empty());

    p.clearAllMarks();
    // The first prepare is a new rate: exactly the rate-dependent parameters are marked, and the
    // housekeeping counter starts at 0.
    p.prepare (44100.0, 512);
    EXPECT_EQ (markedIndices(), rateDependent);
    EXPECT_TRUE (p.prepared);
    EXPECT_EQ (p.housekeepingFrameCount, 0);

    p.clearAllMarks();
    // Same rate with only a smaller block size marks nothing.
    p.prepare (44100.0, 256);
    EXPECT_TRUE (markedIndices().empty());

    p.prepare (48000.0, 256);
    EXPECT_EQ (markedIndices(), rateDependent);
    // A new rate marks them again, with all low 16 bits of the change mask set on the first of
    // them.
    EXPECT_EQ (p.getParameterAt (rateDependent[0]).getChangeMask() & 0xffff, 0xffffu);
    EXPECT_DOUBLE_EQ (p.sampleRate, 48000.0);

    // releaseResources must clear prepared, keep the latency set before it in latencySnapshot and
    // drop the pending latency change.
    p.setLatencySamples (123);
    p.latencyChangePending = true;
    p.releaseResources();
    EXPECT_FALSE (p.prepared);
    EXPECT_EQ (p.latencySnapshot, 123);
    EXPECT_FALSE (p.latencyChangePending);
}

TEST (ProcessorBaseBlocks, FloatBlocksGoThroughThePreparedWorkBufferInSlices)
{
    TestProcessor p;
    p.prepare (44100.0, 64);

    // 150 samples against a 64-sample prepared work buffer: slices of 64, 64 and 150 - 128 = 22.
    juce::AudioBuffer<float> buffer (2, 150);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 150; ++i)
            buffer.setSample (ch, i, 0.001f * static_cast<float> (i + ch));
    juce::MidiBuffer midi;

    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        p.processBlockBypassed (buffer, midi);
    }
    if (vqx::rt::isAvailable())
    {
        EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    }

    ASSERT_EQ (p.numSlices, 3u);
    EXPECT_EQ (p.sliceSizes[0], 64);
    EXPECT_EQ (p.sliceSizes[1], 64);
    EXPECT_EQ (p.sliceSizes[2], 22);
    EXPECT_TRUE (p.lastBypassed);
    // The expected values are twice the inputs. Checking every seventh sample on both channels
    // covers all three slices, so each was written back in place.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 150; i += 7)
            EXPECT_FLOAT_EQ (buffer.getSample (ch, i), 0.002f * static_cast<float> (i + ch));
}

TEST (ProcessorBaseBlocks, HousekeepingRotatesOneParameterPerChunk)
{
    TestProcessor p;
    p.prepare (44100.0, 512);
    p.markAllForDsp();
    p.applied.clear();

    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        const juce::ScopedLock lock (p.getCallbackLock());
        p.processBlockHousekeeping (32);
        p.processBlockHousekeeping (32);
        p.processBlockHousekeeping (6);
        p.applyPendingParameterChanges();
    }
    if (vqx::rt::isAvailable())
    {
        EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
        EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
    }
    ASSERT_EQ (p.applied.size(), 18u); // two by the rotation, 512 / 32 by the flow
    // The rotation's two applications come first, store indices 1 and then 2.
    EXPECT_EQ (p.applied[0], 1);
    EXPECT_EQ (p.applied[1], 2);
    p.applied.clear();
    p.markAllForDsp();

    // Ten frames short of housekeepingCounterLimit, a 32-frame chunk passes it. The counter must
    // wrap to 0, and the rotation applies index 0 last.
    p.housekeepingFrameCount = VarneskLabsAudioProcessor::housekeepingCounterLimit - 10;
    p.processBlockHousekeeping (32);
    EXPECT_EQ (p.housekeepingFrameCount, 0);
    EXPECT_EQ (p.applied.back(), 0);
}

TEST (ProcessorBaseBlocks, TheAudioThreadServesAWaitingEditorAfterItsChunk)
{
    TestProcessor p;
    p.prepare (44100.0, 512);
    // The audio side runs 32-frame housekeeping chunks under the callback lock while the editor
    // side below makes requests.
    vqx::test::RenderingAudioThread audio (p.getCallbackLock(), [&] { p.processBlockHousekeeping (32); });

    // Ids 0 to 4 are requested and must come back updated as id * 1.5; unrequested id 5 must not
    // be updated. The round only counts if servedOnAudioThread shows the audio thread did the
    // serving.
    EXPECT_TRUE (audio.answersARound ([&] {
        p.clearServedBits();
        p.servedOnAudioThread = false;
        for (int id = 0; id < 5; ++id)
            p.requestValue (id);
        p.serveRequestsAsReader();
        for (int id = 0; id < 5; ++id)
        {
            EXPECT_TRUE (p.isUpdated (id)) << id;
            EXPECT_DOUBLE_EQ (static_cast<double> (p.getValue (id)), id * 1.5) << id;
        }
        EXPECT_FALSE (p.isUpdated (5));
        return p.servedOnAudioThread.load();
    }));
}
