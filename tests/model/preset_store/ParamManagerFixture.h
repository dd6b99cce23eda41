#pragma once

#include "model/params/ParamManager.h"
#include "model/params/Parameter.h"

#include <gtest/gtest.h>

#include <memory>

namespace vqx::test
{
// A small manager with one parameter of each behaviour that the snapshot code
// distinguishes, and slots named and initialised the way the product table does.
enum TestParam
{
    pFreq,       // "SideHP": 0 decimals, Hz
    pThreshold,  // "Threshold|Thresh": an alternative key, 1 decimal
    pRatio,      // "Ratio": 1 decimal
    pQuality,    // "Quality": not applied when a preset loads
    pHidden,     // "Hidden": not saved
    numTestParams
};

inline std::unique_ptr<ParamManager> makeTestManager()
{
    auto m = std::make_unique<ParamManager> (numTestParams);
    m->setParameter (pFreq, new Parameter ("SideHP", "SC Filter Freq", "Hz", 0, {}, 40.0, 260.0, 120.0, 0x8));
    m->setParameter (pThreshold, new Parameter ("Threshold|Thresh", "Thresh.", "dB", 1, {}, -48.0, 0.0, -10.0, 0));
    m->setParameter (pRatio, new Parameter ("Ratio", "Ratio", ":1", 1, {}, 1.1, 10.9, 4.0, 0));
    m->setParameter (pQuality, new Parameter ("Quality", "Quality", {}, 0, {}, 0.0, 2.0, 2.0, 0x100));
    m->setParameter (pHidden, new Parameter ("Hidden", "Hidden", {}, 2, {}, 0.0, 1.0, 0.5, 0x400));

    m->initialiseSlots();
    return m;
}
}
