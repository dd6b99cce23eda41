/*
 * Maps a time parameter's normalized knob position logarithmically between its minimum and
 * maximum. The logarithms of both range ends are cached in atomics, so the mappings need not
 * recompute them. Ranges that do not start above zero use the linear mappings instead.
 */
#include "model/params/LogTimeParameter.h"

#include <cmath>

LogTimeParameter::LogTimeParameter (const juce::String& keys, const juce::String& displayNameIn,
                                    const juce::String& valueTextsIn, double minimumIn, double maximumIn,
                                    double defaultValueIn)
    : TimeParameter (keys, displayNameIn, "ms", 2, valueTextsIn, minimumIn, maximumIn, defaultValueIn, rateDependent)
{
    // Fills the cached logarithms before refreshNormalized relies on the mapping.
    LogTimeParameter::setRange (minimumIn, maximumIn);
    refreshNormalized();
}

void LogTimeParameter::setRange (double newMinimum, double newMaximum)
{
    // A non-positive end stores 0, but hasLogRange is then false and the cached values go unused.
    logMinimum.store (newMinimum > 0.0 ? std::log (newMinimum) : 0.0, std::memory_order_relaxed);
    logMaximum.store (newMaximum > 0.0 ? std::log (newMaximum) : 0.0, std::memory_order_relaxed);
    setFullAndVisibleRange (newMinimum, newMaximum);
}

bool LogTimeParameter::hasLogRange() const
{
    return getMinimum() > 0.0 && getMaximum() > getMinimum();
}

double LogTimeParameter::normalizedToValue (float n) const
{
    if (! hasLogRange())
        return linearNormalizedToValue (n);

    const double d = static_cast<double> (n);
    // NaN also fails the d > 0 test, so it yields the minimum.
    if (! (d > 0.0))
        return getMinimum();
    if (d >= 1.0)
        return getMaximum();

    const double lo = logMinimum.load (std::memory_order_relaxed);
    const double hi = logMaximum.load (std::memory_order_relaxed);
    // For a range of 1 to 100 ms, n = 0.5 gives exp(ln 100 / 2) = 10 ms, the geometric middle.
    return std::exp (lo + d * (hi - lo));
}

float LogTimeParameter::valueToNormalized (double v) const
{
    if (! hasLogRange())
        return linearValueToNormalized (v);

    const double lo = logMinimum.load (std::memory_order_relaxed);
    const double hi = logMaximum.load (std::memory_order_relaxed);
    return static_cast<float> ((std::log (clampToRange (v)) - lo) / (hi - lo));
}

bool LogTimeParameter::hasLinearTicks() const { return false; }
