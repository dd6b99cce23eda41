#include "ProductTestSupport.h"

#include "model/params/ParamManager.h"
#include "model/params/SettingsXml.h"
#include "support/NestingTricks.h"
#include "support/RandomMarkup.h"

using namespace vqx::producttest;
using namespace vqx::test;

namespace
{
std::vector<char> stateOf (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* bytes = static_cast<const char*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

void load (Processor& p, const std::vector<char>& state)
{
    p.setStateInformation (state.data(), (int) state.size());
}

std::unique_ptr<juce::XmlElement> xmlOf (const std::vector<char>& state)
{
    return juce::parseXML (juce::String::fromUTF8 (state.data() + 8, (int) state.size() - 9));
}

// An instance with a history worth saving: values, another preset, a changed
// slot, B active with other values, and undo entries with two to redo.
void makeEventful (Processor& p)
{
    auto& store = p.presetStateManager;
    p.setParameterFromEditor (T::threshold, 0.25f);
    store.selectPreset (3);
    p.setParameterFromEditor (T::ratio, 0.7f);
    store.selectPreset (5);
    p.setParameterFromEditor (T::knee, 0.1f);
    store.switchToB();
    p.setParameterFromEditor (T::attack, 0.9f);
    store.renamePreset (5, "Drums");
    p.setParameterFromEditor (T::release, 0.2f);
    store.undo();
    store.undo();
}

struct StoreView
{
    std::vector<double> values;
    int slot;
    bool bActive, linked;
    std::vector<double> slot3;
    juce::String name5;
    int undoable, redoable;

    explicit StoreView (Processor& p)
    {
        auto& pm = *p.presetStateManager.parameterManager;
        for (int i = 0; i < T::numParameters; ++i)
            values.push_back (p.getParameterAt (i).getValue());
        slot = pm.currentSlot;
        bActive = pm.bActive;
        linked = pm.linked;
        slot3 = pm.slots[3].values;
        name5 = pm.slots[5].name;
        undoable = p.presetStateManager.undoHistory.numUndoable();
        redoable = p.presetStateManager.undoHistory.numRedoable();
    }

    bool operator== (const StoreView& o) const
    {
        return values == o.values && slot == o.slot && bActive == o.bActive && linked == o.linked && slot3 == o.slot3
               && name5 == o.name5 && undoable == o.undoable && redoable == o.redoable;
    }
};
} // namespace

TEST (HostState, BlockIsMagicLengthOneLineXmlAndZero)
{
    Processor p;
    makeEventful (p);
    const auto state = stateOf (p);
    ASSERT_GT (state.size(), 9u);
    EXPECT_EQ (std::string (state.begin(), state.begin() + 4), "VC2!");
    const auto length = (size_t) (unsigned char) state[4] | (size_t) (unsigned char) state[5] << 8
                        | (size_t) (unsigned char) state[6] << 16 | (size_t) (unsigned char) state[7] << 24;
    EXPECT_EQ (length, state.size() - 9);
    EXPECT_EQ (state.back(), 0);
    EXPECT_EQ (std::count (state.begin(), state.end() - 1, '\n'), 0);
    EXPECT_EQ (std::string (state.begin() + 8, state.begin() + 13), "<?xml");

    const auto xml = xmlOf (state);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VQXGravik");
    juce::StringArray tags;
    for (auto* child : xml->getChildIterator())
        tags.add (child->getTagName());
    EXPECT_EQ (tags.joinIntoString (","), "logical,presets,A,B,undo,info,param");
    EXPECT_EQ (xml->getStringAttribute ("Threshold"), p.getParameterAt (T::threshold).getText());
    EXPECT_EQ (xml->getChildByName ("presets")->getStringAttribute ("active"), "6");
    EXPECT_EQ (xml->getChildByName ("info")->getStringAttribute ("version"), "1.0.5");
    EXPECT_EQ (xml->getChildByName ("param")->getStringAttribute ("instance"), p.getInstanceName());

    // The current slot is listed by number and name only.
    auto* current = xml->getChildByName ("presets")->getChildByAttribute ("_No_", "6");
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->getNumAttributes(), 2);
    EXPECT_EQ (current->getStringAttribute ("_Name_"), p.presetStateManager.parameterManager->slots[5].name);
    EXPECT_NE (xml->getChildByName ("presets")->getChildByAttribute ("_No_", "4"), nullptr);

    // Undo records from the oldest; the one before the cursor is marked.
    const auto* undo = xml->getChildByName ("undo");
    ASSERT_EQ (undo->getNumChildElements(), p.presetStateManager.undoHistory.numUndoable() + 2);
    int marked = 0;
    for (auto* ui : undo->getChildIterator())
        marked += ui->getBoolAttribute ("active") ? 1 : 0;
    EXPECT_EQ (marked, 1);
    EXPECT_EQ (undo->getChildElement (0)->getStringAttribute ("op"), "1");
    EXPECT_EQ (undo->getChildElement (0)->getStringAttribute ("pi"), juce::String (T::threshold));
}

// Everything comes back in a fresh instance, and its next save is the same.
TEST (HostState, RoundTripRestoresValuesPresetsABAndUndo)
{
    std::vector<char> saved;
    std::unique_ptr<StoreView> before;
    {
        Processor first;
        makeEventful (first);
        saved = stateOf (first);
        before = std::make_unique<StoreView> (first);
    }

    Processor second;
    load (second, saved);
    EXPECT_TRUE (StoreView (second) == *before);
    EXPECT_EQ (stateOf (second), saved);

    // Undo and redo work on the restored ring.
    EXPECT_TRUE (second.presetStateManager.redo());
    EXPECT_TRUE (second.presetStateManager.undo());
}

TEST (HostState, StateWithoutInfoSavesAnEmptyVersionAndKeepsTheInstanceName)
{
    Processor first;
    Processor second;
    auto xml = xmlOf (stateOf (first));
    xml->removeChildElement (xml->getChildByName ("info"), true);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    second.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (second.stateVersion, "");
    // The stored name belongs to the first instance and ends in ")": kept.
    EXPECT_EQ (second.getInstanceName(), "VQX Gravik (2)");
    EXPECT_EQ (xmlOf (stateOf (second))->getChildByName ("info")->getStringAttribute ("version", "missing"), "");
}

// Foreign, empty, truncated or damaged blocks restore the Default preset.
TEST (HostState, ForeignOrDamagedBlocksRestoreTheDefaultPreset)
{
    Processor reference;
    makeEventful (reference);
    const auto good = stateOf (reference);

    std::vector<std::pair<const char*, std::vector<char>>> blocks;
    blocks.push_back ({ "empty", {} });
    blocks.push_back ({ "eight bytes", std::vector<char> (good.begin(), good.begin() + 8) });
    auto magic = good;
    magic[0] = 'X';
    blocks.push_back ({ "wrong magic", magic });
    auto negative = good;
    negative[7] = (char) 0x80;
    blocks.push_back ({ "negative length", negative });
    blocks.push_back ({ "truncated", std::vector<char> (good.begin(), good.begin() + (long) good.size() / 2) });
    auto utf = good;
    utf[20] = (char) 0xff;
    blocks.push_back ({ "invalid UTF-8", utf });
    juce::MemoryBlock other;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherPlugin"), other);
    blocks.push_back ({ "other product", std::vector<char> ((const char*) other.getData(), (const char*) other.getData() + other.getSize()) });
    blocks.push_back ({ "nested too deeply", stateBlockOf (juce::String::repeatedString ("<a>", 5000)) });

    for (const auto& [label, block] : blocks)
    {
        SCOPED_TRACE (label);
        Processor p;
        makeEventful (p);
        const auto name = p.getInstanceName();
        load (p, block);
        const auto& pm = *p.presetStateManager.parameterManager;
        EXPECT_EQ (pm.currentSlot, 0);
        EXPECT_FALSE (pm.bActive);
        EXPECT_TRUE (pm.linked);
        EXPECT_EQ (p.getParameterAt (T::threshold).getValue(), -10.0);
        EXPECT_EQ (p.getInstanceName(), name);
    }

    // The tag compares ignoring case.
    auto xml = xmlOf (good);
    xml->setTagName ("vqxgravik");
    juce::MemoryBlock upper;
    juce::AudioProcessor::copyXmlToBinary (*xml, upper);
    Processor p;
    p.setStateInformation (upper.getData(), (int) upper.getSize());
    EXPECT_EQ (p.getParameterAt (T::threshold).getValue(), reference.getParameterAt (T::threshold).getValue());
}

// The block's size is looked at before anything else: a text up to the
// settings files' cap loads, and a block larger than that is damaged whatever
// it holds.
TEST (HostState, BlocksLargerThanTheFileCapAreDamaged)
{
    Processor source;
    makeEventful (source);
    const auto good = stateOf (source);
    const StoreView loaded (source);

    // The state's text followed by blanks up to `textBytes`, or by zeros after
    // its terminating one when the length is kept.
    const auto padded = [&] (size_t textBytes, bool keepLength) {
        std::vector<char> block (good.begin(), good.end() - 1);
        block.resize (8 + textBytes, keepLength ? '\0' : ' ');
        if (! keepLength)
            for (int i = 0; i < 4; ++i)
                block[4 + (size_t) i] = (char) ((textBytes >> (8 * i)) & 0xff);
        block.push_back (0);
        return block;
    };
    const auto cap = (size_t) SettingsXml::maxFileSize;
    struct Case
    {
        const char* what;
        std::vector<char> block;
        bool loads;
    };
    const Case cases[] = {
        { "a text as large as the cap", padded (cap, false), true },
        { "a text one byte larger", padded (cap + 1, false), false },
        { "a short text in a block larger than the cap", padded (cap + 1, true), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Processor p;
        load (p, c.block);
        if (c.loads)
            EXPECT_TRUE (StoreView (p) == loaded);
        else
            EXPECT_EQ (p.getParameterAt (T::threshold).getValue(), -10.0);
    }
}

// An instance name (a host's track or take name) holding characters XML has
// no place for, surrogates or characters of the last plane saves and loads
// back as it was, with the state around it.
TEST (HostState, InstanceNamesOfAnyCharactersLoadBack)
{
    std::vector<juce::String> names { "Take" + juce::String::charToString (1) + juce::String::charToString (0x10fffd) };
    std::mt19937 rng (43);
    const juce::juce_wchar hard[] = { 1, 8, 11, 31, 0xd800, 0xdfff, 0xfffe, 0xffff, 0x100001, 0x10d800, 0x10fffd, 0x10ffff, '\r', '\n', '\t', '&', '<', '"', 'a' };
    for (int round = 0; round < 20; ++round)
    {
        juce::String name ("n");
        for (int i = 0; i < 12; ++i)
            name += hard[rng() % std::size (hard)];
        names.push_back (name);
    }

    for (const auto& name : names)
    {
        std::vector<char> saved;
        std::unique_ptr<StoreView> before;
        {
            Processor first;
            makeEventful (first);
            first.setInstanceName (name, false);
            ASSERT_EQ (first.getInstanceName(), name);
            saved = stateOf (first);
            before = std::make_unique<StoreView> (first);
        }
        Processor second;
        load (second, saved);
        EXPECT_EQ (second.getInstanceName(), name);
        EXPECT_TRUE (StoreView (second) == *before);
        EXPECT_EQ (stateOf (second), saved);
    }
}

TEST (HostState, DamagedContentIsReadSafely)
{
    Processor source;
    auto xml = xmlOf (stateOf (source));
    xml->setAttribute ("Threshold", "nan");
    xml->getChildByName ("logical")->setAttribute ("Threshold", "inf");
    xml->setAttribute ("Unknown", "12");
    xml->getChildByName ("presets")->setAttribute ("active", "99999");
    auto* undo = xml->getChildByName ("undo");
    undo->createNewChildElement ("ui"); // no op
    undo->createNewChildElement ("ui")->setAttribute ("op", "42");
    auto* many = undo->createNewChildElement ("ui");
    many->setAttribute ("op", "8");
    many->setAttribute ("n", "1000000");
    many->setAttribute ("p0", "9999");
    many->setAttribute ("v0", "nan");
    auto* copy = undo->createNewChildElement ("ui");
    copy->setAttribute ("op", "5");
    copy->setAttribute ("pvl3", "inf");
    auto* select = undo->createNewChildElement ("ui");
    select->setAttribute ("op", "2");
    select->setAttribute ("pi", "-7");
    select->setAttribute ("active", "1");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    Processor p;
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p.getParameterAt (T::threshold).getValue(), -10.0);
    EXPECT_EQ (p.presetStateManager.parameterManager->currentSlot, 37);
    EXPECT_EQ (p.presetStateManager.undoHistory.numUndoable(), 5);
    // n is cut to the parameter count; missing pairs read as index 0, value 0.
    const auto& several = p.presetStateManager.undoHistory.entries[2];
    EXPECT_EQ (several.parameterValues.size(), 2u);
    EXPECT_EQ (several.parameterValues.at (9999), 0.0f);
    for (const auto& entry : p.presetStateManager.undoHistory.entries)
        for (double v : entry.values)
            EXPECT_TRUE (std::isfinite (v));

    // Every undo stays harmless.
    while (p.presetStateManager.undo())
    {
    }
    for (int i = 0; i < T::numParameters; ++i)
        EXPECT_TRUE (std::isfinite (p.getParameterAt (i).getValue())) << i;
}

// Thousands of mutated real blocks: no crash, and the plug-in still produces
// finite audio afterwards.
TEST (HostState, MutatedBlocksNeverCrash)
{
    Processor source;
    makeEventful (source);
    const auto good = stateOf (source);

    Processor p;
    prepare (p, 44100.0, 64);
    std::mt19937 rng (17);
    for (int round = 0; round < 3000; ++round)
    {
        auto block = good;
        const int edits = 1 + (int) (rng() % 8);
        for (int e = 0; e < edits && ! block.empty(); ++e)
        {
            const auto at = rng() % block.size();
            switch (rng() % 4)
            {
                case 0: block[at] = (char) (rng() & 0xff); break;
                case 1: block.resize (at); break;
                case 2: block.insert (block.begin() + (long) at, (char) "<>\"=/ 019aZ"[rng() % 11]); break;
                default: block.erase (block.begin() + (long) at); break;
            }
        }
        load (p, block);
        stateOf (p);

        if (round % 100 == 0)
        {
            auto buffer = makeBuffer (p, 64);
            fillNoise (buffer, (unsigned) round, 0.5);
            process (p, buffer);
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << "round " << round;
        }
    }
}

namespace
{
// The XML text that an instance saves after loading `text`; a fresh instance
// each time, so that nothing of an earlier load stays.
juce::String loadAndSave (const juce::String& text)
{
    Processor p;
    load (p, stateBlockOf (text));
    const auto saved = stateOf (p);
    return juce::String::fromUTF8 (saved.data() + 8, (int) saved.size() - 9);
}

// `content` inside an empty element of the text, picked at random among those
// named `tag` (any when empty): "<x a=\"1\"/>" becomes "<x a=\"1\">content</x>".
// The writer escapes '>' in values, so "/>" only ends tags.
juce::String fillEmptyElement (const juce::String& text, const juce::String& content, std::mt19937& rng,
                               const juce::String& tag = {})
{
    std::vector<std::pair<int, juce::String>> ends;
    for (int at = text.indexOf ("/>"); at >= 0; at = text.indexOf (at + 2, "/>"))
    {
        const auto name = text.substring (text.substring (0, at).lastIndexOfChar ('<') + 1, at).initialSectionNotContaining (" ");
        if (tag.isEmpty() || name == tag)
            ends.emplace_back (at, name);
    }
    if (ends.empty())
        return text;
    const auto& [at, name] = ends[rng() % ends.size()];
    return text.substring (0, at) + ">" + content + "</" + name + ">" + text.substring (at + 2);
}

// A few cuts, copies and random pieces anywhere in the text.
juce::String mutate (juce::String text, std::mt19937& rng)
{
    for (int edits = 1 + (int) (rng() % 4); --edits >= 0;)
    {
        const int n = text.length();
        const int at = (int) (rng() % (unsigned) (n + 1));
        switch (rng() % 3)
        {
            case 0: text = text.substring (0, at) + text.substring (at + 1 + (int) (rng() % 16)); break;
            case 1: text = text.substring (0, at) + text.substring ((int) (rng() % (unsigned) (n + 1)), at) + text.substring (at); break;
            default: text = text.substring (0, at) + randomMarkup (rng, 1 + (int) (rng() % 4)) + text.substring (at); break;
        }
    }
    return text;
}
} // namespace

// Whatever state loads also saves, and the saved state loads to the same
// state again (its next save is the same text): real states with the nesting
// tricks in their "param" element behind a text, with random markup inside
// any element, and mutated. A text before a nested element in "param" was
// kept whole and crashed the next save.
TEST (HostState, WhatLoadsSavesAndLoadsAgainToTheSameState)
{
    juce::String real;
    {
        Processor source;
        makeEventful (source);
        const auto state = stateOf (source);
        real = juce::String::fromUTF8 (state.data() + 8, (int) state.size() - 9);
    }

    std::mt19937 rng (35);
    std::vector<juce::String> texts { "<VQXGravik><param instance=\"x\">t<b><c/></b></param></VQXGravik>" };
    for (const auto& trick : nestingTricks)
    {
        // The root and "param" are two of the levels.
        for (const int depth : { allowedDepth, allowedDepth + 1, hostileDepth })
        {
            const auto levels = nest (trick, depth - 2);
            texts.push_back (fillEmptyElement (real, "t" + juce::String::fromUTF8 (levels.data(), (int) levels.size()), rng, "param"));
        }
    }
    for (int round = 0; round < 1500; ++round)
    {
        // Mostly markup that reads, so that most states load.
        auto content = randomMarkup (rng, 1 + (int) (rng() % 12));
        for (int tries = 0; tries < 20 && round % 4 != 0 && SettingsXml::parseText ("<r>" + content + "</r>") == nullptr; ++tries)
            content = randomMarkup (rng, 1 + (int) (rng() % 12));
        auto text = fillEmptyElement (real, content, rng);
        texts.push_back (round % 5 == 0 ? mutate (text, rng) : text);
    }

    int loaded = 0;
    for (const auto& text : texts)
    {
        const auto first = loadAndSave (text);
        ASSERT_EQ (loadAndSave (first), first) << "loaded from: " << text;
        loaded += SettingsXml::parseText (text) != nullptr ? 1 : 0;
    }
    EXPECT_GT (loaded, (int) texts.size() / 2) << "most states must load, not fall back to the default";
}
