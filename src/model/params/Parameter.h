#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// The plug-in's own parameter: one plain value in its unit, its normalized
// position, the texts that show and read it, a flag word and an atomic change
// mask through which store, audio thread, editor and host adapter learn what
// changed. Plain linear parameters (Hz, %, knee) are objects of this class; the
// kinds in ParameterKinds.h change mapping, steps and texts.
//
// Values are written under the store's mutex or on the message thread and read
// by any thread; each value field is one relaxed atomic word. A setter stores the
// value before it marks (release); a taker clears its bit before it reads the
// value (acquire), so a change made meanwhile is marked again and not lost.
class Parameter
{
public:
    // Flag word, fixed at construction.
    enum Flags : std::uint32_t
    {
        noRounding = 0x1,
        notAutomatable = 0x4,
        rateDependent = 0x8,      // re-applied when the sample rate or quality changes
        notUndoable = 0x10,
        inverted = 0x20,          // normalized 0 is the maximum
        keepOnPresetLoad = 0x100, // left alone when a preset or A/B state is applied
        priority = 0x200,         // applied first; a meta parameter for the host
        notSaved = 0x400,         // not written to settings files or snapshots
        decibelFlag = 0x800,
        bypassFlag = 0x1000
    };

    // Change mask bits.
    enum ChangeBits : std::uint32_t
    {
        changedDsp = 0x1,
        changedEditor = 0x2,
        changedHost = 0x4,
        changedValue = 0xffff,     // the usual mark for a new value
        changedFromHost = 0xfffb,  // everything but the host bit
        changedRange = 0x10000,
        changedVisibleRange = 0x20000,
        changedDefault = 0x40000
    };

    // keys: "key" or "key|alternative key". An empty display name shows keys.
    Parameter (const juce::String& keys, const juce::String& displayName, const juce::String& unit,
               std::int32_t decimals, const juce::String& valueTexts, double minimum, double maximum,
               double defaultValue, std::int32_t flags);
    virtual ~Parameter();

    Parameter (const Parameter&) = delete;
    Parameter& operator= (const Parameter&) = delete;

    // The process-wide fallback for a lookup by a bad index: "invalid", 0 to 1.
    static Parameter& getInvalid();

    virtual juce::String getKey() const;
    virtual bool hasAltKey() const;
    virtual juce::String getAltKey() const;
    virtual juce::String getDisplayName() const;
    virtual juce::String getUnit() const;
    virtual std::uint32_t getFlags() const;

    virtual float getNormalized() const;
    virtual void setNormalized (bool force, std::uint32_t mask, float n);
    virtual float getNiceStep (bool visible) const;
    virtual double roundToDecimals (double x) const;
    virtual double roundTo (int numDecimals, double x) const;
    virtual int getNumSteps() const;
    virtual void reconfigure (int newDecimals, bool keepValue, double newMinimum, double newMaximum, double newDefault);
    virtual void setVisibleRange (int newDecimals, double newVisibleMinimum, double newVisibleMaximum, double newControlDefault);
    virtual void setRange (double newMinimum, double newMaximum);
    virtual void setValue (bool force, double v);
    virtual double getDisplayValue() const;
    virtual int getIntValue() const;
    virtual bool getBoolValue() const;
    virtual double getValue() const;
    virtual bool isAtMinimum() const;
    virtual bool isAtMaximum() const;
    virtual bool isValueAtMinimum (double x) const;
    virtual bool isValueAtMaximum (double x) const;
    virtual double getMinimum() const;
    virtual double getMaximum() const;
    virtual double getDefault() const;
    virtual void setDefaultNormalized (float n);
    virtual void setDefault (double v);
    virtual int getIntMinimum() const;
    virtual int getIntMaximum() const;
    virtual int getIntDefault() const;
    virtual juce::String getText() const;
    virtual juce::String getTextWithUnit() const;
    virtual bool setFromText (const juce::String& text);
    virtual double normalizedToValue (float n) const;
    virtual float valueToNormalized (double v) const;
    virtual juce::String normalizedToText (float n) const;
    virtual juce::String normalizedToTextWithUnit (float n) const;
    virtual juce::String valueToText (double v) const;
    virtual juce::String valueToTextWithUnit (double v) const;
    virtual bool textToValue (const juce::String& text, double& out) const;
    virtual bool inputTextToValue (const juce::String& text, double& out) const;
    virtual bool textToNormalized (const juce::String& text, float& out) const;
    virtual bool inputTextToNormalized (const juce::String& text, float& out) const;
    virtual bool isChanged (std::uint32_t bits) const;
    virtual bool takeChanged (std::uint32_t bits);
    virtual void markChanged (std::uint32_t bits);
    virtual void buildDefaultRuler();
    virtual bool hasLinearTicks() const;

    // Clears bits without testing them (the appliers clear the DSP bit before
    // they read the value, the host flow the host bit after telling the host).
    void clearChanged (std::uint32_t bits);

    // Replaces the ruler ticks by those the ruler text describes.
    void parseRulerSpec (const juce::String& spec);
    const juce::Array<double>& getRulerTicks() const { return rulerTicks; }

    // The value to which a bound control returns on double-click.
    double getControlDefault() const { return controlDefault.load (std::memory_order_relaxed); }
    double getVisibleDefault() const { return getControlDefault(); }
    double getVisibleMinimum() const { return visibleMinimum.load (std::memory_order_relaxed); }
    double getVisibleMaximum() const { return visibleMaximum.load (std::memory_order_relaxed); }
    int getDecimals() const { return decimals.load (std::memory_order_relaxed); }
    double getCentreValue() const { return centreValue; }
    const juce::StringArray& getValueTexts() const { return valueTexts; }
    const juce::String& getMinimumText() const { return minimumText; }
    const juce::String& getMaximumText() const { return maximumText; }
    const juce::String& getCentreText() const { return centreText; }
    std::uint32_t getChangeMask() const { return changeMask.load (std::memory_order_acquire); }

    // More ticks than this make a ruler specification count as empty.
    static constexpr int maxRulerTicks = 4096;

protected:
    // The base mapping and text, for kinds that fall back to them.
    double linearNormalizedToValue (float n) const;
    float linearValueToNormalized (double v) const;
    // v limited to the full range; NaN gives the minimum.
    double clampToRange (double v) const;
    // Recomputes the normalized position from the value with the kind's mapping.
    void refreshNormalized();
    // Compares text, ignoring case, with the minimum, the maximum and (when asked)
    // the centre text; a match sets v to that value. Empty texts never match.
    bool readEndText (const juce::String& text, bool withCentre, double& v) const;
    // Empties the minimum, maximum and centre texts (texts act only by index).
    void clearEndTexts();
    // Sets the full and the visible range, as the base setRange does.
    void setFullAndVisibleRange (double newMinimum, double newMaximum);
    bool hasFlag (std::uint32_t flag) const { return (flags & flag) != 0; }
    bool isFullyInverted() const { return hasFlag (inverted); }

    void storeValueAndNormalized (double v, float n)
    {
        value.store (v, std::memory_order_relaxed);
        normalized.store (n, std::memory_order_relaxed);
    }

private:
    juce::String key;
    juce::String altKey;
    juce::String displayName;
    juce::String unit;
    std::atomic<double> minimum { 0.0 };
    std::atomic<double> maximum { 1.0 };
    double centreValue = 0.5;
    std::atomic<double> defaultValue { 0.0 };
    std::atomic<double> controlDefault { 0.0 };
    std::atomic<double> visibleMinimum { 0.0 };
    std::atomic<double> visibleMaximum { 1.0 };
    std::atomic<std::int32_t> decimals { 0 };
    juce::StringArray valueTexts;
    juce::String minimumText;
    juce::String maximumText;
    juce::String centreText;
    std::uint32_t flags = 0;
    std::atomic<float> normalized { 0.0f };
    std::atomic<std::uint32_t> changeMask { 0 };
    juce::Array<double> rulerTicks;
    std::atomic<double> value { 0.0 };

    JUCE_LEAK_DETECTOR (Parameter)
};
