/*
 * Checks that a Processor still starts with default values when global.conf or the product's
 * settings file is replaced by a non-regular object of each kind in allNotRegular. It first
 * records default values from an empty local data folder. Then, for each name and kind, it plants
 * the object and compares a fresh instance's values with the defaults. It also switches program,
 * which reads the product file. A PipeReleaser watches the planted path and reports whether any
 * read blocked on it.
 */
#include "ProductTestSupport.h"

#include "model/params/SettingsXml.h"
#include "support/NotRegularFiles.h"

#include <gtest/gtest.h>

using namespace vqx::producttest;

namespace
{
void removeLocalDataFolder()
{
    // Errors are reported through ec and not thrown, so a missing folder is not a failure.
    std::error_code ec;
    std::filesystem::remove_all (getLocalDataFolder().getFullPathName().toStdString(), ec);
}

struct Values
{
    // Values in index order, so two snapshots compare element by element with EXPECT_EQ.
    std::vector<double> product, global;
};

// Everything an instance shows of its settings, the instance's random id aside.
Values valuesOf (const Processor& p)
{
    Values v;
    for (int i = 0; i < T::numParameters; ++i)
        v.product.push_back (p.getParameterAt (i).getValue());
    for (int i = 0; i < GlobalParamList::numSettings; ++i)
        if (i != GlobalParamList::id)
            v.global.push_back (p.globalParams.getParameter (i).getValue());
    return v;
}
} // namespace

// A pipe in a settings file's place used to block the instance's creation for good.
TEST (NonRegularLocalFiles, InstancesAreCreatedWithDefaultsWhenASettingsFileIsNoRegularFile)
{
    removeLocalDataFolder();
    Values defaults;
    {
        // The GUI initialiser lives only as long as this first instance.
        const juce::ScopedJuceInitialiser_GUI gui;
        Processor first;
        defaults = valuesOf (first);
    }

    for (const char* name : { "global.conf", "VQX Gravik.conf" })
    {
        for (const auto kind : vqx::test::allNotRegular)
        {
            SCOPED_TRACE (juce::String (name) + " as a " + vqx::test::describe (kind));
            removeLocalDataFolder();
            const auto file = getLocalDataFolder().getChildFile (name);
            vqx::test::plantNotRegular (kind, file);

            const juce::ScopedJuceInitialiser_GUI gui;
            // Made after the initialiser and before the Processor, so it still exists when fired()
            // is checked after the inner block ends.
            const vqx::test::PipeReleaser releaser ({ file });
            {
                Processor p;
                const auto values = valuesOf (p);
                EXPECT_EQ (values.product, defaults.product);
                EXPECT_EQ (values.global, defaults.global);
                p.setCurrentProgram (1);  // reads the presets from the product file
                EXPECT_EQ (p.getCurrentProgram(), 1);
            }
            EXPECT_FALSE (releaser.fired()) << "a read blocked on the pipe";
        }
    }
    // Removes the planted objects so later tests start from an empty folder.
    removeLocalDataFolder();
}
