/*
 * Shared helpers for the processor tests. They set parameters by table index, choose a bus layout,
 * prepare the processor, build and fill double-precision buffers, run a block under the callback
 * lock, build a host state block and test a stretch for silence. Tests call setLayout and the
 * parameter setters before prepare, then makeBuffer and process.
 */
#pragma once

#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/ProductParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace vqx::producttest
{
namespace T = ProductParameterTable;
using Processor = VqxTesmarZuAudioProcessor;

inline void set (Processor& p, int index, double value)
{
    p.getParameterAt (index).setValue (true, value);
}

// A setting that leaves a quiet signal untouched: threshold at full scale,
// a style without saturation, unity gains.
inline void setNeutral (Processor& p, int quality)
{
    set (p, T::quality, quality);
    set (p, T::compressorMode, 9);
    set (p, T::threshold, 0.0);
    set (p, T::knee, 1.0);
}

inline void setLayout (Processor& p, int mainChannels, int sideChainChannels)
{
    const auto channels = [] (int n) {
        // Any count other than 0 or 1 gives stereo, so this helper cannot ask for 5.1.
        return n == 0 ? juce::AudioChannelSet::disabled() : (n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels (mainChannels));
    layout.inputBuses.add (channels (sideChainChannels));
    layout.outputBuses.add (channels (mainChannels));
    // ASSERT_TRUE in a void helper returns only from the helper on failure; the calling test goes
    // on.
    ASSERT_TRUE (p.setBusesLayout (layout));
}

inline void prepare (Processor& p, double rate = 44100.0, int block = 512)
{
    // The rate and block size are stored on the processor before prepareToPlay, in the order a
    // host uses.
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
}

// Channels as the host hands them: main bus first, then the side chain.
inline juce::AudioBuffer<double> makeBuffer (const Processor& p, int frames)
{
    // The larger of the input and output counts leaves room for side chain channels after the main
    // bus, e.g. four channels for stereo with a stereo side chain.
    juce::AudioBuffer<double> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), frames);
    buffer.clear();
    return buffer;
}

inline void fillNoise (juce::AudioBuffer<double>& buffer, unsigned seed, double amplitude)
{
    // A fixed seed gives the same noise on every run; channels are filled one after another from
    // one generator.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, dist (rng));
}

inline void process (Processor& p, juce::AudioBuffer<double>& buffer)
{
    juce::MidiBuffer midi;
    const juce::ScopedLock lock (p.getCallbackLock());
    p.processBlock (buffer, midi);
}

// A host state block ("VC2!", length, text, zero) around any text.
inline std::vector<char> stateBlockOf (const juce::String& text)
{
    juce::MemoryBlock block;
    {
        // The inner scope lets the stream finish writing into block before its bytes are copied.
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
    }
    const auto* bytes = static_cast<const char*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

inline bool chunkIsSilent (const juce::AudioBuffer<double>& buffer, int channel, int from, int count)
{
    // An empty range counts as silent. Any nonzero sample makes it false, and so does NaN, since
    // NaN != 0.0 holds.
    for (int i = from; i < from + count; ++i)
        if (buffer.getSample (channel, i) != 0.0)
            return false;
    return true;
}
} // namespace vqx::producttest
