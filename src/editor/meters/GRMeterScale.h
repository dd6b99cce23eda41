#pragma once

#include "editor/meters/ScalableView.h"

// Base of the meter scales; all of it is ScalableView's.
class GRMeterScale : public ScalableView
{
};
