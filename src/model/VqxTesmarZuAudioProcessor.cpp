/*
 * Cuts host blocks into chunks for a compressor engine with a mono and a stereo path, and feeds
 * parameter changes into that engine. A change is marked on its parameter with the changedDsp bit.
 * applyAllPending takes those bits, and parameterChanged sends each index to an apply function,
 * which reads the clamped values and writes them into the active path. The compression style, read
 * from CompressorModeTable, swaps compressors, sets dual release and saturation, and marks the
 * parameters that depend on it so they are applied again. Setting lastModeIndex to -1 forces the
 * whole style to be applied again. A new latency goes to the host at once, or waits, with
 * latencyChangePending set, while audio runs.
 */
#include "model/VqxTesmarZuAudioProcessor.h"

#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"
#include "model/CompressorModeTable.h"
#include "model/params/ParamManager.h"
#include "model/params/ProductParameterTable.h"

#include <cmath>

namespace
{
namespace T = ProductParameterTable;
using vqx::dsp::MonoBlock;
using vqx::dsp::StereoBlock;
using vqx::dsp::TesmarCompressor;

// A host block of two and a half chunks runs as two full chunks and then a half one.
constexpr int chunk = vqx::dsp::kMaxBlockFrames;
// exp (dB * this) turns decibels into a linear gain: exp (-14 * 0.11513) ≈ 0.1995.
constexpr double ln10Over20 = 0.11512925464970228;
constexpr double dbPerLn = 8.685889638065037; // 20 / ln 10
// toDb reports -200 for any gain below this, and fast meter gains are raised to it.
constexpr double gainFloor = 1.0e-10;         // -200 dB
// At quality 0, saturation is forced off below this sample rate; see applyCompressionStyle.
constexpr double saturationRateLimit = 88200.0;
// applyAllPending stops after this many full sweeps, even if marks remain.
constexpr int maxApplyPasses = 3;

// 0.1 at -14 dB.
const double saturationDrive = 0.1 / std::exp (14.0 * ln10Over20);

// Pairs a parameter index with a snap spec, in whatever form applySnapRuler reads.
struct SnapRuler
{
    int index;
    const char* spec;
};

// The constructor applies each entry once.
const SnapRuler defaultSnapRulers[] = {
    { T::ratio, "1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0" },
    { T::threshold, ":::4.0" },
    { T::knee, ":::0.1" },
    { T::sideHP, "40.0,45.0,50.0,55.0,60.0,65.0,70.0,75.0,80.0,90.0,100.0,110.0,120.0,150.0,160.0,180.0,200.0,220.0,240.0" },
    { T::makeup, ":::1.0" },
    { T::attack, "0.1,0.2,0.3,0.4,0.5,0.8,1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,"
                 "60.0,80.0,100.0,150.0,180.0,200.0,250.0,500.0,600.0" },
    { T::release, "5.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,300.0,"
                  "400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0" },
};

// 20·log10 through the natural log: a gain of 0.5 gives ln 0.5 · 8.686 ≈ -6.02 dB. Zero, negative
// and NaN gains fail the comparison and give -200.
double toDb (double gain) noexcept
{
    return gain >= gainFloor ? std::log (gain) * dbPerLn : -200.0;
}

bool isBadSample (double x) noexcept
{
    // Written so that NaN fails the comparison and counts as bad.
    return ! (std::abs (x) < VqxTesmarZuAudioProcessor::inputGuardLimit);
}

// One bad sample silences the whole chunk: the filters never see it.
void guardInput (double* samples, int count) noexcept
{
    // Stops at the first bad sample; a count of zero leaves the buffer untouched.
    for (int i = 0; i < count; ++i)
    {
        if (isBadSample (samples[i]))
        {
            std::fill (samples, samples + count, 0.0);
            return;
        }
    }
}

// Used only to decide whether an AudioUnit host may take a new latency while audio runs.
bool hostIsLogicOrReaper()
{
    const juce::PluginHostType host;
    return host.isLogic() || host.isReaper();
}

// Both paths have the same fields; f receives the active one.
template <typename F>
void withActivePath (vqx::dsp::CompressorEngine& engine, F&& f)
{
    // Changes made through f reach only the active path; activePathChanged later marks everything
    // so that the other path is filled when it becomes active.
    if (engine.isMonoPathActive())
        f (engine.monoPath);
    else
        f (engine.stereoPath);
}

// The compressors that process on the active path: both entries of the stereo
// section, the first of the mono section.
template <typename F>
void forActiveCompressors (vqx::dsp::CompressorEngine& engine, F&& f)
{
    // In mono only entry 0 is processed, so entry 1 is left alone.
    if (engine.isMonoPathActive())
    {
        f (*engine.monoPath.section.activeCompressors[0]);
        return;
    }
    f (*engine.stereoPath.section.activeCompressors[0]);
    f (*engine.stereoPath.section.activeCompressors[1]);
}

// A missing bus gives a disabled set, so comparisons with mono or stereo simply fail.
juce::AudioChannelSet currentLayout (const juce::AudioProcessor& p, bool isInput, int bus)
{
    if (auto* b = p.getBus (isInput, bus))
        return b->getCurrentLayout();
    return juce::AudioChannelSet::disabled();
}
} // namespace

//==============================================================================
VqxTesmarZuAudioProcessor::VqxTesmarZuAudioProcessor()
    : VarneskLabsAudioProcessor (buildParameterTable().release(),
                                 BusesProperties()
                                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                     .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true),
                                 {})
{
    // The engine is built and prepared for 44100 Hz by its own constructor.
    for (const auto& ruler : defaultSnapRulers)
        presetStateManager.applySnapRuler (ruler.index, ruler.spec, true);
    // Runs after all the default rulers have been applied.
    presetStateManager.writeDefaultSnapRulers();

    // May come back null; updateMeterParameter checks for that before each write.
    meterParameter = addGainReductionMeterForAax();
}

VqxTesmarZuAudioProcessor::~VqxTesmarZuAudioProcessor() = default;

//==============================================================================
void VqxTesmarZuAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // The base class runs first, before the lock is taken.
    VarneskLabsAudioProcessor::prepareToPlay (newSampleRate, maximumExpectedSamplesPerBlock);

    // Keeps blocks from running while the engine is prepared again and changes are applied.
    const juce::ScopedLock lock (getCallbackLock());

    // Passing true clears the changedDsp bit, so applyAllPending does not apply the quality a
    // second time.
    int quality = intValue (T::quality, true);
    // Offline rendering with alwaysHighestQuality uses quality 2 whatever the parameter says.
    if (isNonRealtime() && alwaysHighestQuality)
        quality = 2;

    // The new quality is compared against the active path's quality. On a change, both paths take
    // it, rate-dependent parameters are marked, and the whole style is applied again.
    const int activeQuality = engine.isMonoPathActive() ? engine.monoPath.quality : engine.stereoPath.quality;
    if (quality != activeQuality)
    {
        engine.stereoPath.quality = engine.monoPath.quality = quality;
        markRateDependent();
        lastModeIndex = -1;
        markParameter (T::compressorMode, Parameter::changedDsp);
    }

    // The dual-stage release and the saturation rule depend on the rate: a
    // new rate applies the whole style again.
    if (newSampleRate != enginePreparedRate)
    {
        // A new rate also applies the whole style again; the rate is remembered only after this
        // comparison.
        lastModeIndex = -1;
        markParameter (T::compressorMode, Parameter::changedDsp);
    }
    enginePreparedRate = newSampleRate;

    // Runs after the quality is stored, in the same order applyQuality uses.
    engine.prepare (newSampleRate);

    // A mono main input forces the mono path, but only while stereoMode is nonzero; see
    // updateForcedMono.
    updateForcedMono (currentLayout (*this, true, 0) == juce::AudioChannelSet::mono());
    // The side chain counts as active only with a second input bus that has channels.
    sideChainBusActive = getBusCount (true) == 2 && getChannelCountOfBus (true, 1) > 0;

    // With a remote link set, the marks stay set and nothing is applied here.
    if (getRemoteLink() == nullptr)
        applyAllPending();

    const int latency = engine.getLatencySamples();
    setLatencySamples (latency);
    // reportLatencyChange compares against this snapshot, so it reports only real changes.
    latencySnapshot = latency;

    // Happens after all changes are applied, so the engine starts settled with its new values.
    engine.reset();
    // setStateInformation reads this to decide whether to reset the engine.
    processedSincePrepare = false;
}

void VqxTesmarZuAudioProcessor::applyAllPending()
{
    const juce::ScopedNoDenormals noDenormals;

    // Priority parameters go first; takeChanged clears their bit, so the sweep below skips them
    // unless something marks them again.
    for (const int index : priorityParameters)
        if (getParameterAt (index).takeChanged (Parameter::changedDsp))
            parameterChanged (index);

    // A style marks parameters of lower index again; further passes catch them.
    for (int pass = 0; pass < maxApplyPasses; ++pass)
    {
        // Say compressorMode is applied and marks attack at a lower index: this pass has already
        // gone past attack, so the next pass takes it. A pass that finds nothing ends the loop.
        bool any = false;
        for (int i = 0; i < getNumStoreParameters(); ++i)
        {
            if (getParameterAt (i).takeChanged (Parameter::changedDsp))
            {
                parameterChanged (i);
                any = true;
            }
        }
        if (! any)
            break;
    }
}

double VqxTesmarZuAudioProcessor::getTailLengthSeconds() const
{
    // Reports the latency as the tail: 64 samples at 48000 Hz gives about 1.33 ms.
    return static_cast<double> (engine.getLatencySamples()) / sampleRate;
}

juce::AudioProcessorEditor* VqxTesmarZuAudioProcessor::createEditor()
{
    return new VqxTesmarZuAudioProcessorEditor (*this);
}

void VqxTesmarZuAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Only forwards to the base class; the engine is untouched here.
    VarneskLabsAudioProcessor::getStateInformation (destData);
}

void VqxTesmarZuAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    VarneskLabsAudioProcessor::setStateInformation (data, sizeInBytes);

    // A loaded state is a new set-up, not a live change. Hosts restore it
    // after preparing (an LV2 host re-creates the plug-in on every prepare),
    // and its latency must not wait for a prepare that never comes: when no
    // block runs, its values reach the engine now and its latency the host.
    const juce::ScopedTryLock lock (getCallbackLock());
    // If a block holds the lock, or a remote link is set, the marks stay for a later
    // applyAllPending.
    if (! lock.isLocked() || getRemoteLink() != nullptr)
        return;
    // While this is in scope, reportLatencyChange hands the latency to the host even while audio
    // runs; the old value comes back on return.
    const juce::ScopedValueSetter<bool> atOnce (reportLatencyAtOnce, true);
    applyAllPending();

    // Before the first block the engine starts settled, as after a prepare.
    if (! processedSincePrepare)
        engine.reset();
}

bool VqxTesmarZuAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const int numInputs = layouts.inputBuses.size();
    const auto side = numInputs > 1 ? layouts.inputBuses.getReference (1) : juce::AudioChannelSet::disabled();

    // Main input and output must both be mono or both be stereo. A stereo main accepts a mono or
    // stereo side chain; a mono main accepts only a mono one. A stereo side chain on a mono main
    // is rejected.
    if (in == mono && out == mono)
        return numInputs == 1 || side.isDisabled() || side == mono;
    if (in == stereo && out == stereo)
        return numInputs == 1 || side.isDisabled() || side == mono || side == stereo;
    return false;
}

//==============================================================================
void VqxTesmarZuAudioProcessor::updateForcedMono (bool mainInputIsMono)
{
    // With stereoMode nonzero, forcedMono follows the main input, and each change rebuilds the
    // active path. With stereoMode 0, only a stereo input clears it, and nothing is marked.
    if (engine.stereoMode != 0)
    {
        if (engine.forcedMono != mainInputIsMono)
        {
            engine.forcedMono = mainInputIsMono;
            activePathChanged();
        }
    }
    else if (! mainInputIsMono)
    {
        engine.forcedMono = false;
    }
}

// The next applyAllPending rebuilds the whole state of whichever path is now active.
void VqxTesmarZuAudioProcessor::activePathChanged()
{
    lastModeIndex = -1;
    markAll (Parameter::changedDsp);
}

void VqxTesmarZuAudioProcessor::markAll (std::uint32_t bits)
{
    for (int i = 0; i < getNumStoreParameters(); ++i)
        getParameterAt (i).markChanged (bits);
}

// Sets only the changedValue bit, and only on parameters flagged as rate-dependent.
void VqxTesmarZuAudioProcessor::markRateDependent()
{
    for (int i = 0; i < getNumStoreParameters(); ++i)
    {
        auto& p = getParameterAt (i);
        if ((p.getFlags() & Parameter::rateDependent) != 0)
            p.markChanged (Parameter::changedValue);
    }
}

void VqxTesmarZuAudioProcessor::markParameter (int index, std::uint32_t bits)
{
    getParameterAt (index).markChanged (bits);
}

//==============================================================================
// Block processing

void VqxTesmarZuAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    // Stored for the engine calls below and for getDataValue.
    hostBypass = bypassed;
    processedSincePrepare = true;

    // A host buffer narrower than the buses it declared is not read past its
    // end: without room for the side chain the block runs without it, and
    // without room for the main buses it passes unchanged.
    const int mainChannels = juce::jmax (getChannelCountOfBus (true, 0), getChannelCountOfBus (false, 0));
    // Say stereo in and out are declared but the buffer has one channel: nothing is processed, but
    // the meter is still updated.
    if (buffer.getNumChannels() < mainChannels)
    {
        updateMeterParameter();
        return;
    }
    // A stereo main with a stereo side needs at least 4 buffer channels; with fewer, the block
    // runs without the side chain.
    sideChainBusActive = getBusCount (true) == 2 && getChannelCountOfBus (true, 1) > 0
                         && buffer.getNumChannels() >= getChannelCountOfBus (true, 0) + getChannelCountOfBus (true, 1);
    auto input = getBusBuffer (buffer, true, 0);
    auto output = getBusBuffer (buffer, false, 0);
    // Views only: the buffers refer to the host's channels.
    auto side = sideChainBusActive ? getBusBuffer (buffer, true, 1) : juce::AudioBuffer<double>();
    // Null tells processMono and processStereo to run without a side chain.
    auto* sideChain = sideChainBusActive ? &side : nullptr;

    const auto layout = currentLayout (*this, true, 0);
    // A mono main always takes the mono route and forces mono.
    if (layout == juce::AudioChannelSet::mono())
    {
        updateForcedMono (true);
        processMono (input, sideChain, output);
    }
    else if (layout == juce::AudioChannelSet::stereo())
    {
        if (! sideChainBusActive)
        {
            processStereo (input, nullptr, output);
        }
        else
        {
            updateForcedMono (false);
            const auto sideLayout = currentLayout (*this, true, 1);
            // A side bus that is neither mono nor stereo leaves this block unprocessed.
            if (sideLayout == juce::AudioChannelSet::stereo() || sideLayout == juce::AudioChannelSet::mono())
                processStereo (input, sideChain, output);
        }
    }

    // The meter is updated after every block, including blocks that were not processed.
    updateMeterParameter();
}

void VqxTesmarZuAudioProcessor::processMono (juce::AudioBuffer<double>& input, juce::AudioBuffer<double>* sideChain,
                                             juce::AudioBuffer<double>& output)
{
    const int frames = input.getNumSamples();
    if (input.getNumChannels() < 1 || output.getNumChannels() < 1)
        return;
    const bool useSide = sideChain != nullptr && sideChain->getNumChannels() > 0;

    for (int pos = 0; pos < frames; pos += chunk)
    {
        // Only the last chunk is short: with frames = 2·chunk + 10, it has n = 10.
        const int n = juce::jmin (chunk, frames - pos);
        MonoBlock main;
        main.count = n;
        // The guard works on the copy, so the engine gets a zeroed chunk while the host buffer
        // stays as it was.
        std::copy_n (input.getReadPointer (0, pos), n, main.samples);
        guardInput (main.samples, n);

        MonoBlock side;
        if (useSide)
        {
            side.count = n;
            std::copy_n (sideChain->getReadPointer (0, pos), n, side.samples);
            guardInput (side.samples, n);
        }

        // Without a side chain, the main block is passed again as the detector input.
        engine.monoPath.processBlock (main, useSide ? side : main, hostBypass, engine.externalSideChain);
        std::copy_n (main.samples, n, output.getWritePointer (0, pos));
        // Runs once per chunk, with that chunk's frame count.
        processBlockHousekeeping (n);
    }
}

void VqxTesmarZuAudioProcessor::processStereo (juce::AudioBuffer<double>& input, juce::AudioBuffer<double>* sideChain,
                                               juce::AudioBuffer<double>& output)
{
    const int frames = input.getNumSamples();
    if (input.getNumChannels() < 1 || output.getNumChannels() < 1)
        return;

    // Interleaves and guards in one pass: the test of a chunk is a plain or over its
    // samples, which the compiler turns into vector compares.
    const auto fill = [] (StereoBlock& block, const juce::AudioBuffer<double>& source, int pos, int n) {
        // The frames past n are zeroed, so a short last chunk holds nothing undefined past its
        // count.
        std::fill (block.frames + 2 * n, std::end (block.frames), 0.0);
        block.count = n;
        const double* left = source.getReadPointer (0, pos);
        // A mono source feeds the same samples to both sides.
        const double* right = source.getNumChannels() >= 2 ? source.getReadPointer (1, pos) : left;
        bool bad = false;
        for (int i = 0; i < n; ++i)
        {
            const double l = left[i], r = right[i];
            block.frames[2 * i] = l;
            block.frames[2 * i + 1] = r;
            // A bitwise or, not a short-circuit one, so the loop has no branch; as in guardInput,
            // one bad sample zeroes the whole chunk.
            bad |= isBadSample (l) | isBadSample (r);
        }
        if (bad)
            std::fill (block.frames, block.frames + 2 * n, 0.0);
    };

    const bool useSide = sideChain != nullptr && sideChain->getNumChannels() > 0;
    for (int pos = 0; pos < frames; pos += chunk)
    {
        const int n = juce::jmin (chunk, frames - pos);
        StereoBlock main;
        fill (main, input, pos, n);

        StereoBlock side;
        if (useSide)
            fill (side, *sideChain, pos, n);

        // The engine picks the mono or stereo path by itself; hostBypass comes from this block.
        engine.processStereoBlock (main, useSide ? side : main, hostBypass);

        double* left = output.getWritePointer (0, pos);
        // A mono output takes only the left side.
        double* right = output.getNumChannels() >= 2 ? output.getWritePointer (1, pos) : nullptr;
        for (int i = 0; i < main.count; ++i)
        {
            left[i] = main.frames[2 * i];
            if (right != nullptr)
                right[i] = main.frames[2 * i + 1];
        }
        processBlockHousekeeping (n);
    }
}

void VqxTesmarZuAudioProcessor::updateMeterParameter() noexcept
{
    // Writes 1 minus the linear gain: at -6 dB, a gain of 0.5 gives 0.5; with no reduction it
    // writes 0.
    if (meterParameter != nullptr)
        meterParameter->setValue (static_cast<float> (1.0 - activeGain()));
}

//==============================================================================
// Value ids

const vqx::dsp::TesmarCompressor& VqxTesmarZuAudioProcessor::firstActiveCompressor() const noexcept
{
    // Meter speed and detector level are always read from this compressor.
    return engine.isMonoPathActive() ? *engine.monoPath.section.activeCompressors[0]
                                     : *engine.stereoPath.section.activeCompressors[0];
}

double VqxTesmarZuAudioProcessor::activeGain() const noexcept
{
    const TesmarCompressor& first = firstActiveCompressor();
    // Fast meter: -6 dB of reduction converts to exp (-6 · 0.11513) ≈ 0.501. Slow meter: the
    // compressor's own slow gain.
    if (first.meterSpeed != 0)
        return std::exp (engine.getGainReductionDb() * ln10Over20);
    return first.getSlowMeterGain();
}

juce::var VqxTesmarZuAudioProcessor::getDataValue (int id)
{
    const TesmarCompressor& first = firstActiveCompressor();
    const auto& stereo = engine.stereoPath.section;
    // The first active compressor decides fast or slow for both channels.
    const bool fast = first.meterSpeed != 0;
    const auto channelGain = [fast] (const TesmarCompressor& c) {
        // Fast gains are held at or above gainFloor; slow gains are returned as they are.
        return fast ? juce::jmax (gainFloor, c.getFastMeterGain()) : c.getSlowMeterGain();
    };

    switch (id)
    {
        case sideChainActiveId: return sideChainBusActive;
        case forcedMonoId: return engine.forcedMono;
        case hostBypassId: return hostBypass;
        case gainId: return activeGain();
        case detectorLevelId: return toDb (first.getDetectorMeterLevel());
        // The per-channel values always come from the stereo section, even while the mono path is
        // active.
        case leftGainId: return channelGain (*stereo.activeCompressors[0]);
        case rightGainId: return channelGain (*stereo.activeCompressors[1]);
        case leftDetectorLevelId: return toDb (stereo.activeCompressors[0]->getDetectorMeterLevel());
        case rightDetectorLevelId: return toDb (stereo.activeCompressors[1]->getDetectorMeterLevel());
        // An unknown id gives an empty var.
        default: return {};
    }
}

// Writes are ignored.
void VqxTesmarZuAudioProcessor::setDataValue (int, const juce::var&) {}

//==============================================================================
// Parameter application

double VqxTesmarZuAudioProcessor::shownValue (int index, bool clearChange)
{
    auto& p = getParameterAt (index);
    // Clearing the bit here keeps applyAllPending from applying this parameter again in the same
    // sweep.
    if (clearChange)
        p.clearChanged (Parameter::changedDsp);

    // A value from a damaged state may lie outside the range; the signal
    // path only ever sees the range.
    const bool decibels = (p.getFlags() & Parameter::decibelFlag) != 0;
    // Decibel ranges are turned into linear gains before the display value is clamped: a range of
    // -20..+20 dB becomes 0.1..10, so 12 is clamped to 10.
    const auto shown = [decibels] (double v) { return decibels ? std::exp (v * ln10Over20) : v; };
    const double lo = shown (p.getMinimum());
    const double hi = shown (p.getMaximum());
    const double v = p.getDisplayValue();
    // A NaN fails both comparisons and comes out as lo.
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

int VqxTesmarZuAudioProcessor::intValue (int index, bool clearChange)
{
    auto& p = getParameterAt (index);
    if (clearChange)
        p.clearChanged (Parameter::changedDsp);
    // An out-of-range stored integer reads as the nearest bound.
    return juce::jlimit (p.getIntMinimum(), p.getIntMaximum(), p.getIntValue());
}

void VqxTesmarZuAudioProcessor::parameterChanged (int index)
{
    // Each apply function reads and clears every parameter in its group. If attack and release are
    // both marked, the attack case applies both, and release is no longer found marked.
    switch (index)
    {
        case T::sideHP:
        case T::sideHPOn: applySideChainFilter(); break;
        case T::attack:
        case T::release: applyTimes(); break;
        case T::compressorMode: applyCompressionStyle(); break;
        case T::ratio:
        case T::threshold:
        case T::knee: applyCurve(); break;
        case T::makeup:
        case T::dryMix:
        case T::output: applyGains(); break;
        case T::stereoMode: applyStereoMode(); break;
        case T::quality: applyQuality(); break;
        case T::bypass:
        {
            const bool on = intValue (T::bypass, true) != 0;
            withActivePath (engine, [on] (auto& path) { path.bypassParam = path.bypassed = on; });
            break;
        }
        // Only value 1 selects the external side chain.
        case T::sidechainMode: engine.externalSideChain = intValue (T::sidechainMode, true) == 1; break;
        case T::deltaMode:
        {
            const bool on = intValue (T::deltaMode, true) != 0;
            withActivePath (engine, [on] (auto& path) { path.section.delta = on; });
            break;
        }
        case T::meterSpeed:
        {
            // The bit was already taken by applyAllPending, so nothing is cleared. Every
            // compressor of both paths gets the speed, active or not.
            const int speed = intValue (T::meterSpeed, false);
            for (auto* c : engine.stereoPath.section.activeCompressors)
                c->setMeterSpeed (speed);
            for (auto* c : engine.monoPath.section.activeCompressors)
                c->setMeterSpeed (speed);
            break;
        }
        default: break; // the meter display parameters are the editor's
    }
}

void VqxTesmarZuAudioProcessor::applySideChainFilter()
{
    const double frequency = shownValue (T::sideHP, true);
    const int highPassOn = intValue (T::sideHPOn, true);
    // Whether the phase rotator is on comes from the current style's row.
    const int phaseRotatorOn = CompressorModeTable::row (intValue (T::compressorMode, false)).phaseRotator;
    const int factor = engine.isMonoPathActive() ? engine.monoPath.osFactor : engine.stereoPath.osFactor;
    // Normalised to the oversampled rate: 100 Hz at 48000 Hz with factor 2 gives 100 / 96000 ≈
    // 0.00104.
    const double normalised = frequency / sampleRate / factor;
    forActiveCompressors (engine, [&] (TesmarCompressor& c) { c.setSideChainFilter (highPassOn, phaseRotatorOn, normalised); });
}

void VqxTesmarZuAudioProcessor::applyTimes()
{
    const double attack = shownValue (T::attack, true);
    const double release = shownValue (T::release, true);
    const int style = intValue (T::compressorMode, false);
    // Style 3 (step 0.3) gives weight 0.7; coupling is 1 only for styles 0, 4, 5, 6 and 10.
    const double weight = 1.0 - CompressorModeTable::row (style).step;
    const double coupling = CompressorModeTable::coupling (style);
    // The times are shown in milliseconds and handed over in seconds.
    forActiveCompressors (engine, [&] (TesmarCompressor& c) { c.setTimes (attack / 1000.0, release / 1000.0, weight, coupling); });
}

void VqxTesmarZuAudioProcessor::applyCurve()
{
    const double ratio = shownValue (T::ratio, true);
    const double knee = shownValue (T::knee, true);
    const double threshold = shownValue (T::threshold, true);
    const int softKnee = CompressorModeTable::row (intValue (T::compressorMode, false)).softKnee;
    forActiveCompressors (engine, [&] (TesmarCompressor& c) { c.setCurve (0, softKnee, ratio, knee, threshold); });
}

void VqxTesmarZuAudioProcessor::applyGains()
{
    const double makeup = shownValue (T::makeup, true);
    // The dry mix is shown in percent: 50 becomes 0.5.
    const double dry = shownValue (T::dryMix, true) / 100.0;
    const double output = shownValue (T::output, true);
    withActivePath (engine, [&] (auto& path) {
        // The input gain goes back to 1 on every call, and every makeup entry gets the same value.
        path.section.inputGain = 1.0;
        for (auto& m : path.section.makeup)
            m = makeup;
        path.section.dryMix = dry;
        path.outputGain = output;
    });
}

void VqxTesmarZuAudioProcessor::applyCompressionStyle()
{
    const int style = intValue (T::compressorMode, false);
    const int old = lastModeIndex;
    // The same style as last time changes nothing.
    if (style == old)
        return;

    const auto& next = CompressorModeTable::row (style);
    // With no previous style, previous equals next, so every comparison is false and fresh alone
    // forces each step.
    const bool fresh = old < 0;
    const auto& previous = CompressorModeTable::row (fresh ? style : old);

    // A change in phase rotator applies the side-chain filter again.
    if (fresh || next.phaseRotator != previous.phaseRotator)
        markParameter (T::sideHP, Parameter::changedDsp);
    // Going from style 1 to 2 changes step from 0.1 to 0.2, so attack, release and ratio are
    // marked, and their handlers also read knee and threshold.
    if (fresh || next.step != previous.step || next.softKnee != previous.softKnee)
    {
        markParameter (T::attack, Parameter::changedDsp);
        markParameter (T::release, Parameter::changedDsp);
        markParameter (T::ratio, Parameter::changedDsp);
    }

    withActivePath (engine, [&] (auto& path) {
        auto& section = path.section;
        bool compressorsChanged = false;

        if (fresh || next.feedback != previous.feedback)
        {
            // Rows with feedback use the feedback pair; all other rows use the plain pair.
            TesmarCompressor* left = next.feedback != 0 ? static_cast<TesmarCompressor*> (&section.feedbackL) : &section.compressorL;
            TesmarCompressor* right = next.feedback != 0 ? static_cast<TesmarCompressor*> (&section.feedbackR) : &section.compressorR;
            if (section.activeCompressors[0] != left)
            {
                compressorsChanged = true;
                // Copying the state avoids a jump in gain; only the slow smoother state starts
                // again from zero.
                left->copyStateFrom (*section.activeCompressors[0]);
                right->copyStateFrom (*section.activeCompressors[1]);
                left->gainSmoother.slowState = 0.0;
                right->gainSmoother.slowState = 0.0;
            }
            section.activeCompressors[0] = left;
            section.activeCompressors[1] = right;
            // The new compressors need their filter, times and curve, so those groups are marked
            // again.
            markParameter (T::sideHP, Parameter::changedDsp);
            markParameter (T::attack, Parameter::changedDsp);
            markParameter (T::ratio, Parameter::changedDsp);
        }

        // Going from style 5 to 6 changes t1 from 3.8 to 4.0, so dual release is set again.
        if (fresh || compressorsChanged || next.dualRelease != previous.dualRelease || next.t1 != previous.t1
            || next.pct != previous.pct || next.t2 != previous.t2)
            section.setDualRelease (next.dualRelease != 0, next.t1, next.pct, next.t2);

        if (fresh || next.saturationOn != previous.saturationOn)
        {
            // At quality 0 and 48000 Hz, saturation stays off whatever the row says.
            if (path.quality == 0 && path.sampleRate < saturationRateLimit)
            {
                section.saturationOff = true;
            }
            else
            {
                section.saturationOff = next.saturationOn == 0;
                if (next.saturationOn != 0)
                    section.drive = saturationDrive;
            }
        }

        // Set on every style change.
        section.linkMode = 1;
    });

    // Stored after applying, and only for the active path; activePathChanged resets it so the
    // other path is filled later.
    lastModeIndex = style;
}

void VqxTesmarZuAudioProcessor::applyStereoMode()
{
    const int mode = intValue (T::stereoMode, true);
    if (mode == engine.stereoMode)
        return;
    engine.stereoMode = mode;
    // While forcedMono is set, a new stereo mode marks nothing.
    if (! engine.forcedMono)
        activePathChanged();
}

void VqxTesmarZuAudioProcessor::applyQuality()
{
    const int quality = intValue (T::quality, true);
    const int activeQuality = engine.isMonoPathActive() ? engine.monoPath.quality : engine.stereoPath.quality;
    if (quality == activeQuality)
        return;

    engine.stereoPath.quality = engine.monoPath.quality = quality;
    // Prepares the engine again at the current rate, resets it, marks rate-dependent parameters,
    // reports the latency and applies the whole style again.
    engine.prepare (sampleRate);
    engine.reset();
    markRateDependent();
    reportLatencyChange();
    lastModeIndex = -1;
    markParameter (T::compressorMode, Parameter::changedDsp);
}

void VqxTesmarZuAudioProcessor::reportLatencyChange()
{
    const int latency = engine.getLatencySamples();
    // An unchanged latency reports nothing.
    if (latency == latencySnapshot.load())
        return;
    latencySnapshot = latency;

    // AAX hosts take it at any time; AudioUnit hosts do so only in Logic or Reaper.
    const bool hostTakesItAnyTime = wrapperType == wrapperType_AAX
                                    || (wrapperType == wrapperType_AudioUnit && hostIsLogicOrReaper());

    // Most hosts cannot take a new latency while audio runs: it waits for the
    // next prepareToPlay and the editor tells the user.
    if (! hostTakesItAnyTime && ! reportLatencyAtOnce && isAudioRunning())
    {
        // The editor reads this flag; the latency waits for the next prepareToPlay.
        latencyChangePending = true;
        return;
    }
    setLatencySamples (latency);
    // Cleared because the host now has the current latency.
    latencyChangePending = false;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host calls this for each new instance.
    return new VqxTesmarZuAudioProcessor();
}
