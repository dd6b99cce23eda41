/*
 * Tests the REAPER bridge against fakes. FakeHostApplication plays a VST3 host context that
 * answers REAPER's interface id, with an API getter over a name table of fake functions. Those
 * functions record into the FakeReaperState that the ReaperBridge fixture points the global state
 * at. SetUp and TearDown call unloadForTesting around each test, and the fakes must only be called
 * while state is set. Further tests cover the VST2 callback path, vendor-specific requests and the
 * AAX gain-reduction meter.
 */
#include "TestProcessor.h"

#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

using vqx::basetest::TestProcessor;
namespace T = ProductParameterTable;

namespace
{
// What our fake REAPER saw and what it answers.
struct FakeReaperState
{
    // Transport fakes append their name here in call order, so tests compare the exact sequence.
    std::vector<std::string> calls;
    std::string takeName;
    std::string trackName;
    // When false, getReaperParent answers null instead of the take or track object.
    bool hasTake = true;
    bool hasTrack = true;
    // Returned unchanged by the Audio_IsRunning fake.
    int audioRunning = 0;
    // Stays -1 until SetEditCurPos runs, so a test can tell no seek reached the fake.
    double editPosition = -1.0;
    bool moveView = false, seekPlay = false;
};

// Set only between SetUp and TearDown of a ReaperBridge test. The fakes dereference it, so they
// may only run in that window.
FakeReaperState* state = nullptr;
// Only their addresses matter: they are the take and track objects the fakes hand out and
// recognise.
int takeObject = 0, trackObject = 0;

double fakeGetCursorPosition() { return 0.0; }
void fakeOnPlayButton() { state->calls.push_back ("play"); }
void fakeOnStopButton() { state->calls.push_back ("stop"); }
void fakeOnRecord() { state->calls.push_back ("record"); }
void fakeOnStop() { state->calls.push_back ("surface stop"); }
void fakeGoStart() { state->calls.push_back ("go start"); }
void fakeSetEditCurPos (double time, bool moveView, bool seekPlay)
{
    state->editPosition = time;
    state->moveView = moveView;
    state->seekPlay = seekPlay;
}
// Names only the fake take; any other pointer gets null.
const char* fakeGetTakeName (void* take) { return take == &takeObject ? state->takeName.c_str() : nullptr; }
// Answers only a read of P_NAME on the fake track, copying the name into the caller's buffer.
// Writes, other keys and other tracks return false.
bool fakeGetSetTrackInfo (void* track, const char* name, char* buffer, bool set)
{
    if (track != &trackObject || set || std::strcmp (name, "P_NAME") != 0)
        return false;
    std::strcpy (buffer, state->trackName.c_str());
    return true;
}
int fakeAudioIsRunning() { return state->audioRunning; }

// The name-to-function table getReaperApi looks names up in. It is built once on first use and
// shared by every fake host.
const std::map<std::string, void*>& fakeFunctions()
{
    static const std::map<std::string, void*> functions {
        { "GetCursorPosition", reinterpret_cast<void*> (&fakeGetCursorPosition) },
        { "OnPlayButton", reinterpret_cast<void*> (&fakeOnPlayButton) },
        { "OnStopButton", reinterpret_cast<void*> (&fakeOnStopButton) },
        { "CSurf_OnRecord", reinterpret_cast<void*> (&fakeOnRecord) },
        { "CSurf_OnStop", reinterpret_cast<void*> (&fakeOnStop) },
        { "CSurf_GoStart", reinterpret_cast<void*> (&fakeGoStart) },
        { "SetEditCurPos", reinterpret_cast<void*> (&fakeSetEditCurPos) },
        { "GetTakeName", reinterpret_cast<void*> (&fakeGetTakeName) },
        { "GetSetMediaTrackInfo_String", reinterpret_cast<void*> (&fakeGetSetTrackInfo) },
        { "Audio_IsRunning", reinterpret_cast<void*> (&fakeAudioIsRunning) },
    };
    return functions;
}

// The host context a VST3 host hands over; REAPER's answers to its own
// interface id with the API getter.
class FakeHostApplication : public reaper_vst3::IReaperHostApplication
{
public:
    explicit FakeHostApplication (bool reaper) : isReaper (reaper) {}
    virtual ~FakeHostApplication() = default;

    // Every call is counted. Only a REAPER fake answers, and only for the 16-byte interfaceId. It
    // adds a reference before handing itself out, so whoever binds must release it later. Any
    // other request clears object and fails with -1.
    int32_t queryInterface (const reaper_vst3::TUID iid, void** object) override
    {
        ++queries;
        if (isReaper && std::memcmp (iid, reaper_vst3::interfaceId, 16) == 0)
        {
            addRef();
            *object = static_cast<reaper_vst3::IReaperHostApplication*> (this);
            return reaper_vst3::resultOk;
        }
        *object = nullptr;
        return -1;
    }
    // references tracks what the bridge still holds. Tests expect it back at 0 once nothing stays
    // bound.
    uint32_t addRef() override { return static_cast<uint32_t> (++references); }
    uint32_t release() override { return static_cast<uint32_t> (--references); }

    // Names in missing are withheld, so a test can take single functions out of an otherwise
    // complete REAPER.
    void* getReaperApi (const char* name) override
    {
        if (missing.count (name) != 0)
            return nullptr;
        const auto found = fakeFunctions().find (name);
        return found != fakeFunctions().end() ? found->second : nullptr;
    }

    // The fake maps 2 to the take and 1 to the track, each null when the state says there is none.
    void* getReaperParent (uint32_t what) override
    {
        if (what == 2)
            return state->hasTake ? &takeObject : nullptr;
        if (what == 1)
            return state->hasTrack ? &trackObject : nullptr;
        return nullptr;
    }

    // Hands this over as the Steinberg::FUnknown a host passes, through the FUnknownAbi base.
    Steinberg::FUnknown* asContext() { return reinterpret_cast<Steinberg::FUnknown*> (static_cast<reaper_vst3::FUnknownAbi*> (this)); }

    const bool isReaper;
    std::set<std::string> missing;
    int references = 0;
    int queries = 0;
};

class ReaperBridge : public ::testing::Test
{
protected:
    // Unloads before pointing state at this test's fake, so no binding left by an earlier test
    // answers here.
    void SetUp() override
    {
        juce::ReaperExtensions::Native::unloadForTesting();
        state = &reaper;
    }
    // Unbinds again before state goes null, so nothing bound can reach the fakes afterwards.
    void TearDown() override
    {
        juce::ReaperExtensions::Native::unloadForTesting();
        state = nullptr;
    }

    FakeReaperState reaper;
};

struct FakePlayHead : juce::AudioPlayHead
{
    // Always reports 4096 samples and playing, so a forwarded position is easy to recognise.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (4096);
        info.setIsPlaying (true);
        return info;
    }
};
} // namespace

TEST_F (ReaperBridge, PlayHeadForwardsAndIsSwappedWithoutAllocating)
{
    // getPlayHead gives a wrapper even with no host play head. Until one is set, that wrapper
    // reports no position.
    TestProcessor p;
    auto* wrapper = p.getPlayHead();
    ASSERT_NE (wrapper, nullptr);
    EXPECT_FALSE (wrapper->getPosition().hasValue());

    FakePlayHead host;
    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        // A hundred set-and-clear swaps on an audio thread must not allocate. Ending on &host
        // leaves it in place for the checks below.
        for (int i = 0; i < 100; ++i)
        {
            p.setPlayHead (&host);
            p.setPlayHead (nullptr);
        }
        p.setPlayHead (&host);
    }
    if (vqx::rt::isAvailable())
    {
        EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    }

    // The wrapper object stays the same across swaps and forwards the host's position.
    EXPECT_EQ (p.getPlayHead(), wrapper);
    const auto position = p.getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getTimeInSamples(), 4096);
    EXPECT_TRUE (position->getIsPlaying());

    // Without REAPER the transport calls do nothing.
    EXPECT_FALSE (wrapper->canControlTransport());
    wrapper->transportPlay (true);
    wrapper->transportRecord (true);
    wrapper->transportRewind();
    p.getPlayHeadWrapper().setTransportPosition (3.0);
    // An empty call list and editPosition still -1 show nothing reached the fake.
    EXPECT_TRUE (reaper.calls.empty());
    EXPECT_DOUBLE_EQ (reaper.editPosition, -1.0);
}

TEST_F (ReaperBridge, BindsOnlyToReapersInterface)
{
    // A null context binds nothing. A host that is not REAPER is queried once and refused.
    TestProcessor p;
    p.setIHostApplication (nullptr);
    EXPECT_EQ (p.getReaperApi(), nullptr);

    FakeHostApplication other (false);
    p.setIHostApplication (other.asContext());
    EXPECT_EQ (other.queries, 1);
    EXPECT_EQ (p.getReaperApi(), nullptr);

    // A REAPER without GetCursorPosition does not count as REAPER.
    FakeHostApplication partial (true);
    partial.missing.insert ("GetCursorPosition");
    p.setIHostApplication (partial.asContext());
    EXPECT_EQ (p.getReaperApi(), nullptr);
    // The refused partial REAPER must have its query's reference released again.
    EXPECT_EQ (partial.references, 0);
}

TEST_F (ReaperBridge, TransportThroughReaper)
{
    FakeHostApplication host (true);
    host.missing.insert ("CSurf_OnStop"); // recording needs both of its functions
    {
        TestProcessor p;
        p.setIHostApplication (host.asContext());
        ASSERT_NE (p.getReaperApi(), nullptr);
        // Binding holds exactly one reference on the host.
        EXPECT_EQ (host.references, 1);

        auto& playHead = p.getPlayHeadWrapper();
        EXPECT_TRUE (playHead.canControlTransport());
        playHead.transportPlay (true);
        playHead.transportPlay (false);
        playHead.transportRecord (true);
        playHead.transportRewind();
        playHead.setTransportPosition (12.5);

        // transportRecord adds nothing, since one of its functions is withheld, and rewind arrives
        // as go start.
        EXPECT_EQ (reaper.calls, (std::vector<std::string> { "play", "stop", "go start" }));
        EXPECT_DOUBLE_EQ (reaper.editPosition, 12.5);
        // setTransportPosition seeks through SetEditCurPos with moveView and seekPlay both true.
        EXPECT_TRUE (reaper.moveView);
        EXPECT_TRUE (reaper.seekPlay);

        // A second binding keeps the first: the audio thread may be using it.
        auto* bound = p.getReaperApi();
        FakeHostApplication second (true);
        p.setIHostApplication (second.asContext());
        EXPECT_EQ (p.getReaperApi(), bound);
        // The refused second host keeps no reference.
        EXPECT_EQ (second.references, 0);
    }
    // Destroying the processor releases its one reference on the bound host.
    EXPECT_EQ (host.references, 0);
}

TEST_F (ReaperBridge, NamesTheInstanceOnceFromTakeThenTrack)
{
    FakeHostApplication host (true);

    struct Case
    {
        const char* take;
        bool hasTake;
        const char* track;
        const char* expected;
    };
    // On prepare the name comes from the take when there is one with a non-empty name, otherwise
    // from the track, quoted inside the automatic name. With neither, the plain automatic name
    // stays. UTF-8 names keep their characters.
    const Case cases[] = {
        { "Vox", true, "Bass", "VQX Gravik \"Vox\" (1)" },
        { "", true, "Bass", "VQX Gravik \"Bass\" (1)" },
        { "Vox", false, "Bass", "VQX Gravik \"Bass\" (1)" },
        { "B\xc3\xa4sse", true, "", "VQX Gravik \"B\xc3\xa4sse\" (1)" },
        { "", false, "", "VQX Gravik (1)" },
    };
    for (const auto& c : cases)
    {
        reaper.takeName = c.take;
        reaper.hasTake = c.hasTake;
        reaper.trackName = c.track;

        TestProcessor p;
        p.setIHostApplication (host.asContext());
        p.prepare (44100.0, 512);
        EXPECT_EQ (p.getInstanceName(), juce::String::fromUTF8 (c.expected)) << c.expected;

        // Once only: later renames of the take do not follow.
        reaper.takeName = "Renamed";
        reaper.hasTake = true;
        p.updateInstanceNameFromHost();
        // Only a name taken from the host is checked to stay put; the plain-name case is not
        // asserted.
        if (juce::String::fromUTF8 (c.expected) != "VQX Gravik (1)")
        {
            EXPECT_EQ (p.getInstanceName(), juce::String::fromUTF8 (c.expected));
        }
    }

    // A user's name is never replaced.
    reaper.takeName = "Vox";
    TestProcessor named;
    named.setInstanceName ("Lead", false);
    named.setIHostApplication (host.asContext());
    named.updateInstanceNameFromHost();
    EXPECT_EQ (named.getInstanceName(), "Lead");
}

TEST_F (ReaperBridge, ParameterLimitFollowsReapersAudioEngine)
{
    FakeHostApplication host (true);
    struct Case
    {
        bool prepared;
        int running;
        int expected;
    };
    // Prepared with REAPER's engine stopped, a flush applies every marked parameter. Unprepared
    // while REAPER's audio runs, only 16 are applied.
    for (const auto& c : { Case { true, 0, T::numParameters }, Case { false, 1, 16 } })
    {
        reaper.audioRunning = c.running;
        TestProcessor p;
        p.setIHostApplication (host.asContext());
        if (c.prepared)
            p.prepare (44100.0, 512);
        else
            p.setRateAndBufferSizeDetails (44100.0, 512);
        p.markAllForDsp();
        p.applied.clear();
        p.applyPendingParameterChanges();
        EXPECT_EQ (static_cast<int> (p.applied.size()), c.expected) << c.prepared;
    }
}

TEST (ReaperExtensionsVst2, GetterAndParentGoThroughTheHostCallback)
{
    std::vector<std::tuple<juce::int32, juce::int32, juce::pointer_sized_int>> requests;
    // fromVst2 sends both API lookups and parent queries through one host callback. The fake tells
    // them apart by index and answers the parent query with value 2 with the take.
    auto record = juce::ReaperExtensions::fromVst2 (
        [&] (juce::int32 opcode, juce::int32 index, juce::pointer_sized_int value, void* ptr, float) -> juce::pointer_sized_int {
            requests.emplace_back (opcode, index, value);
            if (index == static_cast<juce::int32> (0xdeadf00du) && std::strcmp (static_cast<const char*> (ptr), "Audio_IsRunning") == 0)
                return reinterpret_cast<juce::pointer_sized_int> (&fakeAudioIsRunning);
            if (index == static_cast<juce::int32> (0xdeadf00eu) && value == 2)
                return reinterpret_cast<juce::pointer_sized_int> (&takeObject);
            return 0;
        });

    EXPECT_EQ (record->getApiFunction ("Audio_IsRunning"), reinterpret_cast<void*> (&fakeAudioIsRunning));
    EXPECT_EQ (record->getApiFunction ("GetCursorPosition"), nullptr);
    EXPECT_EQ (record->getParent (juce::ReaperExtensions::parentTake), &takeObject);
    EXPECT_EQ (record->getParent (juce::ReaperExtensions::parentTrack), nullptr);
    // Two lookups and two parent queries make four requests, and every one must use the same
    // opcode.
    ASSERT_EQ (requests.size(), 4u);
    for (const auto& r : requests)
        EXPECT_EQ (std::get<0> (r), static_cast<juce::int32> (0xdeadbeefu));

    // Outside REAPER the VST2 callback binds nothing.
    TestProcessor p;
    // A callback that answers 0 to everything leaves the processor unbound.
    p.handleVstHostCallbackAvailable ([] (juce::int32, juce::int32, juce::pointer_sized_int, void*, float) -> juce::pointer_sized_int {
        return 0;
    });
    EXPECT_EQ (p.getReaperApi(), nullptr);
}

TEST (VendorRequests, SteppedQueryAndTextToValue)
{
    TestProcessor p;

    struct Stepped
    {
        juce::pointer_sized_int position;
        juce::pointer_sized_int answer;
    };
    // Request 8 answers 0xBEEF for bypass and quality, and 0 for threshold and for positions 20
    // and -1.
    for (const auto& c : { Stepped { T::threshold, 0 }, Stepped { T::bypass, 0xBEEF }, Stepped { T::quality, 0xBEEF },
                           Stepped { 20, 0 }, Stepped { -1, 0 } })
        EXPECT_EQ (p.handleVstManufacturerSpecific (8, c.position, nullptr, 0.0f), c.answer) << c.position;

    struct Text
    {
        juce::pointer_sized_int position;
        const char* text;
        const char* reply;
    };
    // Request 27 parses the text in place and writes back the normalized value. "-24" gives 0.5
    // and the comma form "-12,0" gives 0.75; unparsable text leaves the buffer empty.
    const Text texts[] = {
        { T::threshold, "-24", "0.500000" },
        { T::threshold, "-12,0", "0.750000" },
        { T::stereoMode, "Stereo", "1.000000" },
        { T::threshold, "loud", "" },
    };
    for (const auto& c : texts)
    {
        char buffer[256] = {};
        std::strcpy (buffer, c.text);
        EXPECT_EQ (p.handleVstManufacturerSpecific (27, c.position, buffer, 0.0f), 0xBEEF) << c.text;
        EXPECT_STREQ (buffer, c.reply) << c.text;
    }
    // Request 27 still answers 0xBEEF with a null buffer, while request 9 answers 0.
    EXPECT_EQ (p.handleVstManufacturerSpecific (27, T::threshold, nullptr, 0.0f), 0xBEEF);
    EXPECT_EQ (p.handleVstManufacturerSpecific (9, T::threshold, nullptr, 0.0f), 0);
}

TEST (AaxWrapper, OnlyAaxGetsTheGainReductionMeter)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        bool meter;
    };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_AAX, true },
                           Case { juce::AudioProcessor::wrapperType_VST3, false },
                           Case { juce::AudioProcessor::wrapperType_LV2, false },
                           Case { juce::AudioProcessor::wrapperType_Standalone, false } })
    {
        // The wrapper type is set just for this construction and reset to Undefined at once, so
        // later instances are unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.type);
        TestProcessor p (true);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        EXPECT_EQ (p.meter != nullptr, c.meter) << c.type;
        // Only the AAX instance has the meter, and it adds exactly one parameter to the host's
        // list.
        EXPECT_EQ (p.getParameters().size(), T::numParameters + (c.meter ? 1 : 0)) << c.type;
        if (p.meter == nullptr)
            continue;
        EXPECT_EQ (p.meter->getCategory(), juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
        EXPECT_EQ (static_cast<int> (p.meter->getCategory()), 0x20002);
        EXPECT_FLOAT_EQ (p.meter->getValue(), 0.0f);
        // The meter starts at 0, keeps whatever value is set, is continuous and has an empty name.
        p.meter->setValue (0.4f);
        EXPECT_FLOAT_EQ (p.meter->getValue(), 0.4f);
        EXPECT_FALSE (p.meter->isDiscrete());
        EXPECT_TRUE (p.meter->getName (10).isEmpty());
    }
}
