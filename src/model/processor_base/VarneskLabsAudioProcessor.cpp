/*
 * Implements the plug-in's processor base. It builds host parameters over the preset store,
 * optionally in a host-specific order. It keeps a process-wide registry of live instances that
 * gives each instance a unique name. Float audio runs through a double work buffer in slices, and
 * per-chunk housekeeping applies changed parameters and serves waiting data readers. The
 * constructor registers the instance as its last step; the destructor unregisters it and, when no
 * instance remains, releases the shared fonts and settings document.
 */
#include "model/processor_base/VarneskLabsAudioProcessor.h"

#include "lookandfeel/EmbeddedFonts.h"
#include "model/preset_store/SettingsStore.h"

#include <set>

namespace
{
const juce::String productName ("VQX Gravik");
const juce::String settingsFileName ("VQX Gravik.conf");
const juce::String initialStateVersion ("1.0.5");

// Every live processor of the plug-in in this process, and the lock that
// guards it and every instance's name. Taken before the fonts' lock and before
// the settings document's lock.
struct LiveProcessors
{
    juce::CriticalSection lock;
    std::set<VarneskLabsAudioProcessor*> processors;
};

// A function-local static, so the registry is built once, thread-safely, before the first
// processor registers.
LiveProcessors& liveProcessors()
{
    static LiveProcessors registry;
    return registry;
}
} // namespace

//==============================================================================
VarneskLabsAudioProcessor::VarneskLabsAudioProcessor (ParamManager* parameters,
                                                      const BusesProperties& buses,
                                                      const std::vector<int32_t>& hostOrder)
    : juce::AudioProcessor (buses),
      DataInterface (getCallbackLock()),
      presetStateManager (parameters, settingsFileName),
      stateVersion (initialStateVersion),
      playHeadWrapper (std::make_unique<VarneskLabsAudioPlayHead> (*this))
{
    // The host sees the wrapper from the start, before any setPlayHead call.
    juce::AudioProcessor::setPlayHead (playHeadWrapper.get());
    // handOnHostValues runs whenever the preset store has applied values coming from the host.
    presetStateManager.setHostValuesAppliedCallback ([this] { handOnHostValues(); });

    if (! hostOrder.empty())
        presetStateManager.setHostParameterOrder (hostOrder);

    const int numParameters = getNumStoreParameters();
    hostParameters.resize (static_cast<size_t> (numParameters), nullptr);
    for (int hostIndex = 0; hostIndex < numParameters; ++hostIndex)
    {
        // With a host order, host position i shows store parameter hostToStoreIndex[i]: if host 0
        // maps to store 3, host parameter 0 edits store 3. hostParameters is indexed by host
        // position.
        const int storeIndex = presetStateManager.hostOrderSet
                                   ? presetStateManager.hostToStoreIndex[static_cast<size_t> (hostIndex)]
                                   : hostIndex;
        auto* hostParameter = new VarneskLabsAudioProcessorParameter (*this, storeIndex);
        addParameter (hostParameter);
        hostParameters[static_cast<size_t> (hostIndex)] = hostParameter;
        // If several parameters carry the bypass flag, the last one in host order becomes the
        // host's bypass parameter.
        if ((getParameterAt (storeIndex).getFlags() & Parameter::bypassFlag) != 0)
            bypassHostParameter = hostParameter;
    }

    // Priority parameters are listed by store index; housekeeping checks them on every chunk.
    for (int i = 0; i < numParameters; ++i)
        if ((getParameterAt (i).getFlags() & Parameter::priority) != 0)
            priorityParameters.push_back (i);

    // Runs last because it registers this instance, which makes it visible to other instances'
    // name checks.
    applySettingsDefaults();
}

VarneskLabsAudioProcessor::~VarneskLabsAudioProcessor()
{
    {
        // Unregistering under the registry lock keeps other threads from naming against a dying
        // instance; the shared fonts and settings go only when no processor remains.
        auto& registry = liveProcessors();
        const juce::ScopedLock lock (registry.lock);
        registry.processors.erase (this);
        if (registry.processors.empty())
        {
            EmbeddedFonts::deleteInstance();
            SettingsStore::releaseDocument();
        }
    }

    // Takes the REAPER record out atomically before deleting it.
    delete reaperApi.exchange (nullptr, std::memory_order_acq_rel);
    // The wrapper is detached from the base before it is destroyed.
    juce::AudioProcessor::setPlayHead (nullptr);
    playHeadWrapper.reset();
}

void VarneskLabsAudioProcessor::applySettingsDefaults()
{
    juce::String value;
    // A stored value sets the flag to true only when it is "yes"; an absent or empty setting is
    // written as "no" and leaves the flag unchanged.
    if (presetStateManager.getSetting ("rendering", "always_highest_quality", {}, value) && value.isNotEmpty())
        alwaysHighestQuality = (value == "yes");
    else
        presetStateManager.setSetting ("rendering", "always_highest_quality", "no");

    preparedWithEditorOpen = false;

    auto& registry = liveProcessors();
    const juce::ScopedLock lock (registry.lock);

    // Naming and registering under one lock: two instances made at the same
    // time cannot pick the same name.
    setInstanceName ({}, true);

    // Each on_load setting is written as "0" only when absent, so a stored value is never
    // overwritten.
    if (! presetStateManager.getSetting ("on_load", "AAX_stepped_force_old_behavior", {}, value))
        presetStateManager.setSetting ("on_load", "AAX_stepped_force_old_behavior", "0");
    if (! presetStateManager.getSetting ("on_load", "AAX_useLegacyPluginID", {}, value))
        presetStateManager.setSetting ("on_load", "AAX_useLegacyPluginID", "0");

    registry.processors.insert (this);
}

//==============================================================================
const juce::String VarneskLabsAudioProcessor::getName() const { return productName; }

juce::AudioProcessorParameter* VarneskLabsAudioProcessor::getBypassParameter() const { return bypassHostParameter; }

void VarneskLabsAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // Refreshes an automatic name from REAPER's take or track each time the host prepares.
    updateInstanceNameFromHost();

    // prepared stays false while the fields below change and becomes true again only at the end.
    prepared = false;
    sampleRate = newSampleRate;

    // When the rate changes, rate-dependent parameters are marked with changedValue; the same rate
    // leaves them alone.
    if (newSampleRate != presetStateManager.preparedSampleRate)
    {
        for (int i = 0; i < getNumStoreParameters(); ++i)
        {
            auto& parameter = getParameterAt (i);
            if ((parameter.getFlags() & Parameter::rateDependent) != 0)
                parameter.markChanged (Parameter::changedValue);
        }
        presetStateManager.preparedSampleRate = newSampleRate;
    }

    preparedWithEditorOpen = (getActiveEditor() != nullptr);

    juce::String value;
    // Unlike the constructor, a missing setting here means false and is not written back.
    alwaysHighestQuality = presetStateManager.getSetting ("rendering", "always_highest_quality", {}, value)
                           && value == "yes";

    const int channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    // One double channel for each input or output, whichever count is larger, and at least one
    // frame so the slicing loop always advances.
    floatWorkBuffer.setSize (channels, juce::jmax (1, maximumExpectedSamplesPerBlock), false, true, false);

    housekeepingFrameCount = 0;
    prepared = true;
}

void VarneskLabsAudioProcessor::releaseResources()
{
    prepared = false;
    // Keeps the latency reported at release time and drops any pending latency change.
    latencySnapshot = getLatencySamples();
    latencyChangePending = false;
}

//==============================================================================
void VarneskLabsAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Every entry point takes the host values waiting for this block before processing, so the
    // block sees them.
    takeWaitingHostValues();
    processFloatBlock (buffer, midi, false);
}

void VarneskLabsAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    takeWaitingHostValues();
    processDoubleBlock (buffer, midi, false);
}

void VarneskLabsAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    takeWaitingHostValues();
    processFloatBlock (buffer, midi, true);
}

void VarneskLabsAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    takeWaitingHostValues();
    processDoubleBlock (buffer, midi, true);
}

// Empty here; every float path ends up calling this method.
void VarneskLabsAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&, bool) {}

void VarneskLabsAudioProcessor::processFloatBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    // A tiny double is a subnormal float: the conversions flush to zero too.
    const juce::ScopedNoDenormals noDenormals;
    const int totalIn = getTotalNumInputChannels();
    const int totalOut = getTotalNumOutputChannels();
    const int channels = juce::jmax (totalIn, totalOut);
    const int frames = buffer.getNumSamples();

    // The work buffer is sized by prepareToPlay; only a host that processes
    // without preparing makes us allocate here.
    if (floatWorkBuffer.getNumChannels() < channels || floatWorkBuffer.getNumSamples() == 0)
        floatWorkBuffer.setSize (channels, juce::jmax (frames, 1), false, true, true);

    const int slice = floatWorkBuffer.getNumSamples();
    // Blocks longer than the work buffer run in slices, e.g. 1000 frames with a 512-frame buffer
    // run as 512, then 488.
    for (int start = 0; start < frames; start += slice)
    {
        const int n = juce::jmin (slice, frames - start);

        // Input channels the host buffer lacks are zero-filled, so the double block never reads
        // stale samples on them.
        for (int ch = 0; ch < totalIn; ++ch)
        {
            auto* dest = floatWorkBuffer.getWritePointer (ch);
            if (ch < buffer.getNumChannels())
            {
                const auto* src = buffer.getReadPointer (ch, start);
                for (int i = 0; i < n; ++i)
                    dest[i] = static_cast<double> (src[i]);
            }
            else
            {
                std::fill (dest, dest + n, 0.0);
            }
        }

        // A view over the work buffer's first n samples, without copying; every slice receives the
        // same MIDI buffer.
        juce::AudioBuffer<double> view (floatWorkBuffer.getArrayOfWritePointers(), channels, n);
        processDoubleBlock (view, midi, bypassed);

        // Only channels present in both the output count and the host buffer are written back.
        for (int ch = 0; ch < totalOut && ch < buffer.getNumChannels(); ++ch)
        {
            const auto* src = floatWorkBuffer.getReadPointer (ch);
            auto* dest = buffer.getWritePointer (ch, start);
            for (int i = 0; i < n; ++i)
                dest[i] = static_cast<float> (src[i]);
        }
    }
}

void VarneskLabsAudioProcessor::processBlockHousekeeping (int numSamples)
{
    // Priority parameters are checked on every call, and each changed flag is consumed once.
    for (const int index : priorityParameters)
        if (getParameterAt (index).takeChanged (Parameter::changedDsp))
            parameterChanged (index);

    // The counter wraps to zero past its limit, which keeps the division below in range.
    housekeepingFrameCount += numSamples;
    if (housekeepingFrameCount > housekeepingCounterLimit)
        housekeepingFrameCount = 0;

    const int numParameters = getNumStoreParameters();
    if (numParameters > 0)
    {
        // One parameter per chunk-sized step of the counter, cycling through all of them, e.g. a
        // counter twelve chunks in with 10 parameters checks index 2.
        const int index = (housekeepingFrameCount / chunkFrames) % numParameters;
        if (getParameterAt (index).takeChanged (Parameter::changedDsp))
            parameterChanged (index);
    }

    // Comes last, so a reader waiting for values is served after this chunk's parameters are
    // applied.
    serveWaitingReader();
}

//==============================================================================
Parameter& VarneskLabsAudioProcessor::getParameterAt (int index) const
{
    return presetStateManager.getParameter (index);
}

int VarneskLabsAudioProcessor::getNumStoreParameters() const
{
    return presetStateManager.getNumParameters();
}

int VarneskLabsAudioProcessor::storeToHostIndex (int index) const
{
    // Without a host order, or for an out-of-range index, the store index and host index are the
    // same.
    if (presetStateManager.hostOrderSet && index >= 0
        && index < static_cast<int> (presetStateManager.storeToHostIndex.size()))
        return presetStateManager.storeToHostIndex[static_cast<size_t> (index)];
    return index;
}

//==============================================================================
int VarneskLabsAudioProcessor::getNumPrograms()
{
    return presetStateManager.getNumSlots();
}

int VarneskLabsAudioProcessor::getCurrentProgram()
{
    const PresetStateManager::StoreLock lock (presetStateManager);
    return presetStateManager.parameterManager->currentSlot;
}

void VarneskLabsAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    bool selectable = false;
    {
        const PresetStateManager::StoreLock lock (presetStateManager);
        const auto& manager = *presetStateManager.parameterManager;
        // Factory slots can always be selected; user slots only once something has been stored in
        // them. Pending changes are applied either way.
        selectable = index < manager.numFactorySlots
                     || (manager.isSlot (index) && manager.slots[static_cast<size_t> (index)].stored);
    }
    if (selectable)
        presetStateManager.selectPreset (index);

    tryApplyPendingParameterChanges();
}

const juce::String VarneskLabsAudioProcessor::getProgramName (int index)
{
    // Out-of-range indices and unnamed presets both show N/A.
    if (index < 0 || index >= getNumPrograms())
        return "N/A";
    auto name = presetStateManager.getPresetName (index);
    return name.isNotEmpty() ? name : juce::String ("N/A");
}

void VarneskLabsAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index < 0 || index >= getNumPrograms())
        return;
    presetStateManager.renamePreset (index, newName);
}

//==============================================================================
void VarneskLabsAudioProcessor::setInstanceName (const juce::String& name, bool automatic)
{
    const juce::ScopedLock lock (liveProcessors().lock);

    if (automatic)
    {
        // Automatic naming numbers the base, e.g. the first instance gets VQX Gravik (1) and the
        // next VQX Gravik (2); only an empty request keeps the automatic flag set.
        chooseAutomaticName (name.isEmpty() ? productName : name, name.isEmpty());
        return;
    }

    // A free manual name is taken as it is and stops automatic renaming.
    if (! isNameTakenByOther (name))
    {
        instanceName = name;
        instanceNameIsAutomatic = false;
        return;
    }

    // A taken name ending in a digit after a space is renumbered from the text before the space,
    // e.g. Drums 2 becomes Drums (1) if that is free; any other taken name leaves the current name
    // unchanged.
    const int lastBlank = name.lastIndexOfChar (' ');
    if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name.getLastCharacter()) && lastBlank >= 0)
        chooseAutomaticName (name.substring (0, lastBlank), false);
}

void VarneskLabsAudioProcessor::chooseAutomaticName (const juce::String& base, bool nameWasEmpty)
{
    // Callers hold the registry lock; the set holds the names used by the other live instances.
    std::set<juce::String> taken;
    for (auto* other : liveProcessors().processors)
        if (other != this)
            taken.insert (other->instanceName);

    // Tries the suffixes (1) up to maxInstanceNumber in order; when all are taken, the name stays
    // as it was.
    for (int n = 1; n <= maxInstanceNumber; ++n)
    {
        auto candidate = base + " (" + juce::String (n) + ")";
        if (taken.count (candidate) == 0)
        {
            instanceName = std::move (candidate);
            instanceNameIsAutomatic = nameWasEmpty;
            return;
        }
    }
}

bool VarneskLabsAudioProcessor::isNameTakenByOther (const juce::String& name) const
{
    for (auto* other : liveProcessors().processors)
        if (other != this && other->instanceName == name)
            return true;
    return false;
}

// Unlike isNameTakenByOther, this counts every instance, the caller's own included, and takes the
// lock itself.
bool VarneskLabsAudioProcessor::isInstanceNameFree (const juce::String& name)
{
    auto& registry = liveProcessors();
    const juce::ScopedLock lock (registry.lock);
    for (auto* processor : registry.processors)
        if (processor->instanceName == name)
            return false;
    return true;
}

juce::String VarneskLabsAudioProcessor::getInstanceName() const
{
    // Names are written under the registry lock, so they are read under it too.
    const juce::ScopedLock lock (liveProcessors().lock);
    return instanceName;
}

bool VarneskLabsAudioProcessor::isInstanceNameAutomatic() const
{
    const juce::ScopedLock lock (liveProcessors().lock);
    return instanceNameIsAutomatic;
}

//==============================================================================
NormalizedMeter* VarneskLabsAudioProcessor::addGainReductionMeterForAax()
{
    // Only the AAX wrapper gets the extra meter; every other format gets null.
    if (wrapperType != wrapperType_AAX)
        return nullptr;

    // addParameter takes ownership, and the returned pointer lets the caller update the meter.
    auto* meter = new NormalizedMeter (juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    addParameter (meter);
    return meter;
}
