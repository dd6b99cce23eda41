#include "EditorTestSupport.h"

#include "support/NestingTricks.h"

using namespace vqx::editortest;
using namespace vqx::test;

namespace
{
class EditorUnreadableFilesTest : public EditorTest
{
protected:
    static juce::File globalFile() { return localDataFolder().getChildFile ("global.conf"); }

    // Another instance (or a damaged disk) changes "global.conf"; the next
    // frame looks at it again. Each write gets a time stamp of its own, as two
    // writes may fall within one tick of the file system's clock.
    static void replaceGlobal (Processor& p, const juce::String& text)
    {
        static int bump = 0;
        writeText (globalFile(), text);
        bumpModificationTime (globalFile(), 10 + ++bump);
        p.globalParams.setLastCheckTime (0);
    }

    static juce::String bannerText (VarneskLabsEditor& e) { return e.infoBanner != nullptr ? e.infoBanner->text : "<none>"; }
};
} // namespace

// The editor reloads a changed "global.conf" in its frame: at the allowed depth
// the setting arrives; deeper, the frame goes on with the defaults and a banner
// names the file and where it was kept, once.
TEST_F (EditorUnreadableFilesTest, AGlobalFileNestedTooDeeplyIsKeptAsideAndToldOnce)
{
    auto& p = makeProcessor();
    auto& e = openEditor (p);
    frames (e, 5);
    SettingsXml::takeSetAsideFiles();

    for (const auto& trick : nestingTricks)
    {
        for (const int depth : { allowedDepth, allowedDepth + 1, hostileDepth })
        {
            SCOPED_TRACE (juce::String (trick.name) + ", depth " + juce::String (depth));
            replaceGlobal (p, "<VarneskLabs><sliderMode>linear</sliderMode></VarneskLabs>");
            frames (e);
            ASSERT_EQ (p.globalParams[GlobalParamList::sliderMode].getIntValue(), 1);
            p.globalParams[GlobalParamList::sliderMode].setNormalized (true, Parameter::changedValue, 0.0f);
            globalFile().getSiblingFile ("global.conf.unreadable").deleteFile();

            replaceGlobal (p, nestedDocument ("<VarneskLabs><sliderMode>linear</sliderMode>", {}, "</VarneskLabs>", trick, depth));
            frames (e);

            const bool allowed = depth <= allowedDepth;
            EXPECT_EQ (p.globalParams[GlobalParamList::sliderMode].getIntValue(), allowed ? 1 : 0);
            if (allowed)
            {
                EXPECT_EQ (bannerText (e), "<none>");
                continue;
            }

            EXPECT_TRUE (globalFile().getSiblingFile ("global.conf.unreadable").existsAsFile());
            EXPECT_EQ (bannerText (e), "Unreadable settings file kept aside as \"global.conf.unreadable\", defaults apply");

            // Closed by the user, it does not come back.
            e.changeListenerCallback (e.infoBanner.get());
            frames (e, 3);
            EXPECT_EQ (bannerText (e), "<none>");
        }
    }
}

// A banner already showing keeps its place; the notice waits for it to close.
TEST_F (EditorUnreadableFilesTest, TheNoticeWaitsForAnotherBanner)
{
    auto& p = makeProcessor();
    auto& e = openEditor (p);
    frames (e, 5);
    e.showInfoBanner (juce::Colours::yellowgreen, "Other news", {}, 0, false);

    replaceGlobal (p, nestedDocument ("<VarneskLabs>", {}, "</VarneskLabs>", nestingTricks[1], hostileDepth));
    frames (e);
    EXPECT_EQ (bannerText (e), "Other news");

    e.changeListenerCallback (e.infoBanner.get());
    frames (e);
    EXPECT_TRUE (bannerText (e).contains ("\"global.conf.unreadable\"")) << bannerText (e);
}

// A host may make an editor it never shows: what its banner says, even painted
// into an image, waits for the next editor; closed by the user, it was seen.
// A refused write is told the same way.
TEST_F (EditorUnreadableFilesTest, ANoticeWaitsForAnEditorThatIsSeen)
{
    writeText (globalFile(), nestedDocument ("<VarneskLabs>", {}, "</VarneskLabs>", nestingTricks[1], hostileDepth));
    auto& p = makeProcessor();
    ASSERT_TRUE (globalFile().getSiblingFile ("global.conf.unreadable").existsAsFile());
    const juce::String told = "Unreadable settings file kept aside as \"global.conf.unreadable\", defaults apply";

    for (const bool seen : { false, true })
    {
        SCOPED_TRACE (seen ? "closed by the user" : "never shown");
        auto& e = openEditor (p);
        frames (e, 5);
        EXPECT_EQ (bannerText (e), told);
        e.createComponentSnapshot (e.getLocalBounds());
        if (seen)
            e.changeListenerCallback (e.infoBanner.get());
        closeEditor (e);
    }

    auto& next = openEditor (p);
    frames (next, 5);
    EXPECT_EQ (bannerText (next), "<none>");

    SettingsXml::noteWriteRefused (productSettingsFile());
    frames (next);
    EXPECT_EQ (bannerText (next), "Settings not saved: \"VQX Gravik.conf\" would grow too large to read");
}
