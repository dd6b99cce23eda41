// The built VST3 and LV2 bundles, loaded and driven the way a host does.
#include "PluginHost.h"
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <thread>

using vqx::host::Format;
using vqx::host::HostedPlugin;

namespace
{
struct Bundle
{
    Format format;
    const char* path;
    const char* label;
};

const Bundle bundles[] = { { Format::vst3, VQX_VST3_BUNDLE, "VST3" }, { Format::lv2, VQX_LV2_BUNDLE, "LV2" } };

void PrintTo (const Bundle& b, std::ostream* os) { *os << b.label; }

std::string bundleName (const ::testing::TestParamInfo<Bundle>& info) { return info.param.label; }

class HostLevel : public ::testing::TestWithParam<Bundle>
{
protected:
    static void SetUpTestSuite() { session = std::make_unique<vqx::host::Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    std::unique_ptr<HostedPlugin> load (double rate = 44100.0, int block = 512)
    {
        std::string error;
        auto plugin = HostedPlugin::load (GetParam().format, GetParam().path, rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    static std::vector<std::vector<float>> noise (int channels, int frames, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-0.9f, 0.9f);
        std::vector<std::vector<float>> audio ((size_t) channels, std::vector<float> ((size_t) frames));
        for (auto& ch : audio)
            for (auto& s : ch)
                s = dist (rng);
        return audio;
    }

    static inline std::unique_ptr<vqx::host::Session> session;
};

TEST_P (HostLevel, DeclaresItsBuses)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "VQX Gravik");

    const auto ins = plugin->getInputBuses();
    const auto outs = plugin->getOutputBuses();
    ASSERT_FALSE (ins.empty());
    ASSERT_FALSE (outs.empty());
    EXPECT_EQ (ins[0].channels, 2);
    EXPECT_EQ (outs[0].channels, 2);

    EXPECT_TRUE (plugin->supportsLayout (2, false));
    // LV2 ports are fixed; only VST3 can switch the main bus to mono.
    if (GetParam().format == Format::vst3)
    {
        EXPECT_TRUE (plugin->supportsLayout (1, false));
    }
}

// The unprocessed signal comes out bit for bit, delayed by the reported latency.
TEST_P (HostLevel, NeutralAudioIsTheInputDelayedByTheReportedLatency)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int block : { 1, 32, 64, 512, 4096 })
        {
            SCOPED_TRACE (::testing::Message() << rate << " Hz, block " << block);
            auto plugin = load (rate, block);
            ASSERT_NE (plugin, nullptr);
            ASSERT_TRUE (plugin->setLayout (2, false));
            plugin->prepare (rate, block);

            const int frames = 8192;
            const auto input = noise (2, frames, 7);
            auto audio = input;
            for (int pos = 0; pos < frames; pos += block)
                plugin->process (audio, pos, std::min (block, frames - pos));

            const int latency = plugin->getLatencySamples();
            ASSERT_GE (latency, 0);
            ASSERT_LT (latency, frames);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = latency; i < frames; ++i)
                    ASSERT_EQ (audio[(size_t) ch][(size_t) i], input[(size_t) ch][(size_t) (i - latency)]) << "channel " << ch << " frame " << i;
        }
    }
}

TEST_P (HostLevel, StateRestoresInAFreshInstanceWithIdenticalBytes)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    for (int i = 0; i < first->getNumParameters(); ++i)
        first->setParameter (i, 0.3f);
    const auto saved = first->getState();
    ASSERT_FALSE (saved.empty());

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setState (saved);
    EXPECT_EQ (second->getState(), saved);
}

TEST_P (HostLevel, ProcessingNeitherAllocatesNorBlocks)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable in sanitizer builds";

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->setLayout (2, true);
    plugin->prepare (44100.0, 512);
    auto audio = noise (plugin->getTotalInputChannels(), 44100, 3);

    // Warm up once: first calls may set up lazily created host-side state.
    plugin->process (audio, 0, 512);

    vqx::rt::resetCounts();
    std::thread audioThread ([&]
                             {
                                 vqx::rt::ScopedAudioThread marked;
                                 for (int pos = 512; pos + 512 <= 44100; pos += 512)
                                     plugin->process (audio, pos, 512);
                             });
    audioThread.join();
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    EXPECT_EQ (vqx::rt::getCounts().lockWaits, 0);
}

TEST_P (HostLevel, EditorOpensOnTheDesktop)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "editor tests need a display (run under xvfb-run)";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->openEditor());
    vqx::host::Session::pumpMessages (300);
    EXPECT_TRUE (plugin->isEditorOpen());
    EXPECT_GT (plugin->getEditorWidth(), 0);
    EXPECT_GT (plugin->getEditorHeight(), 0);

    const std::string png = std::string (std::getenv ("HOME")) + "/editor.png";
    EXPECT_TRUE (plugin->saveEditorSnapshot (png));
    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostLevel, ::testing::ValuesIn (bundles), bundleName);
} // namespace
