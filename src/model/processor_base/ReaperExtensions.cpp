/*
 * Binds REAPER's extension functions into one process-wide table. A record is built either from
 * REAPER's VST3 host-application interface or from the VST2 host callback, and it stores the
 * matching getter that looks up a function address by name. performInit runs that getter once per
 * process, under a mutex, to fill the table. Later records find the table already loaded until
 * unloadForTesting resets it. getParent asks whichever route the record holds for the track or
 * take that contains the instance.
 */
#include "model/processor_base/ReaperExtensions.h"

#include <mutex>

namespace juce
{
namespace
{
// REAPER's vendor-specific VST2 requests.
constexpr int32 reaperOpcode = static_cast<int32> (0xdeadbeefu);
constexpr int32 getFunctionIndex = static_cast<int32> (0xdeadf00du);
constexpr int32 getParentIndex = static_cast<int32> (0xdeadf00eu);

ReaperExtensions::Api table;
std::atomic<bool> reaperApiLoaded { false };
std::mutex loadMutex;

// Used only by records made through fromVst3; without a host pointer every name yields null.
void* vst3Getter (const ReaperExtensions* record, const char* name)
{
    return record->reaperHost != nullptr ? record->reaperHost->getReaperApi (name) : nullptr;
}

// VST2 route: sends REAPER's vendor request with the function name in the pointer argument and
// takes the returned integer as the function's address.
void* vst2Getter (const ReaperExtensions* record, const char* name)
{
    if (! record->hostCallback)
        return nullptr;
    return reinterpret_cast<void*> (record->hostCallback (reaperOpcode, getFunctionIndex, 0, const_cast<char*> (name), 0.0f));
}

// Casts the looked-up address to the field's function-pointer type; a name the host does not know
// leaves the field null.
template <typename Fn>
void bindFunction (Fn& target, const std::function<void* (const char*)>& getFunction, const char* name)
{
    target = reinterpret_cast<Fn> (getFunction (name));
}
} // namespace

std::unique_ptr<ReaperExtensions> ReaperExtensions::fromVst3 (reaper_vst3::IReaperHostApplication& host)
{
    auto record = std::make_unique<ReaperExtensions>();
    record->reaperHost = &host;
    record->getFunction = vst3Getter;
    return record;
}

std::unique_ptr<ReaperExtensions> ReaperExtensions::fromVst2 (HostCallback callback)
{
    auto record = std::make_unique<ReaperExtensions>();
    record->hostCallback = std::move (callback);
    record->getFunction = vst2Getter;
    return record;
}

// Drops the one reference the VST3 route holds; a VST2 record has nothing to release.
ReaperExtensions::~ReaperExtensions()
{
    if (reaperHost != nullptr)
        reaperHost->release();
}

void* ReaperExtensions::getApiFunction (const char* name) const
{
    return getFunction != nullptr ? getFunction (this, name) : nullptr;
}

// The VST3 route is tried first; with neither route bound the answer is null.
void* ReaperExtensions::getParent (int what) const
{
    if (reaperHost != nullptr)
        return reaperHost->getReaperParent (static_cast<uint32_t> (what));
    if (hostCallback)
        return reinterpret_cast<void*> (hostCallback (reaperOpcode, getParentIndex, what, nullptr, 0.0f));
    return nullptr;
}

void ReaperExtensions::Api::load (const std::function<void* (const char*)>& getFunction)
{
    bindFunction (GetCursorPosition, getFunction, "GetCursorPosition");
    bindFunction (OnPlayButton, getFunction, "OnPlayButton");
    bindFunction (OnStopButton, getFunction, "OnStopButton");
    bindFunction (CSurf_OnRecord, getFunction, "CSurf_OnRecord");
    bindFunction (CSurf_OnStop, getFunction, "CSurf_OnStop");
    bindFunction (CSurf_GoStart, getFunction, "CSurf_GoStart");
    bindFunction (SetEditCurPos, getFunction, "SetEditCurPos");
    bindFunction (GetTakeName, getFunction, "GetTakeName");
    bindFunction (GetSetMediaTrackInfo_String, getFunction, "GetSetMediaTrackInfo_String");
    bindFunction (Audio_IsRunning, getFunction, "Audio_IsRunning");
}

const ReaperExtensions::Api& ReaperExtensions::api() noexcept { return table; }

// The check and the fill run under the same mutex, so instances binding at the same time fill the
// table only once; a null record leaves it unloaded for a later call.
void ReaperExtensions::Native::performInit (const ReaperExtensions* record)
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    if (reaperApiLoaded.load (std::memory_order_acquire) || record == nullptr)
        return;

    // The table keeps plain function addresses, so the record is needed only while load runs.
    table.load ([record] (const char* name) { return record->getApiFunction (name); });
    reaperApiLoaded.store (true, std::memory_order_release);
}

bool ReaperExtensions::Native::isLoaded() noexcept { return reaperApiLoaded.load (std::memory_order_acquire); }

void ReaperExtensions::Native::unloadForTesting()
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    // Every function pointer goes back to null before the flag is cleared.
    table = Api();
    reaperApiLoaded.store (false, std::memory_order_release);
}
} // namespace juce
