#include "lookandfeel/IconGlyph.h"

#include "IconFontData.h"

namespace
{
juce::Typeface::Ptr makeIconTypeface()
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (IconFontData::FontAwesome_otf,
                                                             (size_t) IconFontData::FontAwesome_otfSize);
    // Loading one glyph here makes the library's leak counters for glyphs before
    // the static below exists, so they outlive it and its release at exit is not
    // reported as a leak.
    juce::Path unused;
    if (typeface != nullptr)
        typeface->getOutlineForGlyph ((int) Icons::ok, unused);
    return typeface;
}
} // namespace

juce::Typeface::Ptr getIconTypeface()
{
    // The compiler's guard makes it once even when several instances draw at once.
    static const juce::Typeface::Ptr typeface = makeIconTypeface();
    return typeface;
}

juce::Font getIconFont (float height)
{
    juce::Font font (getIconTypeface());
    font.setHeight (height);
    return font;
}

void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codepoint, float height, juce::Rectangle<float> area)
{
    g.setFont (getIconFont (height));
    g.drawText (juce::String::charToString (codepoint), area, juce::Justification::centred, false);
}
