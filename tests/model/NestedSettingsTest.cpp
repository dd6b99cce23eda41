// Every reader of text from outside the program meets the nesting tricks: at
// the allowed depth it still loads, beyond it (and at a depth that would run
// the parser out of stack) it falls back to its defaults without a crash, and
// a file is kept aside under a new name.
#include "ProductTestSupport.h"
#include "model/params/GlobalParamList.h"
#include "model/params/ParamManager.h"
#include "model/preset_store/SettingsTestSupport.h"
#include "settings/StandaloneSettingsFile.h"
#include "support/NestingTricks.h"

#include <functional>

using namespace vqx::test;
using namespace vqx::producttest;

namespace
{
// Fixture that runs each outside-text reader through the same write, load and set-aside checks.
// Each Reader pairs a root element with a check that only passes if the value placed inside that
// root was really read back.
class NestedSettingsTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // Drains set-aside records left by earlier tests. The checks below then count only the
        // files this test renames.
        SettingsXml::takeSetAsideFiles();
    }

    // One reader: the root around the nesting, and what it reads.
    struct Reader
    {
        const char* name;
        juce::File file;  // none: the text reaches the reader without a file
        juce::String rootOpen, rootClose;
        std::function<bool (const juce::String& text)> loads;  // true: the value inside arrived
    };

    // Reader target for the global settings, which GlobalParamList reads when it is constructed.
    static juce::File globalFile() { return localDataFolder().getChildFile ("global.conf"); }

    // A real state of the product with the threshold at -25 dB, as one line.
    static juce::String stateText()
    {
        // Builds a real Processor and saves its state, so the host-state reader is fed genuine
        // state text rather than hand-written XML.
        Processor source;
        set (source, T::threshold, -25.0);
        juce::MemoryBlock block;
        source.getStateInformation (block);
        // Skips the first 8 bytes of the block and drops its last byte. For a block of 100 bytes,
        // 100 - 9 = 91 characters are read from offset 8.
        const auto* text = static_cast<const char*> (block.getData()) + 8;
        return juce::String::fromUTF8 (text, (int) block.getSize() - 9);
    }

    std::vector<Reader> readers()
    {
        // Computed once per readers() call, because building it costs a Processor. The host-state
        // reader's root is this text cut before its last closing tag.
        const auto state = stateText();
        // Each rootOpen ends with the value its check looks for, so the nesting lands after that
        // value and inside the root. A file too deep to parse therefore also loses the value.
        return {
            { "settings file", productSettingsFile(), "<VarneskLabs><ui_scale scale=\"1.5\"/>", "</VarneskLabs>",
              [] (const juce::String&)
              {
                  SettingsStore store (productFileName);
                  juce::String scale;
                  return store.getSetting ("ui_scale", "scale", {}, scale) && scale == "1.5";
              } },
            { "presets in the settings file", productSettingsFile(),
              "<VarneskLabs><presets><preset _No_=\"1000\" _Name_=\"Deep\" Ratio=\"2.0\"/></presets>", "</VarneskLabs>",
              [] (const juce::String&)
              {
                  Processor p;
                  const auto& slot = p.presetStateManager.parameterManager->slots[14];
                  return slot.stored && slot.name == "Deep";
              } },
            { "global.conf", globalFile(), "<VarneskLabs><sliderMode>linear</sliderMode>", "</VarneskLabs>",
              [] (const juce::String&)
              {
                  GlobalParamList list;
                  // The file says "linear" and the check expects index 1, so reaching the defaults
                  // makes this false.
                  return list[GlobalParamList::sliderMode].getIntValue() == 1;
              } },
            { "Standalone settings file", standaloneSettingsFile(),
              "<PROPERTIES><VALUE name=\"shouldMuteInput\" val=\"0\"/>", "</PROPERTIES>",
              [] (const juce::String&)
              {
                  // Runs before the PropertiesFile opens. A file over the depth limit is renamed
                  // first, so the properties start without shouldMuteInput and the check fails.
                  StandaloneSettingsFile::keepAsideIfUnreadable (standaloneSettingsFile());
                  juce::PropertiesFile properties (standaloneSettingsOptions());
                  return properties.getValue ("shouldMuteInput") == "0";
              } },
            { "host state block", {}, state.upToLastOccurrenceOf ("</VQXGravik>", false, false), "</VQXGravik>",
              [] (const juce::String& text)
              {
                  Processor p;
                  const auto block = stateBlockOf (text);
                  p.setStateInformation (block.data(), (int) block.size());
                  return p.getParameterAt (T::threshold).getValue() == -25.0;
              } },
        };
    }
};
} // namespace

TEST_F (NestedSettingsTest, EachReaderLoadsAtTheAllowedDepthAndKeepsDeeperFilesAside)
{
    // The host-state root is cut at the last "</VQXGravik>". Without that closing tag, rootOpen
    // and rootClose would not rebuild a valid state.
    ASSERT_TRUE (stateText().endsWith ("</VQXGravik>"));

    for (const auto& trick : nestingTricks)
    {
        // One depth inside the limit, one just past it, and one deep enough to exhaust the
        // parser's stack if it recursed without a limit.
        for (const int depth : { allowedDepth, allowedDepth + 1, hostileDepth })
        {
            // Nests depth - 1 levels, so that with the reader's root element the text is depth
            // levels deep.
            const auto levels = nest (trick, depth - 1);
            const auto inner = juce::String::fromUTF8 (levels.data(), (int) levels.size());
            // Rebuilt on every pass, so each reader's check gets a fresh state text.
            for (const auto& reader : readers())
            {
                SCOPED_TRACE (juce::String (reader.name) + ", " + trick.name + ", depth " + juce::String (depth));
                reset();
                const auto text = reader.rootOpen + inner + reader.rootClose;
                // Readers without a file receive the text only through their check.
                if (reader.file != juce::File())
                    writeText (reader.file, text);

                const bool allowed = depth <= allowedDepth;
                // Loading must succeed exactly when depth <= allowedDepth, neither earlier nor
                // later.
                EXPECT_EQ (reader.loads (text), allowed);

                // Taken for every reader, even one without a file, so no record carries over into
                // the next reader's checks.
                const auto setAside = SettingsXml::takeSetAsideFiles();
                if (reader.file == juce::File())
                    continue;

                if (allowed)
                {
                    EXPECT_TRUE (setAside.empty());
                    EXPECT_TRUE (reader.file.existsAsFile());
                    continue;
                }

                // Renamed once, byte for byte; the defaults take its place.
                const auto aside = reader.file.getSiblingFile (reader.file.getFileName() + ".unreadable");
                ASSERT_EQ (setAside.size(), 1u);
                EXPECT_EQ (setAside[0].original, reader.file);
                EXPECT_EQ (setAside[0].aside, aside);
                // The kept file must hold exactly the UTF-8 bytes that were written.
                EXPECT_TRUE (readBytes (aside) == juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
                // After the rename the original may be gone. If defaults were written in its
                // place, they must not be the rejected text.
                if (reader.file.existsAsFile())
                {
                    EXPECT_NE (reader.file.loadFileAsString(), text);
                }
            }
        }
    }
}

TEST_F (NestedSettingsTest, ASecondFileKeptAsideDoesNotReplaceTheFirst)
{
    // The same over-deep body is used for both rounds; suffixes 0 and 1 tell the two written files
    // apart.
    const auto deep = nest (nestingTricks[1], hostileDepth);
    const auto text = "<VarneskLabs>" + juce::String::fromUTF8 (deep.data(), (int) deep.size()) + "</VarneskLabs>";
    for (int i = 0; i < 2; ++i)
    {
        writeText (productSettingsFile(), text + juce::String (i));
        // Released before each store is built, so each round reads the file just written and sets
        // it aside.
        SettingsStore::releaseDocument();
        SettingsStore store (productFileName);
        EXPECT_TRUE (store.setSetting ("ui_scale", "scale", "1.25")) << "the defaults take the file's place";
    }

    const auto setAside = SettingsXml::takeSetAsideFiles();
    ASSERT_EQ (setAside.size(), 2u);
    // Distinct names prove the second rename did not overwrite the first. The 0 and 1 endings show
    // the order is kept.
    EXPECT_NE (setAside[0].aside, setAside[1].aside);
    EXPECT_TRUE (setAside[0].aside.loadFileAsString().endsWith ("0"));
    EXPECT_TRUE (setAside[1].aside.loadFileAsString().endsWith ("1"));
    EXPECT_TRUE (productSettingsFile().loadFileAsString().contains ("1.25"));
}
