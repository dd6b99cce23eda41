// CPU time of the start a host makes: two instances of the plug-in created in
// one process (the second while the first lives) and destroyed again, on
// product settings files at the 16 MiB cap against a normal one. Every
// iteration starts from the same file bytes and no document in memory, as a
// fresh host process would. Then the Standalone's start on its own settings
// file: the product's check and the library's load, on files at the cap
// against a normal one, and at the cap without the check.
#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsStore.h"
#include "settings/StandaloneSettingsFile.h"

#include <benchmark/benchmark.h>
#include <juce_data_structures/juce_data_structures.h>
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

// The Standalone's own settings file, where the library's properties file keeps it.
juce::PropertiesFile::Options standaloneOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VQX Gravik";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

juce::String standaloneValue (const juce::String& name, const juce::String& value)
{
    return "  <VALUE name=\"" + name + "\" val=\"" + value + "\"/>\r\n";
}

// As the Standalone writes it: the audio set-up, the plug-in's state and the
// window's place.
juce::String standaloneNormalText()
{
    juce::MemoryBlock state;
    {
        VqxTesmarZuAudioProcessor p;
        p.getStateInformation (state);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n"
           "  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\" "
           "audioInputDeviceName=\"default\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\"/>\r\n"
           "  </VALUE>\r\n"
        + standaloneValue ("filterState", state.toBase64Encoding()) + standaloneValue ("shouldMuteInput", "1")
        + standaloneValue ("windowX", "412") + standaloneValue ("windowY", "230") + "</PROPERTIES>\r\n";
}

// The normal file with one value grown until the file is `bytes` long: a
// plug-in state of that size, as the Standalone would store it.
juce::String standaloneLargeValueText (int bytes)
{
    const auto normal = standaloneNormalText();
    const auto padding = bytes - static_cast<int> (normal.getNumBytesAsUTF8())
                         - static_cast<int> (standaloneValue ("lastStateFile", {}).getNumBytesAsUTF8());
    return normal.replace ("</PROPERTIES>", standaloneValue ("lastStateFile", juce::String::repeatedString ("x", padding))
                                                + "</PROPERTIES>");
}

// The normal file with `count` further values, grown so that the file is
// `bytes` long.
juce::String standaloneManyValuesText (int bytes, int count)
{
    const auto normal = standaloneNormalText();
    const int each = (bytes - static_cast<int> (normal.getNumBytesAsUTF8())) / count;
    juce::MemoryOutputStream out;
    out << normal.upToLastOccurrenceOf ("</PROPERTIES>", false, false);
    for (int i = 0; i < count; ++i)
    {
        const auto name = "v" + juce::String (i);
        const int length = each - static_cast<int> (standaloneValue (name, {}).getNumBytesAsUTF8());
        out << standaloneValue (name, juce::String::repeatedString ("x", juce::jmax (0, length)));
    }
    out << "</PROPERTIES>\r\n";
    return out.toUTF8();
}

// What the Standalone does with its settings file at its start, before its
// window: the product's check (unless left out, for comparison), the library's
// load, and the two values it reads back as data.
void startStandalone (benchmark::State& state, const juce::String& text, bool checked)
{
    const auto options = standaloneOptions();
    const auto file = options.getDefaultFile();
    for (auto _ : state)
    {
        state.PauseTiming();
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        state.ResumeTiming();

        juce::ApplicationProperties properties;
        properties.setStorageParameters (options);
        if (checked)
            StandaloneSettingsFile::prepare (properties);
        auto* settings = properties.getUserSettings();
        benchmark::DoNotOptimize (settings->getXmlValue ("audioSetup"));
        juce::MemoryBlock pluginState;
        benchmark::DoNotOptimize (pluginState.fromBase64Encoding (settings->getValue ("filterState")));
    }
    state.counters["file_MiB"] = static_cast<double> (text.getNumBytesAsUTF8()) / mib;
    const auto bytes = text.toStdString();
    size_t values = 0;
    for (auto at = bytes.find ("<VALUE "); at != std::string::npos; at = bytes.find ("<VALUE ", at + 1))
        ++values;
    state.counters["values"] = static_cast<double> (values);
    const auto notices = SettingsXml::pendingNotices();
    // Per start; 0: the file was read.
    state.counters["set_aside"] = benchmark::Counter (static_cast<double> (notices.size()), benchmark::Counter::kAvgIterations);
    SettingsXml::acknowledgeNotices (notices);
}

void normalFile (benchmark::State& state) { startTwoInstances (state, normalText()); }
void elementsAtCap (benchmark::State& state) { startTwoInstances (state, elementsText (16 * mib - 64)); }
void presetsAtCap (benchmark::State& state) { startTwoInstances (state, presetsText (16 * mib - 1024)); }
void presets13MiB (benchmark::State& state) { startTwoInstances (state, presetsText (13 * mib)); }
void standaloneNormal (benchmark::State& state) { startStandalone (state, standaloneNormalText(), true); }
void standaloneLargeValueAtCap (benchmark::State& state)
{
    startStandalone (state, standaloneLargeValueText (16 * mib - 1024), true);
}
void standaloneLargeValueAtCapUnchecked (benchmark::State& state)
{
    startStandalone (state, standaloneLargeValueText (16 * mib - 1024), false);
}
// As many values as the check lets the library load, and as many as fit the
// reader's bounds (an element and two attributes each), which the check sets
// aside: the library alone takes minutes on them.
constexpr int mostValues = StandaloneSettingsFile::maxValues - 5; // beside the normal file's five
constexpr int readersMostValues = static_cast<int> (SettingsXml::maxMarkupNodes / 3) - 100;
void standaloneMostValuesAtCap (benchmark::State& state)
{
    startStandalone (state, standaloneManyValuesText (16 * mib - 1024, mostValues), true);
}
void standaloneMostValuesAtCapUnchecked (benchmark::State& state)
{
    startStandalone (state, standaloneManyValuesText (16 * mib - 1024, mostValues), false);
}
void standaloneReadersMostValuesAtCap (benchmark::State& state)
{
    startStandalone (state, standaloneManyValuesText (16 * mib - 1024, readersMostValues), true);
}
} // namespace

BENCHMARK (normalFile)->MeasureProcessCPUTime()->Unit (benchmark::kMillisecond);
BENCHMARK (elementsAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (presetsAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (presets13MiB)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneNormal)->MeasureProcessCPUTime()->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneLargeValueAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneLargeValueAtCapUnchecked)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneMostValuesAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneMostValuesAtCapUnchecked)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (standaloneReadersMostValuesAtCap)->MeasureProcessCPUTime()->Iterations (2)->Unit (benchmark::kMillisecond);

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
