// The built VST3 and LV2 bundles, loaded and driven the way a host does.
#include "PluginHost.h"
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using vqx::host::Format;
using vqx::host::HostedPlugin;

namespace
{
// One built plug-in under test: its format, its bundle path from a build-time macro, and a label
// that names the test instance and appears in failure messages.
struct Bundle
{
    Format format;
    const char* path;
    const char* label;
};

// Every TEST_P in the HostLevel suite runs once for each entry here, so each check is made on the
// VST3 build and on the LV2 build.
const Bundle bundles[] = { { Format::vst3, VQX_VST3_BUNDLE, "VST3" }, { Format::lv2, VQX_LV2_BUNDLE, "LV2" } };

// googletest calls this to print the parameter, so failures show "VST3" or "LV2" instead of the
// struct's raw bytes.
void PrintTo (const Bundle& b, std::ostream* os) { *os << b.label; }

// Test instance names end in the label, for example
// Formats/HostLevel.DeclaresItsBusesAndNamedPrograms/LV2.
std::string bundleName (const ::testing::TestParamInfo<Bundle>& info) { return info.param.label; }

using Audio = std::vector<std::vector<float>>;
using Settings = std::vector<std::pair<const char*, const char*>>;

// A setting under which the compressor leaves the signal untouched: a quiet
// signal far below the threshold, a style without saturation, unity gains.
Settings neutral (const char* quality)
{
    // Callers pair this with noise of amplitude 0.1, which peaks at -20 dBFS. Bypass and Delta are
    // both off, so the audio goes through the processing path itself.
    return { { "Quality", quality }, { "Mode", "0.9" }, { "Thresh.", "0.0" }, { "Knee", "1.00" },
             { "Makeup", "0.0" }, { "Output", "0.0" }, { "DryMix", "0.0" }, { "Bypass", "Off" }, { "Delta", "Off" } };
}

// Each test gets a fresh fixture, so the translator lives for one test only. The Session is static
// and shared by every test in the suite.
class HostLevel : public ::testing::TestWithParam<Bundle>
{
protected:
    // The Session is created before the first test of the suite and reset after the last, so every
    // load in the suite happens while it exists.
    static void SetUpTestSuite() { session = std::make_unique<vqx::host::Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    bool isLv2() const { return GetParam().format == Format::lv2; }

    // This uses EXPECT rather than ASSERT because googletest's ASSERT macros only work in
    // functions returning void. Callers check for null themselves and stop.
    std::unique_ptr<HostedPlugin> load (double rate = 44100.0, int block = 512)
    {
        std::string error;
        auto plugin = HostedPlugin::load (GetParam().format, GetParam().path, rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    // Sets parameters by text, as a host does when the user types a value.
    // LV2 hosts send plain numbers: the text goes through the VST3 build's
    // own conversion, and its value is sent to the LV2 instance.
    void apply (HostedPlugin& plugin, const Settings& settings)
    {
        // The VST3 translator is loaded at most once per test, and only when an LV2 test applies
        // text settings. Its own rate and block size do not matter, because only its text
        // conversion is used.
        if (isLv2() && translator == nullptr)
        {
            std::string error;
            translator = HostedPlugin::load (Format::vst3, VQX_VST3_BUNDLE, 44100.0, 512, error);
            // A failed ASSERT here returns from apply only. The failure is recorded and the
            // calling test goes on.
            ASSERT_NE (translator, nullptr) << error;
        }

        for (const auto& [name, text] : settings)
        {
            // A negative index means the name is unknown; the name is printed on failure.
            const int index = plugin.findParameter (name);
            ASSERT_GE (index, 0) << name;
            if (! isLv2())
            {
                ASSERT_TRUE (plugin.setParameterFromText (index, text)) << name;
                // The host shows the value without its unit.
                ASSERT_EQ (std::string (text).rfind (plugin.getParameterText (index), 0), 0u) << name << " " << text;
                continue;
            }
            // The translator's index can differ from the LV2 one, so it is looked up by name.
            const int source = translator->findParameter (name);
            ASSERT_TRUE (translator->setParameterFromText (source, text)) << name;
            // The translator's normalised value, after its own text conversion, is sent to the LV2
            // instance unchanged.
            plugin.setParameter (index, translator->getParameter (source));
        }
    }

    // Loads, sets the parameters and prepares. LV2 delivers parameter values
    // inside a block, so one short block runs before the final prepare.
    std::unique_ptr<HostedPlugin> start (const Settings& settings, double rate, int block, bool sideChain = false)
    {
        auto plugin = load (rate, block);
        if (plugin == nullptr)
            return nullptr;
        // The layout is set before the first prepare: a stereo main bus, with the sidechain bus on
        // or off.
        plugin->setLayout (2, sideChain);
        plugin->prepare (rate, block);
        apply (*plugin, settings);
        // The scratch block covers every input channel, sidechain included when it is on.
        auto scratch = silence (plugin->getTotalInputChannels(), block);
        plugin->process (scratch, 0, block);
        // Releasing and preparing again makes the plug-in compute its latency from the settings
        // just applied, not from its defaults.
        plugin->release();
        plugin->prepare (rate, block);
        // A VST3 host learns a latency that changed in prepare through a
        // message.
        vqx::host::Session::runPostedCalls();
        return plugin;
    }

    static Audio silence (int channels, int frames)
    {
        return Audio ((size_t) channels, std::vector<float> ((size_t) frames, 0.0f));
    }

    static Audio noise (int channels, int frames, unsigned seed, float amplitude = 0.9f)
    {
        // A fixed seed makes the same seed give identical input in every run and in both formats,
        // so bit-exact comparisons are repeatable.
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        Audio audio ((size_t) channels, std::vector<float> ((size_t) frames));
        for (auto& ch : audio)
            for (auto& s : ch)
                s = dist (rng);
        return audio;
    }

    static Audio tone (int channels, int frames, double rate, float amplitude)
    {
        Audio audio ((size_t) channels, std::vector<float> ((size_t) frames));
        // The same 1 kHz sine is written to every channel, starting at phase 0. At 44100 Hz one
        // period spans 44.1 frames.
        for (int i = 0; i < frames; ++i)
            for (auto& ch : audio)
                ch[(size_t) i] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * 1000.0 * i / rate);
        return audio;
    }

    static void run (HostedPlugin& plugin, Audio& audio, int block)
    {
        // Audio is processed in place, block by block, and the last block may be short. For
        // example, 4096 frames in blocks of 100 run as 40 full blocks and then one of 96.
        const int frames = (int) audio[0].size();
        for (int pos = 0; pos < frames; pos += block)
            plugin.process (audio, pos, std::min (block, frames - pos));
    }

    static double rms (const std::vector<float>& x, size_t from)
    {
        double sum = 0.0;
        for (size_t i = from; i < x.size(); ++i)
            sum += (double) x[i] * (double) x[i];
        // This averages the squares from index from to the end. Callers pass frames / 2 to skip
        // the part where the compressor is still settling.
        return std::sqrt (sum / (double) (x.size() - from));
    }

    // An inline static member needs no definition outside the class.
    static inline std::unique_ptr<vqx::host::Session> session;
    std::unique_ptr<HostedPlugin> translator;
};

TEST_P (HostLevel, DeclaresItsBusesAndNamedPrograms)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "VQX Gravik");

    const auto ins = plugin->getInputBuses();
    const auto outs = plugin->getOutputBuses();
    // Two input buses are expected: the stereo main bus first and the sidechain second.
    ASSERT_EQ (ins.size(), 2u);
    ASSERT_FALSE (outs.empty());
    EXPECT_EQ (ins[0].channels, 2);
    EXPECT_EQ (ins[1].name, "Sidechain");
    EXPECT_EQ (outs[0].channels, 2);

    EXPECT_TRUE (plugin->supportsLayout (2, false));
    EXPECT_TRUE (plugin->supportsLayout (2, true));
    // LV2 ports are fixed; only VST3 can switch the main bus to mono.
    if (! isLv2())
    {
        EXPECT_TRUE (plugin->supportsLayout (1, false));
    }

    // Each of these 20 parameter names must resolve to an index; a missing name is printed.
    for (const char* name : { "SC Filter Freq", "SC Filter On", "Attack", "Mode", "Release", "Ratio", "Thresh.", "Knee",
                              "Makeup", "DryMix", "Output", "Stereo Mode", "Quality", "Bypass", "Sidechain Mode", "Delta",
                              "Meter Range", "Meter Mode", "Meter Source", "Meter Speed" })
        EXPECT_GE (plugin->findParameter (name), 0) << name;

    // The loop below checks that each of the 38 programs has a name and that one of them is called
    // "Default".
    ASSERT_EQ (plugin->getNumPrograms(), 38);
    bool hasDefault = false;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
    {
        EXPECT_FALSE (plugin->getProgramName (i).empty()) << i;
        hasDefault = hasDefault || plugin->getProgramName (i) == "Default";
    }
    EXPECT_TRUE (hasDefault);
}

// With a neutral setting the output is the input, bit for bit, delayed by
// exactly the latency the plug-in reports.
TEST_P (HostLevel, ReportedLatencyIsTheMeasuredDelayBitForBit)
{
    // Expected latency, with rows for Live, Eco and Precise and columns for the five rates. Live
    // is always 0. Eco is 171 at 44.1 and 48 kHz and 0 above. Precise falls from 184 to 25 to 0 as
    // the rate rises.
    const int expected[3][5] = { { 0, 0, 0, 0, 0 }, { 171, 171, 0, 0, 0 }, { 184, 184, 25, 25, 0 } };
    const double rates[5] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    const char* qualities[3] = { "Live", "Eco", "Precise" };

    for (int q = 0; q < 3; ++q)
    {
        for (int r = 0; r < 5; ++r)
        {
            // Odd rate indices use 100-frame blocks, which do not divide 4096, so the final short
            // block is covered too.
            const int block = r % 2 == 0 ? 512 : 100;
            SCOPED_TRACE (::testing::Message() << qualities[q] << " at " << rates[r] << " Hz");
            auto plugin = start (neutral (qualities[q]), rates[r], block);
            ASSERT_NE (plugin, nullptr);

            const int frames = 4096;
            const auto input = noise (2, frames, 7, 0.1f);
            auto audio = input;
            // Noise of amplitude 0.1 never reaches 0.5, so the first exact 0.5 in the output is
            // this impulse. With latency 184 it must appear at frame 284.
            audio[0][100] = 0.5f; // an impulse on the left
            // run overwrites audio, so sent keeps the input as it was sent, impulse included.
            const auto sent = audio;
            run (*plugin, audio, block);

            const int latency = plugin->getLatencySamples();
            EXPECT_EQ (latency, expected[q][r]);
            int impulseAt = -1;
            for (int i = 0; i < frames && impulseAt < 0; ++i)
                if (audio[0][(size_t) i] == 0.5f)
                    impulseAt = i;
            EXPECT_EQ (impulseAt, 100 + latency);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ (audio[(size_t) ch][(size_t) i], i >= latency ? sent[(size_t) ch][(size_t) (i - latency)] : 0.0f)
                        << "channel " << ch << " frame " << i;
        }
    }
}

// Every block size a host may use, from single frames to large buffers,
// gives the same bit-exact delayed signal.
TEST_P (HostLevel, NeutralAudioIsBitExactAtEveryRateAndBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // A block of 1 means 8192 process calls of a single frame each.
        for (const int block : { 1, 32, 64, 512, 4096 })
        {
            SCOPED_TRACE (::testing::Message() << rate << " Hz, block " << block);
            auto plugin = start (neutral ("Precise"), rate, block);
            ASSERT_NE (plugin, nullptr);

            const int frames = 8192;
            const auto input = noise (2, frames, 11, 0.1f);
            auto audio = input;
            run (*plugin, audio, block);

            const int latency = plugin->getLatencySamples();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ (audio[(size_t) ch][(size_t) i], i >= latency ? input[(size_t) ch][(size_t) (i - latency)] : 0.0f)
                        << "channel " << ch << " frame " << i;
        }
    }
}

TEST_P (HostLevel, QualityChangeWhileProcessingReachesTheHostAtTheNextPrepare)
{
    auto plugin = start (neutral ("Precise"), 44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto audio = noise (2, 4096, 5, 0.1f);
    run (*plugin, audio, 256);
    // This is Precise at 44100 Hz, matching the table in the latency test.
    ASSERT_EQ (plugin->getLatencySamples(), 184);
    const int changesBefore = plugin->getLatencyChangeCount();

    // While audio runs the new latency waits for the host's next prepare.
    apply (*plugin, { { "Quality", "Eco" } });
    // Quality is changed between blocks without a release, so the reported latency must stay 184.
    run (*plugin, audio, 256);
    EXPECT_EQ (plugin->getLatencySamples(), 184);

    plugin->release();
    plugin->prepare (44100.0, 256);
    auto again = noise (2, 4096, 6, 0.1f);
    const auto sent = again;
    run (*plugin, again, 256);
    // The latency message is delivered only when posted calls run.
    vqx::host::Session::runPostedCalls();
    EXPECT_EQ (plugin->getLatencySamples(), 171);
    EXPECT_GT (plugin->getLatencyChangeCount(), changesBefore);
    // Only the left channel is compared, from frame 171 on, so the input index is never negative.
    for (int i = 171; i < 4096; ++i)
        ASSERT_EQ (again[0][(size_t) i], sent[0][(size_t) (i - 171)]) << i;
}

TEST_P (HostLevel, BypassAfterItsCrossfadeIsTheAlignedInput)
{
    // The other parameters keep their defaults. Full-scale noise against a -30 threshold keeps the
    // compressor working when Bypass goes on.
    auto plugin = start ({ { "Quality", "Precise" }, { "Thresh.", "-30.0" }, { "Ratio", "4.0:1" } }, 44100.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto warm = noise (2, 8192, 1);
    run (*plugin, warm, 512);

    apply (*plugin, { { "Bypass", "On" } });
    const auto input = noise (2, 16384, 2);
    auto audio = input;
    run (*plugin, audio, 512);

    // 36 ms is about 1588 frames at 44100 Hz. Adding one 512-frame block and the latency of 184
    // gives about 2284, so from frame 4096 on the output must equal the delayed input exactly.
    const int latency = plugin->getLatencySamples();
    ASSERT_EQ (latency, 184);
    // 36 ms of crossfade, one block late at most for LV2.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 4096; i < 16384; ++i)
            ASSERT_EQ (audio[(size_t) ch][(size_t) i], input[(size_t) ch][(size_t) (i - latency)]) << ch << " " << i;
}

TEST_P (HostLevel, ToneAboveThresholdIsReducedAndDeltaIsOutputMinusAlignedInput)
{
    const Settings compressing { { "Quality", "Precise" }, { "Mode", "0.9" }, { "Thresh.", "-20.0" }, { "Ratio", "4.0:1" },
                                 { "Attack", "1.00" }, { "Release", "50.0" } };
    // Two instances get the same settings, and only the second has Delta on, so each output can be
    // compared with the other.
    auto plain = start (compressing, 44100.0, 512);
    ASSERT_NE (plain, nullptr);
    auto withDelta = compressing;
    withDelta.push_back ({ "Delta", "On" });
    auto delta = start (withDelta, 44100.0, 512);
    ASSERT_NE (delta, nullptr);

    const int frames = 44100;
    // Amplitude 0.5 peaks at -6 dBFS, and its RMS of 0.354 is -9 dBFS.
    const auto input = tone (2, frames, 44100.0, 0.5f);
    auto out = input;
    auto diff = input;
    run (*plain, out, 512);
    run (*delta, diff, 512);

    const int latency = plain->getLatencySamples();
    ASSERT_EQ (latency, 184);
    const double inLevel = rms (input[0], 0);
    // Only the second half is measured, after half a second in which the envelope settles.
    const double outLevel = rms (out[0], (size_t) frames / 2);
    // -9 dBFS against a -20 dB threshold at 4:1: about 8 dB less.
    EXPECT_LT (outLevel, inLevel * 0.6);
    // The bounds, 0.6 (about -4.4 dB) and 0.2 (about -14 dB), allow a wide margin around the
    // expected 8 dB.
    EXPECT_GT (outLevel, inLevel * 0.2);

    // Each sample of the delta output must equal the plain output minus the aligned input, within
    // 2e-3.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency; i < frames; ++i)
            ASSERT_NEAR (diff[(size_t) ch][(size_t) i], out[(size_t) ch][(size_t) i] - input[(size_t) ch][(size_t) (i - latency)], 2.0e-3)
                << ch << " " << i;
}

TEST_P (HostLevel, StateRestoresInAFreshInstanceWithIdenticalBytes)
{
    // Runs one 512-frame block of stereo silence.
    const auto settle = [] (HostedPlugin& plugin) {
        // LV2 exchanges values inside blocks.
        auto scratch = silence (2, 512);
        plugin.process (scratch, 0, 512);
    };

    // saved and values outlive the first instance, which is destroyed at the end of the inner
    // scope before the second one loads.
    std::vector<std::uint8_t> saved;
    std::vector<float> values;
    {
        auto first = load();
        ASSERT_NE (first, nullptr);
        first->prepare (44100.0, 512);
        apply (*first, { { "Thresh.", "-20.0" }, { "Ratio", "4.0:1" }, { "Mode", "0.3" }, { "Quality", "Eco" } });
        settle (*first);
        saved = first->getState();
        for (int i = 0; i < first->getNumParameters(); ++i)
            values.push_back (first->getParameter (i));
        // At least 9 bytes are needed: 4 of magic, 4 of length and the final zero.
        ASSERT_GT (saved.size(), 9u);
        if (! isLv2())
        {
            // The library's block: magic, length of the one-line XML, a zero.
            EXPECT_EQ (std::string (saved.begin(), saved.begin() + 4), "VC2!");
            // The length is read little-endian from bytes 4 to 7. It must cover everything between
            // the header and the final zero; a 109-byte block gives 100.
            const auto length = (size_t) saved[4] | (size_t) saved[5] << 8 | (size_t) saved[6] << 16 | (size_t) saved[7] << 24;
            EXPECT_EQ (length, saved.size() - 9);
            EXPECT_EQ (saved.back(), 0);
            EXPECT_EQ (std::count (saved.begin(), saved.end(), '\n'), 0);
        }
    }

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->prepare (44100.0, 512);
    second->setState (saved);
    settle (*second);
    // An LV2 host learns values from the plug-in's own changes only; its
    // view of a restored state is the block itself.
    if (! isLv2())
    {
        for (int i = 0; i < second->getNumParameters(); ++i)
            EXPECT_EQ (second->getParameter (i), values[(size_t) i]) << second->getParameterName (i);
        EXPECT_EQ (second->getParameterText (second->findParameter ("Thresh.")), "-20.0");
        EXPECT_EQ (second->getParameterText (second->findParameter ("Quality")), "Eco");
    }
    // Saving the restored state must give back the same bytes, in both formats.
    EXPECT_EQ (second->getState(), saved);

    // The restored quality's latency reaches the host without another prepare.
    vqx::host::Session::runPostedCalls();
    settle (*second);
    // Eco at 44100 Hz gives 171, as in the latency table.
    EXPECT_EQ (second->getLatencySamples(), 171);
}

// Host automation every 32 frames through every parameter on the audio
// thread for 60 s: finite, normal output and no allocation or blocking wait.
TEST_P (HostLevel, AutomationOfEveryParameterStaysFiniteAndRealtimeSafe)
{
    for (const int block : { 32, 256, 1024 })
    {
        SCOPED_TRACE (::testing::Message() << "block " << block);
        auto plugin = load (44100.0, block);
        ASSERT_NE (plugin, nullptr);
        // The sidechain is on here, so the noise below also feeds the sidechain channels.
        plugin->setLayout (2, true);
        plugin->prepare (44100.0, block);

        const int seconds = 60;
        const int frames = 44100;
        const auto source = noise (plugin->getTotalInputChannels(), frames, 9);
        auto audio = source;
        const int numParameters = plugin->getNumParameters();
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        int next = 0;
        bool finite = true;
        long badFrame = -1;
        float badValue = 0.0f;

        // With counted set, the counts are reset and the thread is marked as an audio thread. The
        // mark lasts until the pass returns and the optional is destroyed.
        const auto pass = [&] (bool counted) {
            std::optional<vqx::rt::ScopedAudioThread> marked;
            if (counted)
            {
                vqx::rt::resetCounts();
                marked.emplace();
            }
            long total = 0;
            for (int s = 0; s < seconds; ++s)
            {
                // Each second restarts from the same noise, so one second's output never becomes
                // the next second's input.
                audio = source;
                // Only full blocks run. 44100 frames give 1378 blocks of 32, 172 of 256 or 43 of
                // 1024, and the leftover frames of each second are not processed.
                for (int pos = 0; pos + block <= frames; pos += block)
                {
                    // block / 32 changes are made per block, at least one: 1 at 32, 8 at 256 and
                    // 32 at 1024. next cycles through the parameters in order.
                    for (int k = 0; k < std::max (1, block / 32); ++k)
                        plugin->setParameter (next++ % numParameters, value (rng));
                    plugin->process (audio, pos, block);
                    // Only the two main output channels are checked. After the first bad sample,
                    // checking stops but processing goes on.
                    for (int ch = 0; ch < 2 && finite; ++ch)
                        for (int i = pos; i < pos + block; ++i)
                        {
                            const float x = audio[(size_t) ch][(size_t) i];
                            if (! std::isfinite (x) || std::fpclassify (x) == FP_SUBNORMAL)
                            {
                                finite = false;
                                // The bad frame is counted across the whole run: whole seconds so
                                // far plus the index within the current one.
                                badFrame = total + i;
                                badValue = x;
                                break;
                            }
                        }
                }
                total += frames;
            }
        };

        // A first pass on the same thread sets up what a host's audio thread
        // sets up once: the plug-in's thread-local storage, and the LV2 host's
        // buffer of messages for the message thread, which keeps its size
        // once drained.
        std::atomic<int> stage { 0 };
        vqx::rt::Counts counts;
        // The stages work as a handshake: 1 when the warm-up pass is done, 2 once the main thread
        // has pumped messages, 3 when the counted pass is done. The join is what actually waits
        // for the end.
        std::thread audioThread ([&] {
            pass (false);
            stage = 1;
            while (stage.load() != 2)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            pass (true);
            counts = vqx::rt::getCounts();
            stage = 3;
        });
        while (stage.load() != 1)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        // Messages posted by the warm-up pass are drained on this thread before the counted pass
        // starts.
        vqx::host::Session::pumpMessages (100);
        stage = 2;
        audioThread.join();
        // This drains what the counted pass posted.
        vqx::host::Session::pumpMessages (100);

        EXPECT_TRUE (finite) << "frame " << badFrame << " value " << badValue;
        // When the counters are unavailable, only finiteness is checked.
        if (vqx::rt::isAvailable())
        {
            EXPECT_EQ (counts.allocations, 0);
            EXPECT_EQ (counts.lockWaits, 0);
        }
    }
}

// Instance names come from bundleName.
INSTANTIATE_TEST_SUITE_P (Formats, HostLevel, ::testing::ValuesIn (bundles), bundleName);
} // namespace
