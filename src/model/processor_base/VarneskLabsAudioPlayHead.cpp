// The play head wrapper and the bridge to REAPER's extension API.
#include "model/processor_base/VarneskLabsAudioProcessor.h"

#include "model/params/NameBytes.h"
#include "model/params/NumberText.h"

namespace
{
// Vendor-specific request indices answered by handleVstManufacturerSpecific; any other index gets
// 0.
constexpr juce::int32 requestIsStepped = 8;
constexpr juce::int32 requestTextToValue = 27;
// Returned for either request above once it has been handled.
constexpr juce::pointer_sized_int answerHandled = 0xBEEF;
// Room taken for the host's text buffer when the parsed value is written back into it.
constexpr int textReplyBytes = 256;
// Buffer for the track name; its last byte is forced to zero after the host fills it.
constexpr int trackNameBytes = 2048;

const juce::ReaperExtensions::Api& reaper() { return juce::ReaperExtensions::api(); }

// Wraps a host-side name in the product name and quotes, e.g. a take named Vocal gives VQX Gravik
// "Vocal".
juce::String quoted (const juce::String& name) { return "VQX Gravik \"" + name + "\""; }

// Text a host hands over, which the library would read as UTF-8 unchecked: bytes
// that are not UTF-8 count as no text.
juce::String hostText (const char* text)
{
    return text != nullptr && NameBytes::isUtf8 (text) ? juce::String::fromUTF8 (text) : juce::String();
}
} // namespace

using PlayHead = VarneskLabsAudioProcessor::VarneskLabsAudioPlayHead;

//==============================================================================
PlayHead::VarneskLabsAudioPlayHead (VarneskLabsAudioProcessor& ownerProcessor) : owner (ownerProcessor) {}

// Forwards to the host play head that setPlayHead last stored; with none, the position is empty.
juce::Optional<juce::AudioPlayHead::PositionInfo> PlayHead::getPosition() const
{
    if (auto* host = getHostPlayHead())
        return host->getPosition();
    return {};
}

// Transport control is offered only once a REAPER record is bound.
bool PlayHead::canControlTransport() { return isBound(); }

// Both functions must be present before either is called, so playback is never started by a table
// that cannot stop it.
void PlayHead::transportPlay (bool shouldStartPlaying)
{
    const auto& api = reaper();
    if (! isBound() || api.OnPlayButton == nullptr || api.OnStopButton == nullptr)
        return;
    if (shouldStartPlaying)
        api.OnPlayButton();
    else
        api.OnStopButton();
}

// Same rule as for play: the record and stop functions must both exist.
void PlayHead::transportRecord (bool shouldStartRecording)
{
    const auto& api = reaper();
    if (! isBound() || api.CSurf_OnRecord == nullptr || api.CSurf_OnStop == nullptr)
        return;
    if (shouldStartRecording)
        api.CSurf_OnRecord();
    else
        api.CSurf_OnStop();
}

void PlayHead::transportRewind()
{
    if (isBound() && reaper().CSurf_GoStart != nullptr)
        reaper().CSurf_GoStart();
}

// The two true flags also move the view and seek playback to the new position.
void PlayHead::setTransportPosition (double seconds)
{
    if (isBound() && reaper().SetEditCurPos != nullptr)
        reaper().SetEditCurPos (seconds, true, true);
}

//==============================================================================
void VarneskLabsAudioProcessor::setPlayHead (juce::AudioPlayHead* hostPlayHead)
{
    // The Standalone player calls this around every audio callback: only swap
    // the pointer the wrapper forwards to, never allocate here.
    playHeadWrapper->setHostPlayHead (hostPlayHead);
    // The host is handed the wrapper, not its own play head, so transport calls reach the REAPER
    // bridge.
    juce::AudioProcessor::setPlayHead (playHeadWrapper.get());
}

void VarneskLabsAudioProcessor::setIHostApplication (Steinberg::FUnknown* context)
{
    if (context == nullptr)
        return;

    // The context is read through the FUnknown layout declared in ReaperExtensions.h; a host that
    // does not answer REAPER's interface id, or answers with null, leaves the instance unbound.
    auto* unknown = reinterpret_cast<reaper_vst3::FUnknownAbi*> (context);
    void* object = nullptr;
    if (unknown->queryInterface (reinterpret_cast<const char*> (reaper_vst3::interfaceId), &object) != reaper_vst3::resultOk
        || object == nullptr)
        return;

    // The reference from queryInterface now belongs to the record, which releases it in its
    // destructor, at once if bindReaper drops the record.
    bindReaper (juce::ReaperExtensions::fromVst3 (*static_cast<reaper_vst3::IReaperHostApplication*> (object)));
}

void VarneskLabsAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    // VST2 offers no interface query, so the host-type check alone decides whether the callback is
    // treated as REAPER's.
    if (! juce::PluginHostType().isReaper())
        return;
    bindReaper (juce::ReaperExtensions::fromVst2 (std::move (callback)));
}

void VarneskLabsAudioProcessor::bindReaper (std::unique_ptr<juce::ReaperExtensions> record)
{
    // The audio thread may be asking the bound record already; a second
    // binding keeps the first.
    if (record == nullptr || getReaperApi() != nullptr)
        return;

    // The table is filled only once per process, so for later instances this does nothing and the
    // check below reads the table the first instance loaded.
    juce::ReaperExtensions::Native::performInit (record.get());
    // GetCursorPosition is the sign that the table loaded; without it the record is dropped and
    // the instance stays unbound.
    if (reaper().GetCursorPosition == nullptr)
        return;

    // Published with release order; the processor's destructor deletes the record.
    reaperApi.store (record.release(), std::memory_order_release);
}

// The take name is tried first and the track name only when no take name came back; a name the
// user set by hand is never replaced.
void VarneskLabsAudioProcessor::updateInstanceNameFromHost()
{
    auto* bound = getReaperApi();
    if (bound == nullptr || ! isInstanceNameAutomatic())
        return;

    juce::String newName;

    if (reaper().GetTakeName != nullptr)
    {
        if (auto* take = bound->getParent (juce::ReaperExtensions::parentTake))
        {
            const auto takeName = hostText (reaper().GetTakeName (take));
            if (takeName.isNotEmpty())
                newName = quoted (takeName);
        }
    }

    if (newName.isEmpty() && reaper().GetSetMediaTrackInfo_String != nullptr)
    {
        if (auto* track = bound->getParent (juce::ReaperExtensions::parentTrack))
        {
            char buffer[trackNameBytes] = {};
            if (reaper().GetSetMediaTrackInfo_String (track, "P_NAME", buffer, false))
            {
                // Terminates the buffer even when the host filled all of it.
                buffer[trackNameBytes - 1] = 0;
                const auto trackName = hostText (buffer);
                if (trackName.isNotEmpty())
                    newName = quoted (trackName);
            }
        }
    }

    // An automatic request with a non-empty name numbers it, e.g. VQX Gravik "Vocal" (1), and
    // clears the automatic flag, so later prepares keep this name.
    if (newName.isNotEmpty())
        setInstanceName (newName, true);
}

juce::pointer_sized_int VarneskLabsAudioProcessor::handleVstManufacturerSpecific (juce::int32 index,
                                                                                   juce::pointer_sized_int value,
                                                                                   void* ptr, float opt)
{
    // value carries the host parameter index; an out-of-range value becomes store index -1, which
    // is passed on as is.
    const int hostIndex = (value >= 0 && value < static_cast<juce::pointer_sized_int> (hostParameters.size()))
                              ? static_cast<int> (value)
                              : -1;
    auto& parameter = getParameterAt (hostIndex >= 0 ? hostParameters[static_cast<size_t> (hostIndex)]->getStoreIndex() : -1);

    if (index == requestIsStepped)
        return parameter.getNumSteps() > 0 ? answerHandled : 0;

    if (index == requestTextToValue)
    {
        auto* text = static_cast<char*> (ptr);
        const auto input = hostText (text);
        // opt receives the normalized value, which is written over the host's text with six
        // decimals; on failure the text is emptied, and both cases report the request as handled.
        if (parameter.textToNormalized (input, opt))
        {
            if (text != nullptr)
                NumberText::formatFixed (static_cast<double> (opt), 6).copyToUTF8 (text, textReplyBytes);
        }
        else if (text != nullptr)
        {
            text[0] = 0;
        }
        return answerHandled;
    }

    return 0;
}
