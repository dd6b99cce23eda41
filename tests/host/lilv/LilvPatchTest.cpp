// The built LV2 loaded through lilv, as hosts that speak patch messages
// (jalv, Ardour) load it: the host sets parameters with patch:Set, asks for
// their values with patch:Get and reads the answers on the notify port.
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The block size is used three ways: the host advertises it as the maximum block length, it is the
// frame count passed to every run, and each audio buffer holds this many floats.
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 256;
// Each parameter's property URI is this plug-in URI followed by a colon and the parameter's name,
// as the three constants further down build them.
const std::string pluginUri = VQX_LV2_URI;

// The host's URID table.
class UridTable
{
public:
    // Both callbacks carry this table's address as their handle, so the table must stay at one
    // address for as long as the plug-in can call them. LilvHost cannot be copied, and the fixture
    // keeps it behind a unique_ptr.
    UridTable()
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridTable*> (h)->idOf (uri); };
        unmap.handle = this;
        unmap.unmap = [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridTable*> (h)->uriOf (id); };
    }

    // Looks the URI up with a linear search and appends it if it is new. Ids are the index plus
    // one because LV2 keeps URID 0 for "no URID". For example, mapping A, then B, then A again
    // returns 1, 2 and 1.
    LV2_URID idOf (const std::string& uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) i + 1;
        uris.push_back (uri);
        return (LV2_URID) uris.size();
    }

    // This is the inverse of idOf. An id of 0, or any id that was never handed out, gives nullptr.
    const char* uriOf (LV2_URID id) const { return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr; }

    LV2_URID_Map map {};
    LV2_URID_Unmap unmap {};

private:
    std::vector<std::string> uris;
};

// This is a property the plug-in lists as patch:writable, with its lv2:default. The default is NAN
// when the property declares none.
struct Declared
{
    std::string uri;
    float defaultValue;
};

// What one block's notify port said: every patch:Set, in order.
struct Answer
{
    // A Set for the same URI twice stays twice here. values() collapses the list to one entry per
    // URI, so any count check must use sets.size().
    std::vector<std::pair<std::string, float>> sets;

    std::map<std::string, float> values() const { return { sets.begin(), sets.end() }; }
};

// One instance of the bundle in a minimal lilv host.
class LilvHost
{
public:
    // The constructor loads the bundle, finds the plug-in, reads its parameters, then
    // instantiates, connects and activates it. If any step fails it returns early and isReady()
    // stays false, but the destructor still runs cleanly.
    LilvHost()
    {
        world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri (world, nullptr, VQX_LV2_BUNDLE "/");
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);

        LilvNode* uri = lilv_new_uri (world, pluginUri.c_str());
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        if (plugin == nullptr)
            return;

        readDeclaredParameters();

        // The options entry points at maxBlock, so maxBlock is a member and must outlive the
        // instance.
        maxBlock = (int32_t) blockSize;
        options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                       urids.idOf (LV2_ATOM__Int), &maxBlock };
        // This all-zero entry ends the options list.
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        mapFeature = { LV2_URID__map, &urids.map };
        unmapFeature = { LV2_URID__unmap, &urids.unmap };
        optionsFeature = { LV2_OPTIONS__options, options };
        // Bounded block length carries no data. It is only a promise that no run exceeds
        // maxBlockLength.
        boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        instance = lilv_plugin_instantiate (plugin, sampleRate, features);
        if (instance == nullptr)
            return;

        connectPorts();
        lilv_instance_activate (instance);
    }

    // The instance is deactivated before it is freed. The world goes last because the plug-in
    // description belongs to it, and it is freed even when instantiation failed.
    ~LilvHost()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        lilv_world_free (world);
    }

    LilvHost (const LilvHost&) = delete;
    LilvHost& operator= (const LilvHost&) = delete;

    bool isReady() const { return instance != nullptr; }

    const std::vector<Declared>& parameters() const { return declared; }

    // Messages for the next block, in the order the plug-in reads them.
    void set (const std::string& property, float value)
    {
        // Each message is an object event at frame 0 of the block being built. It carries the
        // property as a URID and the value as a float.
        beginEvent (LV2_PATCH__Set);
        lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, urids.idOf (property));
        lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        endEvent();
    }

    // A Get with neither subject nor property asks for every parameter. The other two variants add
    // just one of these keys.
    void get() { getWith (nullptr, nullptr); }
    void getProperty (const std::string& property) { getWith (nullptr, property.c_str()); }
    void getFromSubject (const std::string& subject) { getWith (subject.c_str(), nullptr); }

    // A host calls this once per block after queuing messages.
    Answer run (bool countedAsAudioThread = false)
    {
        // Closing the sequence fixes its size so the plug-in sees exactly the queued events.
        finishInput();
        // Before the run, the output sequence is a Chunk whose size is the whole buffer's capacity
        // minus the atom header, 65536 − 8 = 65528 bytes. This tells the plug-in how much it may
        // write.
        notifyBuffer->atom.type = urids.idOf (LV2_ATOM__Chunk);
        notifyBuffer->atom.size = (uint32_t) (notifyStorage.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
        {
            // Only this one call is marked as the audio thread, so the realtime counters see the
            // plug-in's work and not the host's forging or parsing.
            std::unique_ptr<vqx::rt::ScopedAudioThread> marked;
            if (countedAsAudioThread)
                marked = std::make_unique<vqx::rt::ScopedAudioThread>();
            lilv_instance_run (instance, blockSize);
        }
        // The input forge is reset after the run, so the next block starts from an empty sequence
        // and this block's events are not sent again.
        startInput();
        return readNotify();
    }

    // A state saved as text, as a host stores it in a session file.
    std::string saveState()
    {
        // noPortValue reports no value for any port, so the saved state holds only what the
        // plug-in stores itself.
        LilvState* state = lilv_state_new_from_instance (plugin, instance, &urids.map, nullptr, nullptr, nullptr,
                                                         nullptr, noPortValue, nullptr,
                                                         LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
        if (state == nullptr)
            return {};
        // The URI only names the state inside the text. Nothing loads it back by that name.
        char* text = lilv_state_to_string (world, &urids.map, &urids.unmap, state, "urn:vqx:test:state", nullptr);
        std::string result = text != nullptr ? text : "";
        lilv_free (text);
        lilv_state_free (state);
        return result;
    }

    bool loadState (const std::string& text)
    {
        // Port values that might appear in the text are ignored on restore, matching how saveState
        // wrote none.
        LilvState* state = lilv_state_new_from_string (world, &urids.map, text.c_str());
        if (state == nullptr)
            return false;
        lilv_state_restore (state, instance, ignorePortValue, nullptr, 0, features);
        lilv_state_free (state);
        return true;
    }

private:
    static const void* noPortValue (const char*, void*, uint32_t*, uint32_t*) { return nullptr; }
    static void ignorePortValue (const char*, void*, const void*, uint32_t, uint32_t) {}

    // This collects the plug-in's patch:writable properties and looks up each one's lv2:default in
    // the loaded world.
    void readDeclaredParameters()
    {
        LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
        LilvNode* defaultKey = lilv_new_uri (world, LV2_CORE__default);
        LilvNodes* properties = lilv_plugin_get_value (plugin, writable);
        LILV_FOREACH (nodes, i, properties)
        {
            const LilvNode* property = lilv_nodes_get (properties, i);
            LilvNode* value = lilv_world_get (world, property, defaultKey, nullptr);
            declared.push_back ({ lilv_node_as_uri (property), value != nullptr ? lilv_node_as_float (value) : NAN });
            lilv_node_free (value);
        }
        lilv_nodes_free (properties);
        lilv_node_free (defaultKey);
        lilv_node_free (writable);
    }

    // Every port gets a buffer by its own index. Audio ports get blockSize floats, atom inputs
    // share the control sequence, and atom outputs share the notify buffer. Control ports start at
    // their declared default, or 0 when there is none.
    void connectPorts()
    {
        LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
        LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
        const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
        controls.assign (numPorts, 0.0f);
        std::vector<float> defaults (numPorts, 0.0f);
        lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
        audio.assign (numPorts, std::vector<float> (blockSize, 0.0f));
        // Both buffers are 64 KiB held as 8192 uint64_t, which keeps the atoms 8-byte aligned.
        controlStorage.assign (64 * 1024 / sizeof (uint64_t), 0);
        notifyStorage.assign (64 * 1024 / sizeof (uint64_t), 0);
        notifyBuffer = reinterpret_cast<LV2_Atom_Sequence*> (notifyStorage.data());

        for (uint32_t p = 0; p < numPorts; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
            if (lilv_port_is_a (plugin, port, audioClass))
            {
                lilv_instance_connect_port (instance, p, audio[p].data());
            }
            else if (lilv_port_is_a (plugin, port, atomClass))
            {
                if (lilv_port_is_a (plugin, port, inputClass))
                    lilv_instance_connect_port (instance, p, controlStorage.data());
                else
                    lilv_instance_connect_port (instance, p, notifyStorage.data());
            }
            else if (lilv_port_is_a (plugin, port, controlClass))
            {
                controls[p] = std::isnan (defaults[p]) ? 0.0f : defaults[p];
                lilv_instance_connect_port (instance, p, &controls[p]);
            }
        }
        lilv_node_free (inputClass);
        lilv_node_free (atomClass);
        lilv_node_free (controlClass);
        lilv_node_free (audioClass);

        // The forge must be initialised with the URID map before the first sequence is opened.
        lv2_atom_forge_init (&forge, &urids.map);
        startInput();
    }

    // Each block the forge points back at the start of controlStorage and opens a new sequence
    // header with frame timing.
    void startInput()
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlStorage.data()),
                                   controlStorage.size() * sizeof (uint64_t));
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    }

    void finishInput() { lv2_atom_forge_pop (&forge, &sequenceFrame); }

    void beginEvent (const char* type)
    {
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &objectFrame, 0, urids.idOf (type));
    }

    void endEvent() { lv2_atom_forge_pop (&forge, &objectFrame); }

    // The subject is written before the property. If both are nullptr, the Get carries no keys at
    // all.
    void getWith (const char* subject, const char* property)
    {
        beginEvent (LV2_PATCH__Get);
        if (subject != nullptr)
        {
            lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__subject));
            lv2_atom_forge_urid (&forge, urids.idOf (subject));
        }
        if (property != nullptr)
        {
            lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.idOf (property));
        }
        endEvent();
    }

    // This walks everything the plug-in wrote in the last block and keeps only object events of
    // type patch:Set. A Set without a URID property and a float value fails the test but does not
    // stop the walk. A URID the table cannot resolve is recorded as "?".
    Answer readNotify()
    {
        Answer answer;
        const LV2_URID objectType = urids.idOf (LV2_ATOM__Object);
        const LV2_URID setType = urids.idOf (LV2_PATCH__Set);
        const LV2_URID propertyKey = urids.idOf (LV2_PATCH__property);
        const LV2_URID valueKey = urids.idOf (LV2_PATCH__value);
        const LV2_URID floatType = urids.idOf (LV2_ATOM__Float);
        const LV2_URID uridType = urids.idOf (LV2_ATOM__URID);
        LV2_ATOM_SEQUENCE_FOREACH (notifyBuffer, event)
        {
            if (event->body.type != objectType)
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != setType)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);
            if (property == nullptr || property->type != uridType || value == nullptr || value->type != floatType)
            {
                ADD_FAILURE() << "a patch:Set without a URID property and a float value";
                continue;
            }
            const char* name = urids.uriOf (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
            answer.sets.emplace_back (name != nullptr ? name : "?", reinterpret_cast<const LV2_Atom_Float*> (value)->body);
        }
        return answer;
    }

    // urids is declared first, so it exists before the features that point into it and is
    // destroyed after everything else.
    UridTable urids;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<Declared> declared;

    int32_t maxBlock = 0;
    LV2_Options_Option options[2] {};
    LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedFeature {};
    // The feature list ends with nullptr and points at members the constructor fills in before
    // instantiating.
    const LV2_Feature* features[5] { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> controlStorage, notifyStorage;
    LV2_Atom_Sequence* notifyBuffer = nullptr;
    LV2_Atom_Forge forge {};
    LV2_Atom_Forge_Frame sequenceFrame {}, objectFrame {};
};

const std::string threshold = pluginUri + ":Threshold";
const std::string makeup = pluginUri + ":Makeup";
const std::string quality = pluginUri + ":Quality";

// Every declared parameter once, with its default unless `changed` names it.
void expectEveryParameter (const LilvHost& host, const Answer& answer, const std::map<std::string, float>& changed)
{
    // With 20 parameters, the check needs exactly 20 Sets, each declared URI found among them, and
    // each value near its expected number.
    const auto values = answer.values();
    EXPECT_EQ (answer.sets.size(), host.parameters().size()) << "one patch:Set per parameter";
    for (const auto& p : host.parameters())
    {
        SCOPED_TRACE (p.uri);
        const auto it = values.find (p.uri);
        ASSERT_TRUE (it != values.end()) << "no value";
        // A parameter named in `changed` must hold the value the host set. Every other parameter
        // must still hold its declared default.
        const auto want = changed.count (p.uri) != 0 ? changed.at (p.uri) : p.defaultValue;
        // The declared defaults are written with six digits.
        EXPECT_NEAR (it->second, want, 1.0e-5f);
    }
}

// Each test gets a fresh instance whose bundle must declare exactly 20 writable parameters.
class LilvPatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<LilvHost>();
        ASSERT_TRUE (host->isReady()) << "the bundle " VQX_LV2_BUNDLE " does not load";
        ASSERT_EQ (host->parameters().size(), 20u);
    }

    std::unique_ptr<LilvHost> host;
};
} // namespace

// Both Sets and the Get go into the same first block, so the answer must already reflect the Sets
// that came before the Get.
TEST_F (LilvPatch, AGetAnswersEveryParameterWithTheValuesTheHostSetBeforeTheFirstBlock)
{
    host->set (threshold, 0.25f);
    host->set (makeup, 0.75f);
    host->get();
    const auto first = host->run();
    expectEveryParameter (*host, first, { { threshold, 0.25f }, { makeup, 0.75f } });

    // Asked again later, the same values, and nothing unasked in between.
    EXPECT_TRUE (host->run().sets.empty());
    // An empty block in between proves the plug-in sends nothing it was not asked for. A later Get
    // still reports the earlier values.
    host->get();
    expectEveryParameter (*host, host->run(), { { threshold, 0.25f }, { makeup, 0.75f } });
}

TEST_F (LilvPatch, AGetNamingAPropertyAnswersThatOneAndAGetForAnotherSubjectOrPropertyNothing)
{
    // Quality is set to 0 first, so its expected answer does not depend on its default.
    host->set (quality, 0.0f);
    host->run();
    // If threshold were not declared, this would stay NAN and the comparison below would fail.
    float thresholdDefault = NAN;
    for (const auto& p : host->parameters())
        if (p.uri == threshold)
            thresholdDefault = p.defaultValue;

    struct Case
    {
        const char* label;
        void (*ask) (LilvHost&);
        std::vector<std::pair<std::string, float>> sets;
    };
    // The lambdas capture nothing, so they convert to the function pointers Case holds. Each case
    // runs in its own block, and answers are compared in order.
    const Case cases[] = {
        { "a parameter", [] (LilvHost& h) { h.getProperty (quality); }, { { quality, 0.0f } } },
        { "another parameter", [] (LilvHost& h) { h.getProperty (threshold); }, { { threshold, thresholdDefault } } },
        { "a property the plug-in lacks", [] (LilvHost& h) { h.getProperty (pluginUri + ":NoSuchThing"); }, {} },
        { "another subject", [] (LilvHost& h) { h.getFromSubject ("urn:vqx:test:elsewhere"); }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        c.ask (*host);
        const auto answer = host->run();
        ASSERT_EQ (answer.sets.size(), c.sets.size());
        for (size_t i = 0; i < c.sets.size(); ++i)
        {
            EXPECT_EQ (answer.sets[i].first, c.sets[i].first);
            EXPECT_NEAR (answer.sets[i].second, c.sets[i].second, 1.0e-5f);
        }
    }
}

TEST_F (LilvPatch, AGetAfterAStateLoadAnswersTheLoadedValues)
{
    host->set (threshold, 0.25f);
    host->set (makeup, 0.75f);
    host->run();
    // This state holds threshold 0.25 and makeup 0.75. The next Sets change both, so the later Get
    // can only show 0.25 and 0.75 if the load took effect.
    const auto saved = host->saveState();
    ASSERT_FALSE (saved.empty());

    host->set (threshold, 0.5f);
    host->set (makeup, 0.125f);
    host->get();
    expectEveryParameter (*host, host->run(), { { threshold, 0.5f }, { makeup, 0.125f } });

    // Between blocks, as a host loads a session.
    ASSERT_TRUE (host->loadState (saved));
    // One block runs after the load and before the Get, as a host would keep running after
    // restoring a session.
    host->run();
    host->get();
    expectEveryParameter (*host, host->run(), { { threshold, 0.25f }, { makeup, 0.75f } });
}

TEST_F (LilvPatch, AnsweringAGetAllocatesNothingOnTheAudioThread)
{
    // The first blocks set up what a host's audio thread sets up once.
    host->get();
    // Two warm-up blocks let any one-time setup happen before the counters are reset.
    host->run();
    host->run();

    vqx::rt::resetCounts();
    host->get();
    // Only this block runs as the audio thread. It must still answer all parameters while
    // allocating nothing.
    const auto answer = host->run (true);
    const auto counts = vqx::rt::getCounts();
    EXPECT_EQ (answer.sets.size(), host->parameters().size());
    // Without the realtime check, only the answer's size is verified.
    if (vqx::rt::isAvailable())
    {
        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.lockWaits, 0);
    }
}
