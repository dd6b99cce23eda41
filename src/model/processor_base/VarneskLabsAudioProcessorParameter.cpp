// The host parameter adapter and the parameter flow between host, editor,
// store and signal processing.
#include "model/processor_base/VarneskLabsAudioProcessor.h"

#include "model/FullFence.h"

#include <cmath>

namespace
{
// Upper bound on full scans of the store per call. A second pass only finds flags set after the
// first scan passed their index, and anything still pending after three passes waits for the next
// call.
constexpr int maxPasses = 3;
} // namespace

using HostParameter = VarneskLabsAudioProcessor::VarneskLabsAudioProcessorParameter;

//==============================================================================
HostParameter::VarneskLabsAudioProcessorParameter (VarneskLabsAudioProcessor& owner, int storeIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { owner.getParameterAt (storeIndex).getKey(), 1 },
                                           owner.getParameterAt (storeIndex).getDisplayName()),
      processor (&owner),
      index (storeIndex)
{
}

// Looks the parameter up in the processor on every call, so the adapter never holds a value of its
// own and always reports the store's current state.
Parameter& HostParameter::parameter() const { return processor->getParameterAt (index); }

float HostParameter::getValue() const { return parameter().getNormalized(); }

void HostParameter::setValue (float newValue)
{
    // Some hosts send NaN or infinity for a missing value; never store it.
    if (! std::isfinite (newValue))
        return;

    // The store hands what it applies on to the signal processing.
    processor->presetStateManager.setNormalizedValueFromHost (index, newValue);
}

// The store keeps its default as a plain value, but the host expects 0 ... 1, so the default is
// converted through the parameter's own mapping.
float HostParameter::getDefaultValue() const
{
    auto& p = parameter();
    return p.valueToNormalized (p.getDefault());
}

juce::String HostParameter::getName (int) const { return parameter().getDisplayName(); }

juce::String HostParameter::getLabel() const { return parameter().getUnit(); }

// A parameter with zero steps is continuous and reports the library's default step count. A
// discrete one reports the store's count, and a count of 2 also makes it boolean.
int HostParameter::getNumSteps() const
{
    return isDiscrete() ? parameter().getNumSteps() : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool HostParameter::isDiscrete() const { return parameter().getNumSteps() != 0; }

bool HostParameter::isBoolean() const { return parameter().getNumSteps() == 2; }

juce::String HostParameter::getText (float normalizedValue, int) const
{
    return parameter().normalizedToText (normalizedValue);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    // The VST3 wrapper reports any answer as success, so an unreadable text
    // keeps the current value instead of moving the parameter.
    auto& p = parameter();
    // Read only when textToNormalized reports success.
    float normalized = 0.0f;
    if (p.textToNormalized (text, normalized))
        return normalized;
    return p.getNormalized();
}

bool HostParameter::isOrientationInverted() const { return (parameter().getFlags() & Parameter::inverted) != 0; }

bool HostParameter::isAutomatable() const { return (parameter().getFlags() & Parameter::notAutomatable) == 0; }

// The store's priority flag is what the host sees as a meta parameter.
bool HostParameter::isMetaParameter() const { return (parameter().getFlags() & Parameter::priority) != 0; }

juce::AudioProcessorParameter::Category HostParameter::getCategory() const { return genericParameter; }

juce::String HostParameter::getCurrentValueAsText() const { return parameter().getText(); }

juce::StringArray HostParameter::getAllValueStrings() const
{
    auto& p = parameter();
    juce::StringArray texts;
    // A continuous parameter has no list. A discrete one gets one text per integer from its
    // minimum to its maximum, both included; for example, 0 ... 2 yields three texts.
    if (p.getNumSteps() == 0)
        return texts;
    for (int i = p.getIntMinimum(); i <= p.getIntMaximum(); ++i)
        texts.add (p.valueToText (static_cast<double> (i)));
    return texts;
}

//==============================================================================
bool VarneskLabsAudioProcessor::isAudioRunning() const
{
    // Asks REAPER's engine only when bound and the function was resolved. Otherwise this falls
    // back to whether prepareToPlay has run.
    if (getReaperApi() != nullptr)
        if (auto* isRunning = juce::ReaperExtensions::api().Audio_IsRunning)
            return isRunning() != 0;
    return prepared.load();
}

void VarneskLabsAudioProcessor::applyPendingParameterChanges()
{
    // With a remote link present nothing is applied here, and the changedDsp flags stay set.
    if (getRemoteLink() != nullptr)
        return;

    // Parameter application may run the signal path's filters; keep
    // subnormals out of it, and leave the caller's mode as it was.
    const juce::ScopedNoDenormals noDenormals;

    // Priority parameters go first and do not count towards the limit below.
    for (const int index : priorityParameters)
        if (getParameterAt (index).takeChanged (Parameter::changedDsp))
            parameterChanged (index);

    // Caps the work per call while audio runs. With a host block of 512 frames, 512 / 32 allows 16
    // applications. The cap is lifted when the engine is stopped or the block is shorter than one
    // chunk.
    int limit = std::numeric_limits<int>::max();
    const int hostBlockSize = getBlockSize();
    if (hostBlockSize >= chunkFrames && isAudioRunning())
        limit = hostBlockSize / chunkFrames;

    int count = 0;
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        int appliedInPass = 0;
        for (int i = 0; i < getNumStoreParameters(); ++i)
        {
            if (! getParameterAt (i).takeChanged (Parameter::changedDsp))
                continue;
            parameterChanged (i);
            ++appliedInPass;
            // The count runs across all passes, so the limit holds for the whole call.
            if (++count >= limit)
                return;
        }
        if (appliedInPass == 0)
            return;
    }
}

bool VarneskLabsAudioProcessor::tryApplyPendingParameterChanges()
{
    // The first round returns false if the lock is busy. Any later round that finds it busy
    // returns true, because something was already applied.
    for (bool applied = false;; applied = true)
    {
        {
            const juce::ScopedTryLock lock (getCallbackLock());
            if (! lock.isLocked())
                return applied;
            // Cleared before applying, so host values handed on during application set the flag
            // again and force another round.
            hostValuesWaiting.store (false);
            applyPendingParameterChanges();
        }
        // Host values that found the lock held while we applied left themselves to us.
        fullFence();
        if (! hostValuesWaiting.load())
            return true;
    }
}

void VarneskLabsAudioProcessor::handOnHostValues()
{
    // The flag is set and fenced before the try. Either this try gets the lock, or the holder sees
    // the flag after its own fence; no value is left behind.
    hostValuesWaiting.store (true);
    fullFence(); // pairs with the one above
    tryApplyPendingParameterChanges();
}

void VarneskLabsAudioProcessor::takeWaitingHostValues()
{
    // Parked values reach the store first, and are then applied if they or earlier host values set
    // the flag.
    presetStateManager.applyParkedHostValues();
    if (hostValuesWaiting.load())
        tryApplyPendingParameterChanges();
}

Parameter& VarneskLabsAudioProcessor::setParameterFromEditor (int index, float normalized)
{
    // The store takes the value first, so the apply that follows sees it flagged.
    presetStateManager.setNormalizedValue (index, normalized);

    if (getRemoteLink() == nullptr)
        tryApplyPendingParameterChanges();

    auto& parameter = getParameterAt (index);
    if (index < 0 || index >= getNumStoreParameters())
        return parameter;

    const int hostIndex = storeToHostIndex (index);
    if (hostIndex >= 0 && hostIndex < getParameters().size())
        sendParamChangeMessageToListeners (hostIndex, normalized);

    // The host was told just above, so the next syncAllParametersWithHost does not send this value
    // again.
    parameter.clearChanged (Parameter::changedHost);
    return parameter;
}

void VarneskLabsAudioProcessor::syncAllParametersWithHost()
{
    {
        // Unlike the try path, this waits for the callback lock so that priority parameters are
        // always applied before the host is notified.
        const juce::ScopedLock lock (getCallbackLock());
        for (const int index : priorityParameters)
            if (getParameterAt (index).takeChanged (Parameter::changedDsp))
                parameterChanged (index);
    }

    const int numHostParameters = getParameters().size();
    for (int i = 0; i < getNumStoreParameters(); ++i)
    {
        auto& parameter = getParameterAt (i);
        if (! parameter.takeChanged (Parameter::changedHost))
            continue;
        const int hostIndex = storeToHostIndex (i);
        if (hostIndex >= 0 && hostIndex < numHostParameters)
            sendParamChangeMessageToListeners (hostIndex, parameter.getNormalized());
    }
}

void VarneskLabsAudioProcessor::beginParameterGesture (int index)
{
    // A negative host index turns into a huge size_t here and fails the bound check.
    const auto hostIndex = static_cast<size_t> (storeToHostIndex (index));
    if (index >= 0 && hostIndex < hostParameters.size())
        hostParameters[hostIndex]->beginChangeGesture();
}

void VarneskLabsAudioProcessor::endParameterGesture (int index)
{
    const auto hostIndex = static_cast<size_t> (storeToHostIndex (index));
    if (index >= 0 && hostIndex < hostParameters.size())
        hostParameters[hostIndex]->endChangeGesture();
}

void VarneskLabsAudioProcessor::applyChangesAndUpdateHostDisplay()
{
    // Applies without waiting, then asks the host to refresh its parameter display.
    tryApplyPendingParameterChanges();
    updateHostDisplay();
}
