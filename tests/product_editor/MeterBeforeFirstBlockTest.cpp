#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/ProductParameterTable.h"
#include "product_editor/MeterDisplay.h"

#include <gtest/gtest.h>

namespace
{
using Id = VqxTesmarZuAudioProcessor::ValueId;

// A host may open the editor before it prepares (and a Standalone without an
// audio device never does): the meter then shows no reduction, not -200 dB.
TEST (MeterBeforeFirstBlock, FreshProcessorReportsNoReductionAtEitherSpeed)
{
    for (int speed : { 0, 1 })
    {
        VqxTesmarZuAudioProcessor p;
        p.getParameterAt (ProductParameterTable::meterSpeed).setValue (true, speed);
        p.tryApplyPendingParameterChanges();

        p.requestValue (Id::gainId);
        p.serveRequestsAsReader();
        ASSERT_TRUE (p.isUpdated (Id::gainId));
        const double gain = p.getValue (Id::gainId);
        EXPECT_NEAR (gain, 1.0, 1.0e-9) << "speed " << speed;
        EXPECT_NEAR (MeterDisplay::needleValue (MeterDisplay::shownGainDb (gain, 0, 0.0)), 0.0f, 1.0e-6f);
    }
}
} // namespace
