#include "model/params/BooleanParameter.h"

int BooleanParameter::getNumSteps() const { return 2; }

// The range is always 0 to 1, whatever a later reconfiguration asks for.
void BooleanParameter::setRange (double, double) { setFullAndVisibleRange (0.0, 1.0); }

juce::String BooleanParameter::valueToText (double v) const
{
    return v < 0.5 ? getMinimumText() : getMaximumText();
}
