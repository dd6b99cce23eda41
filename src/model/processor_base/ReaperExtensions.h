#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// REAPER's VST3 host-application interface, declared from its interface id and
// method order: the three methods of Steinberg's FUnknown, then the API getter
// and the parent getter.
namespace reaper_vst3
{
using TUID = char[16];

constexpr int32_t resultOk = 0;

class FUnknownAbi
{
public:
    virtual int32_t queryInterface (const TUID iid, void** object) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    ~FUnknownAbi() = default;
};

class IReaperHostApplication : public FUnknownAbi
{
public:
    // Address of a REAPER API function, or null.
    virtual void* getReaperApi (const char* functionName) = 0;
    // The object that holds the plug-in: 1 its track, 2 its take.
    virtual void* getReaperParent (uint32_t what) = 0;

protected:
    ~IReaperHostApplication() = default;
};

// 79655E36-77EE4267-A573FEF7-4912C27C, each word stored most significant byte first.
constexpr unsigned char interfaceId[16] = { 0x79, 0x65, 0x5E, 0x36, 0x77, 0xEE, 0x42, 0x67,
                                            0xA5, 0x73, 0xFE, 0xF7, 0x49, 0x12, 0xC2, 0x7C };
} // namespace reaper_vst3

namespace juce
{
// What binds this plug-in instance to REAPER's extension API.
struct ReaperExtensions
{
    using HostCallback = std::function<VSTCallbackHandler::VstHostCallbackType>;
    using FunctionGetter = void* (*) (const ReaperExtensions*, const char* name);

    static constexpr int parentTrack = 1;
    static constexpr int parentTake = 2;

    // The VST2 callback; the wrapper has already bound this instance's effect into it.
    HostCallback hostCallback;
    // Set when bound through VST3; one reference held.
    reaper_vst3::IReaperHostApplication* reaperHost = nullptr;
    FunctionGetter getFunction = nullptr;

    static std::unique_ptr<ReaperExtensions> fromVst3 (reaper_vst3::IReaperHostApplication& host);
    static std::unique_ptr<ReaperExtensions> fromVst2 (HostCallback callback);

    ReaperExtensions() = default;
    ~ReaperExtensions();
    ReaperExtensions (const ReaperExtensions&) = delete;
    ReaperExtensions& operator= (const ReaperExtensions&) = delete;

    void* getApiFunction (const char* name) const;
    // The track (parentTrack) or take (parentTake) holding this instance, or null.
    void* getParent (int what) const;

    // The REAPER functions this plug-in calls, filled by name; a function that
    // REAPER does not provide stays null.
    struct Api
    {
        double (*GetCursorPosition)() = nullptr;
        void (*OnPlayButton)() = nullptr;
        void (*OnStopButton)() = nullptr;
        void (*CSurf_OnRecord)() = nullptr;
        void (*CSurf_OnStop)() = nullptr;
        void (*CSurf_GoStart)() = nullptr;
        void (*SetEditCurPos) (double time, bool moveView, bool seekPlay) = nullptr;
        const char* (*GetTakeName) (void* take) = nullptr;
        bool (*GetSetMediaTrackInfo_String) (void* track, const char* parameterName, char* buffer, bool setNewValue) = nullptr;
        int (*Audio_IsRunning)() = nullptr;

        void load (const std::function<void* (const char*)>& getFunction);
    };

    // The process-wide table, shared by every instance.
    static const Api& api() noexcept;

    struct Native
    {
        // Loads the process-wide table through the record's getter the first
        // time it is called in the process; later calls reuse it.
        static void performInit (const ReaperExtensions* record);
        static bool isLoaded() noexcept;
        // Lets tests start from an unloaded table.
        static void unloadForTesting();
    };
};
} // namespace juce
