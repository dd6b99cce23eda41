// A new instance reads its stored presets from the settings document the
// instances of the process share: whenever the file changed since it was read,
// the new instance sees the file as it is now.
#include "model/ProductTestSupport.h"
#include "model/preset_store/SettingsTestSupport.h"

using namespace vqx::test;
using namespace vqx::producttest;

namespace
{
using InstanceStart = SettingsFolderTest;

juce::String presetsFile (const char* name)
{
    return juce::String ("<VarneskLabs><presets><preset _No_=\"1000\" _Name_=\"") + name
         + "\" Ratio=\"3.0\"/></presets></VarneskLabs>";
}
} // namespace

TEST_F (InstanceStart, AnInstanceMadeWhileAnotherLivesReadsThePresetsAsTheFileHoldsThem)
{
    writeText (productSettingsFile(), presetsFile ("FIRST"));
    Processor first;
    ASSERT_EQ (first.getProgramName (14), "FIRST");

    // Unchanged, and changed by another process.
    Processor same;
    EXPECT_EQ (same.getProgramName (14), "FIRST");

    writeText (productSettingsFile(), presetsFile ("THEIRS"));
    bumpModificationTime (productSettingsFile());
    Processor second;
    EXPECT_EQ (second.getProgramName (14), "THEIRS");

    // Stored by an instance of this process, on a file system whose clock
    // leaves the time stamp as it was.
    const auto before = modificationTime (productSettingsFile());
    ASSERT_TRUE (second.presetStateManager.saveAsUserPreset (15, "OURS"));
    setModificationTime (productSettingsFile(), before);
    Processor third;
    EXPECT_EQ (third.getProgramName (15), "OURS");
    EXPECT_EQ (third.getProgramName (14), "THEIRS");
    EXPECT_EQ (first.getProgramName (14), "FIRST");
}
