// Command-line front end of the host: inspect a bundle, render its editor, or
// time the whole plug-in on stereo noise.
#include "EditorBench.h"
#include "PluginHost.h"
#include "ProductSettings.h"
#include "../bench/BenchSignal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using vqx::host::Format;
using vqx::host::HostedPlugin;

namespace
{
// Prints the three command forms and then the editor bench's own usage text to stderr; every
// caller returns the 2 it gives as the exit status for wrong arguments.
int usage()
{
    std::fprintf (stderr,
                  "usage: vqx_host [--scale s] info <vst3|lv2> <bundle>\n"
                  "       vqx_host [--scale s] snapshot <vst3|lv2> <bundle> <out.png> [param=text ...]\n"
                  "       vqx_host [--scale s] bench <vst3|lv2> <bundle> [seconds] [param=text ...]\n"
                  "--scale stores the editor scale (1.00 to 1.50) in the settings file under HOME first.\n");
    std::fputs (vqx::host::editorBenchUsage(), stderr);
    return 2;
}

// Applies each argument from index `first` on as name=text; with `first` at or past argc it does
// nothing and succeeds.
bool applyAssignments (HostedPlugin& plugin, int argc, char** argv, int first)
{
    for (int i = first; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        // The split is at the first '=', so "mix=a=b" gives the name "mix" and the text "a=b".
        const auto eq = arg.find ('=');
        if (eq == std::string::npos)
            return false;
        // An argument without '=' fails silently; an unknown name or a text the plug-in refuses
        // prints a message before failing.
        const int index = plugin.findParameter (arg.substr (0, eq));
        if (index < 0 || ! plugin.setParameterFromText (index, arg.substr (eq + 1)))
        {
            std::fprintf (stderr, "unknown parameter: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // Leading options come off the front; the commands read the rest.
    if (argc >= 3 && std::strcmp (argv[1], "--scale") == 0)
    {
        char* end = nullptr;
        // strtod must consume the whole argument: "" and "1.2x" both leave `end` short of the
        // terminator and are rejected.
        const double scale = std::strtod (argv[2], &end);
        // NaN fails both comparisons, so it is rejected too; any value strictly between 0 and 10
        // is passed on to the settings writer.
        if (end == argv[2] || *end != '\0' || ! (scale > 0.0 && scale < 10.0))
            return usage();
        if (! vqx::host::settings::writeUiScale (scale))
        {
            std::fprintf (stderr, "cannot write %s\n", vqx::host::settings::filePath().c_str());
            return 1;
        }
        // Drops the two option words while keeping the program name at index 0: "vqx_host --scale
        // 1.25 info vst3 b" becomes "vqx_host info vst3 b", and argc goes from 6 to 4.
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    // The editor bench reads its own arguments starting from "editor-bench" and needs no loaded
    // plug-in, so it is dispatched before loading.
    if (argc >= 2 && std::strcmp (argv[1], "editor-bench") == 0)
        return vqx::host::runEditorBench (argc - 1, argv + 1);
    // Every other command needs at least a command, a format word and a bundle.
    if (argc < 4)
        return usage();

    const std::string command (argv[1]);
    // Any format word other than "lv2" is taken as VST3.
    const Format format = std::strcmp (argv[2], "lv2") == 0 ? Format::lv2 : Format::vst3;
    // Declared before the plug-in, so it outlives it: locals are destroyed in reverse order.
    vqx::host::Session session;

    constexpr double rate = 44100.0;
    constexpr int block = 512;
    std::string error;
    // The plug-in is loaded before the command is checked, so an unknown command still attempts
    // the load and exits with 1 if it fails.
    auto plugin = HostedPlugin::load (format, argv[3], rate, block, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "load failed: %s\n", error.c_str());
        return 1;
    }

    if (command == "info")
    {
        std::printf ("name: %s\n", plugin->getName().c_str());
        for (const auto& b : plugin->getInputBuses())
            std::printf ("input bus: %s, %d channels%s\n", b.name.c_str(), b.channels, b.enabled ? "" : " (off)");
        for (const auto& b : plugin->getOutputBuses())
            std::printf ("output bus: %s, %d channels%s\n", b.name.c_str(), b.channels, b.enabled ? "" : " (off)");
        for (int i = 0; i < plugin->getNumParameters(); ++i)
            std::printf ("parameter %d: %s = %s\n", i, plugin->getParameterName (i).c_str(), plugin->getParameterText (i).c_str());
        std::printf ("programs: %d\n", plugin->getNumPrograms());
        // Prepared here only, since latency is read after preparation.
        plugin->prepare (rate, block);
        vqx::host::Session::pumpMessages (200); // latency reports arrive as messages
        std::printf ("latency: %d\n", plugin->getLatencySamples());
        return 0;
    }

    // Snapshot needs an output path in argv[4], so parameter assignments start at argv[5]; with no
    // path it falls through to usage.
    if (command == "snapshot" && argc >= 5)
    {
        if (! applyAssignments (*plugin, argc, argv, 5))
            return 1;
        if (! plugin->openEditor())
        {
            std::fprintf (stderr, "no editor or no display\n");
            return 1;
        }
        // A timeout only warns, and the picture is saved anyway.
        if (! plugin->waitUntilEditorIsStill())
            std::fprintf (stderr, "the editor was still changing; saving its last picture\n");
        return plugin->saveEditorSnapshot (argv[4]) ? 0 : 1;
    }

    if (command == "bench")
    {
        // argv[4] is always the seconds slot for bench; atof reads a non-number as 0.
        const double seconds = argc >= 5 ? std::atof (argv[4]) : 60.0;
        if (! applyAssignments (*plugin, argc, argv, 5))
            return 1;
        plugin->setLayout (2, false);
        plugin->prepare (rate, block);

        // The engine benchmark's signal, so that the two figures compare.
        const int total = (int) (seconds * rate);
        // The noise comes interleaved, two samples per frame; the loop below splits it into one
        // vector per channel.
        const auto pink = vqx::bench::pinkNoiseStereo ((size_t) total);
        std::vector<std::vector<float>> audio (2, std::vector<float> ((size_t) total));
        for (size_t i = 0; i < (size_t) total; ++i)
            for (size_t c = 0; c < 2; ++c)
                audio[c][i] = pink[2 * i + c];

        const auto start = std::chrono::steady_clock::now();
        // Only whole blocks are processed: 60 s gives 2,646,000 frames, which is 5167 blocks of
        // 512 (2,645,504 frames), and the last 496 are skipped.
        for (int pos = 0; pos + block <= total; pos += block)
            plugin->process (audio, pos, block);
        const auto elapsed = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
        // The integer division total / block * block counts exactly the frames that were timed, so
        // the figure per frame excludes the skipped tail.
        std::printf ("%.1f ns per stereo frame\n", elapsed / (total / block * block));
        return 0;
    }

    // An unknown command lands here after the plug-in has already loaded.
    return usage();
}
