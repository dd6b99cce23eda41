#pragma once

// A small plug-in host: loads a VST3 or LV2 bundle the way a DAW does and
// drives it. The interface is free of JUCE types so that test programs need
// nothing but this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vqx::host
{
enum class Format
{
    vst3,
    lv2
};

// Starts the library's message thread on the calling thread; keep one alive
// while plug-ins are loaded.
class Session
{
public:
    Session();
    ~Session();
    Session (const Session&) = delete;
    Session& operator= (const Session&) = delete;

    // Runs the message loop for the given time (editor painting, timers).
    static void pumpMessages (int milliseconds);
};

struct BusInfo
{
    std::string name;
    int channels = 0;
    bool enabled = false;
};

class HostedPlugin
{
public:
    // Scans the bundle and instantiates the first plug-in in it; null and a
    // message in `error` when that fails.
    static std::unique_ptr<HostedPlugin> load (Format format,
                                               const std::string& bundlePath,
                                               double sampleRate,
                                               int blockSize,
                                               std::string& error);
    ~HostedPlugin();

    std::string getName() const;
    std::vector<BusInfo> getInputBuses() const;
    std::vector<BusInfo> getOutputBuses() const;

    // Main bus channels (1 or 2) in and out, side chain on or off.
    bool setLayout (int mainChannels, bool sideChain);
    bool supportsLayout (int mainChannels, bool sideChain) const;

    void prepare (double sampleRate, int maxBlockSize);
    void release();

    // Planar audio in place: all input channels of the enabled buses, main
    // first, then the side chain; the first outputs are written back.
    void process (std::vector<std::vector<float>>& channels, int offset, int numFrames);
    int getTotalInputChannels() const;
    int getTotalOutputChannels() const;

    int getLatencySamples() const;
    int getLatencyChangeCount() const;

    int getNumParameters() const;
    std::string getParameterName (int index) const;
    int findParameter (const std::string& name) const;
    float getParameter (int index) const;
    void setParameter (int index, float normalised);
    std::string getParameterText (int index) const;
    // As a host does when the user types a value: text to normalised value.
    bool setParameterFromText (int index, const std::string& text);

    int getNumPrograms() const;
    std::string getProgramName (int index) const;
    void setCurrentProgram (int index);

    std::vector<std::uint8_t> getState();
    void setState (const std::vector<std::uint8_t>& state);

    // Opens the editor in a desktop window; false when the plug-in has none
    // or no display is available.
    bool openEditor();
    bool isEditorOpen() const;
    int getEditorWidth() const;
    int getEditorHeight() const;
    bool saveEditorSnapshot (const std::string& pngPath);
    void closeEditor();

private:
    struct Impl;
    explicit HostedPlugin (std::unique_ptr<Impl>);
    std::unique_ptr<Impl> impl;
};
} // namespace vqx::host
