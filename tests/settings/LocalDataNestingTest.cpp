/*
 * Checks that import accepts XML nested exactly as deep as the readers allow and refuses anything
 * deeper. Each nesting trick from the support header is tried at the allowed depth, one level past
 * it and a hostile depth. The deep document either replaces an existing entry or is added as a new
 * file below presets. A refusal must leave no backup and no staging folder and must leave the data
 * folder unchanged. The user sees the usual invalid-package box.
 */
#include "LocalDataTestSupport.h"

#include "support/NestingTricks.h"

using namespace vqx::test;

// A package whose files nest as deeply as the readers accept is imported; one
// whose file (wherever it lies) nests deeper is refused like the other invalid
// packages, and nothing changes.
TEST_F (LocalDataFixture, PackagesWithFilesNestedTooDeeplyAreRefused)
{
    // Numbers the packages so that each round writes a zip under a new name.
    int round = 0;
    for (const auto& trick : nestingTricks)
    {
        for (const int depth : { allowedDepth, allowedDepth + 1, hostileDepth })
        {
            // "VQX Gravik.conf" replaces an entry already in the list; "presets/other.xml" is not
            // in it, so it is added at the end.
            for (const char* name : { "VQX Gravik.conf", "presets/other.xml" })
            {
                SCOPED_TRACE (juce::String (trick.name) + ", depth " + juce::String (depth) + ", " + name);
                const auto deep = nestedDocument ("<VarneskLabs>", {}, "</VarneskLabs>", trick, depth);
                // Takes the exact UTF-8 bytes, with their length from getNumBytesAsUTF8, so the
                // zip holds the document byte for byte.
                const std::string deepBytes (deep.toRawUTF8(), deep.getNumBytesAsUTF8());
                std::vector<Entry> entries { { "global.conf", "<VarneskLabs/>" }, { "VQX Gravik.conf", "<VarneskLabs/>" } };
                bool replaced = false;
                for (auto& entry : entries)
                    if (entry.name == name)
                    {
                        entry.bytes = deepBytes;
                        replaced = true;
                    }
                if (! replaced)
                    entries.push_back ({ name, deepBytes });

                const auto package = makeZip (work.getChildFile ("p" + juce::String (round++) + ".zip"), entries);
                // Clearing the backup first lets the refusal branch check that this round made
                // none.
                ASSERT_TRUE (LocalDataManager::backupFolder().deleteRecursively());
                const auto beforeRound = snapshot (folder);
                auto manager = makeManager();
                const auto result = manager.importPackage (package);

                EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
                if (depth <= allowedDepth)
                {
                    EXPECT_EQ (result, LocalDataManager::ImportResult::imported);
                    // An accepted document must land unchanged under its own path.
                    EXPECT_TRUE (folder.getChildFile (name).loadFileAsString() == deep);
                }
                else
                {
                    EXPECT_EQ (result, LocalDataManager::ImportResult::invalid);
                    EXPECT_FALSE (LocalDataManager::backupFolder().exists());
                    EXPECT_EQ (snapshot (folder), beforeRound);
                }
            }
        }
    }
}

// The user meets the refusal as the box of every invalid package.
TEST_F (LocalDataFixture, ARefusedNestedPackageSaysItIsInvalid)
{
    // Any trick at hostileDepth leads to a refusal, as the loop above checks.
    const auto deep = nest (nestingTricks[1], hostileDepth);
    const auto package = makeZip (work.getChildFile ("deep.zip"), { { "global.conf", "<VarneskLabs>" + deep + "</VarneskLabs>" } });
    const auto before = snapshot (folder);

    auto manager = makeManager();
    manager.importLocalData();
    // Choosing the package runs the import, so the second box is its result.
    prompts.choose (package);

    ASSERT_EQ (prompts.shown.size(), 2u);
    EXPECT_EQ (prompts.shown[1].box.title, "Invalid local data package");
    EXPECT_EQ (snapshot (folder), before);
}
