#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// The process-wide holder of the two text typefaces. It is made on first use,
// shared by every editor of every instance in the process, and dropped by the
// last processor's teardown; the next use makes it again.
class EmbeddedFonts
{
public:
    static EmbeddedFonts* getInstance();

    static juce::Font getRegularFont (float height);
    static juce::Font getSemiBoldFont (float height);

    // Called only by the last processor's teardown.
    static void deleteInstance();

    // Whether a holder exists right now (without making one).
    static bool hasInstance() noexcept;

    // Made from the font data compiled into the plug-in.
    juce::Typeface::Ptr regularTypeface;
    juce::Typeface::Ptr semiBoldTypeface;

    ~EmbeddedFonts();

private:
    EmbeddedFonts() = default;

    static juce::Font makeFont (juce::Typeface::Ptr EmbeddedFonts::*face, float height);

    JUCE_DECLARE_NON_COPYABLE (EmbeddedFonts)
};
