/*
 * Reads per-channel meter values with 0 for a missing entry and runs the per-frame peak hold. A
 * resize recomputes the inner area and then refreshes.
 */
#include "editor/meters/MeterBase.h"

namespace
{
constexpr float peakFallPerFrame = 0.075f;

// isPositiveAndBelow rejects negative and too-large indices alike.
float entryOrZero (const juce::Array<float>& a, int i) { return juce::isPositiveAndBelow (i, a.size()) ? a[i] : 0.0f; }
} // namespace

void MeterBase::resized()
{
    // The base must set innerArea first, because the updateView() that follows may be overridden
    // and draw from it.
    ScalableView::resized();
    updateView();
}

void MeterBase::updateView() { repaint(); }

float MeterBase::valueAt (int channel) const { return entryOrZero (values, channel); }
float MeterBase::peakAt (int channel) const { return entryOrZero (peakValues, channel); }

bool MeterBase::stepPeakHold()
{
    bool moved = false;
    for (int i = 0; i < values.size(); ++i)
    {
        // The peak arrays grow to match values, and new entries start at 0.
        while (peakValues.size() <= i)
            peakValues.add (0.0f);
        while (peakHoldCounters.size() <= i)
            peakHoldCounters.add (0);

        const float value = values[i];
        float& peak = peakValues.getReference (i);
        int& counter = peakHoldCounters.getReference (i);
        if (value > peak)
        {
            peak = value;
            counter = 0;
            moved = true;
        }
        else if (value == peak)
        {
            counter = 0;
        }
        else if (peak > 0.0f && ++counter > peakHoldFrames)
        {
            peak = juce::jmax (value, peak - peakFallPerFrame);
            moved = true;
        }
    }
    return moved;
}
