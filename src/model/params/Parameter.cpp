/*
 * Implements the base parameter: a plain value held in a full range with a narrower visible range,
 * mapped linearly (or inverted) to a normalized float, turned to and from text through end texts
 * and NumberText, and announced through an atomic change mask. Each setter stores the value and
 * its normalized position together and only then ORs bits into the mask, which readers query with
 * isChanged or clear with takeChanged. The constructor sets the range, decimals and flags before
 * it clamps the value and derives its position, because both depend on them. The ruler code turns
 * a comma list or a ":low:high:step" text into tick values in plain units, never more than
 * maxRulerTicks of them.
 */
#include "model/params/Parameter.h"

#include "model/params/NumberText.h"
#include "model/params/SettingsXml.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// A nice step (1, 2 or 5 times a power of ten) in plain units for a span shown
// with the given decimals; limit bounds the number of steps. 0 for a span that
// is empty or not finite.
double niceStepSize (double span, int decimals, double limit)
{
    // The negated comparison also rejects NaN. Worked case: span 100 with 1 decimal and limit 90
    // gives count 1000, halved to 62.5, so e = 1.6, which is nearest 2, and the step is 2.
    if (! (span > 0.0) || ! std::isfinite (span))
        return 0.0;

    // count is the number of smallest shown increments across the span; halving it until it is at
    // most limit makes each step at least span / limit.
    double count = std::pow (10.0, decimals) * span;
    if (! (count > 0.0) || ! std::isfinite (count))
        return 0.0;
    while (count > limit)
        count *= 0.5;

    // e is the raw step, scaled into [1, 10) while p keeps the power of ten, so that only 1, 2, 5
    // or 10 need comparing.
    double e = std::fabs (span) / count;
    int p = 0;
    while (e >= 10.0)
    {
        ++p;
        e /= 10.0;
    }
    while (e < 1.0)
    {
        --p;
        e *= 10.0;
    }

    double multiplier = std::fabs (e - 2.0) < std::fabs (e - 1.0) ? 2.0 : 1.0;
    double best = std::fabs (e - multiplier);
    if (std::fabs (e - 5.0) < best)
    {
        multiplier = 5.0;
        best = std::fabs (e - 5.0);
    }
    if (std::fabs (e - 10.0) < best)
        multiplier = 10.0;

    return multiplier * std::pow (10.0, p);
}

// Pieces of a ruler specification; a piece in double quotes loses them.
juce::StringArray splitSpec (const juce::String& text, const char* separator)
{
    juce::StringArray pieces;
    // The quote argument keeps a separator inside double quotes from splitting; the loop below
    // then strips the enclosing quotes.
    pieces.addTokens (text, separator, "\"");
    for (auto& piece : pieces)
        if (piece.length() >= 2 && piece.startsWithChar ('"') && piece.endsWithChar ('"'))
            piece = piece.substring (1, piece.length() - 1);
    return pieces;
}

// The fallback exists from static initialisation on, like the settings format.
[[maybe_unused]] const Parameter& staticInvalid = Parameter::getInvalid();
[[maybe_unused]] const auto& staticTextFormat = SettingsXml::getTextFormat();
} // namespace

Parameter::Parameter (const juce::String& keys, const juce::String& displayNameIn, const juce::String& unitIn,
                      std::int32_t decimalsIn, const juce::String& valueTextsIn, double minimumIn, double maximumIn,
                      double defaultIn, std::int32_t flagsIn)
{
    // The range must stand before the value is clamped and its normalized position derived further
    // down.
    setFullAndVisibleRange (minimumIn, maximumIn);
    // The centre is the midpoint of the full range: for -24 to 24 it is 0, the value that a
    // three-part text list names with its middle text.
    centreValue = (minimumIn + maximumIn) * 0.5;

    // Only the first bar splits: "gain|vol" gives key "gain" and alternative key "vol"; anything
    // after further bars stays in the alternative key.
    const int bar = keys.indexOfChar ('|');
    if (bar < 0)
    {
        key = keys;
    }
    else
    {
        key = keys.substring (0, bar);
        altKey = keys.substring (bar + 1);
    }

    displayName = displayNameIn.isNotEmpty() ? displayNameIn : keys;
    unit = unitIn;
    decimals.store (decimalsIn, relaxed);
    flags = static_cast<std::uint32_t> (flagsIn);

    // The default is kept as given while the value is clamped to the range.
    defaultValue.store (defaultIn, relaxed);
    controlDefault.store (defaultIn, relaxed);
    value.store (clampToRange (defaultIn), relaxed);

    if (valueTextsIn.isNotEmpty())
    {
        valueTexts.addTokens (valueTextsIn, "|", "\"");
        // One text names the minimum, two the minimum and maximum, three add the centre; four or
        // more fill no end text and stay only in valueTexts.
        if (valueTexts.size() == 1)
        {
            minimumText = valueTexts[0];
        }
        else if (valueTexts.size() == 2)
        {
            minimumText = valueTexts[0];
            maximumText = valueTexts[1];
        }
        else if (valueTexts.size() == 3)
        {
            minimumText = valueTexts[0];
            centreText = valueTexts[1];
            maximumText = valueTexts[2];
        }
    }

    // Inside this constructor the virtual call resolves to Parameter's own linear mapping, so the
    // stored position follows it until a kind's code recomputes the position.
    normalized.store (valueToNormalized (getValue()), relaxed);
}

Parameter::~Parameter() = default;

Parameter& Parameter::getInvalid()
{
    // A function-local static, built once on the first call and shared by every caller.
    static Parameter invalid ("invalid", {}, {}, 0, {}, 0.0, 1.0, 0.0, 0);
    return invalid;
}

juce::String Parameter::getKey() const { return key; }
bool Parameter::hasAltKey() const { return altKey.isNotEmpty(); }
juce::String Parameter::getAltKey() const { return altKey; }
juce::String Parameter::getDisplayName() const { return displayName; }
juce::String Parameter::getUnit() const { return unit; }
std::uint32_t Parameter::getFlags() const { return flags; }

//==============================================================================
// Ranges and mapping

void Parameter::setFullAndVisibleRange (double newMinimum, double newMaximum)
{
    minimum.store (newMinimum, relaxed);
    maximum.store (newMaximum, relaxed);
    visibleMinimum.store (newMinimum, relaxed);
    visibleMaximum.store (newMaximum, relaxed);
}

void Parameter::setRange (double newMinimum, double newMaximum)
{
    // Resets the visible range to the new full range too, so a narrower range set by
    // setVisibleRange does not survive.
    setFullAndVisibleRange (newMinimum, newMaximum);
}

double Parameter::clampToRange (double v) const
{
    const double lo = getMinimum();
    const double hi = getMaximum();
    if (! (v > lo))
        return lo;
    return v < hi ? v : hi;
}

double Parameter::linearNormalizedToValue (float n) const
{
    double d = static_cast<double> (n);
    if (isFullyInverted())
        d = 1.0 - d;

    const double lo = getMinimum();
    const double hi = getMaximum();
    // NaN or anything at or below 0 gives the minimum, 1 or more the maximum; for 20 to 20000, n =
    // 0.5 gives 10010, and with the inverted flag n = 0.25 acts as 0.75.
    if (! (d > 0.0))
        return lo;
    if (d >= 1.0)
        return hi;
    return lo + d * (hi - lo);
}

float Parameter::linearValueToNormalized (double v) const
{
    const double lo = getMinimum();
    const double hi = getMaximum();
    // An empty range maps everything to its start rather than dividing by zero.
    double d = hi > lo ? (clampToRange (v) - lo) / (hi - lo) : 0.0;
    // The value was clamped above, so the result stays within 0 to 1 before inversion and after
    // it.
    if (isFullyInverted())
        d = 1.0 - d;
    return static_cast<float> (d);
}

double Parameter::normalizedToValue (float n) const { return linearNormalizedToValue (n); }
float Parameter::valueToNormalized (double v) const { return linearValueToNormalized (v); }

void Parameter::refreshNormalized()
{
    normalized.store (valueToNormalized (getValue()), relaxed);
}

void Parameter::clearEndTexts()
{
    minimumText.clear();
    maximumText.clear();
    centreText.clear();
}

float Parameter::getNormalized() const
{
    // The stored position is limited to the visible range's positions; with the inverted flag the
    // visible maximum maps below the minimum (0 to 10 shown as 2 to 8 gives 0.8 and 0.2), hence
    // the swap.
    float lo = valueToNormalized (getVisibleMinimum());
    float hi = valueToNormalized (getVisibleMaximum());
    if (lo > hi)
        std::swap (lo, hi);

    float n = normalized.load (relaxed);
    // A NaN position fails this test and reads as the lower bound.
    if (! (n >= lo))
        n = lo;
    return n > hi ? hi : n;
}

double Parameter::getValue() const
{
    const double v = value.load (relaxed);
    // Clamps to the visible range, not the full one: the stored value stays as written and only
    // the reading is limited.
    const double lo = getVisibleMinimum();
    const double hi = getVisibleMaximum();
    if (! (v > lo))
        return lo;
    return v < hi ? v : hi;
}

void Parameter::setNormalized (bool force, std::uint32_t mask, float n)
{
    // The value comes through the kind's own mapping, which may differ from the linear one.
    const double v = normalizedToValue (n);

    if (! force)
    {
        // Without force, an unchanged position and value store nothing and mark nothing.
        if (n == normalized.load (relaxed) && v == value.load (relaxed))
            return;

        // A move within the same step is stored but announced to nobody.
        if (getNumSteps() != 0 && getIntValue() == NumberText::roundHalfUpToInt (v))
            mask = 0;
    }

    storeValueAndNormalized (v, n);
    // A mask of 0 leaves the change mask untouched.
    markChanged (mask);
}

void Parameter::setValue (bool force, double v)
{
    // The value is stored as given, not clamped; only its position is derived from the clamped
    // value. For range 0 to 1, setValue (false, 2.0) stores 2 with position 1, and getValue reads
    // 1.
    const float n = valueToNormalized (v);
    if (! force && v == value.load (relaxed) && n == normalized.load (relaxed))
        return;

    storeValueAndNormalized (v, n);
    markChanged (changedValue);
}

void Parameter::reconfigure (int newDecimals, bool keepValue, double newMinimum, double newMaximum, double newDefault)
{
    // Compares the new default with the control default, not with defaultValue; only all four
    // equal make this a no-op.
    if (newMinimum == getMinimum() && newMaximum == getMaximum() && newDecimals == getDecimals()
        && newDefault == getControlDefault())
        return;

    // keepValue keeps the plain value and moves the knob; otherwise the knob position stays and
    // the value moves. From 0–10 at 5 to 0–20: the first gives value 5 at 0.25, the second value
    // 10 at 0.5.
    if (keepValue)
    {
        setRange (newMinimum, newMaximum);
        decimals.store (newDecimals, relaxed);
        refreshNormalized();
        markChanged (changedValue);
    }
    else
    {
        // Read before setRange, which resets the visible range this reading is clamped to.
        const float n = getNormalized();
        setRange (newMinimum, newMaximum);
        decimals.store (newDecimals, relaxed);
        setNormalized (true, changedValue, n);
    }

    // Both branches end here: default and control default take the new default and changedRange is
    // raised.
    defaultValue.store (newDefault, relaxed);
    controlDefault.store (newDefault, relaxed);
    markChanged (changedRange);
}

void Parameter::setVisibleRange (int newDecimals, double newVisibleMinimum, double newVisibleMaximum,
                                 double newControlDefault)
{
    const double oldValue = getValue();
    const float oldNormalized = getNormalized();

    // Visible bounds are clipped into the full range; the old reading was taken first so that
    // changedValue is raised only when the clip moves what getValue returns, as with value 90,
    // full range 0 to 100 and a visible maximum of 80.
    visibleMinimum.store (juce::jmax (newVisibleMinimum, getMinimum()), relaxed);
    visibleMaximum.store (juce::jmin (newVisibleMaximum, getMaximum()), relaxed);
    controlDefault.store (newControlDefault, relaxed);
    decimals.store (newDecimals, relaxed);
    markChanged (changedVisibleRange);

    if (getValue() != oldValue || getNormalized() != oldNormalized)
        markChanged (changedValue);
}

//==============================================================================
// Values

double Parameter::roundTo (int numDecimals, double x) const
{
    if (hasFlag (noRounding))
        return x;
    // Rounds half up: 1.25 at 1 decimal gives floor (13.0) / 10 = 1.3, and -1.25 gives -1.2.
    const double scale = std::pow (10.0, numDecimals);
    return std::floor (x * scale + 0.5) / scale;
}

double Parameter::roundToDecimals (double x) const { return roundTo (getDecimals(), x); }
int Parameter::getNumSteps() const { return 0; }
double Parameter::getDisplayValue() const { return roundToDecimals (getValue()); }
int Parameter::getIntValue() const { return NumberText::roundHalfUpToInt (getValue()); }
bool Parameter::getBoolValue() const { return getValue() >= 0.5; }
bool Parameter::isAtMinimum() const { return getValue() <= getMinimum(); }
bool Parameter::isAtMaximum() const { return getValue() >= getMaximum(); }
bool Parameter::isValueAtMinimum (double x) const { return x <= getMinimum(); }
bool Parameter::isValueAtMaximum (double x) const { return x >= getMaximum(); }
double Parameter::getMinimum() const { return minimum.load (relaxed); }
double Parameter::getMaximum() const { return maximum.load (relaxed); }
double Parameter::getDefault() const { return defaultValue.load (relaxed); }
void Parameter::setDefaultNormalized (float n) { setDefault (normalizedToValue (n)); }

void Parameter::setDefault (double v)
{
    // An equal default marks nothing; the control default is not touched here.
    if (v == defaultValue.load (relaxed))
        return;
    defaultValue.store (v, relaxed);
    markChanged (changedDefault);
}

int Parameter::getIntMinimum() const { return NumberText::roundHalfUpToInt (getMinimum()); }
int Parameter::getIntMaximum() const { return NumberText::roundHalfUpToInt (getMaximum()); }
int Parameter::getIntDefault() const { return NumberText::roundHalfUpToInt (getDefault()); }

//==============================================================================
// Texts

juce::String Parameter::getText() const { return valueToText (getValue()); }
juce::String Parameter::getTextWithUnit() const { return valueToTextWithUnit (getValue()); }

bool Parameter::setFromText (const juce::String& text)
{
    float n = 0.0f;
    if (! textToNormalized (text, n))
        return false;
    setNormalized (true, changedValue, n);
    return true;
}

juce::String Parameter::normalizedToText (float n) const { return valueToText (normalizedToValue (n)); }
juce::String Parameter::normalizedToTextWithUnit (float n) const { return valueToTextWithUnit (normalizedToValue (n)); }

juce::String Parameter::valueToText (double v) const
{
    // End texts win over numbers: at or beyond the minimum or maximum, and at exactly the centre
    // value.
    if (v <= getMinimum() && minimumText.isNotEmpty())
        return minimumText;
    if (v >= getMaximum() && maximumText.isNotEmpty())
        return maximumText;
    if (v == centreValue && centreText.isNotEmpty())
        return centreText;

    const int d = getDecimals();
    // With no decimals the value is rounded half up to an integer; otherwise it is rounded to the
    // decimals and formatted with that many places.
    if (d == 0)
        return NumberText::formatInt (NumberText::roundHalfUpToInt (v));
    return NumberText::formatFixed (roundToDecimals (v), d);
}

juce::String Parameter::valueToTextWithUnit (double v) const
{
    if (unit.isEmpty())
        return valueToText (v);

    // A minimum or maximum text stands alone; numbers and a centre text carry the unit.
    if ((v > getMinimum() || minimumText.isEmpty()) && (v < getMaximum() || maximumText.isEmpty()))
        return valueToText (v) + " " + unit;
    // v sits at an end that has its own text, as "Off" rather than "0 Hz".
    return valueToText (v);
}

bool Parameter::textToValue (const juce::String& text, double& out) const
{
    // Starting from the current value means a failed read hands back the current value; a comma is
    // taken as a decimal point, so "2,5" reads as 2.5, and the result is not clamped.
    double v = getValue();
    bool ok = false;

    if (NumberText::parseDouble (text.replaceCharacter (',', '.'), v))
        ok = true;
    else
        ok = readEndText (text, true, v);

    out = v;
    return ok;
}

bool Parameter::readEndText (const juce::String& text, bool withCentre, double& v) const
{
    if (minimumText.isNotEmpty() && text.equalsIgnoreCase (minimumText))
        v = getMinimum();
    else if (maximumText.isNotEmpty() && text.equalsIgnoreCase (maximumText))
        v = getMaximum();
    else if (withCentre && centreText.isNotEmpty() && text.equalsIgnoreCase (centreText))
        v = centreValue;
    else
        return false;
    return true;
}

bool Parameter::inputTextToValue (const juce::String& text, double& out) const { return textToValue (text, out); }

bool Parameter::textToNormalized (const juce::String& text, float& out) const
{
    double v = 0.0;
    const bool ok = textToValue (text, v);
    // The position is written even on failure, then from the current value.
    out = valueToNormalized (v);
    return ok;
}

bool Parameter::inputTextToNormalized (const juce::String& text, float& out) const
{
    double v = 0.0;
    const bool ok = inputTextToValue (text, v);
    out = valueToNormalized (v);
    return ok;
}

//==============================================================================
// Change mask

bool Parameter::isChanged (std::uint32_t bits) const
{
    return (changeMask.load (std::memory_order_acquire) & bits) != 0;
}

bool Parameter::takeChanged (std::uint32_t bits)
{
    // fetch_and returns the mask as it was before the clear, so two takers of the same bit cannot
    // both see it set.
    return (changeMask.fetch_and (~bits, std::memory_order_acq_rel) & bits) != 0;
}

void Parameter::markChanged (std::uint32_t bits)
{
    // Skipping 0 avoids an atomic write for a mark that would change nothing.
    if (bits != 0)
        changeMask.fetch_or (bits, std::memory_order_release);
}

void Parameter::clearChanged (std::uint32_t bits)
{
    changeMask.fetch_and (~bits, std::memory_order_acq_rel);
}

//==============================================================================
// Rulers

bool Parameter::hasLinearTicks() const { return true; }

float Parameter::getNiceStep (bool visible) const
{
    // The result is a fraction of the full range: for the visible case step / visibleSpan *
    // visibleSpan / fullSpan reduces to step / fullSpan. For 0 to 100 with no decimals, count 100
    // halves to 50, the step is 2 and the result 0.02.
    const double fullSpan = getMaximum() - getMinimum();
    const double visibleSpan = getVisibleMaximum() - getVisibleMinimum();
    const double span = visible ? visibleSpan : fullSpan;

    const double step = niceStepSize (span, getDecimals(), 90.0);
    if (step <= 0.0)
        return 0.0f;

    double result = step / span;
    if (visible)
        result *= visibleSpan / fullSpan;
    return static_cast<float> (result);
}

void Parameter::buildDefaultRuler()
{
    const double span = getMaximum() - getMinimum();
    // The limit of 15 gives coarser steps than getNiceStep's 90: for 0 to 100 with no decimals,
    // count halves to 12.5, e = 8 is nearest 10, and the ruler text lists 0 to 100 by tens.
    const double step = niceStepSize (span, getDecimals(), 15.0);
    const double n = step > 0.0 ? step / span : 0.0;

    juce::String list;
    if (n > 0.0)
    {
        int count = 0;
        // The count bounds the loop even when n is tiny.
        for (double x = 0.0; x <= 1.0 && count <= maxRulerTicks; x += n, ++count)
            list << normalizedToText (static_cast<float> (x)) << ",";
        // Drops the trailing comma.
        list = list.dropLastCharacters (1);
    }

    parseRulerSpec (list);
}

void Parameter::parseRulerSpec (const juce::String& spec)
{
    juce::Array<double> ticks;

    // Ticks are added through this; false once the list would grow past the
    // bound or a step fails to advance, and the ruler text then counts as
    // empty (it may come from a user's settings file).
    auto emptyRuler = [this] {
        // An emptied ruler keeps only the maximum, or nothing when the maximum is 0.
        rulerTicks.clearQuick();
        if (getMaximum() != 0.0)
            rulerTicks.add (getMaximum());
    };

    if (! spec.startsWithChar (':'))
    {
        const auto pieces = splitSpec (spec, ",");
        if (pieces.size() > maxRulerTicks)
            return emptyRuler();

        for (int i = 0; i < pieces.size(); ++i)
        {
            double v = 0.0;
            // Unreadable pieces are skipped without a tick.
            if (! textToValue (pieces[i], v))
                continue;
            // The minimum is put in front only when the first piece reads and differs from it;
            // range -10 to 10 with "0,5" gives -10, 0, 5, 10.
            if (i == 0 && v != getMinimum())
                ticks.add (getMinimum());
            ticks.add (v);
        }

        const double last = ticks.isEmpty() ? 0.0 : ticks.getLast();
        if (last != getMaximum())
            ticks.add (getMaximum());

        rulerTicks.swapWith (ticks);
        return;
    }

    const auto fields = splitSpec (spec.substring (1), ":");
    // Missing fields read as empty strings, so low and high fall back to the visible range and the
    // step to 1.
    const auto lowField = fields[0];
    const auto highField = fields[1];
    const auto stepField = fields[2];

    double low = getVisibleMinimum();
    double high = getVisibleMaximum();
    if (double v = 0.0; lowField.isNotEmpty() && textToValue (lowField, v))
        low = v;
    if (double v = 0.0; highField.isNotEmpty() && textToValue (highField, v))
        high = v;

    // Walks x from a while x <= b in steps of d, adding toValue (x); false when
    // the walk does not advance or grows past the bound.
    auto walk = [&ticks] (auto a, auto b, auto d, auto&& toValue) {
        for (auto x = a; x <= b;)
        {
            // Checked before each add, so the walk fails rather than passing the bound.
            if (ticks.size() >= maxRulerTicks)
                return false;
            ticks.add (toValue (x));
            // The cast keeps a float walk in float; a step of zero, a negative or NaN step, or one
            // too small to change x stops the walk as a failure.
            const auto next = static_cast<decltype (x)> (x + d);
            if (! (next > x))
                return false;
            x = next;
        }
        return true;
    };
    auto toPlain = [this] (float x) { return normalizedToValue (x); };
    auto identity = [] (double x) { return x; };

    bool ok = true;
    if (stepField.endsWithChar ('S'))
    {
        std::int64_t count = 0;
        NumberText::parseLeadingInt (stepField, count);
        // An unreadable or zero count gives ten equal steps in knob travel.
        if (count == 0)
            count = 10;

        const float a = valueToNormalized (low);
        const float b = valueToNormalized (high);
        // A reversed range adds no ticks yet leaves ok true, so the ruler ends up empty rather
        // than reduced to the maximum.
        if (b >= a)
            ok = walk (a, b, (b - a) / static_cast<float> (count), toPlain);
    }
    else
    {
        double step = 0.0;
        NumberText::parseDouble (stepField, step);
        // An empty or zero step becomes 1, in plain units.
        if (stepField.isEmpty() || step == 0.0)
            step = 1.0;

        // "L" or a kind with linear ticks steps in plain units; the base kind always takes this
        // branch.
        if (stepField.endsWithChar ('L') || hasLinearTicks())
        {
            if (high >= low)
                ok = walk (low, high, step, identity);
        }
        else
        {
            // Equal steps in knob travel, the first spanning low to low + step.
            const float a = valueToNormalized (low);
            const float b = valueToNormalized (high);
            const float s = valueToNormalized (low + step) - a;
            if (b >= a)
                ok = walk (a, b, s, toPlain);
        }
    }

    // A failed walk discards every tick gathered so far.
    if (! ok)
        return emptyRuler();
    rulerTicks.swapWith (ticks);
}
