#pragma once

#include "editor/editor_base/StateCode.h"
#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"
#include "model/params/ProductParameterTable.h"
#include "model/preset_store/PresetStateManager.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace statecodetest
{
namespace T = ProductParameterTable;

inline const juce::String tag ("VQXGravik");

// The product's store on a real settings file in the test's own HOME.
struct ProductStore : ::testing::Test
{
    PresetStateManager store { buildParameterTable().release(), "VQX Gravik.conf" };

    Parameter& param (int index) const { return store.getParameter (index); }

    std::vector<double> values() const
    {
        std::vector<double> v;
        for (int i = 0; i < store.getNumParameters(); ++i)
            v.push_back (param (i).getValue());
        return v;
    }

    // Every saved parameter at a random value of its range, as its text shows it.
    void randomise (std::mt19937& rng)
    {
        for (int i = 0; i < store.getNumParameters(); ++i)
        {
            auto& p = param (i);
            if ((p.getFlags() & Parameter::notSaved) != 0)
                continue;
            std::uniform_real_distribution<double> d (p.getMinimum(), p.getMaximum());
            double shown = 0.0;
            ASSERT_TRUE (p.textToValue (p.valueToText (d (rng)), shown));
            p.setValue (true, shown);
        }
    }
};
} // namespace statecodetest
