// CPU time of the start a host makes: two instances of the plug-in created in
// one process (the second while the first lives) and destroyed again, on
// product settings files at the 16 MiB cap against a normal one. Every
// iteration starts from the same file bytes and no document in memory, as a
// fresh host process would.
#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int mib = 1024 * 1024;

juce::File settingsFile()
{
    return juce::File (getLocalDataPath ("VQX Gravik.conf"));
}

// Preset entries as the product writes them, with the parameters' own keys,
// numbered from 1000 up, until the file would pass `bytes`.
juce::String presetsText (int bytes)
{
    juce::StringArray keys;
    {
        VqxTesmarZuAudioProcessor p;
        for (int i = 0; i < p.getNumStoreParameters(); ++i)
            keys.add (p.getParameterAt (i).getKey());
    }

    juce::String entry;
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VarneskLabs>\r\n  <presets>\r\n");
    const juce::String end ("  </presets>\r\n</VarneskLabs>\r\n");
    juce::MemoryOutputStream out;
    out << text;
    for (int n = 0;; ++n)
    {
        entry = "    <preset _No_=\"" + juce::String (1000 + n % 24) + "\" _Name_=\"USER " + juce::String (n) + "\"";
        for (int i = 0; i < keys.size(); ++i)
            entry << " " << keys[i] << "=\"" << juce::String (0.125 * ((n + i) % 97), 3) << "\"";
        entry << "/>\r\n";
        if (static_cast<int> (out.getDataSize() + entry.getNumBytesAsUTF8() + end.getNumBytesAsUTF8()) > bytes)
            break;
        out << entry;
    }
    out << end;
    return out.toUTF8();
}

// Empty elements under the root, as many as fit in `bytes`.
juce::String elementsText (int bytes)
{
    const juce::String open ("<VarneskLabs>"), close ("</VarneskLabs>"), element ("<e/>");
    const int count = (bytes - open.length() - close.length()) / element.length();
    return open + juce::String::repeatedString (element, count) + close;
}

// The file a user has after some weeks: user presets and the sections a start writes.
juce::String normalText()
{
    const auto file = settingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText (presetsText (12 * 1024), false, false, nullptr);
    SettingsStore::releaseDocument();
    {
        VqxTesmarZuAudioProcessor p;
    }
    return file.loadFileAsString();
}

void startTwoInstances (benchmark::State& state, const juce::String& text)
{
    const auto file = settingsFile();
    file.getParentDirectory().createDirectory();

    for (auto _ : state)
    {
        state.PauseTiming();
        SettingsStore::releaseDocument();
        file.replaceWithText (text, false, false, nullptr);
        state.ResumeTiming();

        auto first = std::make_unique<VqxTesmarZuAudioProcessor>();
        auto second = std::make_unique<VqxTesmarZuAudioProcessor>();
        benchmark::DoNotOptimize (second->getProgramName (14));
        second.reset();
        first.reset();
    }
    state.counters["file_MiB"] = static_cast<double> (text.getNumBytesAsUTF8()) / mib;
    SettingsXml::acknowledgeNotices (SettingsXml::pendingNotices());
}

void normalFile (benchmark::State& state) { startTwoInstances (state, normalText()); }
void elementsAtCap (benchmark::State& state) { startTwoInstances (state, elementsText (16 * mib - 64)); }
void presetsAtCap (benchmark::State& state) { startTwoInstances (state, presetsText (16 * mib - 1024)); }
void presets13MiB (benchmark::State& state) { startTwoInstances (state, presetsText (13 * mib)); }
} // namespace

BENCHMARK (normalFile)->MeasureProcessCPUTime()->Unit (benchmark::kMillisecond);
BENCHMARK (elementsAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (presetsAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (presets13MiB)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);

// The settings files live in a home folder of the benchmark's own.
int main (int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string home = (fs::temp_directory_path() / "vqx-start-bench-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 2;
    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::error_code ec;
    fs::remove_all (home, ec);
    return result;
}
